/*
 * Checks how other securities' series are laid over the price pane and the indicator panes: their
 * lines, legend, value range, history requests and the codes handed over by the pane. Tests
 * replace the add-in's CreateAttachedData hook, so attaching a code makes the add-in build an
 * AddinSource that the test has filled and, where needed, can still reach. Geometry is compared
 * only after Refresh and then RecalcAllDrawData have run. The price overlay scales its series to
 * the main closes, while the index overlay draws raw values, so the expected heights differ
 * between the two groups.
 */
#include "core/format/ZrFormat.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/charts/addins/AddinLog.h"
#include "quotes/charts/addins/UBSKLineIndexAttachAddin.h"
#include "quotes/charts/addins/UKLineAttachAddin.h"
#include "quotes/charts/addins/UKLineFQuanAddin.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quotes::charts::addins::test {
namespace {

// Price pane with 200 day bars and the attach add-in, whose sources come from the hook below. A
// test fills prepared before it attaches a code, because the hook copies the series at the moment
// the source is created; a code without an entry gets an empty source.
struct Attach : ::testing::Test {
    void SetUp() override {
        c.data.MakeDays(200);
        // A fixed today makes the start dates of the history requests predictable.
        c.price->NowDate = [] { return 20240601; };
        c.frame->names["600000.SH"] = "浦发银行";
        c.frame->names["000001.SZ"] = "平安银行";
        c.AddPriceAddins("TKLineAttachAddin,TKLineFQuanAddin");
        addin = c.PriceAddin<TKLineAttachAddin>("TKLineAttachAddin");
        ASSERT_NE(addin, nullptr);
        addin->CreateAttachedData = [this](const std::string& code, std::uint32_t widget,
                                           const std::vector<std::int32_t>& items) {
            auto s = std::make_unique<AddinSource>();
            s->code = code;
            subscribed.push_back({code, widget, items});
            if (auto it = prepared.find(code); it != prepared.end())
                *s = it->second;
            // Ownership goes to the add-in with the return, so this bare pointer may be used only
            // as long as the add-in keeps the code's source.
            made[code] = s.get();
            return s;
        };
        // LoadData makes bars only for an empty source, so the 200 days made above stay.
        c.LoadData();
    }
    // An attached series over the main days from..to, closes = factor x main.
    AddinSource Series(int from, int to, double factor) {
        // Both ends are inclusive and index the main days, so 0 to 199 covers them all. Open, high
        // and low are a flat 1; only the close follows the main security.
        AddinSource s;
        for (int i = from; i <= to; ++i)
            s.AddBar(c.data.dates[static_cast<std::size_t>(i)], 0, 1, 1, 1,
                     c.data.data[kItemClose][static_cast<std::size_t>(i)] * factor, 1);
        return s;
    }
    // The range and the points are worked out anew here; tests that read Lines().Points call this
    // after attaching.
    void Recalc() {
        c.price->Refresh(false);
        c.price->RecalcAllDrawData();
    }

