# The loopback quote server (its own encoder of the server's messages) and
# the SOCKS and HTTP CONNECT proxies for the market-data client's tests and
# the stand-in servers. They never link the client.
find_package(OpenSSL REQUIRED COMPONENTS Crypto GLOBAL)
add_library(testkit_quote STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QuoteServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteWire.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SocksProxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConnectProxy.cpp)
target_link_libraries(testkit_quote PUBLIC testkit platform PRIVATE OpenSSL::Crypto)
