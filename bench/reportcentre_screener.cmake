if(TARGET reportcentre)
  tarsk_bench(bench_reportcentre_screener SOURCES ${CMAKE_CURRENT_LIST_DIR}/reportcentre_screener_bench.cpp
    LIBS reportcentre testkit)
endif()
