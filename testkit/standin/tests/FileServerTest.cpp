#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <cstring>
#include <fstream>
#include <set>

#include "testkit/TempDir.h"
#include "testkit/standin/FileServer.h"

namespace testkit::standin {
namespace {

HttpRequest Get(const std::string& AFiles, bool AData) {
    HttpRequest r;
    r.method = "GET";
    r.path = kFileServerPath;
    r.query = {{"cfg", "data"}};
    if (AData)
        r.query.push_back({"type", "1"});
    r.query.push_back({"files", AFiles});
    return r;
}

uint32_t Le32(const std::string& ABytes, size_t AAt) {
    uint32_t v = 0;
    std::memcpy(&v, ABytes.data() + AAt, 4);
    return v;
}

// The one entry of a zip archive.
std::string Unzipped(const testkit::TempDir& ADir, const std::string& AZip) {
    const auto path = ADir / "a.zip";
    std::ofstream(path, std::ios::binary) << AZip;
    unzFile zip = unzOpen(path.c_str());
    std::string out;
    if (zip && unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char chunk[4096];
        for (int n; (n = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0;)
            out.append(chunk, static_cast<size_t>(n));
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return out;
}

TEST(FileServer, ARatingRecordByteByByte) {
    StockRating r;
    r.code = "600000.SH";
    r.shortRank = 3;
    r.longRank = 258;
    r.average = 1.5f;  // 0x3FC00000
    r.credibility = 77;
    r.shortSince = "2026-12-01";
    r.shortWord = "买入";  // C2 F2 C8 EB in code page 936
    const std::string bytes = stockRatingFile({r});
    const std::string want =
        std::string("\x01\x00", 2) +
        "\x09"
        "600000.SH" +
        std::string("\x03\x00\x00", 3) + std::string("\x00\x00\xC0\x3F", 4) + std::string(12, '\0') +
        "\x0A"
        "2026-12-01" +
        "\x04\xC2\xF2\xC8\xEB" + "\x4D" + std::string("\x02\x01\x00", 3) + std::string(1, '\0') + std::string(1, '\0');
    EXPECT_EQ(bytes.substr(0, want.size()), want);
    // Then one hint (code, its long-term word, a count) and no notes.
    EXPECT_EQ(bytes.substr(want.size()), std::string("\x01\x00", 2) +
                                             "\x09"
                                             "600000.SH" +
                                             std::string(1, '\0') + "\x06" + std::string("\x00\x00", 2));
}

TEST(FileServer, ListsDigestsAndSendsTheFilesPacked) {
    testkit::TempDir dir("fileserver");
    const FileServer server(makeUniverse(1), 1, dir / "work");
    // Sixty shares, each rank once in both lists.
    ASSERT_EQ(server.ratings().size(), 60u);
    std::set<int> longRanks, shortRanks;
    for (const StockRating& r : server.ratings()) {
        longRanks.insert(r.longRank);
        shortRanks.insert(r.shortRank);
    }
    EXPECT_EQ(longRanks.size(), 60u);
    EXPECT_EQ(*longRanks.begin(), 1);
    EXPECT_EQ(*shortRanks.rbegin(), 60);

    // The digest list names only the files it has, each with its MD5.
    HttpAnswer a = server.answer(Get(std::string(kStockRatingFile) + ";SECTORANALYSIS\\NONE.XML", false));
    ASSERT_EQ(a.body.substr(0, 6), "888888");
    const std::string list = a.body.substr(10);
    EXPECT_EQ(Le32(a.body, 6), list.size());
    ASSERT_EQ(list.size(), std::strlen(kStockRatingFile) + 1 + 32);
    EXPECT_EQ(list.substr(0, std::strlen(kStockRatingFile) + 1), std::string(kStockRatingFile) + ":");

    // The data: a count, then name, flag "1" and the zip of the file.
    a = server.answer(Get(kStockRatingFile, true));
    ASSERT_EQ(a.body.substr(0, 6), "888888");
    EXPECT_EQ(Le32(a.body, 6), 1u);
    const size_t nameLength = Le32(a.body, 10);
    EXPECT_EQ(a.body.substr(14, nameLength), kStockRatingFile);
    EXPECT_EQ(a.body[14 + nameLength], '1');
    const size_t dataLength = Le32(a.body, 15 + nameLength);
    ASSERT_EQ(a.body.size(), 19 + nameLength + dataLength);
    EXPECT_EQ(Unzipped(dir, a.body.substr(19 + nameLength)), server.files().at(kStockRatingFile));

    // Nothing asked, nothing known: empty answers in the same framing.
    EXPECT_EQ(server.answer(Get("", false)).body, std::string("888888\0\0\0\0", 10));
    EXPECT_EQ(server.answer(Get("X.DAT", true)).body, std::string("888888\0\0\0\0", 10));
}

}  // namespace
}  // namespace testkit::standin
