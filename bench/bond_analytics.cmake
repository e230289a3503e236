# The quote-depth map: 3,000 detail quotes, the clouds rebuilt and the chart
# drawn on a change of the years shown.
if(TARGET bond_analytics_ui)
  tarsk_bench(bench_bond_qma_map SOURCES ${CMAKE_CURRENT_LIST_DIR}/bond_qma_map_bench.cpp
    LIBS bond_analytics_ui tzmchart_ui testkit_standin testkit Qt6::Widgets)
endif()
