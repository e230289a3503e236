tarsk_bench(bench_standin_market SOURCES ${CMAKE_CURRENT_LIST_DIR}/standin_market_bench.cpp LIBS testkit_standin tavro_wire)
