#include <gtest/gtest.h>

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"
#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/calc/tests/CalcTestKit.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"
#include "testkit/standin/KovraService.h"

using namespace kovra;
using namespace kovra::testing;
namespace fs = std::filesystem;

namespace {

// One entry of a properties answer as the tree server writes it.
struct PropsFields {
    // The members stand in the order propsAnswer writes them, and gdp() fills them by position.
    // Swapping two of the same type, such as begin and end, would still compile but change what
    // gdp() means.
    std::uint32_t id = 0;
    std::string identity;
    std::int32_t begin = 0, end = 0, update = 0;
    std::uint8_t code = 0;
    std::string country, source, currency, unit, description;  // UTF-8
    std::uint8_t decimals = 0, note = 0;
};

// The length in front counts bytes after the conversion, not characters: "中国" takes 6 bytes in
// UTF-8 but goes out as the length 4 and 4 bytes. Taking the length of the UTF-8 text would make a
// reader run into the next field.
void appendText(std::string& AOut, const std::string& AUtf8) {
    const std::string b = platform::text::utf8ToCp936(AUtf8);
    AppendKovraLe<std::int32_t>(AOut, static_cast<std::int32_t>(b.size()));
    AOut += b;
}

// A negative ACount stands for the real number of entries; zero or more is written as given, so a
// test can claim three entries and supply one. For that reason a negative count cannot be produced
// through this helper.
std::string propsAnswer(const std::vector<PropsFields>& AEntries, std::int32_t ACount = -1) {
    std::string out;
    AppendKovraLe<std::int32_t>(out, ACount < 0 ? static_cast<std::int32_t>(AEntries.size()) : ACount);
    for (const PropsFields& e : AEntries) {
        AppendKovraLe(out, e.id);
        appendText(out, e.identity);
        AppendKovraLe(out, e.begin);
        AppendKovraLe(out, e.end);
        AppendKovraLe(out, e.update);
        AppendKovraLe(out, e.code);
        appendText(out, e.country);
        appendText(out, e.source);
        appendText(out, e.currency);
        appendText(out, e.unit);
        appendText(out, e.description);
        AppendKovraLe(out, e.decimals);
        AppendKovraLe(out, e.note);
    }
    return out;
}

std::string text(const char* AField, std::size_t ASize) { return (FieldText(AField, ASize)); }

// The three dates have different precision on purpose: a full day, a year with month, and a year
// alone. With code 3, monthly, 20100131 has to decode to 1 January 2010 and 201012 to 31 December
// 2010.
PropsFields gdp() {
    return {7, "GDP", 20100131, 201012, 2010, 3, "中国", "国家统计局", "人民币", "亿元", "国内生产总值", 2, 1};
}

}  // namespace

TEST(PropsAnswer, AnEntryFillsTheRecordWithDaysOfItsFrequency) {
    const std::vector<TKovraPropsEntry> entries = DecodeKovraPropsAnswer(propsAnswer({gdp()}));
    ASSERT_EQ(entries.size(), 1u);
    const TKovraTreeNodeProps4& p = entries[0].Props;
    // EXPECT_EQ binds its arguments by reference, which a member of a packed record cannot offer,
    // so such members are compared through a copy.
    EXPECT_EQ(testkit::byCopy(entries[0].NodeId), 7u);
    EXPECT_EQ(text(p.Identity, sizeof p.Identity), "GDP");
    EXPECT_EQ(p.TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly));
    // The begin is the first day of its month, the end the last of its own.
    EXPECT_EQ(testkit::byCopy(p.BeginDate), EncodeKovraDay(2010, 1, 1));
    EXPECT_EQ(testkit::byCopy(p.EndDate), EncodeKovraDay(2010, 12, 31));
    EXPECT_EQ(testkit::byCopy(p.UpdateDate), DateIntToDateTime(2010));
    EXPECT_EQ(text(p.Country, sizeof p.Country), "中国");
    EXPECT_EQ(text(p.Source, sizeof p.Source), "国家统计局");
    EXPECT_EQ(text(p.CurrencyType, sizeof p.CurrencyType), "人民币");
    EXPECT_EQ(text(p._Unit, sizeof p._Unit), "亿元");
    EXPECT_EQ(text(p.Description, sizeof p.Description), "国内生产总值");
    EXPECT_EQ(p.Decimals, 2);
    EXPECT_EQ(p.HasNote, 1);
    // The answer carries neither HasData nor DataFormat, so decoding leaves both at zero. HasData
    // becomes 1 later, when ApplyKovraPropsToSeries hands the record to a series.
    EXPECT_EQ(p.HasData, 0);
    EXPECT_EQ(p.DataFormat, 0);
}

