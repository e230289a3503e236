tarsk_bench(bench_quotes_filedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_filedata_bench.cpp
  LIBS quotes_filedata_widgets pugixml::pugixml)
