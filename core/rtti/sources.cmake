target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PublishedClass.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PublishedClassTest.cpp)
