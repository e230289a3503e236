# The bond quotes' grid: filling it from a 3,000-row, 40-column report,
# sorting a float column and a coloured repaint of the rows on screen.
if(TARGET bond_quotes_ui)
  tarsk_bench(bench_bond_quote_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/bond_quote_grid_bench.cpp
    LIBS bond_quotes_ui testkit Qt6::Widgets)
endif()

# The bond quotes' client-side filter of the platform and the swaps' scatter.
if(TARGET bond_quotes_ui)
  tarsk_bench(bench_bond_quote_filters SOURCES ${CMAKE_CURRENT_LIST_DIR}/bond_quote_filters_bench.cpp
    LIBS bond_quotes_ui tzmchart_ui testkit Qt6::Widgets)
endif()
