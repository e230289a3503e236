if(TARGET reportcentre)
  tarsk_bench(bench_reportcentre SOURCES ${CMAKE_CURRENT_LIST_DIR}/reportcentre_bench.cpp
    LIBS reportcentre testkit)
endif()
