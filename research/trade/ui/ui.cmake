add_library(trade_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/uZrBmpButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrTradeFormBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ufrmTradeSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ufrmOEMTradeSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ufrmTradeAppList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrTAIntegrateTraderCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uTradeAddInBase.cpp)
target_link_libraries(trade_ui PUBLIC trade core_ui core_widgets shell_core PRIVATE Qt6::Widgets Qt6::Gui)
tarsk_test(trade_ui QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../tests/TradeFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/BmpButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TradeSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddInTest.cpp
  LIBS trade_ui trade testkit OpenSSL::Crypto Qt6::Widgets Qt6::Test)
# The picture of the settings window the tests take.
target_compile_definitions(trade_ui_tests PRIVATE TARSK_TRADE_PICTURES="${CMAKE_BINARY_DIR}/pictures/trade")
