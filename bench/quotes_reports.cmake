tarsk_bench(bench_quotes_reports SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_reports_bench.cpp
  LIBS quotes_reports gfx_qt cache testkit Qt6::Gui)
