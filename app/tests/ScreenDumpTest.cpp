// The screen dump's file: a name from the bus may only name a file inside
// the dump folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ScreenDump.h"
#include "core/contracts/ZrExceptions.h"
#include "testkit/TempDir.h"

namespace {

TEST(ScreenDump, ANameFromTheBusNamesOnlyAFileInTheFolder) {
    testkit::TempDir dir("dump");
    for (const char* bad : {"", "../escape", "a/b", "a b", ".hidden", "x\n"})
        EXPECT_THROW(app::WriteScreenDump(dir.path(), bad), EConvertError) << bad;
    EXPECT_THROW(app::WriteScreenDump(dir.path(), std::string(65, 'a')), EConvertError);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.txt"));

    app::WriteScreenDump(dir.path(), "step-01_a");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "step-01_a.txt"));
}

}  // namespace
