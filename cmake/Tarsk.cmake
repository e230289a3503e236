# Shared build functions. Every module calls these instead of repeating
# output folders, visibility rules and test registration.

set(TARSK_TEST_TIMEOUT 60 CACHE STRING "Default CTest timeout of one test, in seconds")
# Sanitized builds run several times slower: their scripts scale every timeout.
set(TARSK_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor applied to every test's timeout")
set(TARSK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# In the release build (CI's), the test programs compile at -Og: they are glue
# around the code under test, which keeps the release optimization in its own
# libraries. The sanitized copies that only the corpus replays run compile at
# -O0: the replays take seconds at any level, and their compile, a third of a
# cold build at -O1, takes half as long.
# The static libraries that only tests and benchmarks link (the test kit, the
# stand-in servers, test rigs and mains) compile at -O1: they serve the code
# under test, and at -O1 they still run at close to full speed for the
# end-to-end walks and the benchmarks that talk to a stand-in; their compile
# takes half as long as at -O3 (tarsk_apply_test_support_optimization).
set(TARSK_TEST_OPTIMIZE "")
set(TARSK_SANITIZED_OPTIMIZE "")
set(TARSK_TEST_SUPPORT_OPTIMIZE "")
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(TARSK_TEST_OPTIMIZE -Og)
  set(TARSK_SANITIZED_OPTIMIZE -O0)
  set(TARSK_TEST_SUPPORT_OPTIMIZE -O1)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/VersionNote.cmake)

# Links a program with its relative relocations packed where the tool chain
# and the C library allow it (TARSK_PACKED_RELOCATIONS, top CMakeLists.txt).
function(tarsk_packed_relocations name)
  if(TARSK_PACKED_RELOCATIONS)
    target_link_options(${name} PRIVATE -fuse-ld=bfd LINKER:-z,pack-relative-relocs)
  endif()
endfunction()

# Lays out the functions a list names (one symbol a line, as
# scripts/order-startup-code writes it) side by side before the rest of the
# program's code. The system maps a program's code in blocks of many pages
# around each page run, so the code of a start, spread over the whole text,
# kept two thirds of it resident; side by side it keeps about its own size.
# The layout is a script for GNU ld (the linker of tarsk_packed_relocations);
# with another linker, or names the code no longer has, the program links as
# before, only larger in memory.
function(tarsk_startup_code_order name list)
  if(NOT TARSK_PACKED_RELOCATIONS)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} symbols REGEX "^[^#]")
  set(script "SECTIONS\n{\n  .text.startup_path : {\n")
  foreach(symbol IN LISTS symbols)
    string(APPEND script "    *(.text.${symbol} .text.hot.${symbol})\n")
  endforeach()
  string(APPEND script "  }\n}\nINSERT BEFORE .text;\n")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.startup-code.ld)
  file(CONFIGURE OUTPUT ${out} CONTENT "${script}" @ONLY)
  target_link_options(${name} PRIVATE "LINKER:-T,${out}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${out})
endfunction()

# A deliverable shared library: hidden symbols, found next to its program.
# Its exports are marked with TARSK_EXPORT (platform/Export.h).
function(tarsk_shared_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  # Our static libraries stay private to each library that links them, so two
  # libraries never bind to one copy of a static library's globals.
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  tarsk_version_note(${name})
endfunction()

# One GoogleTest binary per module:
#   tarsk_test(<module> SOURCES a.cpp b.cpp LIBS x y [QT] [TIMEOUT s])
# QT links the offscreen Qt test main instead of the plain one; both fail a
# test that calls an object off its thread (testkit/AffinityFailure.h).
function(tarsk_test module)
  cmake_parse_arguments(T "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${TARSK_TEST_TIMEOUT})
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TARSK_TEST_TIMEOUT_SCALE}")
  set(exe ${module}_tests)
  add_executable(${exe} ${T_SOURCES})
  target_compile_options(${exe} PRIVATE ${TARSK_TEST_OPTIMIZE})
  if(T_QT)
    target_link_libraries(${exe} PRIVATE ${T_LIBS} testkit_qtmain GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${exe} PRIVATE ${T_LIBS} testkit_gtestmain GTest::gtest GTest::gmock)
  endif()
  # The test environment travels through the test launcher: CMake 3.25's
  # test discovery flattens a multi-entry ENVIRONMENT property. The timeout
  # scale goes along for the bounds a test sets itself (testkit::scaled).
  set_target_properties(${exe} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin"
    CROSSCOMPILING_EMULATOR "env;TARSK_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARSK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QT_QPA_PLATFORM=offscreen;TARSK_TEST_TIMEOUT_SCALE=${TARSK_TEST_TIMEOUT_SCALE}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX ${module}.
    DISCOVERY_TIMEOUT 30
    PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# A Google Benchmark binary under build/bench (built by CI, run by hand).
function(tarsk_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARSK_BENCH)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark bench_main)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    BUILD_RPATH "${CMAKE_BINARY_DIR}/bin")
endfunction()

# A copy of a static library of ours (and, recursively, of its static
# dependencies of ours) compiled under AddressSanitizer and UBSan, for the
# corpus replays. Called from fuzz/, after every module is defined.
function(tarsk_sanitized_copy lib out)
  set(san ${lib}_san)
  set(${out} ${san} PARENT_SCOPE)
  if(TARGET ${san})
    return()
  endif()
  get_target_property(srcs ${lib} SOURCES)
  get_target_property(dir ${lib} SOURCE_DIR)
  set(abs)
  foreach(s IN LISTS srcs)
    if(IS_ABSOLUTE ${s})
      list(APPEND abs ${s})
    else()
      list(APPEND abs ${dir}/${s})
    endif()
  endforeach()
  add_library(${san} STATIC ${abs})
  target_compile_options(${san} PRIVATE ${TARSK_SANITIZER_FLAGS} ${TARSK_SANITIZED_OPTIMIZE})
  target_link_options(${san} INTERFACE ${TARSK_SANITIZER_FLAGS})
  foreach(prop INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(v ${lib} ${prop})
    if(v)
      set_property(TARGET ${san} APPEND PROPERTY ${prop} ${v})
    endif()
  endforeach()
  foreach(prop INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(v ${lib} ${prop})
    if(v)
      set_property(TARGET ${san} APPEND PROPERTY ${prop} ${v})
    endif()
  endforeach()
  get_target_property(links ${lib} LINK_LIBRARIES)
  if(links)
    foreach(l IN LISTS links)
      set(target_of_ours FALSE)
      if(TARGET ${l})
        get_target_property(ldir ${l} SOURCE_DIR)
        get_target_property(ltype ${l} TYPE)
        if(ldir AND ldir MATCHES "^${CMAKE_SOURCE_DIR}/" AND ltype STREQUAL "STATIC_LIBRARY")
          set(target_of_ours TRUE)
        endif()
      endif()
      if(target_of_ours)
        tarsk_sanitized_copy(${l} lsan)
        target_link_libraries(${san} PUBLIC ${lsan})
      else()
        target_link_libraries(${san} PUBLIC ${l})
      endif()
    endforeach()
  endif()
endfunction()

# A fuzz target: one file defining LLVMFuzzerTestOneInput over static
# libraries of ours, and its corpus in fuzz/corpus/<name>/.
#   tarsk_fuzz_target(<name> SOURCE harness.cpp LIBS lib...)
# Under TARSK_FUZZ (clang) it builds <name>_fuzzer for exploration; in the
# normal build it builds <name>_replay under ASan+UBSan and registers the
# replay of the corpus as the test fuzz.<name>.
function(tarsk_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "LIBS" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  if(TARSK_FUZZ)
    add_executable(${name}_fuzzer ${F_SOURCE})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${F_LIBS})
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  elseif(TARSK_SANITIZED_REPLAY)
    set(sanlibs)
    foreach(l IN LISTS F_LIBS)
      tarsk_sanitized_copy(${l} s)
      list(APPEND sanlibs ${s})
    endforeach()
    # The corpus walk is the same for every replay: compiled once.
    if(NOT TARGET replay_main_san)
      add_library(replay_main_san OBJECT ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp)
      target_compile_options(replay_main_san PRIVATE ${TARSK_SANITIZER_FLAGS} ${TARSK_SANITIZED_OPTIMIZE})
    endif()
    add_executable(${name}_replay ${F_SOURCE} $<TARGET_OBJECTS:replay_main_san>)
    # Position-independent code as the sanitized libraries are, so the replay
    # shares their precompiled header (cmake/Pch.cmake).
    target_compile_options(${name}_replay PRIVATE ${TARSK_SANITIZER_FLAGS} ${TARSK_SANITIZED_OPTIMIZE} -fPIC)
    target_link_options(${name}_replay PRIVATE ${TARSK_SANITIZER_FLAGS})
    target_link_libraries(${name}_replay PRIVATE ${sanlibs})
    set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    # The third-party leaks scripts/asan lets pass (LeakSanitizer reads only
    # its own kind of entry): a library's, not the replay's.
    set(lsan_supp ${CMAKE_BINARY_DIR}/fuzz/lsan.supp)
    if(NOT EXISTS ${lsan_supp} OR ${CMAKE_SOURCE_DIR}/scripts/asan.supp IS_NEWER_THAN ${lsan_supp})
      file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/asan.supp leaks REGEX "^leak:")
      list(JOIN leaks "\n" leaks)
      file(WRITE ${lsan_supp} "${leaks}\n")
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name}_replay ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${lsan_supp}")
  endif()
endfunction()

# --- Layering -------------------------------------------------------------
# The layer of a target follows from the folder that defines it
# (cmake/Layers.cmake). Modules may link only targets of their own layer or
# below; tests, benchmarks and fuzz targets may link anything.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(tarsk_layer_of_dir dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  tarsk_layer_of_path("${rel}" layer)
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

function(tarsk_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tarsk_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes "target layer dep:layer ..." lines, one per module target, for the
# build.layering test.
function(tarsk_write_target_graph file)
  tarsk_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(lines "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "UTILITY" OR t MATCHES "(_tests|_replay|_fuzzer|_san)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    tarsk_layer_of_dir(${dir} layer)
    if(layer EQUAL -1)
      continue()
    endif()
    set(line "${t} ${layer}")
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links)
      foreach(l IN LISTS links)
        if(TARGET ${l})
          # Imported packages are no module, whichever folder found them first.
          get_target_property(imported ${l} IMPORTED)
          get_target_property(ldir ${l} SOURCE_DIR)
          if(NOT imported AND ldir AND ldir MATCHES "^${CMAKE_SOURCE_DIR}/")
            tarsk_layer_of_dir(${ldir} llayer)
            string(APPEND line " ${l}:${llayer}")
          endif()
        endif()
      endforeach()
    endif()
    string(APPEND lines "${line}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# --- Test support ---------------------------------------------------------
# A deliverable is a program or shared library of ours that builds into the
# installation's bin/ (tests, benchmarks, replays and stand-ins build beside
# it). Every static or object library of ours that no deliverable links,
# directly or through other libraries, serves tests and benchmarks only and
# compiles at TARSK_TEST_SUPPORT_OPTIMIZE. Called once, after every module
# is defined; the libraries it picks are written to
# build/tarsk-test-support.txt.
function(tarsk_apply_test_support_optimization)
  if(NOT TARSK_TEST_SUPPORT_OPTIMIZE)
    file(WRITE ${CMAKE_BINARY_DIR}/tarsk-test-support.txt "")
    return()
  endif()
  tarsk_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(queue "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" OR t MATCHES "^tarsk_pch_")
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE")
      get_target_property(out ${t} RUNTIME_OUTPUT_DIRECTORY)
    else()
      get_target_property(out ${t} LIBRARY_OUTPUT_DIRECTORY)
    endif()
    if(NOT out OR out STREQUAL "${CMAKE_BINARY_DIR}/bin")
      list(APPEND queue ${t})
    endif()
  endforeach()
  # Everything the deliverables link, through private links too.
  set(reached "")
  list(LENGTH queue left)
  while(left GREATER 0)
    list(POP_FRONT queue t)
    list(LENGTH queue left)
    if(t IN_LIST reached OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND reached ${t})
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${prop})
      if(links)
        foreach(l IN LISTS links)
          if(l MATCHES "\\$<")
            # Any target a generator expression names counts as linked.
            string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" words "${l}")
            list(APPEND queue ${words})
          else()
            list(APPEND queue ${l})
          endif()
        endforeach()
      endif()
    endforeach()
    list(LENGTH queue left)
  endwhile()
  set(picked "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY)$" OR t IN_LIST reached
       OR t MATCHES "(^tarsk_pch_|_san$)")
      continue()
    endif()
    target_compile_options(${t} PRIVATE ${TARSK_TEST_SUPPORT_OPTIMIZE})
    string(APPEND picked "${t}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/tarsk-test-support.txt "${picked}")
endfunction()
