target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LogFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DayLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrFrameLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrBaseLogger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uZrlog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppLogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayLogModel.cpp)
find_package(pugixml REQUIRED)
target_link_libraries(core PUBLIC pugixml::pugixml tools)
list(APPEND CORE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/LogTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/DayLogTest.cpp)

# The log-switch form: a Qt target of its own beside the Qt-free core.
add_library(core_log_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/ui/uChangeLogState.cpp)
target_link_libraries(core_log_ui PUBLIC core Qt6::Widgets)
tarsk_test(core_log_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui/tests/ChangeLogStateTest.cpp
           LIBS core_log_ui core testkit QT)
