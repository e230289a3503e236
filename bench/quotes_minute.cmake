tarsk_bench(bench_quotes_minute SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_minute_bench.cpp
  LIBS charts_minute gfx_qt testkit Qt6::Gui)
