tarsk_bench(bench_quotedata_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotedata_store_bench.cpp
  LIBS quotedata hqcalc testkit)
