# The calculators' shared rules and the warrant list (Qt-free, in
# `reportcentre`), their forms and pickers (in `reportcentre_ui`).
target_sources(reportcentre PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/URCCalcFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCCalcLayouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/URCWarrantList.cpp
)

tarsk_test(reportcentre_calc
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCCalcFunctionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/URCWarrantListTest.cpp
  LIBS reportcentre testkit)
