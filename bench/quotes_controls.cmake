tarsk_bench(bench_quotes_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_controls_bench.cpp
  LIBS quotes_widgets quotes_controls_ui gfx_qt Qt6::Widgets)
