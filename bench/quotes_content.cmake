tarsk_bench(bench_quotes_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_content_bench.cpp
  LIBS quotes_content gfx_qt pugixml::pugixml Qt6::Gui)
