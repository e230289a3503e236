# Tarsk from exec to running (the application proper started, add-ins
# loaded, the first master form drawn) against the stand-in servers.
tarsk_bench(tarsk_startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarsk_startup_bench.cpp LIBS app_testrig)
if(TARGET tarsk_startup_bench)
  add_dependencies(tarsk_startup_bench Tarsk NimraClient standin-servers shell_test_guard tarsk_menus)
endif()

# A key press to a painted page (F5, F2, the ranking by "60") in Tarsk on a
# real X server, beside the same run's idle repaint.
tarsk_bench(tarsk_pages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/tarsk_pages_bench.cpp LIBS app_testrig testkit_standin)
if(TARGET tarsk_pages_bench)
  add_dependencies(tarsk_pages_bench Tarsk NimraClient standin-servers shell_test_guard tarsk_menus)
endif()
