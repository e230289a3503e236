tarsk_bench(bench_xls SOURCES ${CMAKE_CURRENT_LIST_DIR}/xls_bench.cpp LIBS xlsfile)
