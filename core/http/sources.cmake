find_library(TARSK_MINIZIP_LIB minizip REQUIRED)
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HostPolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SessionHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UHttpCommIntf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WininetConnection.cpp)
target_link_libraries(core PUBLIC ${TARSK_MINIZIP_LIB} ZLIB::ZLIB)
list(APPEND CORE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/AnswerDecodingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CommTest.cpp)
