target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AtomicFile.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/AtomicFileTest.cpp)
