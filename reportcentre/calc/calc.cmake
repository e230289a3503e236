# The calculators' shared rules and the warrant list (Qt-free, in
# `reportcentre`), their forms and pickers (in `reportcentre_ui`).
target_sources(reportcentre PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/URCCalcFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCCalcLayouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCWarrantList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCCalcServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCSifaExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCTopicSurvey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCSurveyDocs.cpp
)

tarsk_test(reportcentre_calc
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCCalcFunctionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCWarrantListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCCalcServicesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCSifaExportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCTopicSurveyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCSurveyDocsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ReportFixture.cpp
  LIBS reportcentre cache testkit)
# The survey tests fill the templates as the source tree ships them.
target_compile_definitions(reportcentre_calc_tests PRIVATE
  TARSK_SURVEY_TEMPLATES="${CMAKE_SOURCE_DIR}/etc/TopicSurvey")

target_sources(reportcentre_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCCalcCodeEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCCalcPickers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCCalculatorForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCWaccCalculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCBetaCalculator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/URCSifaCalculator.cpp
)
target_link_libraries(reportcentre_ui PUBLIC xlsfile exportwriters)

tarsk_test(reportcentre_calc_ui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCCalculatorFormsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCCalcPickersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCSifaFormTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCSurveyScriptTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ReportFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ScriptLibrariesEnvironment.cpp
    $<TARGET_OBJECTS:gfx_pinned_fonts>
  LIBS reportcentre_ui screener_libraries cache testkit Qt6::Widgets Qt6::Test
  QT)
target_compile_definitions(reportcentre_calc_ui_tests PRIVATE
  TARSK_SURVEY_TEMPLATES="${CMAKE_SOURCE_DIR}/etc/TopicSurvey")
