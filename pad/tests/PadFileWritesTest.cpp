/*
 * Checks the two disk operations behind saving: replacing one file and mirroring one folder into
 * another. Each test builds real files in a temporary folder, runs the operation and compares the
 * complete tree afterwards, so leftovers fail a test just as missing files do. Links pointing
 * elsewhere show that neither operation writes through them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "pad/PadFileWrites.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace pad {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry below the folder: a file with its bytes, a folder as "/", a
// link as "->".
std::map<std::string, std::string> Tree(const fs::path& ADir) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(ADir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(ADir).string();
        out[rel] = it->is_symlink() ? "->" : it->is_directory() ? "/" : Read(it->path());
    }
    return out;
}

// Uses lstat, so a link gives its own number and not its target's. Zero stands for a failed
// lookup.
ino_t Inode(const fs::path& AFile) {
    struct stat st {};
    return ::lstat(AFile.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(PadFileWrites, AFailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    testkit::TempDir tmp("pad-writes");
    const fs::path file = tmp.write("PageConfig.xml", "old");
    // Sets an owner-only mode, so the check after the write shows that the new content did not
    // arrive with wider permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileReplacing(file, "new"));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    {
        // The disk fills up in the middle of the write.
        platform::file::test::FileSizeLimit limit(100);
        // 4096 bytes cannot fit under the limit of 100, so the write breaks off partway. The limit
        // ends with this block, before the checks read the files.
        EXPECT_FALSE(WriteFileReplacing(file, std::string(4096, 'x')));
    }
    EXPECT_EQ(Read(file), "new");
    // The whole folder is compared, so a temporary file left by the failed write would show up as
    // a second entry.
    EXPECT_EQ(Tree(tmp.path()), (std::map<std::string, std::string>{{"PageConfig.xml", "new"}}));
    // A link at the target is replaced, its target left alone.
    const fs::path outside = tmp.write("outside", "keep");
    fs::create_symlink(outside, tmp / "link.xml");
    ASSERT_TRUE(WriteFileReplacing(tmp / "link.xml", "new"));
    EXPECT_FALSE(fs::is_symlink(tmp / "link.xml"));
    EXPECT_EQ(Read(outside), "keep");
}

TEST(PadFileWrites, AMirroredFolderHoldsExactlyTheSourceAndEqualFilesStayUntouched) {
    testkit::TempDir tmp("pad-mirror");
    const fs::path view = tmp / "V", bak = tmp / "V_bak";
    tmp.write("V/ViewConfig.xml", "view 2");
    tmp.write("V/P1/PageConfig.xml", "page 1");
    tmp.write("V/P1/FP0003_1/Frame.xml", "frame");
    tmp.write("V/P2/PageConfig.xml", "page 2 changed");
    tmp.write("V/P3/New/Deep.xml", "new folder");
    tmp.write("V/Kind", "a file now");
    // Neither link may reach the backup, as a copied file or as a link; both are taken out of the
    // expected tree below.
    fs::create_symlink(tmp.write("secret", "not for the backup"), view / "link");
    fs::create_directory_symlink(tmp / "V/P1", view / "dirlink");
    // The backup of an earlier save, with what has since gone or changed.
    tmp.write("V_bak/ViewConfig.xml", "view 1");
    tmp.write("V_bak/P1/PageConfig.xml", "page 1");
    tmp.write("V_bak/P1/FP0003_1/Frame.xml", "frame");
    tmp.write("V_bak/P1/FP0004_2/Frame.xml", "removed component");
    // Longer than the source text, so overwriting without cutting the file would leave the old
    // tail behind.
    tmp.write("V_bak/P2/PageConfig.xml", "page 2 changed and longer");
    tmp.write("V_bak/Old/PageConfig.xml", "removed page");
    // Kind goes from folder to file and P3 from file to folder, so the old entry has to go before
    // the new one can take its name.
    tmp.write("V_bak/Kind/x", "a folder before");
    tmp.write("V_bak/P3", "a file before");
    fs::create_symlink(tmp / "secret", bak / "P2/stray");
    const ino_t unchanged = Inode(bak / "P1/PageConfig.xml");

    ASSERT_TRUE(MirrorFolder(view, bak));
    std::map<std::string, std::string> want = Tree(view);
    want.erase("link");
    want.erase("dirlink");
    EXPECT_EQ(Tree(bak), want);
    // The same inode means the equal file was not swapped for a fresh copy; comparing the content
    // alone could not tell.
    EXPECT_EQ(Inode(bak / "P1/PageConfig.xml"), unchanged);
    EXPECT_EQ(Read(tmp / "secret"), "not for the backup");

    // A backup that is a link or a file is replaced by a folder.
    fs::remove_all(bak);
    // The backup name now leads into the source itself. Mirroring through the link would change
    // page P1, which the check of its text below would catch.
    fs::create_directory_symlink(tmp / "V/P1", bak);
    ASSERT_TRUE(MirrorFolder(view, bak));
    EXPECT_FALSE(fs::is_symlink(bak));
    EXPECT_EQ(Tree(bak), want);
    EXPECT_EQ(Read(tmp / "V/P1/PageConfig.xml"), "page 1");
    EXPECT_FALSE(MirrorFolder(tmp / "missing", tmp / "missing_bak"));
}

}  // namespace
}  // namespace pad
