target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uZrNimraClientWrapper.cpp)
# The message framework sits on the same layer as core.
target_link_libraries(core PUBLIC msgframe)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/NimraClientWrapperTest.cpp)