TEST(PropsAnswer, FrequencyCodesAndLongTexts) {
    using F = TZrKovraFreqType;
    // Codes 1 to 6 each have a frequency; 0 and 9 lie on either side of that range and must fall
    // back to undated instead of being refused.
    const struct {
        std::uint8_t code;
        F freq;
    } cases[] = {{1, F::ftEveryday},   {2, F::ftWeekly}, {3, F::ftMonthly}, {4, F::ftQuarterly},
                 {5, F::ftSemiAnnual}, {6, F::ftAnnual}, {0, F::ftUndated}, {9, F::ftUndated}};
    for (const auto& c : cases)
        EXPECT_EQ(KovraFreqOfPropsCode(c.code), c.freq) << int(c.code);
    // A text longer than its field keeps what fits and its ending zero.
    PropsFields e = gdp();
    e.identity = std::string(40, 'I');
    e.country = std::string(100, 'C');
    // The second entry proves that the decoder moves on by the length in the answer, not by the
    // size of the field: 40 and 100 bytes are consumed although 30 of each are kept. Otherwise
    // "GDP" would not be found again.
    const std::vector<TKovraPropsEntry> entries = DecodeKovraPropsAnswer(propsAnswer({e, gdp()}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(text(entries[0].Props.Identity, 31), std::string(30, 'I'));
    EXPECT_EQ(text(entries[0].Props.Country, 31), std::string(30, 'C'));
    EXPECT_EQ(text(entries[1].Props.Identity, 31), "GDP");
}

TEST(PropsAnswer, AShortOrOverCountedAnswerReadsNothing) {
    const std::string whole = propsAnswer({gdp(), gdp()});
    // The cuts fall at different depths. Two bytes end inside the count; 20 end inside the first
    // end date, since count, id, identity and begin take 4 + 4 + 7 + 4 = 19; the last cut loses
    // just the final note byte of the second entry.
    for (std::size_t cut : {std::size_t{2}, std::size_t{20}, whole.size() - 1})
        EXPECT_THROW(DecodeKovraPropsAnswer(whole.substr(0, cut)), EReadError) << cut;
    EXPECT_THROW(DecodeKovraPropsAnswer(propsAnswer({gdp()}, 3)), EReadError);
    // A huge count must fail as a read error as well. Reserving room for it before looking at the
    // bytes could end in an allocation failure, which this check would not accept.
    EXPECT_THROW(DecodeKovraPropsAnswer(propsAnswer({gdp()}, 0x7FFFFFFF)), EReadError);
    // Built by hand because propsAnswer replaces a negative count by the number of entries.
    std::string negative;
    AppendKovraLe<std::int32_t>(negative, -2);
    EXPECT_THROW(DecodeKovraPropsAnswer(negative), EReadError);
    EXPECT_TRUE(DecodeKovraPropsAnswer(propsAnswer({})).empty());
}

TEST(PropsAnswer, TheFirstMatchingSourceSeriesTakesTheRecord) {
    // Four series share the Id 7, and the two that must be passed over stand in front: one is
    // derived, the other belongs to database 1. Of the two that fit, the earlier in the list wins
    // and the later keeps its daily frequency.
    auto derived = MakeSeries("D", TZrKovraFreqType::ftEveryday);
    derived->IsDerived = true;
    derived->SeriesInfo().Id = 7;
    auto otherDb = MakeSeries("B", TZrKovraFreqType::ftEveryday);
    otherDb->SeriesInfo().Id = 7;
    otherDb->SeriesInfo().DBId = 1;
    auto first = MakeSeries("A", TZrKovraFreqType::ftEveryday);
    first->SeriesInfo().Id = 7;
    auto second = MakeSeries("A2", TZrKovraFreqType::ftEveryday);
    second->SeriesInfo().Id = 7;
    const TZrKovraSeriesList list = {derived.get(), otherDb.get(), first.get(), second.get()};
    // The entry is copied out, since the decoded vector is a temporary that ends with this
    // statement.
    const TKovraPropsEntry entry = DecodeKovraPropsAnswer(propsAnswer({gdp()}))[0];
    EXPECT_EQ(ApplyKovraPropsToSeries(entry, 0, list), first.get());
    EXPECT_EQ(first->Props()->TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftMonthly));
    EXPECT_EQ(first->Props()->HasData, 1);
    EXPECT_EQ(second->Props()->TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday));
    EXPECT_EQ(derived->Props()->TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday));
    EXPECT_EQ(ApplyKovraPropsToSeries(entry, 2, list), nullptr);
}

