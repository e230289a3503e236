find_package(OpenSSL REQUIRED)
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Des.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObfuscationKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrEncrypt.cpp)
target_link_libraries(core PUBLIC tools OpenSSL::Crypto)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/DesTest.cpp)
