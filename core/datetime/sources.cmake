target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ServerClock.cpp ${CMAKE_CURRENT_LIST_DIR}/uZrTimeUtils.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ServerClockTest.cpp
     ${CMAKE_CURRENT_LIST_DIR}/tests/TimeUtilsTest.cpp)