    struct Sub {
        std::string code;
        std::uint32_t widget;
        std::vector<std::int32_t> items;
    };
    AddinChart c;
    TKLineAttachAddin* addin = nullptr;
    std::map<std::string, AddinSource> prepared;
    std::map<std::string, AddinSource*> made;
    std::vector<Sub> subscribed;
};

// The factors 2 and 0.5 must vanish in the scaling. If the main close is 10 at the first shown
// bar, the first series has 20 there and is scaled by 0.5, the second has 5 and is scaled by 2, so
// both lines fall on the main closes.
TEST_F(Attach, TwoCodesMakeTwoLinesWithTheGroupsPensAndALegend) {
    prepared["600000.SH"] = Series(0, 199, 2);
    prepared["000001.SZ"] = Series(0, 199, 0.5);
    c.price->SetAttachCodes("600000.SH,000001.SZ");
    Recalc();
    ASSERT_EQ(addin->Lines().size(), 2u);
    bool found = false;
    const auto* group = c.scheme.GetGroup("ATTACHK_LINE", found);
    ASSERT_TRUE(found);
    // A line takes the pen at its own position in the colour group, so the order of the codes
    // decides the colours.
    EXPECT_EQ(addin->Lines()[0].Pen, (*group)[0]);
    EXPECT_EQ(addin->Lines()[1].Pen, (*group)[1]);
    ASSERT_EQ(subscribed.size(), 2u);
    EXPECT_EQ(subscribed[0].widget, c.price->ID());
    // The exact list of items matters: the index overlay further down asks for the same ones
    // without 74 and 76.
    EXPECT_EQ(subscribed[0].items, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 59, 74, 76, 95, 150}));
    EXPECT_EQ(made["600000.SH"]->suspentionCalls.front(), true);
    // Comparing the whole list also shows that the attached source got a single adjustment call.
    EXPECT_EQ(made["600000.SH"]->af, (std::vector<std::tuple<bool, int, double>>{{true, 1138, 0}}));

    // Scaled to start at the main close, both lines lie on the main closes.
    const auto& vc = c.price->GetVCKLine();
    const auto& kd = c.price->KLineData();
    for (const TAttachLine& l : addin->Lines()) {
        ASSERT_EQ(l.Points.size(), kd.size());
        for (std::size_t k = 0; k < kd.size(); k += 17) {
            // Shown bar k is bar StartCycle + k of the source, since the pane starts in the middle
            // of the series.
            const double close = c.data.data[kItemClose][static_cast<std::size_t>(vc.StartCycle()) + k];
            EXPECT_EQ(l.Points[k].x, kd[k].XPos);
            // One pixel of slack, because the scaled close can differ from the main close in its
            // last digits and round to the neighbouring pixel.
            EXPECT_NEAR(l.Points[k].y, WindowY(vc, close), 1);
        }
    }

    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc{0, 0, 800, 600};
    addin->PaintBkgnd(dc, rc, rc);
    const auto texts = dc.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // The legend drops the market suffix and takes the name from the frame's table.
    EXPECT_EQ(texts[0].text, "600000 [浦发银行]");
    EXPECT_EQ(texts[0].state.textColor, *c.scheme.colorSlot("HQC_ATTACHK_LINE1"));
    EXPECT_EQ(texts[1].text, "000001 [平安银行]");
    EXPECT_EQ(texts[1].state.textColor, *c.scheme.colorSlot("HQC_ATTACHK_LINE2"));
    // A text operation may carry its position as a point or as a rectangle, so either is read; the
    // second entry must stand lower.
    EXPECT_GT(texts[1].points.empty() ? texts[1].rect.top : texts[1].points[0].y,
              texts[0].points.empty() ? texts[0].rect.top : texts[0].points[0].y);
    EXPECT_EQ(dc.opsOf(gfx::OpKind::Polyline).size(), 2u);
}

