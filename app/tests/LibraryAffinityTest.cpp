// Each library the program loads or links keeps the state of its thread
// checks to itself: every one takes its host's report at load, so that a
// check failing inside it is reported where the program's are (its log).
// The libraries are read from the installation, so a new one is held to it
// without being named here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dynlib/DynLib.h"
#include "platform/thread/AffinityHandOver.h"
#include "testkit/Paths.h"

namespace {

// Whether a library carries thread checks: its own copy of their state.
bool holdsThreadChecks(const std::filesystem::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find("affinityStateEvE5state") != std::string::npos;
}

TEST(LibraryAffinity, EveryLibraryOfTheInstallationTakesItsHostsReport) {
    std::vector<std::string> checked;
    for (const auto& entry : std::filesystem::directory_iterator(testkit::binDir())) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || file.rfind("lib", 0) != 0 || !file.ends_with(".so") ||
            !holdsThreadChecks(entry.path()))
            continue;
        const platform::DynLib library(file, testkit::binDir());
        EXPECT_NE(library.findSymbol(platform::affinityHandOverName(file)), nullptr) << file;
        checked.push_back(file);
    }
    // The scan found the libraries: the market-data client is one of them.
    EXPECT_NE(std::find(checked.begin(), checked.end(), "libTavro.so"), checked.end());
    EXPECT_GE(checked.size(), 10u);
}

}  // namespace
