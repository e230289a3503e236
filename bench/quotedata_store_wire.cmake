tarsk_bench(bench_quotedata_store_wire SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotedata_store_wire_bench.cpp
  LIBS quotedata hqcalc testkit testkit_quote ${CMAKE_DL_LIBS})
if(TARGET bench_quotedata_store_wire)
  # The benchmark loads the real market-data libraries.
  add_dependencies(bench_quotedata_store_wire Tavro TavroInt)
endif()
