tarsk_bench(bench_quotedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotedata_bench.cpp LIBS quotedata hqcalc testkit)
