# core_gui: core's Qt half below the widget framework, for every Qt target
# from the core layer up: the guard of Qt's handler boundaries, work handed
# to the Qt loop from other threads, Qt keys as virtual-key codes, the
# digit pictures of the general functions (drawn with gfx::Canvas's QImage
# back end), the order lists of names sort in, the one reader of typed numbers, and system-wide key grabs (X11 through xcb), which the boss key
# and the messenger's hot keys share. Nothing here goes into the Qt-free
# `core`.
add_library(core_gui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ZrQtBoundary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrDigitBitmaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypedNumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZrKeyGrabber.cpp)
target_link_libraries(core_gui PUBLIC core gfx Qt6::Core PRIVATE gfx_qt Qt6::Gui xcb)
tarsk_test(core_gui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/QtBoundaryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QtKeysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DigitBitmapsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TextOrderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/TypedNumberTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/KeyGrabberTest.cpp
    $<TARGET_OBJECTS:gfx_pinned_fonts>
  LIBS core_gui gfx_qt testkit
  QT)
# The Qt loop's gate against applications the tests make and free
# themselves: no application of the test main.
tarsk_test(core_gui_loop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/QtLoopTest.cpp
  LIBS core_gui testkit)

# core_widgets: the two rules every window of the system keeps with Qt's
# widgets, in one place: outside text shown as plain text, and modal steps
# that survive an owner freed during their loop (ModalSteps.h, and
# HeapDialog.h for a dialog read after its loop).
add_library(core_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OutsideText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModalSteps.cpp)
target_link_libraries(core_widgets PUBLIC core_gui Qt6::Widgets)
tarsk_test(core_widgets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/OutsideTextTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/ModalStepsTest.cpp
  LIBS core_widgets testkit
  QT)
