# The chart control: full draws of line, bar and spline charts and a zoomed
# repaint on a 1600 x 900 bitmap.
tarsk_bench(bench_tzmchart SOURCES ${CMAKE_CURRENT_LIST_DIR}/tzmchart_bench.cpp LIBS tzmchart gfx_qt Qt6::Gui)
