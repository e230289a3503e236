# The IM core: a friend list of 2,000 friends in 20 teams decoded and handed
# to the main thread (target under 2 ms), and 5,000 pushed chat lines a
# second through the real messaging client into the chat event (in order),
# beside zlib over the same friend list and a bare copy as the baseline.
if(TARGET im_core)
  tarsk_bench(bench_im SOURCES ${CMAKE_CURRENT_LIST_DIR}/im_bench.cpp
    LIBS im_core testkit_nimra testkit NimraAlgorithm ZLIB::ZLIB ${CMAKE_DL_LIBS})
  if(TARGET bench_im)
    add_dependencies(bench_im NimraClient)
  endif()
endif()
