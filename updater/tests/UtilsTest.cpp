#include "updater/UpdaterUtils.h"

#include "outside/tools/Tools.h"
#include "testkit/TempDir.h"

#include <bzlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

using namespace updater;
namespace fs = std::filesystem;

namespace {

std::string bzip2(const std::string& data) {
    std::string out(data.size() + data.size() / 100 + 600, '\0');
    unsigned int len = static_cast<unsigned int>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &len, const_cast<char*>(data.data()),
                                       static_cast<unsigned int>(data.size()), 9, 0, 0),
              BZ_OK);
    out.resize(len);
    return out;
}

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

TEST(ProgramPaths, RootIsTwoFoldersUp) {
    struct Case {
        const char* path;
        int split;
        const char* fileName;
        const char* folder;
        int root;
        const char* rootFolder;
    };
    for (const Case& c : std::vector<Case>{
             {"/apps/term/bin/ZelmUpdate", 1, "ZelmUpdate", "/apps/term/bin", 1, "/apps/term"},
             {"ZelmUpdate", -1, "ZelmUpdate", "ZelmUpdate", -1, "ZelmUpdate"},
             {"bin/ZelmUpdate", 1, "ZelmUpdate", "bin", -1, "bin"},
             {"/ZelmUpdate", 1, "ZelmUpdate", "", -1, ""},
         }) {
        SCOPED_TRACE(c.path);
        ProgramPaths p;
        EXPECT_EQ(SplitProgramPath(c.path, p), c.split);
        EXPECT_EQ(p.fileName, c.fileName);
        EXPECT_EQ(p.folder, c.folder);
        EXPECT_EQ(SetRootFolder(c.path, p), c.root);
        EXPECT_EQ(p.rootFolder, c.rootFolder);
    }
    // The running program's own paths come from /proc, whatever argv[0] says.
    const ProgramPaths self = ReadProgramPaths();
    EXPECT_EQ(self.fileName, "updater_tests");
    EXPECT_EQ(fs::path(self.folder).filename(), "tests");
    EXPECT_EQ(fs::path(self.rootFolder), fs::path(self.folder).parent_path());
    EXPECT_GE(self.argc, 1);
    EXPECT_EQ(self.argv.size(), static_cast<std::size_t>(self.argc));
}

TEST(Dates, ParseAndCount) {
    EXPECT_EQ(ParseDateTime("2011-08-12 09:05:30"), (LocalTime{2011, 8, 12, 9, 5, 30}));
    EXPECT_EQ(ParseDateTime("20xx-08-12 09:05:30"), (LocalTime{20, 8, 12, 9, 5, 30}));
    EXPECT_EQ(ParseDateTime("09:05:30"), std::nullopt);
    struct Case {
        LocalTime from;
        int days;
        std::int32_t date;
    };
    for (const Case& c : std::vector<Case>{{{2011, 8, 12}, 29, 20110714},
                                           {{2012, 3, 1}, 1, 20120229},
                                           {{2011, 3, 1}, 1, 20110228},
                                           {{2011, 1, 10}, 29, 20101212}}) {
        EXPECT_EQ(dateNumber(daysBefore(c.from, c.days)), c.date);
    }
}

TEST(Files, ModifyTimeIsTheLocalTimeOfTheText) {
    testkit::TempDir tmp("utils");
    const auto file = tmp.write("f.bin", "x");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(SetFileModifyTime(file, "2011-08-12 09:05:30"));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    std::tm tm{};
    localtime_r(&after.st_mtim.tv_sec, &tm);
    EXPECT_EQ(tm.tm_year + 1900, 2011);
    EXPECT_EQ(tm.tm_mon + 1, 8);
    EXPECT_EQ(tm.tm_mday, 12);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(tm.tm_min, 5);
    EXPECT_EQ(tm.tm_sec, 30);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    // Failures answer false instead of throwing.
    EXPECT_FALSE(SetFileModifyTime(tmp / "missing", "2011-08-12 09:05:30"));
    EXPECT_FALSE(SetFileModifyTime(file, "bad"));
}

TEST(Files, FoldersSizesCopies) {
    testkit::TempDir tmp("utils");
    EXPECT_EQ(MakeFolderPath(tmp / "a/b/c"), 1);
    EXPECT_TRUE(FolderExists(tmp / "a/b/c"));
    const auto file = tmp.write("a/file", "12345");
    EXPECT_EQ(MakeFolderPath(file), 1);  // an existing file counts
    EXPECT_EQ(MakeFolderPath(file / "below"), 0);
    EXPECT_FALSE(FolderExists(file));
    EXPECT_EQ(GetFileSize64(file), 5);
    EXPECT_EQ(GetFileSize64(tmp / "missing"), std::nullopt);

    EXPECT_TRUE(CreateOrTruncateFile(file));
    EXPECT_EQ(GetFileSize64(file), 0);

    const auto src = tmp.write("src", "new");
    const auto dst = tmp.write("dst", "old");
    fs::permissions(dst, fs::perms::owner_read);
    EXPECT_TRUE(CopyFileOverwrite(dst, src));
    EXPECT_EQ(tmp.read("dst"), "new");
    EXPECT_NE(fs::status(dst).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(CopyFileOverwrite(dst, tmp / "missing"));

    EXPECT_EQ(CreateShortcut(tmp / "menu/Term.desktop", "/opt/t/t.png", "/opt/t/bin/Tarsk"), 1);
    EXPECT_NE(tmp.read("menu/Term.desktop").find("Exec=/opt/t/bin/Tarsk\n"), std::string::npos);
    EXPECT_EQ(CreateShortcut(tmp / "x.desktop", std::nullopt, ""), 0);
}

TEST(Bz2, FailuresAreFailuresAndNothingIsLeft) {
    testkit::TempDir tmp("bz2");
    const std::string data = pattern(300000);
    const std::string packed = bzip2(data);
    std::string damaged = packed;
    damaged[packed.size() / 2] ^= 0x55;
    struct Case {
        const char* name;
        std::string source;
        std::uint64_t cap;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"whole", packed, kDefaultMaxBz2Output, true},
        {"exact cap", packed, data.size(), true},
        {"over the cap", packed, data.size() - 1, false},
        {"cut short", packed.substr(0, packed.size() - 10), kDefaultMaxBz2Output, false},
        {"damaged", damaged, kDefaultMaxBz2Output, false},
        {"empty", "", kDefaultMaxBz2Output, false},
        {"not bzip2", "plain text, not a stream", kDefaultMaxBz2Output, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto src = tmp.write("in.bz2", c.source);
        tmp.write("out", "stale");
        EXPECT_EQ(DecompressBz2File(src, tmp / "out", c.cap), c.ok);
        EXPECT_EQ(tmp.read("out"), c.ok ? data : std::string());
    }
    EXPECT_FALSE(DecompressBz2File(tmp / "missing.bz2", tmp / "out2"));
    EXPECT_TRUE(fs::exists(tmp / "out2"));
    EXPECT_EQ(tmp.read("out2"), "");
}

TEST(Md5, FilesOfAnySize) {
    testkit::TempDir tmp("md5");
    EXPECT_EQ(FileMd5Hex(tmp.write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(FileMd5Hex(tmp.write("abc", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(FileMd5Hex(tmp / "missing"), "");
    // Across the read buffer's edges, against the digest of the bytes in memory.
    for (std::size_t n : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1, std::size_t{3} << 20}) {
        const std::string data = pattern(n);
        EXPECT_EQ(FileMd5Hex(tmp.write("big", data)), tools::MD5Encode(data)) << n;
    }
}

}  // namespace
