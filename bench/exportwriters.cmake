tarsk_bench(bench_exportwriters SOURCES ${CMAKE_CURRENT_LIST_DIR}/exportwriters_bench.cpp LIBS exportwriters)
