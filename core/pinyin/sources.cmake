target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZrToolsChinese.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrPinYinCache.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PinYinTest.cpp)
target_link_libraries(core PUBLIC tools)
