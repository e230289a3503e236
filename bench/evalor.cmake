tarsk_bench(bench_evalor SOURCES ${CMAKE_CURRENT_LIST_DIR}/evalor_bench.cpp LIBS evalor_core)
