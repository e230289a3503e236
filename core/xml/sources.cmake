find_package(pugixml REQUIRED)
target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/XmlHelpers.cpp)
target_link_libraries(core PUBLIC pugixml::pugixml)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/XmlHelpersTest.cpp)
