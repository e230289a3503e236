target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZrAddInBase.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/AddInTest.cpp)

# A small add-in library that the add-in tests load. Symbols of the static
# libraries stay inside it, so each library keeps its own module globals.
tarsk_shared_library(core_test_addin ${CMAKE_CURRENT_LIST_DIR}/tests/TestAddIn.cpp)
target_link_libraries(core_test_addin PRIVATE core)
set_target_properties(core_test_addin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
cmake_language(DEFER CALL add_dependencies core_tests core_test_addin)
