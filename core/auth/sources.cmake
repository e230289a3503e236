target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrAuthImpl.cpp ${CMAKE_CURRENT_LIST_DIR}/MarketRights.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/AuthTest.cpp)

# A stub of the session library for the authentication centre's tests.
tarsk_shared_library(core_test_session ${CMAKE_CURRENT_LIST_DIR}/tests/SessionStub.cpp)
target_link_libraries(core_test_session PRIVATE platform)
set_target_properties(core_test_session PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
cmake_language(DEFER CALL add_dependencies core_tests core_test_session)