// Attaching changes two settings of the main data object, and removing the last code must put both
// back. The recorded calls pair authority 1 with mode 1138 and authority 0 with mode 1136.
TEST_F(Attach, AttachingSwitchesToBackwardAdjustmentAndSuspendedDaysUntilTheLastCodeGoes) {
    prepared["600000.SH"] = Series(0, 199, 1);
    c.price->SetSuspention(false);
    // Loading may already have recorded adjustment calls, so the list is emptied here. The
    // suspension list is not, so its final true, false also shows that nothing was set before the
    // code was attached.
    c.data.af.clear();
    c.price->SetAttachCodes("600000.SH");
    EXPECT_EQ(c.price->Authority(), 1);
    EXPECT_TRUE(c.data.suspention);
    c.price->RemoveAttach();
    EXPECT_EQ(c.price->Authority(), 0);
    EXPECT_FALSE(c.data.suspention);
    EXPECT_EQ(c.data.af, (std::vector<std::tuple<bool, int, double>>{{true, 1138, 0}, {false, 1136, 0}}));
    EXPECT_EQ(c.data.suspentionCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(addin->Lines().empty());
}

// Lines up two day series that do not match. Every shown bar from the overlay's first day on gets
// exactly one point, whatever days the overlay lacks or has in excess.
TEST_F(Attach, TheLineStartsAtTheFirstDayRepeatsAMissingDayAndSkipsAnExtraOne) {
    const int start = c.price->GetVCKLine().StartCycle();
    AddinSource s = Series(start + 10, 199, 1);
    // Day start + 20 missing; an extra day that the main security lacks (a
    // weekend day) after a Friday past start + 30.
    int extraAfter = start + 30;
    // Looks for a bar whose next calendar day is not a main day, so that the extra bar can be put
    // in without breaking the date order.
    while (std::find(c.data.dates.begin(), c.data.dates.end(), AddDays(c.data.dates[extraAfter], 1)) !=
           c.data.dates.end())
        ++extraAfter;
    AddinSource t;
    for (std::size_t i = 0; i < s.dates.size(); ++i) {
        // The overlay begins at main bar start + 10, so its entry i belongs to main bar start + 10
        // + i.
        const int bar = start + 10 + static_cast<int>(i);
        if (bar == start + 20)
            continue;
        t.AddBar(s.dates[i], 0, 1, 1, 1, s.data[kItemClose][i], 1);
        if (bar == extraAfter)
            t.AddBar(AddDays(s.dates[i], 1), 0, 1, 1, 1, 999, 1);
    }
    prepared["600000.SH"] = t;
    c.price->SetAttachCodes("600000.SH");
    Recalc();
    const auto& kd = c.price->KLineData();
    const TAttachLine& l = addin->Lines()[0];
    // Ten points fewer than bars, for the ten days before the overlay starts. The missing day at
    // start + 20 still counts as point 10, and the extra day adds none.
    ASSERT_EQ(l.Points.size(), kd.size() - 10);
    EXPECT_EQ(l.Points[0].x, kd[10].XPos);
    // The missing day repeats the day before.
    EXPECT_EQ(l.Points[10].y, l.Points[9].y);
    // The extra day takes no bar and its value shows nowhere.
    // Scaled so that the line starts at the main close of the first bar.
    const auto& close = c.data.data[kItemClose];
    // The scale takes the main close at the first shown bar, not at start + 10 where the overlay
    // begins.
    const double scale = close[static_cast<std::size_t>(start)] / close[static_cast<std::size_t>(start + 10)];
    // The bar after the extra day is checked, as a shift would show there. With extraAfter = start
    // + 32, k is 32 and point 32 - 10 + 1 = 23 belongs to bar start + 10 + 23 = start + 33, which
    // is extraAfter + 1.
    const int k = extraAfter - start;
    EXPECT_EQ(l.Points[static_cast<std::size_t>(k - 10 + 1)].y,
              WindowY(c.price->GetVCKLine(), close[static_cast<std::size_t>(extraAfter + 1)] * scale));
    for (const gfx::Point& p : l.Points)
        EXPECT_NE(p.y, WindowY(c.price->GetVCKLine(), 999));
}

// Follows the requests for an overlay that covers only the last 50 main days. Painting is what
// sends them, so the test paints after each change to the source.
TEST_F(Attach, HistoryIsRequestedOnceThenFurtherBackWhenTheAnswerArrives) {
    prepared["600000.SH"] = Series(150, 199, 1);
    c.price->SetAttachCodes("600000.SH");
    ASSERT_FALSE(c.net->secondary.empty());
    auto first = c.net->secondary.back();
    // No local store: the last 500 days (2024-06-01 less 500 days) up to "0".
    EXPECT_EQ(first.start, "20230118");
    EXPECT_EQ(first.end, "0");
    EXPECT_EQ(first.type, 3);
    EXPECT_EQ(first.code, "600000.SH");
    // Later checks count from here, so requests sent while attaching do not matter.
    const std::size_t n = c.net->secondary.size();
    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc{0, 0, 800, 600};
    for (int i = 0; i < 3; ++i)
        addin->PaintBkgnd(dc, rc, rc);
    EXPECT_EQ(c.net->secondary.size(), n) << "one request stays out until its answer";
    // The answer: older bars and a local store from 2023-01-18.
    made["600000.SH"]->localStart = "20230118";
    made["600000.SH"]->AddBar(20240105, 0, 1, 1, 1, 1, 1);
    // The next request steps back from the store's new start: 500 days before 2023-01-18 is
    // 2021-09-05, and the old start becomes the end of the request.
    addin->PaintBkgnd(dc, rc, rc);
    ASSERT_EQ(c.net->secondary.size(), n + 1);
    EXPECT_EQ(c.net->secondary.back().start, "20210905");
    EXPECT_EQ(c.net->secondary.back().end, "20230118");
    // Both parts of the local store complete: nothing more.
    made["600000.SH"]->localNew = made["600000.SH"]->localOld = true;
    made["600000.SH"]->AddBar(20240108, 0, 1, 1, 1, 1, 1);
    addin->PaintBkgnd(dc, rc, rc);
    EXPECT_EQ(c.net->secondary.size(), n + 1);
}

// Seven lines are the limit. The eighth code must be dropped without leaving the add-in marked
// dirty, and the refusal is logged once with the code in it.
TEST_F(Attach, AnEighthCodeIsRefusedAndTheRebuildCompletes) {
    std::vector<std::string> log;
    SetAddinDebugSink([&](const std::string& m) { log.push_back(m); });
    std::string codes;
    for (int i = 1; i <= 8; ++i)
        codes += (i > 1 ? "," : "") + std::string("60000") + std::to_string(i) + ".SH";
    c.price->SetAttachCodes(codes);
    // The sink refers to the local log, so it is taken out before the checks, where a failing
    // ASSERT would leave the test early and keep a dangling reference installed.
    SetAddinDebugSink({});
    EXPECT_EQ(addin->Lines().size(), 7u);
    EXPECT_FALSE(addin->Dirty());
    // The refusal comes before the hook is called, so no source is made for the eighth code.
    EXPECT_EQ(made.count("600008.SH"), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("600008.SH"), std::string::npos);
}

TEST_F(Attach, AMinuteChartDrawsAndRequestsNothing) {
    prepared["600000.SH"] = Series(0, 199, 3);
    c.price->SetShowMinuteCycle(true);
    c.price->SetCycleTypeNoRequest(1124);
    // Counted after the switch to the minute cycle, so only requests caused by attaching would
    // show.
    const std::size_t before = c.net->secondary.size();
    c.price->SetAttachCodes("600000.SH");
    EXPECT_EQ(c.net->secondary.size(), before);
    // With nothing to draw, the add-in answers with the pane's own top and so leaves the range as
    // it is.
    EXPECT_EQ(addin->GetHighestValue(), c.price->HighestValue());
    gfx::RecordingCanvas dc(800, 600);
    gfx::Rect rc{0, 0, 800, 600};
    addin->PaintBkgnd(dc, rc, rc);
    EXPECT_TRUE(dc.ops().empty());
}

// Unlike the price overlay, the index overlay has a point for every shown bar: those before the
// series starts repeat its first close.
TEST(IndexAttach, ALateSeriesIsFlatAtItsFirstCloseUntilItStarts) {
    AddinChart c;
    c.data.MakeDays(200);
    c.LoadData();
    c.AddIndexAddins(c.macd, "TKLineIndexAttachAddin");
    auto* addin = dynamic_cast<TKLineIndexAttachAddin*>(c.macd->GetAddinByName("TKLineIndexAttachAddin"));
    ASSERT_NE(addin, nullptr);
    const int start = c.price->GetVCKLine().StartCycle();
    AddinSource* made = nullptr;
    addin->CreateAttachedData = [&](const std::string&, std::uint32_t, const std::vector<std::int32_t>& items) {
        EXPECT_EQ(items, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 59, 95, 150}));
        auto s = std::make_unique<AddinSource>();
        // The close is 100 plus the bar index and is not scaled, so an expected height can be read
        // straight from the index.
        for (int i = start + 5; i < 200; ++i)
            s->AddBar(c.data.dates[static_cast<std::size_t>(i)], 0, 1, 1, 1, 100 + i, 1);
        made = s.get();
        return s;
    };
    // Without an attached security the value at a bar is 0.
    EXPECT_EQ(addin->GetCycleValue(start + 7), 0);
    addin->SetAttachKLine("000300.SH");
    ASSERT_NE(made, nullptr);
    c.macd->Refresh(false);
    c.macd->RecalcAllDrawData();
    const auto& pts = addin->Lines()[0].Points;
    const auto& kd = c.price->KLineData();
    ASSERT_EQ(pts.size(), kd.size());
    // The series starts at bar start + 5, so points 0 to 4 are filled in and point 5 is the first
    // real close; all six share one height.
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(pts[static_cast<std::size_t>(k)].y, WindowY(c.macd->VC(), 100 + start + 5)) << k;
    EXPECT_EQ(pts[6].y, WindowY(c.macd->VC(), 100 + start + 6));
    EXPECT_EQ(pts[3].x, kd[3].XPos);
    // The premium-index title value: the attached close at the bar's date.
    EXPECT_EQ(addin->GetCycleValue(start + 7), 100 + start + 7);
    // The premium-index kind hands its compared security to the add-in.
    c.macd->SetIndexType(35);
    // The code set by hand, 000300.SH, is replaced when the pane changes to kind 35.
    EXPECT_EQ(addin->AttachKLine(), "HSAHP.HI");
}

}  // namespace
}  // namespace quotes::charts::addins::test

