#pragma once

#include <filesystem>

namespace testkit {

// The build's bin folder (programs and libraries): $TARSK_BIN_DIR, or the
// bin folder beside the running test's folder.
std::filesystem::path binDir();
// The source tree: $TARSK_SOURCE_DIR (set for every registered test).
std::filesystem::path sourceDir();

}  // namespace testkit
