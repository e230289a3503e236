/*
 * Writes small element files into a temporary directory, opens them through TQEElement or
 * TQEDataManager, and checks what comes back. Control runs from file to element, from the element
 * to one security's record set by code, and on to a field read at the set's current record. That
 * position starts at the first record, and GotoRecNo, GotoEnd or a LocateBy call moves it. Damaged
 * input must surface as EQEError. The last test takes the same path over stored corpus files
 * instead of built ones.
 */
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEValueKinds.h"
#include "screener/SecQuery/tests/ElementFileWriter.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

#include <filesystem>

using namespace screener::secquery;
using namespace screener::secquery::testing;

namespace {

// One time byte per record: 2009 quarter 4 becomes 159, which is 39 years after 1970 times 4, plus
// 3.
std::string Yq(int year, int quarter) { return std::string(1, static_cast<char>(EncodeYQByte(year, quarter))); }
std::string Day(int y, int m, int d) { return LE<std::uint16_t>(EncodePackedDate(y, m, d)); }

}  // namespace

TEST(ElementFiles, HeaderBlocksAndTypedReads) {
    testkit::TempDir dir;
    // TIME year-quarter, VALUE double; a nine-character code; a repeated code.
    const std::string bytes = ElementFile(13, 5,
                                          {{u"600000.SH", {Yq(2009, 4) + LE(1.5), Yq(2009, 3) + LE(-2.25)}},
                                           {u"X", {Yq(2001, 1) + LE(0.0)}},
                                           {u"X", {Yq(2002, 2) + LE(7.0)}}});
    // The explicit length 4 is needed because the tag holds zero bytes, which would otherwise end
    // the literal after "E".
    ASSERT_EQ(bytes.substr(0, 4), std::string("E\0D\0", 4));
    // Each block has 18 code bytes and a 4-byte count, then 9-byte records (1 for time, 8 for the
    // double): 288 + 40 + 62 = 390. The nine-character code fills its 18 bytes, so it has no
    // terminator.
    ASSERT_EQ(bytes.size(), 288u + 22 + 2 * 9 + 2 * (22 + 9));
    TQEDataManager manager;
    TQEElement* e = manager.LoadElementData("财务", dir.write("e.dat", bytes));
    EXPECT_EQ(e->Name, "财务");
    EXPECT_TRUE(e->HasTimeField());
    EXPECT_EQ(e->FieldDefines().TotalSize(), 9);
    EXPECT_EQ(e->EquityCount(), 2);
    // The name alone is the key: other.dat was never written, so an attempt to read it would fail.
    EXPECT_EQ(manager.LoadElementData("财务", dir / "other.dat"), e);  // loaded once

    TQEEquityDataSet* set = e->Equity("600000.SH");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->RecordCount, 2);
    // Field names match in any letter case; the error below still spells this one 'TIME'.
    TQEField& time = set->FieldByName("time");
    EXPECT_EQ(time.AsInteger(), 159);
    EXPECT_EQ(time.AsString(), "2009.年度");
    EXPECT_EQ(time.AsYQ().Year, 2009);
    EXPECT_EQ(time.AsYQ().Quarter, 4);
    EXPECT_EQ(set->FieldByName("VALUE").AsString(), "1.50");
    set->GotoRecNo(1);
    EXPECT_DOUBLE_EQ(screener::engine::ToDouble(set->Value()), -2.25);
    EXPECT_EQ(e->Equity("X")->FieldByName("TIME").AsYQ().Year, 2002);  // the later block wins
    try {
        time.AsDouble();
        ADD_FAILURE();
    } catch (const EQEError& err) {
        EXPECT_STREQ(err.what(), "Cannot access field 'TIME' as type Double");
    }
    EXPECT_THROW(set->FieldByName("NONE"), EQEError);
    // Moving past the last record is allowed in itself; it is the read that raises the error.
    set->GotoEnd();
    try {
        set->Value();
        ADD_FAILURE();
    } catch (const EQEError& err) {
        EXPECT_STREQ(err.what(), "Data out of range 'VALUE'");
    }
}

TEST(ElementFiles, TextAndDateFields) {
    testkit::TempDir dir;
    // VALUE is a text (code 8): an offset to a 16-bit length and the bytes, after the blocks.
    const std::size_t textAt = 288 + 22 + 2 + 4;
    // The record stores 316, the size of the file so far, so the text appended next starts exactly
    // at that offset.
    std::string bytes =
        ElementFile(17, 8, {{u"A", {Day(2010, 3, 31) + LE<std::uint32_t>(static_cast<std::uint32_t>(textAt))}}});
    ASSERT_EQ(bytes.size(), textAt);
    // The stored length 6 counts the three trailing blanks, which the read drops.
    bytes += LE<std::uint16_t>(6) + "abc   ";
    TQEElement e;
    e.Open(dir.write("t.dat", bytes));
    TQEEquityDataSet* set = e.Equity("A");
    EXPECT_EQ(set->FieldByName("VALUE").AsString(), "abc");
    EXPECT_EQ(set->FieldByName("TIME").AsString(), "2010-03-31");
    EXPECT_EQ(screener::engine::ToInt64(set->FieldByName("TIME").AsIntenal()), EncodePackedDate(2010, 3, 31));

    // A text offset past the end reads as out of range, not past the file.
    std::string broken = bytes.substr(0, textAt);
    // Open accepts this file, since its blocks are complete; the offset is checked when the text
    // is read.
    TQEElement b;
    b.Open(dir.write("b.dat", broken));
    EXPECT_THROW(b.Equity("A")->FieldByName("VALUE").AsString(), EQEError);
}

