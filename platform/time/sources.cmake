target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp ${CMAKE_CURRENT_LIST_DIR}/TimerQueue.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/TimerQueueTest.cpp)
