// Points fontconfig at the tests' own configuration before Qt starts, so
// text widths hold on every machine. Linked as an object file into Qt test
// binaries that measure text (a static library would drop it).
#include <cstdlib>

namespace {

const bool pinned = [] {
    setenv("FONTCONFIG_FILE", GFX_TEST_FONTS_CONF, 1);
    return true;
}();

}  // namespace
