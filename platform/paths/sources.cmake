target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Paths.cpp ${CMAKE_CURRENT_LIST_DIR}/PushedEtcFiles.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PathsTest.cpp)
