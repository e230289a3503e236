if(TARGET kovra_core)
  tarsk_bench(bench_kovra SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_bench.cpp LIBS kovra_core)
endif()
