tarsk_bench(bench_quotes_cycle SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_cycle_bench.cpp LIBS hqcalc)
