target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UHQGlobalCommandIntf.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/HQGlobalCommandTest.cpp)
