if(TARGET kovra_calc AND TARGET testkit_standin)
  tarsk_bench(bench_kovra_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/kovra_data_bench.cpp
    LIBS kovra_calc cache testkit_standin testkit_nimra testkit NimraAlgorithm ZLIB::ZLIB ${CMAKE_DL_LIBS})
  if(TARGET bench_kovra_data)
    add_dependencies(bench_kovra_data NimraClient)
  endif()
endif()
