target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uZrPositionUtils.cpp ${CMAKE_CURRENT_LIST_DIR}/uZrZelmInfo.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/InfoFilesTest.cpp)
