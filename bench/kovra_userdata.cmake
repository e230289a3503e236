if(TARGET kovra_calc)
  tarsk_bench(bench_kovra_userdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_userdata_bench.cpp LIBS kovra_calc)
endif()
