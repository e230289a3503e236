target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrContextFunctions.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ContextFunctionsTest.cpp)
target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrPagrPage.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/PagrPageTest.cpp)
