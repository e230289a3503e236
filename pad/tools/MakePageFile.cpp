// Build step: packs a folder of the source tree into a page file or
// template of the installation (the blank view template), the way the pad
// itself packs pages.
#include <cstdio>

#include "outside/Ctulo/CtuloZip.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <archive> <folder>\n", argv[0]);
        return 2;
    }
    const int rc = ZipDir(argv[1], argv[2]);
    if (rc != kCtuloZipOk)
        std::fprintf(stderr, "cannot pack %s into %s (%d)\n", argv[2], argv[1], rc);
    return rc;
}
