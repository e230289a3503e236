target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AffinityHandOver.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ThreadAffinityTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/GuardedTest.cpp)
