if(TARGET screener_libraries)
  tarsk_bench(bench_screener_libraries
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screener_libraries_bench.cpp
    LIBS screener_libraries)
endif()
