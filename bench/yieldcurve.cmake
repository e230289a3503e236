# The yield curves: a 3,000-node curve tree read, built into spaces and
# shown in the curve frame's tree, and the curve page of five curves
# (series, key years, chart and grid) redrawn and painted.
if(TARGET bond_yieldcurve_ui)
  tarsk_bench(bench_yieldcurve SOURCES ${CMAKE_CURRENT_LIST_DIR}/yieldcurve_bench.cpp
    LIBS bond_yieldcurve_ui testkit_standin testkit Qt6::Widgets)
endif()
# The page's configuration (its key years) as the source tree ships it.
if(TARGET bench_yieldcurve)
  target_compile_definitions(bench_yieldcurve PRIVATE TARSK_SHIPPED_ROOT="${CMAKE_SOURCE_DIR}")
endif()
