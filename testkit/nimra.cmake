# The loopback messaging server of nimraclient/PROTOCOL.md, for the messaging
# client's tests and later stand-in servers. It never links the client.
find_package(OpenSSL REQUIRED COMPONENTS Crypto GLOBAL)
add_library(testkit_nimra STATIC ${CMAKE_CURRENT_LIST_DIR}/NimraServer.cpp)
target_link_libraries(testkit_nimra PUBLIC testkit platform PRIVATE OpenSSL::Crypto ZLIB::ZLIB)
