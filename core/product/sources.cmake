target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uIPlovanUser.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PlovanUserTest.cpp)
