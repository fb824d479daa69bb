# CipherPad's strong format against the reference command-line tool on the same file, and against a
# plain copy.
add_executable(velmora_bench_cipher_age cipher_age_bench.cpp)
target_link_libraries(velmora_bench_cipher_age PRIVATE velmora_cipher util)
target_include_directories(velmora_bench_cipher_age PRIVATE "${PROJECT_SOURCE_DIR}/modules/cipher/tests")
velmora_target_defaults(velmora_bench_cipher_age)
