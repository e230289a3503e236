/*
 * Checks the compound document container at two levels: TCFile with its storages and streams, and
 * whole workbooks saved through TXLSFile. Images are built in memory or saved to a string, then
 * opened again with TCFile and compared by content, while header fields are read from the raw
 * bytes at fixed offsets. Bytes and InMemoryImage supply the input, and ExpectCFileError pins the
 * error code of a refused action. The tests that save to disk also count the entries of a
 * temporary folder, which shows whether a temporary file was left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "export/xls/CFile.h"
#include "export/xls/tests/TestSupport.h"
#include "export/xls/uZrXlsFile.h"
#include "testkit/TempDir.h"

using namespace xls;
using namespace xls::test;
namespace fs = std::filesystem;

namespace {

class CFile : public XlsTest {};

// The i / 255 term keeps the pattern from repeating every 256 bytes, so exchanged neighbouring
// sectors show up as a difference. With seed 1, byte 0 is 7 and byte 256 is 8; without the term
// both would be 7.
std::string Bytes(std::size_t ASize, unsigned ASeed) {
    std::string s(ASize, '\0');
    for (std::size_t i = 0; i < ASize; ++i)
        s[i] = static_cast<char>((i * 131 + ASeed * 7 + i / 255) & 0xFF);
    return s;
}

std::string InMemoryImage(const std::function<void(TCFileStorage&)>& AFill) {
    TCFile doc(cfCreateNewInMemory);
    AFill(doc.Root());
    std::ostringstream out;
    doc.SaveLockBytesToStream(out);
    return out.str();
}

std::uint32_t U32At(const std::string& AImage, std::size_t AAt) { return U32(AImage, AAt); }

// Only ECFileError is caught: an exception of another type leaves the helper and fails the calling
// test. A wrong or absent error is a non-fatal failure, so the checks after it still run.
void ExpectCFileError(const std::function<void()>& AAction, TCFileErrorCode ACode) {
    try {
        AAction();
        ADD_FAILURE() << "no ECFileError";
    } catch (const ECFileError& e) {
        EXPECT_EQ(e.ErrorCode(), ACode) << e.what();
    }
}

TEST_F(CFile, HeaderAndRootOfAWorkbook) {
    std::ostringstream out;
    TXLSFile().SaveToStream(out);
    const std::string image = out.str();
    // Fatal, because the checks below read at fixed offsets in the image.
    ASSERT_GE(image.size(), 1024u);
    EXPECT_EQ(image.size() % 512, 0u);
    EXPECT_EQ(image.substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    EXPECT_EQ(U16(image, 0x1A), 3);        // version 3
    EXPECT_EQ(U16(image, 0x1E), 9);        // 512-byte sectors
    EXPECT_EQ(U32At(image, 0x38), 4096u);  // the mini stream's cutoff
    std::istringstream in(image);
    TCFile doc(in);
    ASSERT_EQ(doc.Root().Count(), 1);
    EXPECT_EQ(doc.Root().Name(), "Root Entry");
    EXPECT_EQ(doc.Root().Items(0).Name(), "Workbook");
    auto* stream = dynamic_cast<TCFileStream*>(&doc.Root().Items(0));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Size() % 512, 0);
    // The two sides come from separate new workbooks, so this also needs the writer to give the
    // same bytes for the same content.
    EXPECT_EQ(stream->Data(), WorkbookStream(TXLSFile()));
}

// Streams below and above the mini stream's cutoff, empty ones, nested
// storages, and one large enough for the allocation table to need DIFAT
// sectors, all read back as written.
TEST_F(CFile, RoundTrip) {
    struct Case {
        const char* name;
        std::size_t size;
    };
    // 4095 and 4096 lie on either side of the mini stream's cutoff, and 70001 ends inside a
    // sector. The large stream takes 16385 sectors of 512 bytes; at 128 entries to a FAT sector
    // that needs at least 129 FAT sectors, while the header has room to list 109.
    const Case cases[] = {{"empty", 0},     {"one", 1},     {"mini", 4095},
                          {"cutoff", 4096}, {"odd", 70001}, {"large", 8 * 1024 * 1024 + 3}};
    const std::string image = InMemoryImage([&](TCFileStorage& ARoot) {
        for (unsigned i = 0; i < std::size(cases); ++i) {
            const std::string data = Bytes(cases[i].size, i);
            ARoot.AddNewStream(cases[i].name).WriteBytes(data.data(), data.size());
        }
        TCFileStorage& inner = ARoot.AddNewStorage("inner");
        // Directory entries hold names as UTF-16, so a name outside ASCII tests the conversion
        // both ways.
        inner.AddNewStream("深").WriteBytes("abc", 3);
        inner.AddNewStorage("deeper").AddNewStream("x").WriteBytes("yz", 2);
    });
    // The header's count of DIFAT sectors. If it were 0, the large case would no longer reach the
    // code it is there for.
    EXPECT_GT(U32At(image, 0x48), 0u) << "expected DIFAT sectors";
    std::istringstream in(image);
    TCFile doc(in);
    ASSERT_EQ(doc.Root().Count(), static_cast<int>(std::size(cases)) + 1);
    for (unsigned i = 0; i < std::size(cases); ++i) {
        auto* s = dynamic_cast<TCFileStream*>(doc.Root().FindItem(cases[i].name));
        ASSERT_NE(s, nullptr) << cases[i].name;
        // EXPECT_TRUE rather than EXPECT_EQ, so that a mismatch does not print megabytes of data.
        EXPECT_TRUE(s->Data() == Bytes(cases[i].size, i)) << cases[i].name;
    }
    auto* inner = dynamic_cast<TCFileStorage*>(doc.Root().FindItem("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(dynamic_cast<TCFileStream&>(*inner->FindItem("深")).Data(), "abc");
    auto* deeper = dynamic_cast<TCFileStorage*>(inner->FindItem("deeper"));
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(dynamic_cast<TCFileStream&>(*deeper->FindItem("x")).Data(), "yz");
}

TEST_F(CFile, Streams) {
    TCFile doc(cfCreateNewInMemory);
    TCFileStream& s = doc.Root().AddNewStream("s");
    EXPECT_EQ(s.Name(), "s");
    EXPECT_EQ(doc.Root().FindItem("s"), &s);
    EXPECT_TRUE(s.WriteDWord(0x11223344));
    EXPECT_TRUE(s.WriteWord(0x5566));
    // A refused write must leave position and size alone; the size of 6 checked below depends on
    // it.
    EXPECT_FALSE(s.WriteBytes(nullptr, 1));
    s.SetPosition(1);
    // Overwrites in place, low byte first: 44 33 22 11 66 55 becomes 44 BB AA 11 66 55. The
    // position moves to 3 and the size stays 6.
    EXPECT_TRUE(s.WriteWord(0xAABB));
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(s.Size(), 6);
    // Origin 2 counts from the end: 6 - 2 = 4, where the word 0x5566 starts.
    EXPECT_EQ(s.Seek(-2, 2), 4);
    std::uint16_t w = 0;
    EXPECT_TRUE(s.ReadWord(w));
    EXPECT_EQ(w, 0x5566);
    EXPECT_FALSE(s.ReadWord(w));
    // One past the end is refused with -1 and the position stays at 6. SetPosition reports the
    // same kind of mistake by throwing instead.
    EXPECT_EQ(s.Seek(1, 2), -1);
    EXPECT_EQ(s.Position(), 6);
    ExpectCFileError([&] { s.SetPosition(7); }, ECFILE_STREAM_SETPOSITION);
    ExpectCFileError([&] { s.SetPosition(-1); }, ECFILE_STREAM_SETPOSITION);
    s.SetPosition(0);
    std::uint32_t d = 0;
    EXPECT_TRUE(s.ReadDWord(d));
    EXPECT_EQ(d, 0x11AABB44u);
}

TEST_F(CFile, ElementNames) {
    TCFile doc(cfCreateNewInMemory);
    doc.Root().AddNewStream("Workbook");
    // Names are compared without regard to case, and streams and storages share one set of names,
    // as the "workbook" storage below shows.
    ExpectCFileError([&] { doc.Root().AddNewStream("WORKBOOK"); }, ECFILE_CREATE_STREAM);
    ExpectCFileError([&] { doc.Root().AddNewStream(""); }, ECFILE_CREATE_STREAM);
    // A directory entry has room for 32 UTF-16 units including the closing zero, so 31 characters
    // is the longest name and 32 is refused.
    ExpectCFileError([&] { doc.Root().AddNewStream(std::string(32, 'n')); }, ECFILE_CREATE_STREAM);
    ExpectCFileError([&] { doc.Root().AddNewStorage("a/b"); }, ECFILE_CREATE_STORAGE);
    ExpectCFileError([&] { doc.Root().AddNewStorage("workbook"); }, ECFILE_CREATE_STORAGE);
    doc.Root().AddNewStream(std::string(31, 'n'));
    doc.Root().AddNewStorage("st").AddNewStream("old");
    doc.Root().AddNewStorage("st");  // replaces the storage
    EXPECT_EQ(dynamic_cast<TCFileStorage&>(*doc.Root().FindItem("st")).Count(), 0);
    // The stream "Workbook", the 31-character stream and "st": the refused calls added nothing.
    EXPECT_EQ(doc.Root().Count(), 3);
}

TEST_F(CFile, SaveToStreamAfterExistingBytes) {
    std::stringstream target;
    target << "existing bytes";
    TXLSFile file;
    file.Workbook().Sheets().Items(0).Cells().Item(0, 0).SetValue(1.0);
    file.SaveToStream(target);
    const std::string all = target.str();
    ASSERT_EQ(all.substr(0, 14), "existing bytes");
    std::ostringstream alone;
    file.SaveToStream(alone);
    // Sector numbers count from the document's own start, so the bytes before it must not change
    // the image.
    EXPECT_TRUE(all.substr(14) == alone.str());
    // Read from its start, the stream holds no document.
    ExpectCFileError([&] { TCFile doc(target); }, ECFILE_CREATE_DOCFILE);
}

TEST_F(CFile, SaveAsAndOpen) {
    testkit::TempDir dir("xls");
    TXLSFile file;
    file.Workbook().Sheets().Items(0).Cells().Item(2, 2).SetValue(std::string("x"));
    file.SaveAs(dir / "book.xls");
    TCFile doc(cfCreateFromFile, dir / "book.xls");
    ASSERT_EQ(doc.Root().Count(), 1);
    EXPECT_EQ(doc.Root().Items(0).Name(), "Workbook");
    EXPECT_EQ(doc.LockBytes(), nullptr);
    // Only book.xls is in the folder, so no temporary file outlived the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ExpectCFileError([&] { TCFile missing(cfCreateFromFile, dir / "none.xls"); }, ECFILE_OPEN_DOCFILE);
    dir.write("text.xls", "not a compound document");
    // Content that is no document gives ECFILE_OPEN_DOCFILE when opened by file name, but
    // ECFILE_CREATE_DOCFILE when read from a stream.
    ExpectCFileError([&] { TCFile text(cfCreateFromFile, dir / "text.xls"); }, ECFILE_OPEN_DOCFILE);
    try {
        file.SaveAs(dir / "no-such-folder" / "book.xls");
        FAIL();
    } catch (const ECFileError& e) {
        EXPECT_EQ(e.ErrorCode(), ECFILE_CREATE_DOCFILE);
        EXPECT_STREQ(e.what(), "Can not create a docfile");
    }
    ExpectCFileError([&] { file.SaveAs(dir.path()); }, ECFILE_CREATE_DOCFILE);
}

// A save that fails leaves the previous file whole and no temporary file.
TEST_F(CFile, AFailedSaveKeepsThePreviousFile) {
    testkit::TempDir dir("xls");
    const fs::path target = dir / "book.xls";
    dir.write("book.xls", "previous contents");
    TXLSFile failing;
    // Enough cells for the progress callback to reach its 50th call, so that the save stops
    // midway.
    for (int i = 0; i < 100; ++i)
        failing.Workbook().Sheets().Items(0).Cells().Item(i, 0).SetValue(double(i));
    int calls = 0;
    failing.OnProgress = [&](double) {
        if (++calls == 50)
            throw std::runtime_error("stopped by the user");
    };
    EXPECT_THROW(failing.SaveAs(target), std::runtime_error);
    TXLSFile empty;
    empty.Clear();
    // A second way to fail: the cleared workbook itself is refused, with no callback involved.
    EXPECT_THROW(empty.SaveAs(target), EXLSError);
    EXPECT_EQ(dir.read("book.xls"), "previous contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    failing.OnProgress = nullptr;
    // The object whose save was aborted must still be able to save, this time replacing the old
    // contents.
    failing.SaveAs(target);
    EXPECT_NE(dir.read("book.xls"), "previous contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(CFile, AReplacedFileKeepsItsPermissions) {
    testkit::TempDir dir("xls");
    const fs::path target = dir.write("book.xls", "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    TXLSFile().SaveAs(target);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(dir.read("book.xls"), "old");
}

// Broken documents raise the container's error, never read outside their
// bytes (the fuzz target's corpus replays these and more under sanitizers).
TEST_F(CFile, BrokenDocumentsAreRefused) {
    std::ostringstream out;
    TXLSFile file;
    // Above the cutoff the stream lies in ordinary sectors chained through the FAT, which the two
    // stream cases below rely on.
    file.Workbook().Sheets().Items(0).Cells().Item(0, 0).SetValue(std::string(3000, 'q'));  // over 4096 bytes
    file.SaveToStream(out);
    const std::string good = out.str();
    // The header holds the first directory sector at 0x30 and the first FAT sector at 0x4C.
    const std::uint32_t dirSector = U32At(good, 0x30);
    const std::uint32_t fatSector = U32At(good, 0x4C);
    const auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(v >> (8 * i));
    };
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector n at (n + 1) *
    // 512.
    const std::size_t dirAt = (dirSector + 1) * 512, fatAt = (fatSector + 1) * 512;
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        TCFileErrorCode code;
    };
    // Directory entries are 128 bytes long: the root is at dirAt and "Workbook" at dirAt + 128.
    // Within an entry, 0x40 is the name's length in bytes, 0x42 the type, 0x44 the left sibling,
    // 0x4C the child and 0x78 the size. The FAT entry of sector n is at fatAt + 4 * n, so writing
    // n there makes the chain loop. Faults in the header, FAT or directory expect
    // ECFILE_CREATE_DOCFILE, faults in a stream's size or chain ECFILE_OPEN_STREAM.
    const Case cases[] = {
        {"truncated header", [](std::string& s) { s.resize(300); }, ECFILE_CREATE_DOCFILE},
        {"bad signature", [](std::string& s) { s[3] = 0; }, ECFILE_CREATE_DOCFILE},
        {"version 5", [](std::string& s) { s[0x1A] = 5; }, ECFILE_CREATE_DOCFILE},
        {"too many FAT sectors", [&](std::string& s) { put32(s, 0x2C, 0x10000000); }, ECFILE_CREATE_DOCFILE},
        {"FAT sector outside", [&](std::string& s) { put32(s, 0x4C, 0x00FFFFFF); }, ECFILE_CREATE_DOCFILE},
        {"directory chain loops", [&](std::string& s) { put32(s, fatAt + 4 * dirSector, dirSector); },
         ECFILE_CREATE_DOCFILE},
        {"root is no root", [&](std::string& s) { s[dirAt + 0x42] = 1; }, ECFILE_CREATE_DOCFILE},
        {"sibling points to itself", [&](std::string& s) { put32(s, dirAt + 128 + 0x44, 1); }, ECFILE_CREATE_DOCFILE},
        {"child out of the directory", [&](std::string& s) { put32(s, dirAt + 0x4C, 999); }, ECFILE_CREATE_DOCFILE},
        {"stream longer than its chain", [&](std::string& s) { put32(s, dirAt + 128 + 0x78, 0x7FFFFFFF); },
         ECFILE_OPEN_STREAM},
        {"stream chain loops", [&](std::string& s) { put32(s, fatAt, 0); }, ECFILE_OPEN_STREAM},
        {"name too long", [&](std::string& s) { s[dirAt + 128 + 0x40] = 66; }, ECFILE_CREATE_DOCFILE},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that the damage does not add up.
        std::string bad = good;
        c.spoil(bad);
        std::istringstream in(bad);
        try {
            // The constructor alone must throw, for damaged streams too: their chains are checked
            // on opening, not at the first read.
            TCFile doc(in);
            ADD_FAILURE() << c.what << ": read";
        } catch (const ECFileError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.what;
        }
    }
}

}  // namespace
