# An indicator pane: five polylines and volume bars over 2,000 bars.
tarsk_bench(bench_widgets_indicators SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_indicators_bench.cpp LIBS widgets_indicators gfx_qt Qt6::Gui)
