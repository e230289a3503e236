if(TARGET quotes_addin_refdata)
  tarsk_bench(bench_quotes_refdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_refdata_bench.cpp LIBS quotes_addin_refdata)
endif()
