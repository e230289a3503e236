# standin-servers: loopback stand-ins of the login, online, quote and
# messaging servers for running the terminal without the real ones. Never
# installed (it builds into build/testkit, not bin/), and it links none of
# the libraries it stands in for: its wire comes from the test kit's own
# encoders.
find_package(SQLite3 REQUIRED)
add_library(testkit_standin STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Universe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteMarket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarketStatistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntradayFlows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShortTermAlerts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NewsService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FeedService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IINewsService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollNewsService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KovraService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KovraGraphFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KovraUserStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBroker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuotationSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BankFinancingService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FundCompareService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportLayouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurveyReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResearchService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/F7Service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeSeriesService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondQuoteReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondRepoCalculatorReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConvertibleBondReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondAnalysisReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondCalculatorReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondCalculatorBC12Reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BondWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuoteDepthReports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CorporateActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfoPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImServerPersonScenario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImServerGroupScenario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImFileServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImChatPeer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TradeService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandinServers.cpp)
# The deep-information pages' data files.
target_sources(testkit_standin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/F9DataService.cpp)
# The subject service.
target_sources(testkit_standin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SubjectService.cpp)
# The plain pages the terminal's own commands open.
target_sources(testkit_standin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProgramPages.cpp)
target_link_libraries(testkit_standin PUBLIC testkit_quote testkit_nimra testkit platform
  PRIVATE core OpenSSL::Crypto pugixml::pugixml PkgConfig::MINIZIP ZLIB::ZLIB SQLite::SQLite3)
# The report centre's layouts it serves and the calculators' broker answers.
include(${CMAKE_SOURCE_DIR}/reportcentre/layouts/layouts.cmake)
tarsk_served_layouts(${CMAKE_BINARY_DIR}/generated/ServedLayouts.cpp)
target_sources(testkit_standin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CalculatorService.cpp
  ${CMAKE_BINARY_DIR}/generated/ServedLayouts.cpp)

# The bond service's grid configurations (testkit/standin/bond/<name>.xml),
# compiled in; editing one re-runs the configure.
file(GLOB standin_bond_configs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bond/*.xml)
set(standin_bond_body "// Generated from testkit/standin/bond by the build; edit the .xml files.\n#include \"testkit/standin/BondService.h\"\nnamespace testkit::standin {\nconst std::vector<std::pair<std::string, std::string>>& BondGridConfigs() {\n    static const std::vector<std::pair<std::string, std::string>> configs = {\n")
foreach(f IN LISTS standin_bond_configs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${f}")
  get_filename_component(name "${f}" NAME_WLE)
  file(READ "${f}" text)
  string(APPEND standin_bond_body "        {\"${name}\", R\"CONFIG(${text})CONFIG\"},\n")
endforeach()
string(APPEND standin_bond_body "    };\n    return configs;\n}\n}  // namespace testkit::standin\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/BondGridConfigs.cpp CONTENT "${standin_bond_body}" @ONLY)
target_sources(testkit_standin PRIVATE ${CMAKE_BINARY_DIR}/generated/BondGridConfigs.cpp)

add_executable(standin-servers ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(standin-servers PRIVATE testkit_standin)
set_target_properties(standin-servers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testkit)

# The encoders against literal bytes, the market against the client's own
# request builders and decoders, and the program against the real session,
# market-data and messaging libraries.
tarsk_test(standin
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/NewsServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/FeedServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/EventServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/IINewsServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ScrollNewsServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SubjectServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ImServerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ImServerGroupScenarioTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TradeServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QuoteWireTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QuoteTradesWireTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QuoteTradesLoopbackTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QuoteMarketTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/IntradayFlowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MarketStatisticsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ShortTermAlertsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/StandinServersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/StockTypeMapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SecurityRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/KovraServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/KovraGraphFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DataBrokerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CalculatorFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CalculatorBetaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MainContractStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MatrixServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/FileServerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ResearchServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/F7ServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TimeSeriesServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/BondServiceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/InfoPageTest.cpp
  LIBS testkit_standin im_core pugixml::pugixml screener_broker tavro_wire quotedata quotedata_cloud cache Q1101 kovra_chart kovra_calc kovra_core core platform ${CMAKE_DL_LIBS}
  TIMEOUT 120)
target_compile_definitions(standin_tests PRIVATE STANDIN_SERVERS_PROGRAM="$<TARGET_FILE:standin-servers>")
add_dependencies(standin_tests standin-servers Q1101 Tavro TavroInt NimraClient Corvex tarsk_etc)
