/*
 * Exercises packing a folder, unpacking an archive and placing unpacked files, using real files in
 * a temporary folder per test. Well-formed archives come from ZipDir, while irregular ones are
 * written directly through minizip so that names, flags and checksums can be chosen freely. The
 * failure tests take a listing of the destination first and compare it afterwards, because a
 * refused or damaged archive must change nothing there. Where a listing cannot show a change, the
 * file contents are read as well.
 */
#include "outside/Ctulo/CtuloZip.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Writes an archive with the given entries as they stand (names unchecked),
// as a hostile or foreign tool would. A name ending in "/" is a folder.
void WriteRawZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries,
                 unsigned flag = 0) {
    zipFile zf = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    // An ASSERT here returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, body] : entries) {
        zip_fileinfo zi{};
        // Negative window bits give raw deflate data, the form zip entries hold, without a zlib
        // header. The flag goes into the entry's general-purpose bits, so the default 0 leaves the
        // UTF-8 name bit clear.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 0, flag, 0),
                  ZIP_OK);
        if (!body.empty())
            zipWriteInFileInZip(zf, body.data(), static_cast<unsigned>(body.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

TEST(CtuloZip, AFolderTravelsAsItsTopEntryAndComesBackWhole) {
    testkit::TempDir tmp;
    tmp.write("src/页1/PageConfig.xml", "<FreePadPage/>");
    // More than 65535 bytes, so a length cut to 16 bits would show when the file is read back.
    tmp.write("src/页1/FP0003_1/Frame.xml", std::string(70000, 'x'));
    fs::create_directories(tmp / "src/页1/Empty");
    // The link points at a file outside the packed folder, so following it would put foreign
    // content into the archive.
    fs::create_symlink("/etc/passwd", tmp / "src/页1/link");

    const std::string archive = (tmp / "p.kvx").string();
    ASSERT_EQ(ZipDir(archive, (tmp / "src/页1").string()), kCtuloZipOk);
    // The destination is given with a trailing slash here and without one in the other tests; both
    // forms must work.
    ASSERT_EQ(UnZipFile(archive, (tmp / "out").string() + "/"), kCtuloZipOk);

    EXPECT_EQ(tmp.read("out/页1/PageConfig.xml"), "<FreePadPage/>");
    EXPECT_EQ(tmp.read("out/页1/FP0003_1/Frame.xml"), std::string(70000, 'x'));
    // No file path leads through this folder, so it comes back only if the archive holds an entry
    // for the folder itself.
    EXPECT_TRUE(fs::is_directory(tmp / "out/页1/Empty"));
    // A link in the folder is neither followed nor stored.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "out/页1/link")));
}

TEST(CtuloZip, EntriesThatLeaveTheDestinationAreSkippedAndReported) {
    testkit::TempDir tmp;
    const fs::path archive = tmp / "evil.kvx";
    WriteRawZip(archive, {{"Page/", ""},
                          {"Page/PageConfig.xml", "ok"},
                          {"../escaped.txt", "bad"},
                          {"Page/../../escaped2.txt", "bad"},
                          {"/tmp/abs.txt", "bad"},
                          {"C:/win.txt", "bad"},
                          {"Page\\..\\..\\back.txt", "bad"}});
    // With the destination two levels down, a name such as ../escaped.txt would land in dest,
    // still inside the temporary folder, where the checks below can look for it.
    fs::create_directories(tmp / "dest/inner");
    std::vector<std::string> skipped;
    // Skipped names do not turn the result into a failure; the caller learns of them through the
    // list alone.
    EXPECT_EQ(UnZipFile(archive.string(), (tmp / "dest/inner").string(), &skipped), kCtuloZipOk);

    EXPECT_EQ(tmp.read("dest/inner/Page/PageConfig.xml"), "ok");
    // Seven entries go in; the Page folder and its PageConfig.xml are accepted, which leaves five.
    EXPECT_EQ(skipped.size(), 5u);
    EXPECT_FALSE(fs::exists(tmp / "dest/escaped.txt"));
    EXPECT_FALSE(fs::exists(tmp / "escaped2.txt"));
    EXPECT_FALSE(fs::exists(tmp / "dest/back.txt"));
    // A file of this name may already exist on the machine, so only one holding this archive's
    // text counts as a failure.
    EXPECT_FALSE(fs::exists("/tmp/abs.txt") && tmp.read("/tmp/abs.txt") == "bad");
    // Only the page folder is in the destination.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp / "dest/inner"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Page"});
}

TEST(CtuloZip, NamesWithoutTheUtf8FlagAreCodePage936) {
    testkit::TempDir tmp;
    const fs::path archive = tmp / "old.kvx";
    WriteRawZip(archive, {{"\xD2\xB3/", ""}, {"\xD2\xB3/a.xml", "x"}});  // "页" in code page 936
    // The archive was written with flag 0, so the reader has to convert the two name bytes; taken
    // as UTF-8 they would not give the folder name read below.
    ASSERT_EQ(UnZipFile(archive.string(), (tmp / "o").string()), kCtuloZipOk);
    EXPECT_EQ(tmp.read("o/页/a.xml"), "x");
}

// Every file and folder under ADir with its size, for "left as it was".
std::vector<std::string> Listing(const fs::path& ADir) {
    // Each line is the relative path directly followed by the size, or by "/" for anything but a
    // regular file: a.xml with 5 bytes becomes "a.xml5". A change that keeps the size is invisible
    // here.
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms make a missing ADir give an empty list instead of an exception.
    for (fs::recursive_directory_iterator it(ADir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string line = fs::relative(it->path(), ADir).string();
        line += it->is_regular_file() ? std::to_string(it->file_size()) : std::string("/");
        out.push_back(std::move(line));
    }
    // Directory iteration has no fixed order, so two listings can be compared only after sorting.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CtuloZip, ArchivesOverTheirLimitsAreRefusedBeforeAnythingIsWritten) {
    testkit::TempDir tmp;
    // About 1 KB of archive for 1 MB of zeros: a ratio near 1000.
    WriteRawZip(tmp / "bomb.kvx", {{"P/", ""}, {"P/a.xml", "x"}, {"P/zeros", std::string(1 << 20, '\0')}});
    // Confirms the premise of the case: 1048576 bytes from an archive below 2048 means a ratio
    // above 512.
    ASSERT_LT(fs::file_size(tmp / "bomb.kvx"), 2048u);
    std::vector<std::pair<std::string, std::string>> many{{"P/", ""}};
    for (int i = 0; i < 30; ++i)
        many.emplace_back("P/f" + std::to_string(i), "x");
    // The folder and 30 files make 31 entries, against a limit of 20 below.
    WriteRawZip(tmp / "many.kvx", many);
    std::string deep = "P";
    for (int i = 0; i < 10; ++i)
        deep += "/d";
    // P and ten times /d are 11 nested folders, with the file below them; the limit used is 8.
    WriteRawZip(tmp / "deep.kvx", {{deep + "/f", "x"}});
    WriteRawZip(tmp / "big.kvx", {{"P/", ""}, {"P/text", std::string(300000, 'a') + std::string(300000, 'b')}});

    tmp.write("dest/keep.txt", "mine");
    const auto before = Listing(tmp / "dest");
    struct Case {
        const char* archive;
        TCtuloUnzipLimits limits;
        const char* why;
    };
    TCtuloUnzipLimits fewEntries;
    fewEntries.MaxEntries = 20;
    TCtuloUnzipLimits shallow;
    shallow.MaxDepth = 8;
    TCtuloUnzipLimits small;
    small.MaxTotalBytes = 500000;
    // The body is 600000 bytes of two repeated letters and packs very tightly. Raising the ratio
    // limit makes sure the total size of 500000 is what refuses it.
    small.MaxRatio = 100000;
    const Case cases[] = {
        {"bomb.kvx", {}, "expands more than allowed"},
        {"many.kvx", fewEntries, "more entries"},
        {"deep.kvx", shallow, "deeper"},
        {"big.kvx", small, "more than the allowed size"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(UnZipFile((tmp / c.archive).string(), (tmp / "dest").string(), nullptr, c.limits, &why),
                  kCtuloZipTooLarge)
            << c.archive;
        // The result code is the same for all four limits, so the text is what shows that the
        // intended one was hit.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.archive << ": " << why;
        EXPECT_EQ(Listing(tmp / "dest"), before) << c.archive;
        // A destination that did not exist is not made either.
        EXPECT_EQ(UnZipFile((tmp / c.archive).string(), (tmp / "new/dest").string(), nullptr, c.limits),
                  kCtuloZipTooLarge);
        // Checks the parent, since creating new/dest would have to create new first.
        EXPECT_FALSE(fs::exists(tmp / "new")) << c.archive;
    }
    // Within the limits the same archives unpack.
    TCtuloUnzipLimits roomy;
    // Above the ratio of about 1000, so the archive refused under the default limits now passes.
    roomy.MaxRatio = 2000;
    EXPECT_EQ(UnZipFile((tmp / "bomb.kvx").string(), (tmp / "ok").string(), nullptr, roomy), kCtuloZipOk);
    EXPECT_EQ(fs::file_size(tmp / "ok/P/zeros"), 1u << 20);
    EXPECT_EQ(UnZipFile((tmp / "many.kvx").string(), (tmp / "ok").string()), kCtuloZipOk);
}

TEST(CtuloZip, ADamagedEntryLeavesTheDestinationAsItWas) {
    testkit::TempDir tmp;
    const fs::path archive = tmp / "damaged.kvx";
    {
        zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        zip_fileinfo zi{};
        // The sound entry comes first: an unpacker writing straight into the destination would
        // already have left P/good.xml there when it met the damaged one.
        ASSERT_EQ(zipOpenNewFileInZip64(zf, "P/good.xml", &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
        zipWriteInFileInZip(zf, "good", 4);
        zipCloseFileInZip(zf);
        // Stored as it stands with a checksum that does not match.
        ASSERT_EQ(zipOpenNewFileInZip2_64(zf, "P/keep.txt", &zi, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 0), ZIP_OK);
        zipWriteInFileInZip(zf, "evil", 4);
        // The entry was opened in raw mode, where minizip computes neither size nor checksum and
        // records the two values passed here.
        zipCloseFileInZipRaw64(zf, 4, 0x12345678);
        zipClose(zf, nullptr);
    }
    // Same name and same length as the damaged entry. Both would be listed as keep.txt4, which is
    // why the content is read again at the end.
    tmp.write("dest/P/keep.txt", "mine");
    const auto before = Listing(tmp / "dest");
    std::string why;
    EXPECT_EQ(UnZipFile(archive.string(), (tmp / "dest").string(), nullptr, {}, &why), kCtuloZipBadArchive);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Listing(tmp / "dest"), before);
    EXPECT_EQ(tmp.read("dest/P/keep.txt"), "mine");
}

// The file system's rename, failing for one source: a rename that fails
// midway through putting an unpacked archive in place.
std::string gFailingRename;
bool RenameFailingOne(const std::string& AFrom, const std::string& ATo) {
    // The comparison is by exact text, so the name has to be taken from the parts list itself.
    // Other renames, including those that restore old files, go through to the file system.
    if (AFrom == gFailingRename)
        return false;
    std::error_code ec;
    fs::rename(AFrom, ATo, ec);
    return !ec;
}

TEST(CtuloZip, ARenameThatFailsMidwayPutsBackWhatWasThere) {
    testkit::TempDir tmp;
    tmp.write("dest/a.xml", "old a");
    tmp.write("dest/b.xml", "old b");
    std::vector<std::pair<std::string, std::string>> parts;
    // Writes the sources afresh for each attempt, since a placement moves them away by renaming.
    const auto writeParts = [&] {
        parts.clear();
        for (const char* name : {"a.xml", "b.xml", "c.xml"})
            parts.emplace_back(tmp.write(std::string("parts/") + name, std::string("new ") + name).string(),
                               (tmp / "dest" / name).string());
    };
    writeParts();
    // Failing the second of three leaves work on both sides: a.xml comes before the failure and
    // c.xml after it.
    gFailingRename = parts[1].first;
    EXPECT_FALSE(CtuloPlaceFiles(parts, &RenameFailingOne));
    // "old a" and "old b" are 5 bytes each, so these entries mean the old files are back. An extra
    // line would reveal c.xml or a leftover of the attempt.
    EXPECT_EQ(Listing(tmp / "dest"), (std::vector<std::string>{"a.xml5", "b.xml5"}));
    EXPECT_EQ(tmp.read("dest/a.xml"), "old a");
    EXPECT_EQ(tmp.read("dest/b.xml"), "old b");
    gFailingRename.clear();
    writeParts();
    EXPECT_TRUE(CtuloPlaceFiles(parts, &RenameFailingOne));
    // In place, and nothing set aside is left.
    EXPECT_EQ(Listing(tmp / "dest"), (std::vector<std::string>{"a.xml9", "b.xml9", "c.xml9"}));
    EXPECT_EQ(tmp.read("dest/a.xml"), "new a.xml");
}

TEST(CtuloZip, FailuresAreResultsNotCrashes) {
    testkit::TempDir tmp;
    tmp.write("notzip.kvx", "this is no archive");
    EXPECT_EQ(UnZipFile((tmp / "notzip.kvx").string(), (tmp / "o").string()), kCtuloZipBadArchive);
    EXPECT_EQ(UnZipFile((tmp / "missing.kvx").string(), (tmp / "o").string()), kCtuloZipBadArchive);
    EXPECT_EQ(ZipDir((tmp / "a.kvx").string(), (tmp / "nofolder").string()), kCtuloZipIoError);
    // A failed packing must not leave an archive file behind.
    EXPECT_FALSE(fs::exists(tmp / "a.kvx"));
    tmp.write("f/x", "1");
    // The source folder exists this time, so the failure comes from the archive's own folder,
    // which is not created on demand.
    EXPECT_EQ(ZipDir((tmp / "nowhere/a.kvx").string(), (tmp / "f").string()), kCtuloZipIoError);
}

}  // namespace
