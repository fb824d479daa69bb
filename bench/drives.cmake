# The start-up of DriveOpen and KeyFeeder beside the bare Qt program and the window with one label:
# each module's start as its program runs it, in a bench-only program that ends once the window is
# shown (one source, built once per module), timed by velmora_bench_drives.
add_executable(bench_startup_driveopen drives_bench.cpp)
target_link_libraries(bench_startup_driveopen PRIVATE velmora_driveopen)
target_compile_definitions(bench_startup_driveopen PRIVATE VELMORA_BENCH_SHOW_DRIVEOPEN)
velmora_target_defaults(bench_startup_driveopen)

add_executable(bench_startup_keyfeeder drives_bench.cpp)
target_link_libraries(bench_startup_keyfeeder PRIVATE velmora_keyfeeder)
target_compile_definitions(bench_startup_keyfeeder PRIVATE VELMORA_BENCH_SHOW_KEYFEEDER)
velmora_target_defaults(bench_startup_keyfeeder)

add_executable(velmora_bench_drives drives_bench.cpp)
target_link_libraries(velmora_bench_drives PRIVATE Qt6::Core)
target_compile_definitions(velmora_bench_drives PRIVATE VELMORA_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}")
velmora_target_defaults(velmora_bench_drives)
add_dependencies(velmora_bench_drives bench_startup_bare bench_startup_label bench_startup_driveopen bench_startup_keyfeeder)
