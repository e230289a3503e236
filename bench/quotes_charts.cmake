tarsk_bench(bench_quotes_charts SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_charts_bench.cpp
  LIBS charts charts_lines gfx_qt testkit Qt6::Gui)