namespace quotes::charts::addins::test {
namespace {

TEST_F(Attach, RelatedSymbolsAttachByKindAndOnlyAnExistingKindTakesItsFlag) {
    prepared["00001.HK"] = Series(0, 199, 1);
    c.price->Attachments().RelatedSymbols = [](const std::string& code, int kind) {
        return code == "600000.SH" && kind == 1 ? std::vector<std::string>{"00001.HK"} : std::vector<std::string>{};
    };
    // The lookup answers only for 600000.SH, so a result here shows that this is the pane's own
    // security, which the steps below rely on.
    EXPECT_FALSE(c.price->RelatedCodes(1).empty());
    EXPECT_TRUE(c.price->RelatedCodes(2).empty());
    c.price->SetAttachCodes("000001.SZ");
    c.price->AttachRelated(1, true);
    EXPECT_EQ(c.price->AttachCodes(), "000001.SZ,00001.HK");
    EXPECT_TRUE(c.price->Attachments().AttachHStock());
    EXPECT_EQ(addin->Lines().size(), 2u);
    c.price->AttachRelated(2, true);  // no commodity: nothing changes
    EXPECT_FALSE(c.price->Attachments().AttachCommodity());
    EXPECT_EQ(c.price->AttachCodes(), "000001.SZ,00001.HK");
    // Switching the kind off removes only its own codes; 000001.SZ, attached by hand, stays.
    c.price->AttachRelated(1, false);
    EXPECT_EQ(c.price->AttachCodes(), "000001.SZ");
    EXPECT_FALSE(c.price->Attachments().AttachHStock());
}

}  // namespace
}  // namespace quotes::charts::addins::test

