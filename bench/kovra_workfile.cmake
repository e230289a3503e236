if(TARGET kovra_ui)
  tarsk_bench(bench_kovra_workfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_workfile_bench.cpp
    LIBS kovra_ui Qt6::Widgets)
endif()
