# The installed suite: the Debian package's installed size, and the launcher's start through the
# command velmora-kestrel of the unpacked package beside the build folder's launcher, each ended by
# the window probe once its window is shown.
add_executable(velmora_bench_package package_bench.cpp)
target_link_libraries(velmora_bench_package PRIVATE Qt6::Core)
target_compile_definitions(velmora_bench_package PRIVATE
  VELMORA_BENCH_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  VELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}"
  VELMORA_SUITE_DIR="${VELMORA_SUITE_DIR}"
  VELMORA_CPACK="${CMAKE_CPACK_COMMAND}"
  VELMORA_PROBE="$<TARGET_FILE:velmora_window_probe>")
velmora_target_defaults(velmora_bench_package)
add_dependencies(velmora_bench_package velmora_window_probe velmora_kestrel)
