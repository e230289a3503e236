if(TARGET quotedata_cloud)
  tarsk_bench(bench_broker_cloud SOURCES ${CMAKE_CURRENT_LIST_DIR}/broker_cloud_bench.cpp LIBS quotedata_cloud sqorra SQLite::SQLite3)
endif()
