/*
 * Paints one price pane with four add-ins at once, saves the surface as a PNG and checks that the
 * expected colours and buttons are on it. The data comes from generated bars, a research stub and
 * a hook that builds the attached series. Order matters: the add-ins are created, get their
 * providers, the bars load, codes are attached, and a recalculation precedes the paint.
 */
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "quotes/charts/addins/UKLineFQuanAddin.h"
#include "quotes/charts/addins/UKLineOrvaneAddins.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"

#include <gtest/gtest.h>

namespace quotes::charts::addins::test {
namespace {

struct StaticItem : IOrvaneItem, IOrvaneManager {
    std::vector<TZrOrvaneLightDataItem> ratings;
    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string&) override {
        // The returned pointer owns nothing: the object already belongs to the test's shared_ptr,
        // and a deleting handle would free it a second time.
        return std::shared_ptr<IOrvaneItem>(this, [](IOrvaneItem*) {});
    }
    std::vector<TZrOrvaneReportItem> GetOrvaneListData(std::int32_t, const std::string&) override { return {}; }
    void GetStockAssess(const std::string&, int, int, const std::string&) override {}
    std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() override { return ratings; }
    std::vector<TZrOrvaneReportItem> GetOrvaneReportList() override { return {}; }
    double GetOrvaneTrigetPriceData(int id) override { return id == 509 ? 31 : id == 510 ? 27.5 : 24; }
    // The callback is never called, so the add-ins can show only what they read through the
    // getters without waiting for an answer.
    void RequestData(int, const std::vector<std::string>&, std::function<void(int)>) override {}
    void CancelLastRequest() override {}
};

int CountColour(const gfx::Bitmap& b, gfx::Color c) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) == c;
    return n;
}

TEST(AddinScreenshot, AKLineWithAttachedLinesExRightsButtonsRatingsAndTargetBand) {
    AddinChart c(1000, 700);
    c.data.MakeDays(300);
    const auto& d = c.data.dates;
    // Two buttons are expected from these three dates, those of bars 240 and 275.
    c.data.data[kItemExRights] = {19900101, static_cast<double>(d[240]), static_cast<double>(d[275])};
    c.frame->names["000001.SH"] = "上证指数";
    c.frame->names["000001.SZ"] = "平安银行";
    c.AddPriceAddins("TKLineAttachAddin,TKLineFQuanAddin,TKLineOrvaneLightAddin,TKLineOrvaneTargetPriceAddin");
    auto* attach = c.PriceAddin<TKLineAttachAddin>("TKLineAttachAddin");
    auto research = std::make_shared<StaticItem>();
    research->ratings = {{d[250], "甲: 买入", 1}, {d[262], "乙: 减持", -1}, {d[280], "丙: 中性", 0}};
    c.PriceAddin<TKLineOrvaneLightAddin>("KLineOrvaneLightAddin")->SetOrvaneManager(research);
    c.PriceAddin<TKLineOrvaneTargetPriceAddin>("TKLineOrvaneTargetPriceAddin")->SetOrvaneManager(research);
    attach->CreateAttachedData = [&](const std::string& code, std::uint32_t, const std::vector<std::int32_t>&) {
        auto s = std::make_unique<AddinSource>();
        s->code = code;
        const double phase = code == "000001.SH" ? 1.3 : 2.1;
        for (std::size_t i = 0; i < d.size(); ++i)
            s->AddBar(d[i], 0, 1, 1, 1, 100 + 12 * std::sin(i / 25.0 + phase), 1);
        return s;
    };
    c.LoadData();
    c.price->SetAttachCodes("000001.SH,000001.SZ");
    // The research stub was handed over after InitAddin had run, so switching off and on takes
    // both add-ins through SetEnable again with the stub and the bars in place.
    for (const char* n : {"KLineOrvaneLightAddin", "TKLineOrvaneTargetPriceAddin"}) {
        c.price->GetAddinByName(n)->SetEnable(false);
        c.price->GetAddinByName(n)->SetEnable(true);
    }
    c.price->Refresh(false);
    c.price->RecalcAllDrawData();
    c.Paint();
    const gfx::Bitmap& b = *c.host.Surface();
    const auto file = SavePng(b, "charts_addins_kline.png");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(CountColour(b, *c.scheme.colorSlot("HQC_ATTACHK_LINE1")), 100);
    EXPECT_GT(CountColour(b, *c.scheme.colorSlot("HQC_ATTACHK_LINE2")), 100);
    EXPECT_GT(CountColour(b, *c.scheme.colorSlot("HQC_ORVANE_NUM_YELLOW")), 100);
    // The add-in is created under the name TKLineFQuanAddin but looked up as KLineFQuanAddin.
    EXPECT_EQ(c.PriceAddin<TKLineFQuanAddin>("KLineFQuanAddin")->Buttons().size(), 2u);
}

}  // namespace
}  // namespace quotes::charts::addins::test
