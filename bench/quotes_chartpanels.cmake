tarsk_bench(bench_quotes_chartpanels SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_chartpanels_bench.cpp
  LIBS quotes_chartpanels gfx_qt testkit Qt6::Gui)
