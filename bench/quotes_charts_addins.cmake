tarsk_bench(bench_quotes_charts_addins SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_charts_addins_bench.cpp
  LIBS charts_addins gfx_qt testkit Qt6::Gui)
