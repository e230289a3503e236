if(TARGET kovra_chart)
  tarsk_bench(bench_kovra_chart_control SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_chart_control_bench.cpp
    LIBS kovra_chart gfx_qt Qt6::Gui)
endif()
