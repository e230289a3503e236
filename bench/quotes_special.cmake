tarsk_bench(bench_quotes_special SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_special_bench.cpp LIBS quotes_special)
tarsk_bench(bench_quotes_special_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_special_map_bench.cpp
  LIBS quotes_special gfx_qt cache testkit testkit_quote Qt6::Gui)
