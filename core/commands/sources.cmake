target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZrCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrFormCommands.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ZrCommandTest.cpp)
