target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UDebugInterfacedObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UAutoObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uPtrHashTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UCsvFile.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ContainersTest.cpp)
