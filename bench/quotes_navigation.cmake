tarsk_bench(bench_quotes_navigation SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_navigation_bench.cpp
  LIBS quotes_reports quotes_controls_ui gfx_qt cache testkit testkit_quote Qt6::Gui ${CMAKE_DL_LIBS})
