# The connection side of the market-data client: connection settings and the
# server list, the socket transport with its receive thread and frame ring,
# proxy tunnels and the line-quality test. Qt-free.
find_package(OpenSSL REQUIRED COMPONENTS Crypto GLOBAL)
add_library(tavro_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ConnectSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HQSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineQuality.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NtlmAuth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxyTunnel.cpp)
target_link_libraries(tavro_net PUBLIC tavro_wire platform Threads::Threads PRIVATE OpenSSL::Crypto)

tarsk_test(tavro_net
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/FramingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TransportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ProxyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/LineQualityTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QuoteServerTest.cpp
  LIBS tavro_net testkit_quote testkit)
