tarsk_bench(bench_quotes_lines SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_lines_bench.cpp
  LIBS charts_lines charts gfx_qt testkit Qt6::Gui)
