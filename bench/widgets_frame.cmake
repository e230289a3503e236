# The graphics frame: full repaints of 300 widgets from their cached
# backgrounds and mouse moves routed to all of them.
tarsk_bench(bench_widgets_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_frame_bench.cpp LIBS widgets_frame gfx_qt Qt6::Gui)
