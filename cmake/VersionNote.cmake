# The file version of the installation's programs and libraries, written into
# each file as an ELF note (read by platform::ReadVersionNote): owner
# "Tarsk", type 1, descriptor the version text with its terminating zero, in
# the allocated note section ".note.tarsk.version".
set(TARSK_FILE_VERSION "1.0.0.0" CACHE STRING "File version written into the programs and libraries")

# Adds the note to a program or shared library target.
function(tarsk_version_note target)
  set(src ${CMAKE_BINARY_DIR}/version-note/VersionNote.c)
  if(NOT EXISTS ${src} OR NOT TARSK_VERSION_NOTE_WRITTEN STREQUAL TARSK_FILE_VERSION)
    string(LENGTH "${TARSK_FILE_VERSION}" len)
    math(EXPR descsz "${len} + 1")
    file(WRITE ${src}
      "/* Written by cmake/VersionNote.cmake: the file version note. */\n"
      "__asm__(\".pushsection .note.tarsk.version,\\\"a\\\",@note\\n\"\n"
      "        \".balign 4\\n\"\n"
      "        \".long 6\\n\"\n"
      "        \".long ${descsz}\\n\"\n"
      "        \".long 1\\n\"\n"
      "        \".asciz \\\"Tarsk\\\"\\n\"\n"
      "        \".balign 4\\n\"\n"
      "        \".asciz \\\"${TARSK_FILE_VERSION}\\\"\\n\"\n"
      "        \".balign 4\\n\"\n"
      "        \".popsection\\n\");\n")
    set(TARSK_VERSION_NOTE_WRITTEN "${TARSK_FILE_VERSION}" CACHE INTERNAL "")
  endif()
  target_sources(${target} PRIVATE ${src})
endfunction()
