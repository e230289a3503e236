# A security page's quote push and a quote ticker's step with the program's
# content widgets on a painted frame, their values from the global real-time
# store through the quotes add-in; beside them the same steps on the models
# with fixed values, and a bare background fill.
tarsk_bench(bench_quotes_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_content_bench.cpp
  LIBS quotes_addin quotes_content quotedata gfx_qt testkit pugixml::pugixml Qt6::Gui)
