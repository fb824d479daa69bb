# SweepSys and MemGauge: each window's start against the bare Qt program and the window with one
# label, and MemGauge's CPU at the real-time refresh. One source serves the measuring program and the
# two window starters.
add_executable(bench_startup_SweepSys sweep_bench.cpp)
target_link_libraries(bench_startup_SweepSys PRIVATE velmora_cleaner_window)
target_compile_definitions(bench_startup_SweepSys PRIVATE VELMORA_SWEEP_ROLE=1)
velmora_target_defaults(bench_startup_SweepSys)

add_executable(bench_startup_MemGauge sweep_bench.cpp)
target_link_libraries(bench_startup_MemGauge PRIVATE velmora_memory_window)
target_compile_definitions(bench_startup_MemGauge PRIVATE VELMORA_SWEEP_ROLE=2)
velmora_target_defaults(bench_startup_MemGauge)

add_executable(velmora_bench_sweep sweep_bench.cpp)
target_link_libraries(velmora_bench_sweep PRIVATE Qt6::Core)
target_compile_definitions(velmora_bench_sweep PRIVATE VELMORA_SWEEP_ROLE=0
  VELMORA_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
velmora_target_defaults(velmora_bench_sweep)
add_dependencies(velmora_bench_sweep bench_startup_bare bench_startup_label bench_startup_SweepSys bench_startup_MemGauge)
