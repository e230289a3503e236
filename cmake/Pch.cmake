# Precompiled headers: one per kind of compile, shared with REUSE_FROM.
#
# GCC takes a precompiled header only when the compile that uses it agrees
# with the one that made it on position independence (-fPIC for libraries
# and Qt programs, -fPIE for other programs), on the sanitizers and on every
# macro the header reads (GTEST_HAS_PTHREAD). So each such kind has one donor
# target holding the header, and every target of ours borrows the donor of
# its kind. A target that matches no donor compiles as before. Only GCC:
# Clang refuses a mismatched header with an error instead of reading the
# text.
option(TARSK_PCH "Compile the common system headers once per kind of compile" ON)

set(TARSK_PCH_STD
  <string> <string_view> <vector> <map> <set> <unordered_map> <deque> <array> <span> <optional>
  <memory> <functional> <algorithm> <utility> <iterator> <limits> <stdexcept> <system_error> <exception>
  <cstdint> <cstddef> <cstdlib> <cstring> <cstdio> <cmath> <charconv>
  <filesystem> <fstream> <sstream> <chrono> <mutex> <atomic> <thread> <condition_variable>)
set(TARSK_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
set(TARSK_PCH_QT
  <QString> <QByteArray> <QObject> <QTimer> <QPointer> <QImage> <QPainter> <QColor> <QFont> <QPixmap>
  <QWidget> <QApplication> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QCheckBox> <QComboBox>
  <QVBoxLayout> <QHBoxLayout> <QKeyEvent> <QMouseEvent>)
# More widget classes here slow the units that do not read them by more than
# they speed up those that do (measured on the whole build, pairwise).

# Qt's core classes for the programs that link Qt without its widgets.
set(TARSK_PCH_QTCORE <QString> <QByteArray> <QObject> <QTimer> <QPointer>)

# Whether a target compiles against `wanted` (a link item such as
# Qt6::Widgets): through its own links, or through the usage requirements of
# what it links. A static library's private links reach its users only as
# $<LINK_ONLY:...>, which carries no compile flags, so those stop the walk.
function(tarsk_links_reach target wanted out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  set(seen "")
  set(found FALSE)
  # A list whose last item ends in -NOTFOUND reads as false: test its length.
  list(LENGTH queue left)
  while(left GREATER 0)
    list(POP_FRONT queue l)
    list(LENGTH queue left)
    if(l STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(l IN_LIST seen OR NOT TARGET ${l})
      continue()
    endif()
    list(APPEND seen ${l})
    get_target_property(iface ${l} INTERFACE_LINK_LIBRARIES)
    if(NOT iface)
      continue()
    endif()
    foreach(i IN LISTS iface)
      if(NOT i MATCHES "^\\$<LINK_ONLY:")
        list(APPEND queue ${i})
      endif()
    endforeach()
    list(LENGTH queue left)
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(tarsk_pch_donor name kind)
  cmake_parse_arguments(D "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(kind STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${src} CONTENT "int main() { return 0; }\n")
    add_executable(${name} ${src})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
  else()
    file(CONFIGURE OUTPUT ${src} CONTENT "// Carries the precompiled header of its kind.\n")
    add_library(${name} OBJECT ${src})
  endif()
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  if(D_OPTIONS)
    target_compile_options(${name} PRIVATE ${D_OPTIONS})
  endif()
  target_precompile_headers(${name} PRIVATE ${D_HEADERS})
  # A borrower finds the header by the donor's own source; a unity source would hide it.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Gives every C++ target of ours the precompiled header of its kind. Called
# once, after every module is defined.
function(tarsk_apply_precompiled_headers)
  if(NOT TARSK_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  tarsk_pch_donor(tarsk_pch_lib LIBRARY HEADERS ${TARSK_PCH_STD})
  tarsk_pch_donor(tarsk_pch_lib_qt LIBRARY HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_QT} LIBS Qt6::Widgets)
  # The test and sanitized donors compile as their borrowers do (cmake/Tarsk.cmake).
  tarsk_pch_donor(tarsk_pch_test EXECUTABLE HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_GTEST} LIBS GTest::gtest GTest::gmock
    OPTIONS ${TARSK_TEST_OPTIMIZE})
  # Qt's usage requirements make a program position-independent code (-fPIC).
  tarsk_pch_donor(tarsk_pch_test_qtcore EXECUTABLE
    HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_GTEST} ${TARSK_PCH_QTCORE} LIBS Qt6::Core GTest::gtest GTest::gmock
    OPTIONS ${TARSK_TEST_OPTIMIZE})
  # Qt's test header stays out: it reads the test's own folders from macros
  # that differ in every target, which would void the header for all.
  tarsk_pch_donor(tarsk_pch_test_qt EXECUTABLE
    HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_GTEST} ${TARSK_PCH_QT} LIBS Qt6::Widgets GTest::gtest GTest::gmock
    OPTIONS ${TARSK_TEST_OPTIMIZE})
  # Benchmarks compile as the libraries they measure do (the build type's
  # optimization), as programs: position-independent executables, or
  # position-independent code once Qt's usage requirements reach them.
  if(TARGET benchmark::benchmark)
    tarsk_pch_donor(tarsk_pch_bench EXECUTABLE HEADERS ${TARSK_PCH_STD} <benchmark/benchmark.h>
      LIBS benchmark::benchmark)
    tarsk_pch_donor(tarsk_pch_bench_qtcore EXECUTABLE HEADERS ${TARSK_PCH_STD} <benchmark/benchmark.h>
      ${TARSK_PCH_QTCORE} LIBS Qt6::Core benchmark::benchmark)
    tarsk_pch_donor(tarsk_pch_bench_qt EXECUTABLE HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_QT} <benchmark/benchmark.h>
      LIBS Qt6::Widgets benchmark::benchmark)
  endif()
  tarsk_pch_donor(tarsk_pch_san LIBRARY HEADERS ${TARSK_PCH_STD} OPTIONS ${TARSK_SANITIZER_FLAGS} ${TARSK_SANITIZED_OPTIMIZE})
  tarsk_pch_donor(tarsk_pch_san_qt LIBRARY HEADERS ${TARSK_PCH_STD} ${TARSK_PCH_QT} LIBS Qt6::Widgets
    OPTIONS ${TARSK_SANITIZER_FLAGS} ${TARSK_SANITIZED_OPTIMIZE})

  tarsk_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^tarsk_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    if(NOT srcs MATCHES "\\.(cpp|cc|cxx)(;|$)")
      continue()
    endif()
    tarsk_links_reach(${t} Qt6::Widgets qt)
    tarsk_links_reach(${t} Qt6::Core qtcore)
    tarsk_links_reach(${t} GTest::gtest gtest)
    tarsk_links_reach(${t} benchmark::benchmark bench)
    set(donor "")
    if(t MATCHES "_san$" AND qt)
      set(donor tarsk_pch_san_qt)
    elseif(t MATCHES "_san$")
      set(donor tarsk_pch_san)
    elseif(t MATCHES "_replay$" AND qt)
      # The replays compile position-independent code, as the sanitized
      # libraries do (cmake/Tarsk.cmake).
      set(donor tarsk_pch_san_qt)
    elseif(t MATCHES "_replay$")
      set(donor tarsk_pch_san)
    elseif(t MATCHES "_fuzzer$")
      # Clang's exploration programs: no header of GCC's.
    elseif(type STREQUAL "EXECUTABLE")
      if(gtest AND qt)
        set(donor tarsk_pch_test_qt)
      elseif(gtest AND qtcore)
        set(donor tarsk_pch_test_qtcore)
      elseif(gtest)
        set(donor tarsk_pch_test)
      elseif(bench AND qt)
        set(donor tarsk_pch_bench_qt)
      elseif(bench AND qtcore)
        set(donor tarsk_pch_bench_qtcore)
      elseif(bench)
        set(donor tarsk_pch_bench)
      endif()
    elseif(qt)
      set(donor tarsk_pch_lib_qt)
    else()
      set(donor tarsk_pch_lib)
    endif()
    if(donor)
      # CMake 3.25 cannot place a borrowed header in a shared library's unity
      # sources; those libraries are thin shells over static ones.
      if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
        set_target_properties(${t} PROPERTIES UNITY_BUILD OFF)
      endif()
      target_precompile_headers(${t} REUSE_FROM ${donor})
      # The donors carry C++ headers only.
      get_target_property(dir ${t} SOURCE_DIR)
      foreach(s IN LISTS srcs)
        if(s MATCHES "\\.c$")
          set_source_files_properties(${s} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
