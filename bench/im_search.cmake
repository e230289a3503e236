# The IM smart search: a filter over 3,000 friends and 300 groups scored,
# sorted and listed, the list painted (target under 20 ms), beside the bare
# scoring loop over the same names.
if(TARGET im_ui)
  tarsk_bench(bench_im_search SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_search_bench.cpp
    LIBS im_ui im_core testkit Qt6::Widgets)
endif()
