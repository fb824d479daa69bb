# The file cipher: its throughput beside a plain user-space copy of the same file, and CipherPad's
# start beside the bare Qt program and the window with one label. One source serves the measuring
# program and the window starter.
add_executable(bench_startup_CipherPad cipher_bench.cpp)
target_link_libraries(bench_startup_CipherPad PRIVATE velmora_cipher_window)
target_compile_definitions(bench_startup_CipherPad PRIVATE VELMORA_BENCH_SHOW_CIPHERPAD)
velmora_target_defaults(bench_startup_CipherPad)

add_executable(velmora_bench_cipher cipher_bench.cpp)
target_link_libraries(velmora_bench_cipher PRIVATE velmora_cipher)
target_compile_definitions(velmora_bench_cipher PRIVATE VELMORA_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
velmora_target_defaults(velmora_bench_cipher)
add_dependencies(velmora_bench_cipher bench_startup_bare bench_startup_label bench_startup_CipherPad)
