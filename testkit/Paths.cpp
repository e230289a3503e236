/*
 * Looks up the test folders at run time, letting an environment variable win over the path of the
 * running executable.
 */
#include "testkit/Paths.h"

#include <cstdlib>
#include <stdexcept>

namespace testkit {

std::filesystem::path binDir() {
    if (const char* env = std::getenv("TARSK_BIN_DIR"))
        return env;
    // A test at /b/tests/t gives /b/bin.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

std::filesystem::path sourceDir() {
    if (const char* env = std::getenv("TARSK_SOURCE_DIR"))
        return env;
    throw std::runtime_error("TARSK_SOURCE_DIR is not set: run the test through ctest");
}

}  // namespace testkit
