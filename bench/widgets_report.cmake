# The report grid: partial and full repaints of a 20-column grid of 10,000
# rows with 40 rows on screen.
tarsk_bench(bench_widgets_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_report_bench.cpp LIBS widgets_report gfx_qt Qt6::Gui)
