# The yield curves: a 3,000-node curve tree read and built into spaces, and
# a display page of five curves (series, key years, chart and grid).
if(TARGET bond_yieldcurve_ui)
  tarsk_bench(bench_yieldcurve SOURCES ${CMAKE_CURRENT_LIST_DIR}/yieldcurve_bench.cpp
    LIBS bond_yieldcurve_ui testkit_standin testkit Qt6::Widgets)
endif()
