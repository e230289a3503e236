# The chat view and the file relay: a message appended to a view near its
# 40,960-character cap and painted (target under 5 ms), beside painting the
# view alone; a peer's 1,000 messages shown in an open chat window and
# painted (target under 500 ms), beside a bare view appending the same; a
# 20 MB file through the loopback stand-in relay (target at least 50 MB/s),
# beside writing the same bytes to a file.
if(TARGET im_ui)
  tarsk_bench(bench_im_chat SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_chat_bench.cpp
    LIBS im_ui im_core testkit_standin testkit Qt6::Widgets)
endif()