TEST(WorkFileStream, SeriesKeepTheirLevelsOrderAndReferences) {
    auto gdpSeries = MakeSeries("GDP", TZrKovraFreqType::ftQuarterly);
    gdpSeries->GUID = NewKovraGUID();
    gdpSeries->SeriesInfo().Id = 7;
    auto hidden = MakeSeries("H", TZrKovraFreqType::ftMonthly);
    hidden->GUID = NewKovraGUID();
    hidden->Level = -1;
    hidden->IsDelReserved = true;
    auto derived = Derive(*hidden, 2, TZrKovraFreqType::ftMonthly, "SUM");
    derived->GUID = NewKovraGUID();
    derived->Level = 1;
    // The hidden series is saved after the one derived from it, so loading cannot link a reference
    // while it reads the record; the target does not exist yet at that point.
    const std::string stream = SaveKovraWorkFileStream({gdpSeries.get(), derived.get(), hidden.get()});
    EXPECT_EQ(stream[0], 7);
    EXPECT_EQ(static_cast<std::uint8_t>(stream[1]), 3);
    EXPECT_EQ(stream[2], 0);

    const TKovraOwnedSeriesList back = LoadKovraWorkFileStream(stream);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->Level, 0);
    EXPECT_EQ(back[1]->Level, 1);
    EXPECT_EQ(back[2]->Level, -1);
    EXPECT_EQ(testkit::byCopy(back[0]->SeriesInfo().Id), 7);
    EXPECT_EQ(text(back[0]->Props()->Identity, 31), "GDP");
    EXPECT_TRUE(back[2]->IsDelReserved);
    // The derived series finds its reference again, after it in the list.
    EXPECT_EQ(back[1]->RefSeries, back[2].get());
    EXPECT_EQ(back[0]->RefSeries, nullptr);

    // A cut stream reads nothing.
    for (std::size_t cut : {std::size_t{0}, std::size_t{2}, std::size_t{10}, stream.size() - 1})
        EXPECT_THROW(LoadKovraWorkFileStream(std::string_view(stream).substr(0, cut)), EReadError) << cut;
}

TEST(WorkFileStream, ADerivedSeriesWhoseReferenceIsGoneKeepsNone) {
    auto ref = MakeSeries("R", TZrKovraFreqType::ftMonthly);
    ref->GUID = NewKovraGUID();
    auto derived = Derive(*ref, 2, TZrKovraFreqType::ftMonthly);
    derived->GUID = NewKovraGUID();
    // The reference is alive here but left out of the saved list. The loaded series must stay
    // marked as derived with a null RefSeries, so code that follows RefSeries has to test it even
    // when IsDerived is set.
    const TKovraOwnedSeriesList back = LoadKovraWorkFileStream(SaveKovraWorkFileStream({derived.get()}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0]->IsDerived);
    EXPECT_EQ(back[0]->RefSeries, nullptr);
}

