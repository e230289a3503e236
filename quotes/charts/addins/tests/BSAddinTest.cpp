/*
 * Pins how an attached K-line of another code is drawn over a one-minute host chart, with canned
 * five-minute bars in place of a download. The fixture loads the host bars, then installs a
 * CreateAttachedData hook; SetAttachKLine calls that hook, and CalcData maps the attached bars
 * onto the host bars. The tests read the result as window coordinates, signal marks, recorded
 * requests and the value range. fiveMinutes is the template for the attached bars, so a test that
 * wants others replaces it before SetAttachKLine.
 */
#include "quotes/charts/addins/UBSKLineIndexAttachAddin.h"
#include "quotes/charts/addins/tests/AddinTestKit.h"
#include "widgets/indicators/UIndexLines.h"

#include <gtest/gtest.h>

namespace quotes::charts::addins::test {
namespace {

struct BS : ::testing::Test {
    void SetUp() override {
        // Twenty one-minute bars 09:31 .. 09:50 of one day.
        for (int m = 31; m <= 50; ++m)
            c.data.AddBar(20240105, 90000 + m * 100, 10, 11, 9, 10 + m * 0.01, 100);
        c.price->NowDate = [] { return 20240601; };
        c.price->SetShowMinuteCycle(true);
        c.price->SetCycleTypeNoRequest(1124);
        c.LoadData();
        c.AddIndexAddins(c.kdj, "TBSKLineIndexAttachAddin");
        addin = dynamic_cast<TBSKLineIndexAttachAddin*>(c.kdj->GetAddinByName("TBSKLineIndexAttachAddin"));
        ASSERT_NE(addin, nullptr);
        addin->CreateAttachedData = [this](const std::string& code, std::uint32_t,
                                           const std::vector<std::int32_t>& items) {
            // The caller gets its own copy, so later changes to fiveMinutes do not reach a source
            // already handed over.
            auto s = std::make_unique<AddinSource>();
            *s = fiveMinutes;
            s->code = code;
            made.push_back({code, items.size()});
            // A raw pointer into an object the caller now owns, good only as long as that source
            // is kept.
            last = s.get();
            return s;
        };
        // Five-minute bars labelled with their ends, one signal on the first
        // and third.
        const double opens[] = {10.0, 10.5, 11.0, 10.2}, closes[] = {10.4, 10.9, 10.1, 10.3};
        for (int i = 0; i < 4; ++i)
            fiveMinutes.AddBar(20240105, 93500 + i * 500, opens[i], 12 + i, 8 - i, closes[i], 100);
        fiveMinutes.data[kItemBSSignal] = {1, 0, 2, 0};
    }

    AddinChart c;
    TBSKLineIndexAttachAddin* addin = nullptr;
    AddinSource fiveMinutes;
    AddinSource* last = nullptr;
    std::vector<std::pair<std::string, std::size_t>> made;
};

TEST_F(BS, FiveHostBarsOfOneFiveMinuteBarShowOneCandleThenFlatMarksAndOneSignal) {
    addin->SetAttachKLine("IF2401.CFE");
    // The expected indices below count from the first host bar, which holds only while the view
    // starts at bar 0.
    ASSERT_EQ(c.price->GetVCKLine().StartCycle(), 0);
    addin->CalcData();
    const KDataArray& d = addin->BarData();
    ASSERT_GE(d.size(), 20u);
    const auto& y = c.kdj->VC();
    // Bar 0 (09:31) opens the 09:35 bar: a full candle, red (open < close).
    EXPECT_EQ(d[0].nHigh, WindowY(y, 12));
    EXPECT_EQ(d[0].nLow, WindowY(y, 8));
    // nTop carries the lower body price and nBottom the higher: 10.0 and 10.4 here. The falling
    // bar at index 10 runs from 11.0 to 10.1 and has 10.1 in nTop.
    EXPECT_EQ(d[0].nTop, WindowY(y, 10.0));
    EXPECT_EQ(d[0].nBottom, WindowY(y, 10.4));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(d[static_cast<std::size_t>(k)].nHigh, WindowY(y, 10.4)) << k;
        EXPECT_EQ(d[static_cast<std::size_t>(k)].nLow, d[static_cast<std::size_t>(k)].nHigh);
    }
    // 09:36 opens the 09:40 bar; 09:41 the falling 09:45 bar.
    EXPECT_EQ(d[5].nHigh, WindowY(y, 13));
    EXPECT_FALSE(d[10].bRed);
    EXPECT_EQ(d[10].nTop, WindowY(y, 10.1));
    const auto& vc = c.price->GetVCKLine();
    // Bar 3 spans logical x 3 to 4, so its centre is the right edge less half a bar.
    EXPECT_EQ(d[3].XPos, vc.Logic2Window({4.0, 0}).x - vc.HalfKLine());
    const widgets::BSDataArray& s = addin->BSLine()->BSData();
    std::vector<double> signals;
    for (const widgets::TBSData& b : s)
        signals.push_back(b.bsType);
    // A signal shows on the first host bar of its five-minute bar: the third one, 09:45, begins at
    // 09:41, which is index 10.
    std::vector<double> want(s.size(), 0);
    want[0] = 1;
    want[10] = 2;
    EXPECT_EQ(signals, want);
}

TEST_F(BS, TheFirstRequestAsksTheLastThirtyDaysAsBothKindsAndASecondSetOfTheSameCodeDoesNothing) {
    addin->SetAttachKLine("IF2401.CFE");
    ASSERT_EQ(c.net->secondary.size(), 2u);
    // Thirty days back from the fixed NowDate of 20240601 is 20240502, as May has 31 days.
    EXPECT_EQ(c.net->secondary[0].start, "20240502");
    EXPECT_EQ(c.net->secondary[0].end, "0");
    EXPECT_EQ(c.net->secondary[0].type, 4);
    EXPECT_EQ(c.net->secondary[1].type, 28);
    EXPECT_EQ(c.net->secondary[1].code, "IF2401.CFE");
    EXPECT_EQ(last->cycle, 1125);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].second, 20u);
    addin->SetAttachKLine("IF2401.CFE");
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(c.net->secondary.size(), 2u);
    addin->SetAttachKLine("IF2402.CFE");
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(c.net->secondary.size(), 4u);
}

TEST_F(BS, ARangeOfOneValueGetsAHeightOfTen) {
    fiveMinutes = AddinSource{};
    for (int i = 0; i < 4; ++i)
        fiveMinutes.AddBar(20240105, 93500 + i * 500, 5, 5, 5, 5, 100);
    fiveMinutes.data[kItemBSSignal] = {0, 0, 0, 0};
    addin->SetAttachKLine("IF2401.CFE");
    c.price->SetCycleTypeNoRequest(1120);
    // High and low are both 5, so the top is raised by ten and the bottom stays.
    EXPECT_EQ(addin->GetHighestValue(), 15);
    EXPECT_EQ(addin->GetLowestValue(), 5);
}

}  // namespace
}  // namespace quotes::charts::addins::test
