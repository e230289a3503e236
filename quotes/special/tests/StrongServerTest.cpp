// The strong-stock server: results as the market-data client delivers them
// to its observer, cells through the report engine's formats.

#include "quotes/special/StrongReportServer.h"
#include "quotes/special/tests/SpecialKit.h"
#include "testkit/NumberTexts.h"

namespace quotes::special::test {
namespace {

class StrongTest : public SpecialFixture {
protected:
    // The base SetUp runs first because InitInstance and the dictionary lookups use its layer. The
    // columns are in the report before the server receives its address.
    void SetUp() override {
        SpecialFixture::SetUp();
        // Tests pick columns by position through Col: 0 is the code, 1 the change and 2 the volume
        // with a divisor of 10000.
        for (auto [name, format, map, div] :
             std::initializer_list<std::tuple<const char*, const char*, const char*, double>>{
                 {"StockCode", "", "STOCKCODE", 1},
                 {"Change", "ChangeRangeByPercent", "ChangeRangeByPercent", 1},
                 {"Volume", "Volume", "Volume", 10000}}) {
            auto f = std::make_shared<reports::TZrReportFieldInfo>(Field(name, map, quotedata::reports::rpSingle));
            f->Format = format;
            // The code column alone is local, which is why the update list expected below names
            // just Change and Volume.
            f->IsLocal = std::string(name) == "StockCode";
            f->SetDivNum(div);
            report.FieldInfos.push_back(f);
        }
        server.InitInstance(layer.services);
        server.SetReportInfo(&report);
        server.SetOnListUpdate([this](const std::vector<std::string>& l) { lists.push_back(l); });
        server.SetOnDataUpdate([this](const reports::TZrReportUpdateList& u) { updates.push_back(u); });
    }
    hqcalc::TTavroQuoteData Record(const std::string& code, double change, double volume) {
        hqcalc::TTavroQuoteData r;
        r.FZelmCode = code;
        // The ids and values are matched by position, so both arrays must keep the same order and
        // length.
        r.FItemArray = {layer.dict->GetIDByName("ChangeRangeByPercent"), layer.dict->GetIDByName("Volume")};
        r.FValueArray = {hqcalc::TZrItemValue(change), hqcalc::TZrItemValue(volume)};
        return r;
    }
    const reports::TZrReportFieldInfo& Col(int i) { return *report.FieldInfos[static_cast<std::size_t>(i)]; }

    // Declared before the server, which holds its address, and so destroyed after it.
    reports::TZrReportInfo report;
    TZrStrongReportServer server;
    std::vector<std::vector<std::string>> lists;
    std::vector<reports::TZrReportUpdateList> updates;
};

TEST_F(StrongTest, ResultPublishesTheRankedListAndItsValues) {
    server.SetTimeRange({93000, 113000});
    server.RequestList("沪深A股", Col(1), hqcalc::sdDesc);
    ASSERT_NE(server.TimeRange(), std::nullopt);
    EXPECT_EQ(server.TimeRange()->End, 113000);

    server.Observer()->SetStrongStocks({Record("600001.SH", -2.5, 35000), Record("600000.SH", 1.25, 20000)});
    ASSERT_EQ(lists.size(), 1u);
    // The delivered order is kept: -2.5 stays ahead of 1.25 although a descending sort was
    // requested, so the server does not rank the records again.
    EXPECT_EQ(lists[0], (std::vector<std::string>{"600001.SH", "600000.SH"}));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].at("600000.SH"), (std::vector<std::string>{"Change", "Volume"}));

    // "{$ZERO}" compares with zero: coloured by the sign.
    const auto up = Fill(server, "600000.SH", 1, Col(1));
    const auto down = Fill(server, "600001.SH", 0, Col(1));
    EXPECT_EQ(up.strText, "1.25");
    EXPECT_EQ(up.crText, 0x0000FFu);
    EXPECT_EQ(down.strText, "-2.50");
    EXPECT_EQ(down.crText, 0x00FF00u);
    // DivNum 10000 divides the delivered value.
    EXPECT_EQ(Fill(server, "600001.SH", 0, Col(2)).strText, "4");  // 35000 / 10000 = 3.5, format "0"
    // A code without a result shows nothing.
    EXPECT_EQ(Fill(server, "000001.SZ", 2, Col(1)).strText, "");
}

// A value delivered as text reads as every reader of numbers does (none
// is 0): it shows as the same value delivered as a number.
TEST_F(StrongTest, ValuesDeliveredAsTextReadAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        hqcalc::TTavroQuoteData text = Record("600000.SH", 0, 0);
        // Replaces only the change, the first of the two values; the volume stays 0.
        text.FValueArray[0] = hqcalc::TZrItemValue(std::string(c.text));
        server.Observer()->SetStrongStocks({text});
        // Copied before the next delivery replaces the record it was read from.
        const std::string shown = Fill(server, "600000.SH", 0, Col(1)).strText;
        server.Observer()->SetStrongStocks({Record("600000.SH", c.value.value_or(0), 0)});
        // The two are compared as shown in the cell, after formatting, so a difference beyond the
        // displayed decimals does not count.
        EXPECT_EQ(shown, Fill(server, "600000.SH", 0, Col(1)).strText) << "'" << c.text << "'";
    }
}

TEST_F(StrongTest, NothingBeforeAResultAndIncompleteCallbacksIgnoreIt) {
    EXPECT_EQ(Fill(server, "600000.SH", 0, Col(1)).strText, "");
    // The list callback is still set, yet no list arrives: with one of the two callbacks missing,
    // the result is not published at all.
    server.SetOnDataUpdate(nullptr);
    server.Observer()->SetStrongStocks({Record("600000.SH", 1, 1)});
    EXPECT_TRUE(lists.empty());
}

}  // namespace
}  // namespace quotes::special::test
