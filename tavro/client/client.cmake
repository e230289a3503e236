# The market-data client itself: the dispatch thread, timers, observers and
# subscriptions and the status queries (tavro_client), and the deliverable
# libTavro.so with its exports. Qt-free.
add_library(tavro_client STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClientTimerQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Subscriptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TavroClient.cpp)
target_link_libraries(tavro_client PUBLIC tavro_net tavro_data tavro_wire platform Threads::Threads)

tarsk_shared_library(Tavro ${CMAKE_CURRENT_LIST_DIR}/Exports.cpp)
target_link_libraries(Tavro PRIVATE tavro_data_exports tavro_client)

tarsk_test(tavro_client
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/SubscriptionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/HostTest.cpp
  LIBS tavro_client testkit testkit_quote ${CMAKE_DL_LIBS})
# The host test loads the library from the bin folder.
add_dependencies(tavro_client_tests Tavro)

# The data-item exports are compiled against the public header, so a
# declaration there that differs from its definition fails the build.
target_compile_options(tavro_data_exports PRIVATE -include ${CMAKE_CURRENT_LIST_DIR}/../include/Tavro.h)
