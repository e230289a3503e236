target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UrlMgr.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerAddress.cpp)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/UrlMgrTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerAddressTest.cpp)
