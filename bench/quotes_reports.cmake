tarsk_bench(bench_quotes_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_reports_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quotes_reports_wire_bench.cpp
  LIBS quotes_reports gfx_qt cache testkit testkit_quote Qt6::Gui ${CMAKE_DL_LIBS})
# The wire case loads the market-data libraries.
if(TARGET bench_quotes_reports)
  add_dependencies(bench_quotes_reports Tavro TavroInt)
endif()
