# The information grid under pushes: 500 a second for 10 s through the real
# messaging client into one rolling grid of 30 rows, beside one full
# rebuild of the grid's rows as the baseline.
tarsk_bench(bench_news_ii SOURCES ${CMAKE_CURRENT_LIST_DIR}/news_ii_push_bench.cpp
  LIBS news_ii_ui testkit_nimra testkit NimraAlgorithm ${CMAKE_DL_LIBS})
if(TARGET bench_news_ii)
  add_dependencies(bench_news_ii NimraClient)
endif()
