# The security data of the market-data client: the data items and their
# handle table, the local store of decoded messages and the process-wide
# indicator objects. Qt-free; the Tavro shared library links it.
add_library(tavro_data STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DataGlobals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HQBaseSecurity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalStore.cpp
)
target_link_libraries(tavro_data PUBLIC tavro_wire hqcalc platform)

# DataItemExports.cpp holds the exported C functions of this family; the
# Tavro shared library compiles it (a static library must not export them).
# The tests compile it too and call the exports by name.
tarsk_test(tavro_data
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DataItemExports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ExportsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DataItemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/LocalStoreTest.cpp
  LIBS tavro_data testkit)
