if(TARGET kovra_calc)
  tarsk_bench(bench_kovra_calc SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_calc_bench.cpp LIBS kovra_calc)
endif()
