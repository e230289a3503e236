if(TARGET kovra_calc)
  tarsk_bench(bench_kovra_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_grid_bench.cpp LIBS kovra_calc)
endif()