// A template address of the server names a file of the user's folder alone.
TEST(TemplateLocalFile, AnAddressLandsAsItsLastNameInTheUsersFolder) {
    const fs::path folder = "/home/u/kovra";
    // Both slash and backslash separate names, and what follows the last one counts. An address is
    // refused when that name is empty, is "..", or holds a line break or a colon.
    const struct {
        const char* address;
        const char* file;  // empty: refused
    } cases[] = {
        {"x.qdt", "x.qdt"},
        {"../x.qdt", "x.qdt"},
        {"a/b/c.qet", "c.qet"},
        {"..\\..\\y.qgt", "y.qgt"},
        {"/etc/passwd", "passwd"},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
        {"dir/", ""},
        {"x\n.qdt", ""},
        {"c:x.qdt", ""},
        {"宏观/月报.qdt", "月报.qdt"},
    };
    for (const auto& c : cases) {
        const std::optional<fs::path> file = KovraTemplateLocalFile(folder, c.address);
        if (*c.file == 0) {
            EXPECT_FALSE(file) << c.address;
        } else {
            ASSERT_TRUE(file) << c.address;
            // u8path reads the expected name as UTF-8 whatever the platform's narrow encoding is,
            // which matters for "月报.qdt".
            EXPECT_EQ(*file, folder / fs::u8path(c.file)) << c.address;
        }
    }
}

// The stand-in's tree server answers the properties of a folder's
// indicators in the layout the terminal reads.
TEST(PropsAnswer, TheStandInsAnswerReads) {
    // The folder is found through a known child, so the test does not depend on a fixed id. Zero
    // means no such child was found.
    std::uint32_t folder = 0;
    for (const testkit::standin::KovraNode& n : testkit::standin::kovraCatalogue(0))
        if (n.chinese == "GDP:当季值")
            folder = n.parent;
    ASSERT_NE(folder, 0u);
    const std::vector<TKovraPropsEntry> entries =
        DecodeKovraPropsAnswer(testkit::standin::kovraPropsAnswer(0, folder, true, 20261219));
    ASSERT_GE(entries.size(), 2u);
    bool quarterly = false;
    for (const TKovraPropsEntry& e : entries) {
        const TKovraTreeNodeProps4& p = e.Props;
        EXPECT_EQ(text(p.Identity, sizeof p.Identity), "KV0" + std::to_string(testkit::byCopy(e.NodeId)));
        EXPECT_EQ(testkit::byCopy(p.BeginDate), EncodeKovraDay(2000, 1, 1)) << e.NodeId;
        EXPECT_EQ(testkit::byCopy(p.UpdateDate), EncodeKovraDay(2026, 12, 19));
        EXPECT_EQ(text(p.Country, sizeof p.Country), "中国");
        // Remembers whether a quarterly entry turned up at all; without it the loop would pass
        // even if none did.
        quarterly |= p.TimeFrequency == static_cast<std::uint8_t>(TZrKovraFreqType::ftQuarterly);
        if (text(p.Description, sizeof p.Description) == "GDP:当季值") {
            EXPECT_EQ(p.TimeFrequency, static_cast<std::uint8_t>(TZrKovraFreqType::ftQuarterly));
            EXPECT_EQ(text(p._Unit, sizeof p._Unit), "亿元");
            // The answer is asked for 19 December 2026, and the last quarter complete by then ends
            // on 30 September.
            EXPECT_EQ(testkit::byCopy(p.EndDate), EncodeKovraDay(2026, 9, 30));
        }
    }
    EXPECT_TRUE(quarterly);
}
