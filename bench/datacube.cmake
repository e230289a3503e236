tarsk_bench(bench_datacube SOURCES ${CMAKE_CURRENT_LIST_DIR}/datacube_bench.cpp LIBS datacube testkit)
