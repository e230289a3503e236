# The IM friend list under 2,000 friends in 20 teams: the list built by team
# with its sort and its window painted (target under 100 ms), and a switch
# between the team and availability modes (under 150 ms), beside the bare
# tree filled, sorted and painted with the same friends as the baseline.
if(TARGET im_ui)
  tarsk_bench(bench_im_friendlist SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_friendlist_bench.cpp
    LIBS im_ui im_core gfx_qt testkit Qt6::Gui)
endif()
