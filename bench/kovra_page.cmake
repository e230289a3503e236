if(TARGET kovra_addin)
  tarsk_bench(bench_kovra_page SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_page_bench.cpp
    LIBS kovra_addin kovra_ui Qt6::Widgets)
endif()
