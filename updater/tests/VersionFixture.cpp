// A program carrying the build's version note (cmake/VersionNote.cmake) with
// the version 2.1.3.4, and beside it a second note of another owner that
// must not be taken for it.

__asm__(
    ".pushsection .note.tarsk.version,\"a\",@note\n"
    ".balign 4\n"
    ".long 6\n"
    ".long 4\n"
    ".long 1\n"
    ".asciz \"Other\"\n"
    ".balign 4\n"
    ".asciz \"9.9\"\n"
    ".balign 4\n"
    ".long 6\n"
    ".long 8\n"
    ".long 1\n"
    ".asciz \"Tarsk\"\n"
    ".balign 4\n"
    ".asciz \"2.1.3.4\"\n"
    ".balign 4\n"
    ".popsection\n");

int main() { return 0; }
