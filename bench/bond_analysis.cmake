# The bond-analysis frames: the comparison's after-load step for 750 days of
# five bonds with a curve, and the risk-return scatter of 2,000 bonds.
if(TARGET bond_analysis_ui)
  tarsk_bench(bench_bond_analysis SOURCES ${CMAKE_CURRENT_LIST_DIR}/bond_analysis_bench.cpp
    LIBS bond_analysis_ui tzmchart_ui testkit_standin testkit Qt6::Widgets)
endif()
