tarsk_bench(bench_quotes_widgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_widgets_bench.cpp
  LIBS quotes_widgets gfx_qt Qt6::Gui)
