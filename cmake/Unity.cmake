# Unity builds: each target compiles as a few translation units of up to
# TARSK_UNITY_BATCH sources, which parses the common headers once per batch
# instead of once per source (CI's cold build is mostly header parsing).
#
# A source that defines a file-local name (an anonymous-namespace helper, a
# static constant) which another source of its target defines too cannot
# share a batch with it. Such sources are listed in cmake/UnitySkips.txt,
# one path from the source root per line, and compile on their own in every
# target that holds them (the sanitized copies included). After a change
# breaks a unity batch, scripts/unity-skips reads the failed build's log and
# adds the sources it names.
option(TARSK_UNITY "Compile each target as a few unity translation units" ON)
set(TARSK_UNITY_BATCH 32 CACHE STRING "Sources per unity translation unit")
# Build folders configured before the default rose keep 16 in their cache;
# they follow the new default so that they see the batches CI compiles.
if(TARSK_UNITY_BATCH STREQUAL "16")
  set(TARSK_UNITY_BATCH 32 CACHE STRING "Sources per unity translation unit" FORCE)
endif()

if(TARSK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TARSK_UNITY_BATCH})
  # In a unity source every file is an included one, so GCC would warn of
  # each test fixture in an anonymous namespace (made for one source, as it is).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# Marks the listed sources in every target that compiles them. Called once,
# after every module is defined.
function(tarsk_apply_unity_skips)
  if(NOT TARSK_UNITY)
    return()
  endif()
  set(list_file ${CMAKE_SOURCE_DIR}/cmake/UnitySkips.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(skips "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^#]")
      list(APPEND skips ${CMAKE_SOURCE_DIR}/${line})
    endif()
  endforeach()
  tarsk_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(s IN LISTS srcs)
      if(IS_ABSOLUTE ${s})
        set(abs ${s})
      else()
        set(abs ${dir}/${s})
      endif()
      if(abs IN_LIST skips)
        set_source_files_properties(${abs} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
