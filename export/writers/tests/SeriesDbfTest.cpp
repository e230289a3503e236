// The dBase writer's series layout, byte for byte.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "export/writers/VantorE2DataToOut.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

using namespace exportwriters;
using testkit::fromHex;
using testkit::toHex;

namespace {

// A descriptor: name bytes, type, bytes 12-13, length, decimals.
std::string SeriesDescriptor(const std::string& ANameHex, char AType, int AMark, int AWidth, int ADecimals) {
    std::string d = fromHex(ANameHex);
    d.resize(11, '\0');
    d += AType;
    d += static_cast<char>(AMark & 0xFF);
    d += static_cast<char>(AMark >> 8);
    d += std::string(2, '\0');
    d += static_cast<char>(AWidth);
    d += static_cast<char>(ADecimals);
    d += std::string(14, '\0');
    return d;
}

TDateTime SeriesToday() { return core::format::EncodeDate(2026, 12, 19); }

TExportDataSet DateAndGdp() {
    TExportDataSet ds;
    ds.AddField("Date", ftDate);
    ds.AddField("GDP", ftFloat);
    ds.AppendRecord({TDateValue{core::format::EncodeDate(2024, 3, 31)}, 1234.5});
    ds.AppendRecord({TNullValue{}, TNullValue{}});
    ds.AppendRecord({TDateValue{core::format::EncodeDate(2024, 12, 31)}, -0.25});
    return ds;
}

TEST(SeriesDbf, DateAndGdpEqualTheFixture) {
    testkit::TempDir dir("sdbf");
    TDBF dbf;
    dbf.Today = SeriesToday;
    std::vector<std::pair<int, int>> progress;
    dbf.OnProcessEvent = [&](int p, int n) { progress.push_back({p, n}); };
    const TExportDataSet ds = DateAndGdp();
    ASSERT_TRUE(dbf.StartOutSeries(dir / "gdp.txt", &ds));

    // Version 3; 2026-12-19 as 126 (years since 1900), 12, 19; 3 records;
    // header 32 * 2 + 33 = 97; record 1 + 8 + 16 = 25.
    std::string expected = fromHex("03 7E 0C 13  03 00 00 00  61 00  19 00") + std::string(20, '\0');
    // Bytes 12-13: 1 for the first field, the field's length + 1 after it.
    expected += SeriesDescriptor("44 61 74 65", 'D', 1, 8, 0);
    expected += SeriesDescriptor("47 44 50", 'N', 17, 16, 4);
    expected += "\r";
    expected += " 20240331       1234.5000";
    // A null date is day 0 of the date scale; a null number is blank.
    expected += " 18991230" + std::string(16, ' ');
    expected += " 20241231         -0.2500";
    expected += "\x1A";
    const std::string bytes = dir.read("gdp.DBF");
    EXPECT_EQ(toHex(bytes), toHex(expected));
    EXPECT_EQ(bytes.size(), 173u);
    EXPECT_FALSE(std::filesystem::exists(dir / "gdp.txt"));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(SeriesDbf, FieldsByTheirTypesNamesAndTexts) {
    TExportDataSet ds;
    ds.AddField("国内生产总值季度", ftString, 6);  // 16 bytes, cut to 10
    ds.AddField("Count", ftInteger);
    ds.AddField("Flag", ftBoolean);  // no field
    ds.AddField("Amount", ftBCD, 4, 18);
    ds.AddField("At", ftDateTime);
    ds.AddField("Long", ftString, 300);
    ds.AppendRecord({std::string("中国ab"), std::int64_t{42}, true, 7.0,
                     TDateValue{core::format::EncodeDate(2025, 1, 2) + 0.5}, std::string(" x")});
    // Texts keep their blanks and are cut without splitting a character;
    // a number whose integer part is wider than its field stays blank.
    ds.AppendRecord({std::string("中国abc"), 1e17, false, 1234567890123456.0, TNullValue{}, TNullValue{}});
    testkit::TempDir dir("sdbf");
    TDBF dbf;
    dbf.Today = SeriesToday;
    ASSERT_TRUE(dbf.StartOutSeries(dir / "t", &ds));
    const std::string bytes = dir.read("t.DBF");
    const int head = 32 * 5 + 33, record = 1 + 6 + 16 + 20 + 8 + 255;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(head + 2 * record + 1));
    std::string expected = SeriesDescriptor("B9 FA C4 DA C9 FA B2 FA D7 DC", 'C', 1, 6, 0);
    expected += SeriesDescriptor("43 6F 75 6E 74", 'N', 17, 16, 0);
    expected += SeriesDescriptor("41 6D 6F 75 6E 74", 'N', 21, 20, 4);
    expected += SeriesDescriptor("41 74", 'D', 9, 8, 0);
    expected += SeriesDescriptor("4C 6F 6E 67", 'C', 0x100, 255, 0);
    EXPECT_EQ(toHex(bytes.substr(32, 5 * 32)), toHex(expected));
    EXPECT_EQ(bytes[head - 1], '\r');
    // Integers too carry four decimals.
    const std::string r1 = bytes.substr(head, record);
    EXPECT_EQ(toHex(r1.substr(0, 7)), toHex(" " + fromHex("D6 D0 B9 FA") + "ab"));
    EXPECT_EQ(r1.substr(7, 16), "         42.0000");
    EXPECT_EQ(r1.substr(23, 20), "              7.0000");
    EXPECT_EQ(r1.substr(43, 8), "20250102");
    EXPECT_EQ(r1.substr(51), " x" + std::string(253, ' '));
    const std::string r2 = bytes.substr(head + record, record);
    EXPECT_EQ(toHex(r2.substr(1, 6)), toHex(fromHex("D6 D0 B9 FA") + "ab"));
    EXPECT_EQ(r2.substr(7, 16), std::string(16, ' '));
    // Too wide with its decimals: cut to the field's first 20 bytes.
    EXPECT_EQ(r2.substr(23, 20), core::format::FormatFixed(1234567890123456.0, 4).substr(0, 20));
    EXPECT_EQ(r2[39], '.');
    EXPECT_EQ(r2.substr(43, 8), "18991230");
    EXPECT_EQ(r2.substr(51), std::string(255, ' '));
}

TEST(SeriesDbf, NumbersReadAsTheFormattersFourDecimals) {
    std::vector<double> values{1.00005,        -1.00005,          2.5,  9999.99995, 1234.56785,
                               99999999999.99, 99999999999.99999, 1e11, 0.00005,    0.5,
                               -0.00004,       12.34565,          1.0,  -7.77775};
    std::uint64_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const double mantissa = double(seed >> 11) / double(1ULL << 53);
        const int scale = int((seed >> 3) % 12);
        values.push_back((seed & 1 ? -1 : 1) * mantissa * std::pow(10.0, scale));
        // Exact ties at the fifth decimal.
        values.push_back(double(i) + 0.00005 + double(i % 10) * 0.0001);
    }
    TExportDataSet ds;
    ds.AddField("V", ftFloat);
    for (double v : values)
        ds.AppendRecord({v});
    testkit::TempDir dir("sdbf");
    ASSERT_TRUE(TDBF().StartOutSeries(dir / "v", &ds));
    const std::string bytes = dir.read("v.DBF");
    for (std::size_t r = 0; r < values.size(); ++r) {
        std::string want = core::format::FormatFixed(values[r], 4);
        if (want.size() > 16)
            want.resize(16);
        want.insert(0, 16 - want.size(), ' ');
        EXPECT_EQ(bytes.substr(65 + r * 17 + 1, 16), want) << values[r];
    }
}

