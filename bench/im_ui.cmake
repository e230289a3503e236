# The IM contact tree: 2,000 friends in 20 teams sorted, a window of them
# painted and the list scrolled through to its end a window at a time
# (target under 150 ms), and a hover repaint of two rows (under 1 ms),
# beside the same number of plain fills of the window as the baseline.
if(TARGET im_ui)
  tarsk_bench(bench_im_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_ui_bench.cpp
    LIBS im_ui im_core gfx_qt testkit Qt6::Gui)
endif()