namespace quotes::charts::addins::test {
namespace {

// A pane's range with both index add-ins present: idle, they leave the
// pane's own range alone (once it read -99999999 to 99999999 on its axis);
// an attached series raises the top or lowers the bottom to its values.
TEST(IndexAttach, IdleIndexAddinsKeepThePanesRangeAndASeriesWidensIt) {
    AddinChart c;
    c.data.MakeDays(200);
    c.LoadData();
    c.macd->Refresh(false);
    c.macd->RecalcAllDrawData();
    // Measured before the add-ins exist, as the reference for both halves of the test.
    const double high = c.macd->HighestValue(), low = c.macd->LowestValue();
    ASSERT_LT(high, 1000);
    ASSERT_GT(low, -1000);
    c.AddIndexAddins(c.macd, "TKLineIndexAttachAddin,TBSKLineIndexAttachAddin");
    c.macd->Refresh(false);
    c.macd->RecalcAllDrawData();
    EXPECT_DOUBLE_EQ(c.macd->HighestValue(), high);
    EXPECT_DOUBLE_EQ(c.macd->LowestValue(), low);

    auto* addin = dynamic_cast<TKLineIndexAttachAddin*>(c.macd->GetAddinByName("TKLineIndexAttachAddin"));
    ASSERT_NE(addin, nullptr);
    addin->CreateAttachedData = [&](const std::string&, std::uint32_t, const std::vector<std::int32_t>&) {
        auto s = std::make_unique<AddinSource>();
        // A flat series 50 above the pane's top can only raise the top, so the bottom must keep
        // its value.
        for (int i = 0; i < 200; ++i)
            s->AddBar(c.data.dates[static_cast<std::size_t>(i)], 0, 1, 1, 1, high + 50, 1);
        return s;
    };
    addin->SetAttachKLine("HSAHP.HI");
    c.macd->Refresh(false);
    c.macd->RecalcAllDrawData();
    EXPECT_DOUBLE_EQ(c.macd->HighestValue(), high + 50);
    EXPECT_DOUBLE_EQ(c.macd->LowestValue(), low);
}

}  // namespace
}  // namespace quotes::charts::addins::test

