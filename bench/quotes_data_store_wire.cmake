tarsk_bench(bench_quotes_data_store_wire SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_data_store_wire_bench.cpp
  LIBS quotes_data hqcalc testkit testkit_quote ${CMAKE_DL_LIBS})
if(TARGET bench_quotes_data_store_wire)
  # The benchmark loads the real market-data libraries.
  add_dependencies(bench_quotes_data_store_wire Tavro TavroInt)
endif()
