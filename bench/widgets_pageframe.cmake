# The page frame: a switch to a security of another market whose pages are
# loaded, and the first load of the shipped quote frame's share group from its
# layout file with the program's widgets; beside them the first load of a
# parsed 300-widget group of placeholders and the loader's own build of it.
tarsk_bench(bench_widgets_pageframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/widgets_pageframe_bench.cpp
  LIBS widgets_pageframe app_startup testkit pugixml::pugixml Qt6::Widgets)
