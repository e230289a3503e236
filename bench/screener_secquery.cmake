if(TARGET screener_secquery)
  tarsk_bench(bench_screener_secquery
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screener_secquery_bench.cpp
    LIBS screener_secquery)
endif()
