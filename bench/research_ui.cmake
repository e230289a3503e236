# The research assessment window: its grid filled with the 1,000 views one
# request brings and sorted by date, and one repaint of 30 visible rows.
tarsk_bench(bench_research_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/research_ui_bench.cpp LIBS research_ui Qt6::Widgets)
