#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file/AtomicFile.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;
using platform::file::readFile;
using platform::file::writeFileAtomic;
using platform::file::test::FileSizeLimit;

namespace {

// Files of the folder, hidden temporaries included.
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

TEST(AtomicFile, WritesPartsAndKeepsTheReplacedFilesMode) {
    testkit::TempDir dir;
    const fs::path f = dir / "a.bin";
    writeFileAtomic(f, {"ab", "", "cd"});
    EXPECT_EQ(dir.read("a.bin"), "abcd");
    EXPECT_EQ(modeOf(f), 0644u);

    // A read-only file is replaced all the same and stays read-only.
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read);
    writeFileAtomic(f, {"new"});
    EXPECT_EQ(dir.read("a.bin"), "new");
    EXPECT_EQ(modeOf(f), 0440u);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(AtomicFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    testkit::TempDir dir;
    dir.write("elsewhere", "keep");
    fs::create_symlink(dir / "elsewhere", dir / "link");
    writeFileAtomic(dir / "link", {"data"});
    EXPECT_FALSE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(dir.read("link"), "data");
    EXPECT_EQ(dir.read("elsewhere"), "keep");
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileWhole) {
    testkit::TempDir dir;
    const std::string old(3000, 'o');
    dir.write("a.bin", old);
    {
        FileSizeLimit limit(1000);  // the new file fails a third of the way in
        try {
            writeFileAtomic(dir / "a.bin", {std::string(2000, 'n'), std::string(2000, 'n')});
            FAIL() << "the write should fail";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), EFBIG);
            EXPECT_NE(std::string(e.what()).find("a.bin"), std::string::npos);
        }
    }
    EXPECT_EQ(dir.read("a.bin"), old);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"a.bin"});  // no temporary left behind

    // A missing folder is an error too, and creates nothing.
    EXPECT_THROW(writeFileAtomic(dir / "no" / "b.bin", {"x"}), std::system_error);
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(AtomicFile, ReadFileTakesWholeRegularFilesUpToALimit) {
    testkit::TempDir dir;
    const std::string bytes("a\0b\xff", 4);
    dir.write("f", bytes);
    dir.write("empty", "");
    fs::create_directories(dir / "sub");
    EXPECT_EQ(readFile(dir / "f", 4), bytes);
    EXPECT_EQ(readFile(dir / "empty", 0), std::string());
    EXPECT_EQ(readFile(dir / "f", 3), std::nullopt);
    EXPECT_EQ(readFile(dir / "missing", 100), std::nullopt);
    EXPECT_EQ(readFile(dir / "sub", 100), std::nullopt);
}
