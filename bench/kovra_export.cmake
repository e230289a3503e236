if(TARGET kovra_ui)
  tarsk_bench(bench_kovra_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_export_bench.cpp LIBS kovra_ui)
endif()
