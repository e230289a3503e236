# The frame request adapter: one request round over a page of 80 visible
# widgets, beside the collection step alone.
tarsk_bench(bench_quotes_addin_adapter SOURCES ${CMAKE_CURRENT_LIST_DIR}/quotes_addin_adapter_bench.cpp
  LIBS quotes_addin_adapter)