namespace quotes::charts::addins::test {
namespace {

// A pane hosting both index overlays: the premium kind hands its code to
// the index overlay only and its title names the premium at the bar; the
// strategy kind hands its code to the signal overlay only (the index
// overlay let go) and its title names the strategy's parameters.
TEST(IndexAttach, EachKindHandsItsCodeToItsOwnOverlayAndTitlesIt) {
    AddinChart c;
    c.data.MakeDays(200);
    c.LoadData();
    c.AddIndexAddins(c.macd, "TKLineIndexAttachAddin,TBSKLineIndexAttachAddin");
    auto* premium = dynamic_cast<TKLineIndexAttachAddin*>(c.macd->GetAddinByName("TKLineIndexAttachAddin"));
    auto* signals = dynamic_cast<TBSKLineIndexAttachAddin*>(c.macd->GetAddinByName("TBSKLineIndexAttachAddin"));
    ASSERT_NE(premium, nullptr);
    ASSERT_NE(signals, nullptr);
    std::vector<std::string> made;
    // Both overlays share this maker, so made lists each created source in order, whichever
    // overlay asked.
    const auto make = [&](const std::string& code, std::uint32_t, const std::vector<std::int32_t>&) {
        made.push_back(code);
        auto s = std::make_unique<AddinSource>();
        for (int i = 0; i < 200; ++i)
            s->AddBar(c.data.dates[static_cast<std::size_t>(i)], 0, 1, 1, 1, 120 + i * 0.01, 1);
        return s;
    };
    premium->CreateAttachedData = make;
    signals->CreateAttachedData = make;

    c.macd->SetIndexType(35);
    EXPECT_EQ(premium->AttachKLine(), "HSAHP.HI");
    EXPECT_EQ(signals->AttachKLine(), "");
    EXPECT_EQ(made, (std::vector<std::string>{"HSAHP.HI"}));
    c.macd->UpdateInfoText(150, false);
    // At bar 150 the close is 120 + 1.5, so the title must show 121.50.
    EXPECT_NE(c.macd->TitleText().find("溢价指数" + core::format::FormatFixed(120 + 150 * 0.01, 2)), std::string::npos)
        << c.macd->TitleText();

    c.macd->SetIndexType(38);
    EXPECT_EQ(premium->AttachKLine(), "");
    EXPECT_TRUE(premium->Lines().empty());
    EXPECT_EQ(signals->AttachKLine(), "000300.SH");
    // One new entry: the signal overlay made its source and the index overlay made none while
    // letting go.
    EXPECT_EQ(made, (std::vector<std::string>{"HSAHP.HI", "000300.SH"}));
    c.macd->UpdateInfoText(150, false);
    EXPECT_NE(c.macd->TitleText().find("参数(2,15,40,10) "), std::string::npos) << c.macd->TitleText();
    EXPECT_EQ(c.macd->TitleText().find("溢价指数"), std::string::npos);

    // Another kind: both let go.
    c.macd->SetIndexType(12);
    EXPECT_EQ(signals->AttachKLine(), "");
    // Still two sources, so the change to kind 12 created nothing.
    EXPECT_EQ(made.size(), 2u);
}

}  // namespace
}  // namespace quotes::charts::addins::test

