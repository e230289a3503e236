# The fund and wealth-product comparison. fundcompare is Qt-free: the rules,
# the configuration and selected-index files, the queries, the add-in and
# its commands. fundcompare_ui: the comparison window, the product dialog,
# the index setup and the bank-product query, and the manager behind them.
set(_fc ${CMAKE_CURRENT_LIST_DIR})
add_library(fundcompare STATIC
  ${_fc}/FundCompareRules.cpp
  ${_fc}/FundCompareConfig.cpp
  ${_fc}/FundCompareQueries.cpp
  ${_fc}/FundCompareAddIn.cpp
)
target_link_libraries(fundcompare PUBLIC core screener_broker tools platform PRIVATE pugixml::pugixml)

tarsk_test(fundcompare
  SOURCES
    ${_fc}/tests/FundCompareRulesTest.cpp
    ${_fc}/tests/FundCompareFilesTest.cpp
    ${_fc}/tests/StandinFundCompareTest.cpp
  LIBS fundcompare testkit_standin testkit testkit_quote)
add_dependencies(fundcompare_tests tarsk_etc)

add_library(fundcompare_ui STATIC
  ${_fc}/ui/uZelmFundCompareManager.cpp
  ${_fc}/ui/ufrmFundIndexSetup.cpp
  ${_fc}/ui/UFundProductCompareForm.cpp
  ${_fc}/ui/ufrmFundWebUI.cpp
  ${_fc}/ui/ufrmLCCPQuery.cpp
  ${_fc}/ui/uZrQ1120Startup.cpp
)
target_link_libraries(fundcompare_ui PUBLIC fundcompare core_ui core_gui core_widgets zmcombo shell_core PRIVATE Qt6::Widgets)

tarsk_test(fundcompare_ui QT
  SOURCES
    ${_fc}/ui/tests/FundCompareUiTest.cpp
  LIBS fundcompare_ui testkit Qt6::Widgets Qt6::Test)
