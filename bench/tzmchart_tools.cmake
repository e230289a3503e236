# The chart control's interactive paths: a wheel step with its repaint, a
# rubber-band move and a horizontal-bar chart.
tarsk_bench(bench_tzmchart_tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/tzmchart_tools_bench.cpp LIBS tzmchart gfx_qt Qt6::Gui)
