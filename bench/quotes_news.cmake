# The push-news adapter: pushed items through the real messaging client to one
# sector with 10 widgets, and one ticker animation step, beside copying a
# store's worth of items as the baseline.
tarsk_bench(bench_quotes_news SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_news_bench.cpp
  LIBS quotes_news testkit_nimra testkit NimraAlgorithm ${CMAKE_DL_LIBS})
if(TARGET bench_quotes_news)
  add_dependencies(bench_quotes_news NimraClient)
endif()
