tarsk_bench(bench_gfx SOURCES ${CMAKE_CURRENT_LIST_DIR}/gfx_grid_bench.cpp LIBS core_ui gfx_qt Qt6::Gui)
