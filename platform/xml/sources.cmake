find_package(pugixml REQUIRED)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/XmlLoad.cpp)
target_link_libraries(platform PUBLIC pugixml::pugixml)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/XmlLoadTest.cpp)
