tarsk_bench(bench_tavroint SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavroint_bench.cpp LIBS tavroint_packages tavro_wire)
