if(TARGET timeseries)
  tarsk_bench(bench_timeseries_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/timeseries_search_bench.cpp LIBS timeseries)
endif()
