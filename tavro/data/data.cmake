# The security data of the market-data client: the data items and their
# handle table, the local store of decoded messages and the process-wide
# indicator objects. Qt-free; the Tavro shared library links it.
add_library(tavro_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BrokerQueues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataGlobals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DealRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HQBaseSecurity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HQBaseSecurityRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalStore.cpp
)
target_link_libraries(tavro_data PUBLIC tavro_wire hqcalc platform)

# DataItemExports.cpp holds the exported C functions of this family. It is
# an object library, so the Tavro shared library exports its functions (a
# static library's symbols stay hidden there); the tests call them by name.
add_library(tavro_data_exports OBJECT ${CMAKE_CURRENT_LIST_DIR}/DataItemExports.cpp)
target_link_libraries(tavro_data_exports PUBLIC tavro_data)

tarsk_test(tavro_data
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/CycleRowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ExportsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DataItemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DealRowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/LocalStoreTest.cpp
  LIBS tavro_data_exports tavro_data testkit)