TEST(ElementFiles, BadFilesAndEveryCut) {
    testkit::TempDir dir;
    const std::string good = ElementFile(11, 2, {{u"A", {std::string(1, 40) + LE<std::int32_t>(5)}}});
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {ElementFile(11, 2, {}, 0, "ED\0\0"), "Bad file '"},
        {ElementFile(11, 2, {}, 0, std::string("E\0D\0", 4), 2), "Bad file version '"},
        {ElementFile(11, 9, {}), "bad data type:9"},
    };
    for (const Case& c : cases) {
        TQEElement e;
        try {
            e.Open(dir.write("bad.dat", c.bytes));
            ADD_FAILURE() << c.error;
        } catch (const EQEError& err) {
            // Searching backwards from position 0 matches only at the start, so this compares the
            // beginning of the message and ignores what follows, such as a path.
            EXPECT_EQ(std::string(err.what()).rfind(c.error, 0), 0u) << err.what();
        }
    }
    // The whole file is 288 + 22 + 5 = 315 bytes, and each length from 0 to 314 must be refused,
    // including cuts inside the last record.
    for (std::size_t n = 0; n < good.size(); ++n) {
        TQEElement e;
        EXPECT_THROW(e.Open(dir.write("cut.dat", good.substr(0, n))), EQEError) << n;
    }
    TQEDataManager manager;
    EXPECT_THROW(manager.LoadElementData("x", dir / "absent.dat"), EQEError);
    // A failed load must leave no entry behind under its name.
    EXPECT_EQ(manager.FindElement("x"), nullptr);
}

TEST(ElementFiles, LocatingByTime) {
    testkit::TempDir dir;
    // Years 2010 down to 2001 (stored 40..31), newest first.
    ElementBlock block{u"A", {}};
    for (int y = 2010; y >= 2001; --y)
        block.records.push_back(std::string(1, static_cast<char>(y - 1970)) + LE<std::int32_t>(y));
    TQEElement e;
    e.Open(dir.write("y.dat", ElementFile(11, 2, {block})));
    TQEEquityDataSet& set = *e.Equity("A");
    // Record n holds 40 - n. An inexact search stops at the first record not newer than the value:
    // 36.5 gives record 4 (36), and 45 gives record 0. For 20 it gives 10, one past the last
    // record, and still returns true, so a caller has to check RecNo before reading.
    struct Case {
        double value;
        bool exact;
        bool found;
        std::int32_t recNo;
    } cases[] = {{40, true, true, 0},   {31, true, true, 9},  {35, false, true, 5},  {45, false, true, 0},
                 {20, false, true, 10}, {20, true, false, 0}, {36.5, false, true, 4}};
    for (const Case& c : cases) {
        set.GotoFirst();
        EXPECT_EQ(set.LocateByTimeField(c.value, c.exact), c.found) << c.value;
        EXPECT_EQ(set.RecNo, c.recNo) << c.value;
    }
    set.GotoRecNo(3);
    // This call takes the calendar year 2005, stored as 35, whereas LocateByTimeField takes the
    // stored number itself.
    EXPECT_TRUE(set.LocateByTimeField2(Variant(2005), true));
    EXPECT_EQ(set.RecNo, 5);
    EXPECT_TRUE(set.LocateByTimeField(33.0));  // linear, equal for years
    EXPECT_EQ(set.RecNo, 7);
    // Text that is no time gives false, not an exception.
    EXPECT_FALSE(set.LocateByTimeField2(Variant::FromUtf8("x"), true));
}

// The fuzz corpus holds one element file per kind of time and value field
// (with and without options): each opens and reads every record, so the
// fuzzer starts from files that reach each reader.
TEST(ElementFiles, EverySeedOfTheFuzzCorpusOpensAndReads) {
    const std::filesystem::path corpus = testkit::sourceDir() / "fuzz/corpus/screener_element_file";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        ++seeds;
        TQEElement e;
        ASSERT_NO_THROW(e.Open(entry.path())) << entry.path();
        TQEEquityDataSet* set = e.Equity("A") ? e.Equity("A") : e.Equity("600000.SH");
        ASSERT_NE(set, nullptr) << entry.path();
        ASSERT_GT(set->RecordCount, 0) << entry.path();
        for (std::int32_t r = 0; r < set->RecordCount; ++r) {
            set->GotoRecNo(r);
            for (const char* field : {"TIME", "VALUE"})
                if (TQEField* f = set->FindField(field)) {
                    EXPECT_NO_THROW((void)f->AsString()) << entry.path() << " " << field << " " << r;
                }
        }
    }
    // An empty directory would otherwise pass without testing a single file.
    EXPECT_GT(seeds, 0);
}
