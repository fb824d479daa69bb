# Ledgerly: opening a large account book into the window, against a ten times smaller one and
# against merely reading the file's fields; and a 20,000-row one with an accessibility bus and a
# listening screen reader, against the same without.
add_executable(velmora_bench_ledger ledger_bench.cpp)
target_link_libraries(velmora_bench_ledger PRIVATE velmora_accountbook_ui Qt6::DBus)
velmora_target_defaults(velmora_bench_ledger)
