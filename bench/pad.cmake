# Pad workspace: loading and saving a view of 9 pages with 12 component
# windows each (all folders and XML files on disk, each component's folder
# with its frame's settings), against a plain copy of the view's folder.
tarsk_bench(bench_pad SOURCES ${CMAKE_CURRENT_LIST_DIR}/pad_bench.cpp LIBS pad)
