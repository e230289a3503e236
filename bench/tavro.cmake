tarsk_bench(bench_tavro_wire SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavro_wire_bench.cpp LIBS tavro_wire)
