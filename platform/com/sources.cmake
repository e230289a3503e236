target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ComObject.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ComObjectTest.cpp)
