target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/UILanguage.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/FormatTest.cpp)
