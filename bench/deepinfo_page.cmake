# The deep-information data view: a statement of 200 periods read, laid out
# and painted, and filtered to its annual reports.
if(TARGET deepinfo_ui)
  tarsk_bench(bench_deepinfo_page SOURCES ${CMAKE_CURRENT_LIST_DIR}/deepinfo_page_bench.cpp
    LIBS deepinfo_ui deepinfo_data Qt6::Widgets)
endif()
