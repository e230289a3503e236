# The configured bond grid: filling it from a 5,000-row, 30-column report,
# sorting a DOUBLE column and repainting 40 rows on screen.
if(TARGET bond_base_ui)
  tarsk_bench(bench_bond_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/bond_grid_bench.cpp
    LIBS bond_base_ui testkit Qt6::Widgets)
endif()
