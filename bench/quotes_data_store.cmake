tarsk_bench(bench_quotes_data_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_data_store_bench.cpp
  LIBS quotes_data hqcalc testkit)
