# The IM contact tree: 1,000 friends in 20 teams sorted and a window of them
# painted (target under 15 ms), and a hover repaint of two rows (under 1 ms),
# beside a plain fill of the same window as the baseline.
if(TARGET im_ui)
  tarsk_bench(bench_im_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_ui_bench.cpp
    LIBS im_ui im_core gfx_qt testkit Qt6::Gui)
endif()