namespace quotes::charts::addins::test {
namespace {

// A weekly chart with a daily overlay (the attached security's days): the
// price range takes the overlay's values as drawn, at the weeks' dates, so
// the line stays inside the pane (it once took only as many days as weeks
// were shown and ran above the pane's top as the overlay rose).
TEST(PriceAttach, ADailyOverlayOnAWeeklyChartStaysInsideThePane) {
    AddinChart c;
    AddinSource days;
    days.MakeDays(1000);
    AddinSource overlay;
    for (std::size_t i = 0; i < days.dates.size(); ++i) {
        const double close = days.data[kItemClose][i];
        // Each fifth day becomes a week's bar under that day's date, which gives 200 weeks from
        // 1000 days. Only these dates make the chart weekly; no cycle type is set.
        if (i % 5 == 4)
            c.data.AddBar(days.dates[i], 0, close, close + 0.5, close - 0.5, close, 100);
        // The overlay climbs steadily: scaled to the first week's close it
        // ends far above the main bars.
        overlay.AddBar(days.dates[i], 0, 1, 1, 1, 10 + 0.05 * static_cast<double>(i), 1);
    }
    c.AddPriceAddins("TKLineAttachAddin");
    auto* addin = c.PriceAddin<TKLineAttachAddin>("TKLineAttachAddin");
    ASSERT_NE(addin, nullptr);
    addin->CreateAttachedData = [&](const std::string& code, std::uint32_t, const std::vector<std::int32_t>&) {
        auto s = std::make_unique<AddinSource>();
        *s = overlay;
        // Set after the copy, which overwrites the whole source including its code.
        s->code = code;
        return s;
    };
    c.LoadData();
    c.price->SetAttachCodes("000001.SH");
    c.price->Refresh(false);
    c.price->RecalcAllDrawData();
    ASSERT_EQ(addin->Lines().size(), 1u);
    const auto& points = addin->Lines()[0].Points;
    // Keeps the loop below from passing on a nearly empty line.
    ASSERT_GT(points.size(), 20u);
    const gfx::Rect glyph = c.price->GetGlyphRect();
    for (const auto& p : points) {
        // Window y grows downwards, so a value above the range would give a y smaller than the
        // top.
        EXPECT_GE(p.y, glyph.top) << p.x;
        EXPECT_LE(p.y, glyph.bottom) << p.x;
    }
    // The top of the range is the overlay's highest value drawn.
    EXPECT_GT(c.price->HighestValue(), c.price->KLineHighest() + 1);
}

}  // namespace
}  // namespace quotes::charts::addins::test
