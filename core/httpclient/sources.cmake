target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrHTTPClientWrapper.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/HTTPClientWrapperTest.cpp)
