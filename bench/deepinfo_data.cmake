if(TARGET deepinfo_data)
  find_package(pugixml REQUIRED)
  tarsk_bench(bench_deepinfo_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/deepinfo_data_bench.cpp
    LIBS deepinfo_data pugixml::pugixml)
endif()
