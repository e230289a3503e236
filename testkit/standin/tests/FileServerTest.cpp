#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "testkit/standin/FileServer.h"
#include "testkit/standin/InfoPage.h"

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
    const std::vector<Security> universe = makeUniverse(1);
    const FileServer server(universe, 1, dir / "work");
    // Every share, each rank once in both lists, the best rated best.
    const size_t shares = static_cast<size_t>(std::count_if(
        universe.begin(), universe.end(), [](const Security& s) { return kindOf(s) == Kind::Share && !s.index; }));
    ASSERT_GT(shares, 1000u);
    ASSERT_EQ(server.ratings().size(), shares);
    std::set<int> longRanks, shortRanks;
    for (const StockRating& r : server.ratings()) {
        longRanks.insert(r.longRank);
        shortRanks.insert(r.shortRank);
        EXPECT_TRUE(r.average >= 1.0f && r.average < 4.0f) << r.code << " " << r.average;
    }
    EXPECT_EQ(longRanks.size(), shares);
    EXPECT_EQ(*longRanks.begin(), 1);
    EXPECT_EQ(*shortRanks.rbegin(), int(shares));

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

TEST(FileServer, RecentPerformanceIsOfTheClosedDays) {
    // Closes 10.00 .. 10.60 over six closed days, highs and lows 0.10 off;
    // today's bar (11.00, high 12.00) is not closed yet and left out.
    const int64_t closes[] = {1000, 1050, 1020, 1030, 1040, 1060, 1100};
    std::vector<quote::Bar> days;
    for (int i = 0; i < 7; ++i)
        days.push_back({20261201 + i, 0, closes[i], closes[i] + 10, closes[i] - 10, closes[i], 100, 1000});
    days.back().high = 1200;
    using Cells = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(performanceRow("600000.SH", days, 20261207),
              (Cells{{"JYDM", "600000.SH"},
                     {"StockID", "600000"},
                     {"SPJ", "10.60"},
                     {"LXZDTS", "3"},  // up three days in a row after a fall
                     {"YNZG", "10.70"},
                     {"YNZD", "9.90"},
                     {"ZDF5", "6.00"},  // no ten days yet: no ZDF10 and on
                     {"JZRQ", "2026-12-06"}}));
    // A fall in a row counts down; no closed day gives no row.
    days.resize(3);
    EXPECT_EQ(performanceRow("600000.SH", days, 20261207)[3], (std::pair<std::string, std::string>{"LXZDTS", "-1"}));
    EXPECT_TRUE(performanceRow("600000.SH", days, 20261201).empty());
}

TEST(FileServer, TheSectorTablesCoverEveryShareAndIndexAsTheirPagesDo) {
    testkit::TempDir dir("fileserver");
    const std::vector<Security> universe = makeUniverse(1);
    const auto barsOf = [](const std::string& code) {
        std::vector<quote::Bar> days;
        for (int i = 0; i < 30; ++i)
            days.push_back({20261101 + i, 0, 1000, 1010, 990, 1000 + int64_t(code.size()) + i, 100, 1000});
        return days;
    };
    const FileServer server(universe, 1, dir / "work", {barsOf, [] { return 20261130; }});
    const auto& files = server.files();
    for (const char* name : {kSharePerformanceFile, kIndexPerformanceFile, kShareFinanceFile, kShareCapitalFile})
        ASSERT_TRUE(files.count(platform::text::asciiUpper(name))) << name;
    const std::string shares = files.at(platform::text::asciiUpper(kSharePerformanceFile));
    const std::string indices = files.at(platform::text::asciiUpper(kIndexPerformanceFile));
    EXPECT_NE(shares.find("<Row><JYDM>600000.SH</JYDM><StockID>600000</StockID><SPJ>10.37</SPJ>"), std::string::npos);
    EXPECT_NE(indices.find("<JYDM>000001.SH</JYDM>"), std::string::npos);
    EXPECT_EQ(shares.find("<JYDM>000001.SH</JYDM>"), std::string::npos);
    // The latest report's EPS and the total shares are those of the share's page.
    const Security& pufa =
        *std::find_if(universe.begin(), universe.end(), [](const Security& s) { return s.code == "600000.SH"; });
    const ShareFacts facts = shareFactsOf(pufa, 1, barsOf(pufa.code), 20261130);
    const std::string finance = files.at(platform::text::asciiUpper(kShareFinanceFile));
    const std::string capital = files.at(platform::text::asciiUpper(kShareCapitalFile));
    EXPECT_NE(finance.find("<JYDM>600000.SH</JYDM><REPORTDATE>2026-09-30</REPORTDATE><MGSY>" +
                           core::format::FormatFixed(facts.periods.front().eps, 3) + "</MGSY>"),
              std::string::npos);
    EXPECT_NE(capital.find("<JYDM>600000.SH</JYDM><ZGB>" + core::format::FormatFixed(facts.total / 1e4, 2) + "</ZGB>"),
              std::string::npos);
    // Both lists and the data name the table files like the rating file.
    const HttpAnswer a = server.answer(Get("SECTORANALYSIS\\sa11.xml", false));
    EXPECT_EQ(a.body.substr(10, 24), "SECTORANALYSIS\\sa11.xml:");
}

}  // namespace
}  // namespace testkit::standin
