target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DynLib.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/DynLibTest.cpp)

# A tiny library the tests load, placed next to the test program rather than
# in the installation's bin/.
add_library(platform_dynlib_fixture SHARED ${CMAKE_CURRENT_LIST_DIR}/tests/DynLibFixture.cpp)
set_target_properties(platform_dynlib_fixture PROPERTIES
  OUTPUT_NAME PlatformFixture
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  CXX_VISIBILITY_PRESET hidden)
target_link_libraries(platform_dynlib_fixture PRIVATE Threads::Threads)
list(APPEND PLATFORM_TEST_FIXTURES platform_dynlib_fixture)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VersionNote.cpp)
list(APPEND PLATFORM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/VersionNoteTest.cpp)
tarsk_version_note(platform_dynlib_fixture)
