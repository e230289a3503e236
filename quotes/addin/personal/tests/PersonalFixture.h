#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log/AppLogs.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

// A temporary installation (inst/bin, inst/etc) and user folder; the
// application log writes into the user's log folder.
class PersonalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "inst" / "bin");
        std::filesystem::create_directories(dir.path() / "inst" / "etc");
        tools::Configure({dir.path() / "inst", dir.path() / "user"});
        AppLog::SetFolder(dir.path() / "user" / "log");
    }
    void TearDown() override {
        AppLog::SetFolder({});
        tools::Configure({});
    }
    // Everything the application log holds (all days), as UTF-8.
    std::string appLog() const {
        std::string all;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "user" / "log", ec))
            all += platform::text::cp936ToUtf8(platform::file::readFile(e.path(), 1 << 20).value_or(""));
        return all;
    }
    std::filesystem::path inst() const { return dir.path() / "inst"; }

    testkit::TempDir dir{"personal"};
};
