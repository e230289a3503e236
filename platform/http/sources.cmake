find_package(CURL REQUIRED)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Http.cpp)
target_link_libraries(platform PUBLIC CURL::libcurl)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/HttpTest.cpp)
