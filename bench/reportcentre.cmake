if(TARGET reportcentre)
  tarsk_bench(bench_reportcentre SOURCES ${CMAKE_CURRENT_LIST_DIR}/reportcentre_bench.cpp
    LIBS reportcentre testkit)
endif()
if(TARGET reportcentre_ui)
  tarsk_bench(bench_reportcentre_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/reportcentre_layout_bench.cpp
    LIBS reportcentre_ui screener_libraries testkit Qt6::Widgets)
endif()
if(TARGET reportcentre_ui)
  tarsk_bench(bench_reportcentre_centre SOURCES ${CMAKE_CURRENT_LIST_DIR}/reportcentre_centre_bench.cpp
    LIBS reportcentre_ui testkit Qt6::Widgets)
endif()
