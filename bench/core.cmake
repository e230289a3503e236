# Core library: the thread pool's overhead per task and the log manager's
# lines per second from 8 threads.
tarsk_bench(bench_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp LIBS core)
