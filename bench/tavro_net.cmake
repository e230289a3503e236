tarsk_bench(bench_tavro_net SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavro_net_bench.cpp LIBS tavro_net testkit_quote)
