target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uZrThreadPool.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ThreadPoolTest.cpp)
