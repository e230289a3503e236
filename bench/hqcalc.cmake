tarsk_bench(bench_hqcalc SOURCES ${CMAKE_CURRENT_LIST_DIR}/hqcalc_bench.cpp LIBS hqcalc)
