/*
 * Drives the local quote cache through real files in a temporary folder and compares the results
 * with images built in memory. The tests go from naming, where a code and a market become a path,
 * to the history file of a magic and 72-byte records, then to merging bars into a stored file, to
 * the day-minute file of a 100-byte header and 40-byte records, and last to the conversion between
 * records and column arrays. Steps inside a test build on the files that earlier steps left
 * behind, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "hqcalc/LocalQuoteFiles.h"
#include "platform/file/tests/FileSizeLimit.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace hqcalc {
namespace {

// A day bar whose values all derive from its day number.
TZrStockHistoryQuoteItem Bar(int day) {
    // The order is date, open, high, low, close, amount, volume, one further value and position.
    // Bar(3) is 20100103 with open 13, high 14, low 12, close 13.5, amount 3000 and volume 300.
    const double d = day;
    return {20100100.0 + day, 10 + d, 11 + d, 9 + d, 10.5 + d, 1000 * d, 100 * d, 0, 0};
}

// Both ends are included: Bars(1, 3) gives three bars, Bars(5, 5) gives one, and a start above the
// end gives an empty list.
TZrStockHistoryQuote Bars(int from, int to) {
    TZrStockHistoryQuote out;
    for (int d = from; d <= to; ++d)
        out.push_back(Bar(d));
    return out;
}

// Takes off the base that Bar adds, so 20100105 comes back as 5 and results compare with short
// lists of day numbers.
std::vector<double> Dates(const TZrStockHistoryQuote& items) {
    std::vector<double> out;
    for (const auto& r : items)
        out.push_back(r.DateTime - 20100100);
    return out;
}

// Copies the memory image of n bytes. The length is passed, so zero bytes inside a double do not
// end the string.
std::string Bytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

// Builds the expected file image: the magic, 72 bytes for each record, then the tail, which plays
// the part of a record cut short. Two bars give 6 + 144 = 150 bytes.
std::string KLineFile(const TZrStockHistoryQuote& items, std::string tail = {}) {
    return std::string(HistoryQuoteFileMagic) + Bytes(items.data(), items.size() * 72) + tail;
}

TEST(LocalQuoteFiles, CodesBecomeFileNamesThatStayInTheirFolder) {
    struct Case {
        // These are std::string and not const char* because one code holds a zero byte, which
        // would end a C string early.
        std::string code, name;
    };
    // Only the exact names "." and ".." get their dots escaped, since they mean folders; "..." is
    // an ordinary name and stays. Separators, control bytes and the percent sign become %XX, while
    // the bytes of a multi-byte character pass unchanged.
    for (const Case& c : std::initializer_list<Case>{
             {"600000.SH", "600000.SH"},
             {"IFJC1.ZL", "IFJC1.ZL"},
             {"\xe4\xb8\xad.SH", "\xe4\xb8\xad.SH"},
             {".", "%2E"},
             {"..", "%2E%2E"},
             {"...", "..."},
             {"../etc", "..%2Fetc"},
             {"a\\b", "a%5Cb"},
             {std::string("a\0b", 3), "a%00b"},
             {"a\nb\x7f", "a%0Ab%7F"},
             {"50%", "50%25"},
             {"%2E", "%252E"},  // an escape in the code stays the code's own
             {"", ""},
         }) {
        // Both directions are checked because the name must lead back to one code. Without the
        // escaped percent sign, the codes "%2E" and "." would share the name "%2E".
        EXPECT_EQ(CodeToFileName(c.code), c.name) << c.code;
        EXPECT_EQ(FileNameToCode(c.name), c.code) << c.name;
    }

    const fs::path data = "/u/data";
    // An empty market falls back to stock, and the cycle number picks the last folder, from 1120
    // for Day to 1123 for Year.
    EXPECT_EQ(HistoryQuoteFolder(data, "", 1120), "/u/data/HQ/stock/Day");
    EXPECT_EQ(HistoryQuoteFolder(data, "HK", 1124), "/u/data/HQ/HK/Day");
    EXPECT_EQ(HistoryQuoteFolder(data, "HK", 1121), "/u/data/HQ/HK/Week");
    EXPECT_EQ(HistoryQuoteFolder(data, "HK", 1122), "/u/data/HQ/HK/Month");
    EXPECT_EQ(HistoryQuoteFolder(data, "HK", 1123), "/u/data/HQ/HK/Year");
    // The market is escaped like a code, so "../.." becomes one odd folder name below HQ and does
    // not climb out of the data folder.
    EXPECT_EQ(HistoryQuoteFolder(data, "../..", 1120), "/u/data/HQ/..%2F../Day");
    struct Market {
        const char* type;
        const char* folder;
    };
    for (const Market& m : std::initializer_list<Market>{{"A", "stock"},
                                                         {"B", "stock"},
                                                         {"QZ", "stock"},
                                                         {"Z", "stock"},
                                                         {"XW", "HK"},
                                                         {"X", "HK"},
                                                         {"S", "INDEX"},
                                                         {"OF", "fund"},
                                                         {"J", "fund"},
                                                         {"OC", "futures"},
                                                         {"DQ", "stock"},
                                                         {"", "stock"}})
        EXPECT_EQ(MarketFolderOfStockType(m.type), m.folder) << m.type;
    // Here the second argument is a stock type, which is mapped to its folder first ("S" to
    // INDEX), unlike HistoryQuoteFolder, which takes the folder name itself.
    EXPECT_EQ(DayMinuteFolder(data, "S", 20100104), "/u/data/HQ/INDEX/Min/20100104");
    EXPECT_EQ(DayMinuteFileName("600000.SH"), "600000.SH.min");
    // The code is escaped before the suffix is added, so the dots are replaced even though the
    // full name would no longer be "..".
    EXPECT_EQ(DayMinuteFileName(".."), "%2E%2E.min");
}

TEST(LocalQuoteFiles, TheKLineCacheReadsWholeRecordsBehindItsMagic) {
    testkit::TempDir dir;
    struct Case {
        std::string bytes;
        std::vector<double> days;
    };
    // The record count is the size behind the magic divided by 72 and rounded down: with a 71-byte
    // tail, (293 - 6) / 72 still gives 3. The magic is compared with case, and a file shorter than
    // it gives no records.
    for (const Case& c : std::initializer_list<Case>{
             {"ZELM10", {}},
             {KLineFile(Bars(1, 3), std::string(10, 'x')), {1, 2, 3}},  // 6 + 72 * 3 + 10 bytes
             {KLineFile(Bars(1, 3), std::string(71, 'x')), {1, 2, 3}},
             {"ZELM11" + KLineFile(Bars(1, 3)).substr(6), {}},  // wrong magic, though the length fits
             {"zelm10" + KLineFile(Bars(1, 1)).substr(6), {}},
             {"ZELM1", {}},
             {"", {}},
         }) {
        dir.write("600000.SH", c.bytes);
        TZrStockHistoryQuote items = Bars(7, 8);  // stale content is replaced
        ReadHistoryQuoteFileIn(dir.path(), "600000.SH", items);
        EXPECT_EQ(Dates(items), c.days) << c.bytes.size();
    }
    // The list starts with one bar so that a missing file is seen to empty it, not merely to leave
    // it alone.
    TZrStockHistoryQuote items = Bars(1, 1);
    ReadHistoryQuoteFile(dir / "missing", items);
    EXPECT_TRUE(items.empty());
    // Opening a folder as a file must end as an empty result and not as an exception, which would
    // fail the test here.
    ReadHistoryQuoteFile(dir.path(), items);  // a folder
    EXPECT_TRUE(items.empty());

    // Every field of a record lands in its place.
    dir.write("x", KLineFile({{20100104, 1, 2, 3, 4, 5, 6, 7, 8}}));
    // The nine values differ from each other, so two swapped fields would show up: the high is the
    // third value and the position the ninth.
    ReadHistoryQuoteFileIn(dir.path(), "x", items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].TodayHigh, 2);
    EXPECT_EQ(items[0].Position, 8);
}

TEST(LocalQuoteFiles, WritingKeepsOnlyWholeFilesInTheirPlace) {
    testkit::TempDir dir;
    // None of these folders exists yet; the first write has to create the whole chain.
    const fs::path folder = dir / "data/HQ/stock/Day";
    WriteHistoryQuoteFile(folder, "600000.SH", Bars(1, 2));  // creates the folders
    EXPECT_EQ(dir.read("data/HQ/stock/Day/600000.SH"), KLineFile(Bars(1, 2)));

    // An empty item list, folder or code writes nothing.
    WriteHistoryQuoteFile(folder, "600000.SH", {});
    WriteHistoryQuoteFile({}, "600000.SH", Bars(3, 3));
    WriteHistoryQuoteFile(folder, "", Bars(3, 3));
    EXPECT_EQ(dir.read("data/HQ/stock/Day/600000.SH"), KLineFile(Bars(1, 2)));

    // A code never leaves its folder.
    WriteHistoryQuoteFile(folder, "../x", Bars(1, 1));
    WriteHistoryQuoteFile(folder, "..", Bars(1, 1));
    EXPECT_TRUE(fs::exists(folder / "..%2Fx"));
    EXPECT_TRUE(fs::exists(folder / "%2E%2E"));
    // Had the code "../x" been used as a path, the file would have landed here, one level above
    // the Day folder.
    EXPECT_FALSE(fs::exists(folder.parent_path() / "x"));
    TZrStockHistoryQuote back;
    // Reading applies the same escaping as writing, so the raw code finds the file again.
    ReadHistoryQuoteFileIn(folder, "../x", back);
    EXPECT_EQ(Dates(back), std::vector<double>{1});

    // A read-only cache file is read and rewritten.
    fs::permissions(folder / "600000.SH", fs::perms::owner_read);
    // The file holds days 1 and 2. Day 2 overlaps, day 3 is added, and day 4 is left out because
    // it is the caller's last bar and later than the stored ones.
    MergeHistoryQuoteFile(folder, "600000.SH", Bars(2, 4));
    ReadHistoryQuoteFileIn(folder, "600000.SH", back);
    EXPECT_EQ(Dates(back), (std::vector<double>{1, 2, 3}));

    // A write that fails half way leaves the old file whole.
    const std::string old = dir.read("data/HQ/stock/Day/600000.SH");
    {
        // The stored file takes 6 + 3 * 72 = 222 bytes and fits the limit, while 28 bars need 2022
        // bytes and the 27 merged ones 1950, so both calls run into it part way. The block ends
        // the life of the limit before the files are compared.
        platform::file::test::FileSizeLimit limit(1000);
        EXPECT_THROW(WriteHistoryQuoteFile(folder, "600000.SH", Bars(1, 28)), std::system_error);
        EXPECT_THROW(MergeHistoryQuoteFile(folder, "600000.SH", Bars(1, 28)), std::system_error);
    }
    EXPECT_EQ(dir.read("data/HQ/stock/Day/600000.SH"), old);
}

// The caller's last bar counts as a day still in progress. It is left out when a file is stored
// and the bar lies behind its days; with no stored file, or when the bar falls before the stored
// days, it is kept.
TEST(LocalQuoteFiles, MergeKeepsEveryStoredBarAndLeavesOutOnlyTheCallersLast) {
    testkit::TempDir dir;
    struct Case {
        const char* what;
        int storedFrom, storedTo;  // 0: no stored file
        TZrStockHistoryQuote items;
        std::vector<double> want;
    };
    // Takes the list by value, so the calls can be nested and each returns a list with one more
    // bar at its end.
    auto with = [](TZrStockHistoryQuote items, TZrStockHistoryQuoteItem extra) {
        items.push_back(extra);
        return items;
    };
    // A bar without a close or without a date is invalid and must not reach the file. Day 9 is
    // used by no other bar in the two cases without stored days that far, so a leak would show in
    // the dates.
    TZrStockHistoryQuoteItem noClose = Bar(9);
    noClose.TodayClose = 0;
    TZrStockHistoryQuoteItem noDate = Bar(9);
    noDate.DateTime = 0;
    // In "past the stored days" days 8 to 10 overlap, 11 is new and 12 is the caller's last, so
    // the file ends at 11. In "before the stored days" day 2 stays, since days 5 and 6 follow it.
    for (const Case& c : std::initializer_list<Case>{
             {"inside the stored days", 1, 10, Bars(5, 7), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
             {"past the stored days", 1, 10, Bars(8, 12), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
             {"after a gap", 1, 3, Bars(6, 8), {1, 2, 3, 6, 7}},
             {"before the stored days", 5, 6, Bars(1, 2), {1, 2, 5, 6}},
             {"over all stored days", 3, 4, Bars(1, 6), {1, 2, 3, 4, 5}},
             {"only today's bar", 5, 5, Bars(5, 5), {5}},  // nothing left to write: the file stays
             {"no stored file", 0, 0, Bars(1, 3), {1, 2, 3}},
             {"invalid bars", 0, 0, with(with(Bars(1, 2), noClose), noDate), {1, 2}},
             {"nothing valid", 1, 2, {noClose, noDate}, {1, 2}},
             // The caller's last bar has no close yet: the last valid bar
             // is a finished day and stays.
             {"today without a close", 1, 3, with(Bars(2, 5), noClose), {1, 2, 3, 4, 5}},
         }) {
        // Each case gets a folder named after its description, so no case finds the file of
        // another.
        const fs::path folder = dir / c.what;
        if (c.storedFrom)
            WriteHistoryQuoteFile(folder, "600000.SH", Bars(c.storedFrom, c.storedTo));
        MergeHistoryQuoteFile(folder, "600000.SH", c.items);
        TZrStockHistoryQuote back;
        ReadHistoryQuoteFileIn(folder, "600000.SH", back);
        EXPECT_EQ(Dates(back), c.want) << c.what;
    }

    // A wrong magic counts as no stored file; the merge replaces it.
    dir.write("bad/600000.SH", "XXXXXX" + KLineFile(Bars(1, 5)).substr(6));
    // With the old file discounted there are no stored days, so both bars are written, day 4
    // included, and nothing of the old five remains.
    MergeHistoryQuoteFile(dir / "bad", "600000.SH", Bars(3, 4));
    EXPECT_EQ(dir.read("bad/600000.SH"), KLineFile(Bars(3, 4)));
}

TEST(LocalQuoteFiles, TheDayMinuteFileRoundTripsByteForByte) {
    testkit::TempDir dir;
    TZrRealTimeQuote header{};
    // The whole part is the day, 4 January 2010, and the fraction the time: 15.0 / 24 is 15:00,
    // and one minute is 1 / 1440.
    header.TradeDateTime = 40182 + 15.0 / 24;
    header.PrevClose = 10;
    header.NowPrice = 10.5;
    header.LastAmount = 77;
    header.Flag = -3;
    const TStockDayMinuteQuote items{{40182 + 9.5 / 24, 10.1, 1000, 100, 10.05},
                                     {40182 + 9.5 / 24 + 1 / 1440.0, 10.2, 2000, 200, 10.1}};
    const fs::path folder = DayMinuteFolder(dir / "user/data", "A", 20100104);
    WriteDayMinuteFile(folder, DayMinuteFileName("600000.SH"), items, header);
    const std::string bytes = dir.read("user/data/HQ/stock/Min/20100104/600000.SH.min");
    // The exact size is asserted first: 100 + 2 * 40 = 180 bytes leave no room for a magic or a
    // count. The reader therefore has to work out the number of records from the file size.
    ASSERT_EQ(bytes.size(), 100u + 2 * 40);
    EXPECT_EQ(bytes, Bytes(&header, 100) + Bytes(items.data(), 80));

    TStockDayMinuteQuote back;
    TZrRealTimeQuote backHeader{};
    ReadDayMinuteFileIn(folder, "600000.SH.min", back, backHeader);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(Bytes(back.data(), 80), Bytes(items.data(), 80));
    EXPECT_EQ(Bytes(&backHeader, 100), Bytes(&header, 100));

    // A file shorter than its header gives no records and leaves the header
    // as it was; a partial record is ignored.
    TZrRealTimeQuote untouched{};
    untouched.NowPrice = 42;
    for (const std::string& b : {bytes.substr(0, 99), std::string()}) {
        dir.write("short.min", b);
        // The list and the header are filled again for each file, so the checks can tell emptied
        // from untouched.
        back = items;
        TZrRealTimeQuote h = untouched;
        ReadDayMinuteFile(dir / "short.min", back, h);
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(h.NowPrice, 42);
    }
    // One whole record and 39 of the 40 bytes of the second one remain, which makes one record.
    dir.write("partial.min", bytes.substr(0, 100 + 40 + 39));
    ReadDayMinuteFile(dir / "partial.min", back, backHeader);
    EXPECT_EQ(back.size(), 1u);

    // No items writes nothing; a file name that is not one name is refused.
    WriteDayMinuteFile(dir / "none", "a.min", {}, header);
    EXPECT_FALSE(fs::exists(dir / "none"));
    // The writer takes a finished file name and does not escape it, so callers have to pass the
    // result of DayMinuteFileName and not a raw code.
    for (const char* bad : {"", ".", "..", "../a.min", "a/b.min"})
        EXPECT_THROW(WriteDayMinuteFile(folder, bad, items, header), std::invalid_argument) << bad;
    // This path would lead back to the file written above, so an empty result shows that the name
    // itself is refused. Unlike the writer, the reader does not throw.
    ReadDayMinuteFileIn(folder, "../20100104/600000.SH.min", back, backHeader);
    EXPECT_TRUE(back.empty());

    // A failed rewrite leaves the old file.
    {
        // Ten records need 100 + 400 = 500 bytes, so the write passes the limit of 150 and fails
        // after it has begun.
        platform::file::test::FileSizeLimit limit(150);
        EXPECT_THROW(WriteDayMinuteFile(folder, "600000.SH.min", TStockDayMinuteQuote(10), header), std::system_error);
    }
    EXPECT_EQ(dir.read("user/data/HQ/stock/Min/20100104/600000.SH.min"), bytes);
}

TEST(LocalQuoteFiles, RecordsAndColumns) {
    // The last two bars have no volume: they are dropped.
    TZrStockHistoryQuote items = Bars(1, 5);
    items[3].Volume = 0;
    items[4].Volume = 0;
    TZrStockHistoryData data;
    // The previous close is not part of a record; it is derived from the bar before. Bar 1 has
    // none, so its own open, 11, stands in, then come the closes 11.5 and 12.5.
    QuoteItemsToHistoryData(items, data);
    EXPECT_EQ(data.DateTime, (TDoubleDynArray{20100101, 20100102, 20100103}));
    EXPECT_EQ(data.PrevClose, (TDoubleDynArray{11, 11.5, 12.5}));  // the first open, then the closes
    EXPECT_EQ(data.Volume, (TDoubleDynArray{100, 200, 300}));
    EXPECT_EQ(data.Position.size(), 3u);

    // No bar with positive open, high, low, volume and amount: all are kept.
    TZrStockHistoryQuote flat = Bars(1, 2);
    for (auto& r : flat)
        r.Amount = 0;
    // With each amount at 0 the search for the last traded bar finds none, and the rule is then to
    // keep the whole list, not to drop it.
    QuoteItemsToHistoryData(flat, data);
    EXPECT_EQ(data.DateTime.size(), 2u);
    QuoteItemsToHistoryData({}, data);  // no records: unchanged
    EXPECT_EQ(data.DateTime.size(), 2u);

    TZrStockHistoryQuote back;
    QuoteItemsToHistoryData(Bars(1, 3), data);
    HistoryDataToQuoteItems(data, back);
    // Going to columns and back restores the records exactly, since the derived previous close is
    // left behind. The temporary lists live until the comparison has copied their bytes.
    EXPECT_EQ(Bytes(back.data(), 3 * 72), Bytes(Bars(1, 3).data(), 3 * 72));
    HistoryDataToQuoteItems(TZrStockHistoryData{}, back);  // no dates: unchanged
    EXPECT_EQ(back.size(), 3u);

    TZrStockHistoryData part;
    part.PrevClose = {7};
    // From index 1 the source has two bars left, so the copied columns get two entries. PrevClose
    // is not copied but only sized to the five asked for.
    CopyHistoryDataRange(data, part, 1, 5);  // more than the source holds
    EXPECT_EQ(part.DateTime, (TDoubleDynArray{20100102, 20100103}));
    EXPECT_EQ(part.PrevClose, (TDoubleDynArray{7, 0, 0, 0, 0}));  // kept, new entries 0
    // A negative start counts as 0 and does not shorten the count: one bar is asked for and the
    // first one comes.
    CopyHistoryDataRange(data, part, -2, 1);
    EXPECT_EQ(part.DateTime, (TDoubleDynArray{20100101}));
    CopyHistoryData(data, part);
    EXPECT_EQ(part.TodayClose, data.TodayClose);
    // A negative length counts as 0 and empties the columns, PrevClose too.
    SetHistoryDataLength(part, -1);
    EXPECT_TRUE(part.DateTime.empty() && part.PrevClose.empty() && part.Position.empty());

    TZrRealTimeQuote q;
    std::memset(&q, 0, sizeof q);
    q.TradeDateTime = 1;
    q.FuPrevClose = 2;
    q.NowPrice = 3;
    q.LastAmount = 4;
    q.LastVolume = 5;
    q.Flag = 6;
    TZrRealTimeQuote p = q;
    // Clears the current price and the last volume but leaves the time, the last amount and
    // FuPrevClose. Distinct nonzero values make each field that is kept recognisable.
    ClearRealTimeQuotePrices(p);
    EXPECT_EQ(p.TradeDateTime, 1);
    EXPECT_EQ(p.FuPrevClose, 2);
    EXPECT_EQ(p.NowPrice, 0);
    EXPECT_EQ(p.LastAmount, 4);
    EXPECT_EQ(p.LastVolume, 0);
    // The full clearing also takes the time and the amount, yet Flag survives it.
    ClearRealTimeQuote(q);
    EXPECT_EQ(q.TradeDateTime, 0);
    EXPECT_EQ(q.LastAmount, 0);
    EXPECT_EQ(q.Flag, 6);
}

}  // namespace
}  // namespace hqcalc
