target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZrTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrBinarySerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrPropertyStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrSingleton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrCurrency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FunctionKeys.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/BaseTest.cpp)
