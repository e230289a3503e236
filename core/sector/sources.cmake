target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uZrToolsSector.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ToolsSectorTest.cpp)
target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrMemorySector.cpp)
