# The layout loader: a 300-widget page built from a parsed document,
# initialised and restored, beside the same widgets added by hand.
tarsk_bench(bench_widgets_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_layout_bench.cpp LIBS widgets_frame)
