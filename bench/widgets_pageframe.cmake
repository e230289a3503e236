# The page frame: a switch to a security of another market whose pages are
# loaded, and the first load of a 300-widget page group through the frame,
# beside the loader's own build of the same group.
tarsk_bench(bench_widgets_pageframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_pageframe_bench.cpp LIBS widgets_pageframe)
