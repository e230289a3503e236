if(TARGET timeseries)
  tarsk_bench(bench_timeseries SOURCES ${CMAKE_CURRENT_LIST_DIR}/timeseries_bench.cpp LIBS timeseries)
endif()
