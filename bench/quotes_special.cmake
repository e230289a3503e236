tarsk_bench(bench_quotes_special SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_special_bench.cpp LIBS quotes_special)
