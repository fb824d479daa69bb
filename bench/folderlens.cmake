# FolderLens: building the list of a large folder in the window (against find, and 100,000 files
# against 10,000), printing 10,000 entries to PDF against 1,000, and exporting 30,000 entries.
add_executable(velmora_bench_folderlens folderlens_bench.cpp)
target_link_libraries(velmora_bench_folderlens PRIVATE velmora_folderlens)
velmora_target_defaults(velmora_bench_folderlens)
