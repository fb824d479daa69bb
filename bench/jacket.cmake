# CoverSmith: the picture copy of a 100 MB file beside `dd bs=1M conv=fsync`, and the module's start
# beside the bare Qt program and the window with one label. One source serves the measuring program
# and the window starter.
add_executable(bench_startup_CoverSmith jacket_bench.cpp)
target_link_libraries(bench_startup_CoverSmith PRIVATE velmora_jacket_window)
target_compile_definitions(bench_startup_CoverSmith PRIVATE VELMORA_BENCH_SHOW_COVERSMITH)
velmora_target_defaults(bench_startup_CoverSmith)

add_executable(velmora_bench_jacket jacket_bench.cpp)
target_link_libraries(velmora_bench_jacket PRIVATE velmora_jacket)
target_compile_definitions(velmora_bench_jacket PRIVATE VELMORA_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
velmora_target_defaults(velmora_bench_jacket)
add_dependencies(velmora_bench_jacket bench_startup_bare bench_startup_label bench_startup_CoverSmith)
