# Pad windows: one snapped step of a window drag among the other component
# windows of a page and the monitors' work areas.
tarsk_bench(bench_pad_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/pad_ui_bench.cpp LIBS pad_ui)
