tarsk_bench(bench_quotes_alerts SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_alerts_bench.cpp
  LIBS quotes_addin_alerts quotedata tavroint_packages cache testkit)
