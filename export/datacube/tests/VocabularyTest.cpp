/*
 * Pins the texts and sets that make up the export's vocabulary: broker commands, period and factor
 * codes, the indicator set built from check boxes, and the captions by class and file type. The
 * second half checks the security look-ups and server addresses against the rig's context,
 * including what they give when the session is gone or the server name is malformed.
 */
#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "export/datacube/VantorE2Types.h"
#include "export/datacube/tests/DataCubeTestSupport.h"
#include "export/datacube/uZrDCType.h"

namespace datacube {
namespace {

// BuildFuncSet takes the boxes that are not checked, so this turns a list of checked ones round.
// With two boxes checked it returns the class's other boxes from both groups. A checked name the
// class does not offer has no effect.
std::vector<std::string> Unchecked(std::string_view AClass, const std::vector<std::string>& AChecked) {
    const TE2FuncBoxes boxes = E2FuncBoxesOf(AClass);
    std::vector<std::string> out;
    for (const auto* group : {&boxes.Group1, &boxes.Group2})
        for (const std::string& box : *group)
            if (std::find(AChecked.begin(), AChecked.end(), box) == AChecked.end())
                out.push_back(box);
    return out;
}

TEST(E2Vocabulary, QuotationCommandOfTheWorkedExample) {
    TE2RequestParams p;
    p.Funcs = BuildFuncSet(Unchecked(kClassStocks, {"开盘价", "收盘价"}), kClassStocks);
    // Untouched parameters give 0 for both dates, the daily frequency and factor 1.
    EXPECT_EQ(QuotationCommand("600000.SH", p),
              "report name=Misc.QuotationSequence zelmCodes=600000.SH startDate=0 endDate=0 frequency=0 factor=1 "
              "functions=Open,Close");
    // The dates count only once FromListing and ToLatest are off. The size check carries neither
    // factor nor functions, so the set chosen above does not show up in its text.
    p.FromListing = false;
    p.Begin = core::format::EncodeDate(2024, 3, 1);
    p.ToLatest = false;
    p.End = core::format::EncodeDate(2024, 6, 30);
    p.Period = kpMonth;
    EXPECT_EQ(SizeCheckCommand("600000.SH,000001.SZ", p),
              "report name=Misc.BeforeQuotationSequence zelmCodes=600000.SH,000001.SZ startDate=20240301 "
              "endDate=20240630 frequency=2");
}

TEST(E2Vocabulary, FrequencyAndFactor) {
    // A period the broker has no code for, such as five minutes, gives an empty text.
    const struct {
        TKLinePeriod period;
        const char* frequency;
    } periods[] = {{kpDay, "0"}, {kpWeek, "1"}, {kpMonth, "2"}, {kpYear, "5"}, {hqcalc::kp5Min, ""}};
    for (const auto& c : periods)
        EXPECT_EQ(E2Frequency(c.period), c.frequency) << int(c.period);
    // The flag splits the backward adjustment into 2 and 3.
    EXPECT_EQ(E2Factor(eeQuanNone, false), "0");
    EXPECT_EQ(E2Factor(eeQuanForward, true), "1");
    EXPECT_EQ(E2Factor(eeQuanBackward, false), "2");
    EXPECT_EQ(E2Factor(eeQuanBackward, true), "3");
}

TEST(E2Vocabulary, ChosenSetIsNarrowedByClass) {
    const auto onlyNav = [](std::string_view AClass) {
        // The class's boxes with only "单位净值" checked (stocks have none).
        return BuildFuncSet(Unchecked(AClass, {"单位净值"}), AClass);
    };
    // The same checked box gives one bit for funds and an empty set for stocks, because every box
    // that stocks do offer is then listed as unchecked.
    EXPECT_EQ(onlyNav(kClassFunds), E2Bit(eestFundUnitNet));
    EXPECT_EQ(onlyNav(kClassStocks), 0u);
    // Indexes do not offer the average price and never carry it.
    const TVantorE2Types index = BuildFuncSet({}, kClassIndexes);
    EXPECT_FALSE(E2Has(index, eestAvgPrice));
    EXPECT_EQ(GetFunctionCodes(index), "PreClose,Open,High,Low,Close,Volume,Amount,Change,Pctchg");
    // A name without a box still yields a valid index, so the result alone does not tell that the
    // name was unknown.
    EXPECT_EQ(GetFuncIndex("no such box"), eestFundQuanFullNet);
}

TEST(E2Vocabulary, CaptionsByClassAndFileType) {
    // The unit depends on class and file type: volume counts 份 for funds and 股 for stocks, and a
    // DBF caption drops the unit. A kind the class does not have gives an empty caption.
    const struct {
        int kind;
        const char* cls;
        bool dbf;
        const char* caption;
    } cases[] = {
        {eestStockMarketA, kClassStocks, false, "A股流通市值(元)"},
        {eestStockMarketA, kClassStocks, true, "A股流通市值"},
        {eestStockPE, kClassStocks, true, "市盈率"},
        {eestOpen, kClassIndexes, false, "开盘价"},
        {eestVolume, kClassFunds, false, "成交量(份)"},
        {eestVolume, kClassStocks, false, "成交量(股)"},
        {eestBondJQ, kClassStocks, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFuncCaption(c.kind, c.cls, c.dbf), c.caption) << c.kind << c.cls << c.dbf;
}

class DCUtilities : public ::testing::Test, protected datacubetest::DataCubeRig {};

TEST_F(DCUtilities, ClassNamesShortNamesAndAddresses) {
    EXPECT_EQ(GetDCSecTypeName("600000.SH"), "沪深股票");
    EXPECT_EQ(GetDCSecTypeName("510050.SH"), "基金");
    EXPECT_EQ(GetDCSecTypeName("000300.SH"), "指数");
    EXPECT_EQ(GetDCSecTypeName("010107.SH"), "债券");
    EXPECT_EQ(GetDCSecTypeName("999999.SH"), "");
    // The short name is found for a lower-case code because that function raises the case first;
    // the plain look-up below takes the code as given and finds nothing.
    EXPECT_EQ(GetDCSecurityShortName("600000.sh"), "浦发银行");
    TZrDCSecurityInfo info;
    EXPECT_FALSE(GetDCSecurityInfo("600000.sh", info));
    EXPECT_EQ(GetPelmoServerAddress(), "http://127.0.0.1:1");
    EXPECT_EQ(DCHelpDocumentUrl("a.pdf"), "http://127.0.0.1:2/zelmnet/Bulletin/help/a.pdf");
    // Square brackets are refused, round ones are allowed.
    EXPECT_TRUE(IsInvalidDCFileName("a[1].xls"));
    EXPECT_FALSE(IsInvalidDCFileName("a(1).xls"));
}

TEST_F(DCUtilities, NoSessionGivesNoServerAddress) {
    // An address made up from a fallback text would be posted to; none is.
    context->session = nullptr;
    // The empty server address carries through to the help document: a path without a host is no
    // web address.
    EXPECT_EQ(GetPelmoServerAddress(), "");
    EXPECT_EQ(DCHelpDocumentUrl("a.pdf"), "");
}

TEST_F(DCUtilities, TheHelpDocumentOpensOnlyAsAWebAddress) {
    // A blank or a control character a browser would read otherwise.
    for (const char* server : {"h x", "h\n/x", ":80"}) {
        // The last of the three names has a port but no host.
        context->session->servers = {{"netserver", server}};
        EXPECT_EQ(DCHelpDocumentUrl("a.pdf"), "") << server;
    }
}

}  // namespace
}  // namespace datacube
