tarsk_bench(bench_tavro_client SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavro_client_bench.cpp LIBS tavro_client testkit_quote)
