# The pad with ten component windows open, each an intraday chart with its
# fund flow pane on a frame of its own: one quote push reaching every
# component and the repaints it causes, against a repaint alone.
tarsk_bench(bench_pad_components SOURCES ${CMAKE_CURRENT_LIST_DIR}/pad_components_bench.cpp
  LIBS charts_minute gfx_qt testkit Qt6::Gui)
