# The fund comparison on the user's path: the window opened, three funds
# added in its product dialog and the compared table painted by the real
# browser engine from the stand-in comparison server on loopback, beside the
# same table loaded into a bare browser page of the same size as the floor
# (targets: 500 ms, and 3x the floor).
if(TARGET fundcompare_ui AND TARGET PagrhostWebEngine)
  tarsk_bench(bench_fundcompare SOURCES ${CMAKE_CURRENT_LIST_DIR}/fundcompare_bench.cpp
    LIBS fundcompare_ui shell_pagr shell_core testkit testkit_standin Qt6::Widgets Qt6::Test)
  if(TARGET bench_fundcompare)
    add_dependencies(bench_fundcompare PagrhostWebEngine)
  endif()
endif()
