# Smart input: one keystroke's search over 20,000 security and 1,000 other
# commands, and the full index rebuild, against a scan of every command.
tarsk_bench(bench_shell_smartinput SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_smartinput_bench.cpp LIBS shell_smartinput)
