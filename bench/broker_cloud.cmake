if(TARGET quotes_data_cloud)
  tarsk_bench(bench_broker_cloud SOURCES ${CMAKE_CURRENT_LIST_DIR}/broker_cloud_bench.cpp LIBS quotes_data_cloud sqorra)
endif()
