# The file cipher's throughput beside a plain user-space copy of the same file.
add_executable(velmora_bench_cipher cipher_bench.cpp)
target_link_libraries(velmora_bench_cipher PRIVATE velmora_cipher)
velmora_target_defaults(velmora_bench_cipher)
