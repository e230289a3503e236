tarsk_bench(bench_screener_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/screener_ui_bench.cpp LIBS screener_ui Qt6::Widgets)
