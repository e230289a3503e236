/*
 * Builds old time-series templates byte by byte and checks how they are read and turned into a
 * query. Small helpers encode single values, sampleTemplate strings them into one property stream,
 * and sampleMapping and sampleTree supply the names to look up. The tests pass bytes to
 * TOldTemplate::ReadTemplateBytes and hand the result to a TZrTimeSeriesOldLoader, whose Mapping
 * and KovraTree are set before LoadFromTemplate when there are functions to resolve. Damaged input
 * must end in an exception.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kovra/core/ZrKovraTree.h"
#include "platform/text/Text.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraService.h"
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"

namespace fs = std::filesystem;
using namespace timeseries;

namespace {

// The property stream's pieces: a short string, typed values.
std::string ss(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
// A tag byte goes before the one-byte length that ss writes, so a text holds at most 255 bytes:
// str("P1") is 06 02 'P' '1'.
std::string str(const std::string& s) { return "\x06" + ss(s); }
std::string ident(const std::string& s) { return "\x07" + ss(s); }
// Adding a char, not a C string, keeps the zero byte of int8(0).
std::string int8(int v) { return std::string("\x02") + static_cast<char>(v); }
std::string int16(int v) {
    // The two bytes are copied in the host's order; on a little-endian machine 2009 (0x07D9)
    // becomes 03 D9 07.
    const std::int16_t x = static_cast<std::int16_t>(v);
    return std::string("\x03") + std::string(reinterpret_cast<const char*>(&x), 2);
}
const std::string kTrue = "\x09";
// Built by count, because a "\0" literal would give an empty string and the end mark would vanish.
const std::string kEnd(1, '\0');

std::string utf16le(const std::string& AUtf8) {
    std::string out = "\xFF\xFE";
    for (char16_t u : platform::text::utf8ToUtf16(AUtf8)) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// An old template: PROFIT with parameters 1 and 3, then A; parent-company
// statements, descending, year-on-year rows, the 2009 annual report.
std::string sampleTemplate() {
    std::string t = "\x01";
    t += ss("FuncInfos") + "\x0e";
    // Only this item has a number before its \x01; the reader must accept items with and without
    // one.
    t += int8(0) + "\x01" + ss("FuncName") + str("PROFIT") + ss("ParamInfos") + "\x0e";
    t += "\x01" + ss("Name") + str("P1") + ss("Value") + int8(1) + kEnd;
    t += "\x01" + ss("Name") + str("P2") + ss("Value") + str("3") + kEnd;
    // The first end mark closes the ParamInfos list, the second the PROFIT item; the FuncInfos
    // list stays open for the next function.
    t += kEnd + kEnd;
    t += "\x01" + ss("FuncName") + str("a") + ss("IsEmpty") + "\x08" + kEnd;
    t += kEnd;
    t += ss("BGQS") + "\x0e" + "\x01" + ss("Year") + int16(2009) + ss("BGQ") + ident("bgqYear") + kEnd + kEnd;
    t += ss("QueryContext.RptType") + ident("rtParent");
    t += ss("QueryContext.SortMode") + ident("stDescend");
    t += ss("QueryContext.ShowAbs") + kTrue;
    t += ss("QueryContext.BaseYear") + int16(2008);
    t += ss("QueryContext.YQTypes") + "\x0e" + "\x01" + ss("Y") + int16(2009) + ss("Q") + int8(4) + kEnd + kEnd;
    t += kEnd;
    return t;
}

// An indexed entry is found under function name plus Index, so PROFIT with Index 3 answers to
// PROFIT3. "A" and "a" collide on purpose.
TOldFuncMapping sampleMapping() {
    TOldFuncMapping m;
    m.LoadFromBytes(
        utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><RootGroup>"
                "<functionGroup DisplayName=\"G\"><function name=\"A\" DisplayName=\"Revenue\"/>"
                "<function name=\"PROFIT\" DisplayName=\"P\"><functionIndex Index=\"1\" name=\"Cost\"/>"
                "<functionIndex Index=\"3\" name=\"Net\"/></function></functionGroup>"
                "<function name=\"a\" DisplayName=\"Later\"/></RootGroup>"));
    return m;
}

std::unique_ptr<kovra::TKovraTree> sampleTree() {
    // Nodes 5 and 6 share the name Revenue, so a lookup by name has to choose between them.
    const std::vector<testkit::standin::KovraNode> nodes = {
        {1, 0, true, "根", "Root"},          {2, 1, true, "Folder", "Folder"}, {5, 2, false, "Revenue", "Revenue"},
        {6, 2, false, "Revenue", "Revenue"}, {7, 2, false, "Cost", "Cost"},    {8, 2, false, "Net", "Net"}};
    return kovra::LoadKovraTreeFromStream(testkit::standin::kovraTreeFile(nodes, true, 1), 0);
}

}  // namespace

TEST(OldTemplateTest, AnEmptyPropertyListReadsEmpty) {
    // The explicit length 2 keeps the closing zero byte, at which a plain literal would stop.
    const auto t = TOldTemplate::ReadTemplateBytes(std::string("\x01\x00", 2));
    EXPECT_TRUE(t->FuncInfos.empty());
    TZrTimeSeriesOldLoader loader;
    loader.LoadFromTemplate(*t);
    EXPECT_TRUE(loader.FoundList.empty());
    EXPECT_TRUE(loader.MissingList.empty());
    EXPECT_TRUE(loader.Context->YQTypes().empty());
}

TEST(OldTemplateTest, TheSampleConverts) {
    const auto t = TOldTemplate::ReadTemplateBytes(sampleTemplate());
    ASSERT_EQ(t->FuncInfos.size(), 2u);
    EXPECT_EQ(t->FuncInfos[0].ParamInfos.size(), 2u);
    EXPECT_NE(t->FuncInfos[0].FindParamInfo("p2"), nullptr);
    ASSERT_EQ(t->BGQS.size(), 1u);
    EXPECT_EQ(t->BGQS[0].DisplayStr(), "20091231");

    const TOldFuncMapping mapping = sampleMapping();
    // The first key ignoring case wins.
    ASSERT_NE(mapping.Find("a"), nullptr);
    EXPECT_EQ(*mapping.Find("a"), "Revenue");
    ASSERT_NE(mapping.Find("profit3"), nullptr);
    EXPECT_EQ(*mapping.Find("PROFIT3"), "Net");
    EXPECT_EQ(*mapping.Find("g"), "");

    const auto tree = sampleTree();
    TZrTimeSeriesOldLoader loader;
    // The loader gets plain addresses; mapping and tree stay owned by the test and must outlive
    // the load.
    loader.Mapping = &mapping;
    loader.KovraTree = tree.get();
    // The found entries come in the tree's order: Revenue=5 leads although A is the template's
    // last function.
    loader.LoadFromTemplate(*t);
    // PROFIT1 and PROFIT3 look up Cost and Net; A finds the first Revenue.
    EXPECT_EQ(loader.FoundList, (std::vector<std::string>{"Revenue=5", "Cost=7", "Net=8"}));
    EXPECT_TRUE(loader.MissingList.empty());
    const TQueryContext& c = *loader.Context;
    EXPECT_EQ(c.DisplayInfo.RptType, TRptType::rtParent);
    EXPECT_EQ(c.DisplayInfo.SortMode, TSortMode::stDescend);
    EXPECT_TRUE(c.DisplayInfo.ShowYOY);
    EXPECT_EQ(testkit::byCopy(c.DisplayInfo.BaseYear), 2008);
    ASSERT_EQ(c.YQTypes().size(), 1u);
    EXPECT_EQ(testkit::byCopy(c.YQTypes()[0]->Year), 2009);
    EXPECT_EQ(testkit::byCopy(c.YQTypes()[0]->Quarter), 4);
}

TEST(OldTemplateTest, NamesTheListOrTheTreeLackAreMissing) {
    TOldFuncMapping mapping;
    mapping.LoadFromBytes(utf16le("<RootGroup><function name=\"B\" DisplayName=\"Nowhere\"/></RootGroup>"));
    const auto tree = sampleTree();
    TZrTimeSeriesOldLoader loader;
    loader.Mapping = &mapping;
    loader.KovraTree = tree.get();
    const std::string t = std::string("\x01") + ss("FuncInfos") + "\x0e" + "\x01" + ss("FuncName") + str("B") + kEnd +
                          "\x01" + ss("FuncName") + str("C") + kEnd + kEnd + kEnd;
    loader.LoadFromTemplate(*TOldTemplate::ReadTemplateBytes(t));
    // C has no mapping and is reported under its own name; B maps to Nowhere, which the tree
    // lacks, so the mapped name is reported.
    EXPECT_EQ(loader.MissingList, (std::vector<std::string>{"C", "Nowhere"}));
}

TEST(OldTemplateTest, DamagedFilesAndAMissingOne) {
    const std::string good = sampleTemplate();
    // In order: no bytes, a wrong first byte, a lost final end mark, an unknown property, a number
    // where a boolean belongs, and two lengths larger than the data. The last two claim 2147483647
    // and 16 with nothing and two bytes behind them; they must fail as EReadError, not as a failed
    // allocation.
    const std::vector<std::string> bad = {
        "",
        "\x02",
        good.substr(0, good.size() - 1),
        std::string("\x01") + ss("Unknown") + kTrue + kEnd,
        std::string("\x01") + ss("QueryContext.ShowAbs") + int8(1) + kEnd,
        std::string("\x01") + ss("QueryContext.ZelmCode") + "\x0c" + std::string("\xff\xff\xff\x7f", 4) + kEnd,
        std::string("\x01") + ss("QueryContext.ZelmCode") + "\x12" + std::string("\x10\x00\x00\x00", 4) + "ab",
    };
    for (const std::string& b : bad)
        EXPECT_THROW(TOldTemplate::ReadTemplateBytes(b), EReadError) << b.size();
    testkit::TempDir tmp;
    // A try block instead of EXPECT_THROW, since the message is compared too; ADD_FAILURE catches
    // the case where nothing is thrown.
    try {
        TOldTemplate::ReadTemplate(tmp / "none.dat");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "文件" + (tmp / "none.dat").string() + "不存在，不能够恢复对象不能够!");
    }
    TOldFuncMapping m;
    // Well-formed XML is not enough: a root other than RootGroup is refused.
    EXPECT_THROW(m.LoadFromBytes(utf16le("<Other/>")), EReadError);
}
