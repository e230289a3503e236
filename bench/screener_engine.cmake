if(TARGET screener_engine)
  tarsk_bench(bench_screener_engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screener_engine_bench.cpp
    LIBS screener_engine)
endif()
