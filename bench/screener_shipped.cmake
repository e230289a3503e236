if(TARSK_BENCH AND TARGET screener_secquery AND TARGET testkit_standin)
  tarsk_bench(bench_screener_shipped
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screener_shipped_bench.cpp
    LIBS screener_secquery testkit testkit_standin)
  # The catalogue and plans as the source tree ships them.
  target_compile_definitions(bench_screener_shipped PRIVATE
    TARSK_SHIPPED_EQUITY_QUERY="${CMAKE_SOURCE_DIR}/etc/EquityQuery")
endif()
