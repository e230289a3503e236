# The push-news adapter: pushed items through the real messaging client to one
# sector shown by 10 news widgets on a painted frame, and one step of the news
# ticker with its repaint; beside them the same pushes to counting receivers,
# the bare animation step and a copy of a store's worth of items.
tarsk_bench(bench_quotes_news SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_news_bench.cpp
  LIBS quotes_news_widgets gfx_qt testkit_nimra testkit NimraAlgorithm Qt6::Gui ${CMAKE_DL_LIBS})
if(TARGET bench_quotes_news)
  add_dependencies(bench_quotes_news NimraClient)
endif()