TEST(SeriesDbf, WithoutRowsTheHeaderAloneWithoutFieldsNothing) {
    testkit::TempDir dir("sdbf");
    TDBF dbf;
    dbf.Today = SeriesToday;
    TExportDataSet ds = DateAndGdp();
    ds.ClearRecords();
    ASSERT_TRUE(dbf.StartOutSeries(dir / "out", &ds));
    const std::string bytes = dir.read("out.DBF");
    ASSERT_EQ(bytes.size(), 97u + 1);
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.substr(96), "\r\x1A");

    const TExportDataSet empty;
    EXPECT_FALSE(dbf.StartOutSeries(dir / "none", &empty));
    EXPECT_FALSE(dbf.StartOutSeries(dir / "none", nullptr));
    EXPECT_FALSE(dbf.StartOutSeries("", &ds));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.DBF"));
}

TEST(SeriesDbf, AWriteThatFailsMidwayRaisesAndKeepsTheOldFile) {
    testkit::TempDir dir("sdbf");
    dir.write("old.DBF", "old table");
    const TExportDataSet ds = DateAndGdp();
    TDBF dbf;
    {
        // The file size limit stops the write after 100 of its 173 bytes.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        EXPECT_THROW(dbf.StartOutSeries(dir / "old.dbf", &ds), EWriteError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_EQ(dir.read("old.DBF"), "old table");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    EXPECT_THROW(dbf.StartOutSeries(dir / "no-such-folder" / "x", &ds), EWriteError);
}

}  // namespace
