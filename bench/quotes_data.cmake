tarsk_bench(bench_quotes_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_data_bench.cpp LIBS quotes_data hqcalc testkit)
