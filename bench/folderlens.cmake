# FolderLens: building the list of a large folder in the window (against find, and 100,000 files
# against 10,000), printing 10,000 entries to PDF against 1,000, exporting 30,000 entries; and the
# 30,000-file list with an accessibility bus and a listening screen reader, against the same without.
add_executable(velmora_bench_folderlens folderlens_bench.cpp)
target_link_libraries(velmora_bench_folderlens PRIVATE velmora_folderlens Qt6::DBus)
velmora_target_defaults(velmora_bench_folderlens)
