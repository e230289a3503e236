target_sources(core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ZrHttpDownLoader.cpp ${CMAKE_CURRENT_LIST_DIR}/UBaseFileDownLoader.cpp)
target_link_libraries(core PUBLIC ctulo_zip)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/DownLoaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FileListDownLoaderTest.cpp)
