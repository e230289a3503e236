// The futures signal list on a frame of a test window: the kinds of signal,
// the highlight of the last signal, appends, restatements and code changes,
// and a click that positions the associated K-line chart.

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/tests/ContractFakes.h"
#include "hqcalc/QuoteValues.h"
#include "quotedata/cloud/uZrMainContract.h"
#include "quotes/widgets/UGPTradeSignReport.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/report/UGPReport.h"
#include "widgets/report/UGPReportFlash.h"

#include "platform/gfx/ImageCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace quotes::widgets {
namespace {

struct Signals : dealkit::VectorSeries {
    void Push(int date, int time, double price, double kind) {
        data[kSignalDate].push_back(date);
        data[kSignalTime].push_back(time);
        data[kSignalPrice].push_back(price);
        data[kSignalKind].push_back(kind);
    }
};

// A K-line chart that records where it was asked to centre.
class KLine : public ::widgets::THQBaseWidget, public ::widgets::IKLineChart {
public:
    int GetWidgetType() const override { return ::widgets::kWidgetKLineChart; }
    core::rtti::TPublished& Published() override { return *this; }
    void SetCycleType(std::int32_t) override {}
    void SetCycleTypeNoRequest(std::int32_t) override {}
    std::int32_t CycleType() override { return 0; }
    void SwitchCycleType() override {}
    void ShowMA(bool, bool) override {}
    void SetMAGroup(std::int32_t) override {}
    std::int32_t IndexGlyphCount() override { return 0; }
    void Refresh() override {}
    void SimpleRefresh() override {}
    void PositionKLine(double ADateTime) override { positioned.push_back(ADateTime); }
    std::vector<double> positioned;
};

struct TradeSignReportFixture {
    TradeSignReportFixture() {
        dealkit::PlaceOnFrame(frame, host, list, series);
        list->SetMainContract([] { return std::string("IF2601.CF"); });
    }
    std::string Text(int r, int c) { return list->Report()->GetItem(r, c)->strText; }

    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{400, 120, true};
    dealkit::SchemeFrame frame{&scheme};
    Signals series;
    TGPTradeSignReport* list = new TGPTradeSignReport();
};

// The shared cache of a running program, holding the main contract only.
struct MainContractCache : TZrRefCounted, IZrCache {
    std::map<std::string, ZrPtr<IZrUnknown>> objects;
    ZrPtr<IZrUnknown> GetObject(const std::string& AKey) override {
        const auto it = objects.find(AKey);
        return it == objects.end() ? nullptr : it->second;
    }
    void SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) override { objects[AKey] = AValue; }
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetSector(const std::string&) override { return nullptr; }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return nullptr; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};
struct FixedMainContract : TZrRefCounted, quotedata::cloud::IMainContract {
    std::string code;
    std::string GetZelmCode() override { return code.empty() ? code : code + ".CFE"; }
    std::string GetStockCode() override { return code; }
    std::string GetEndDate() override { return "20261218"; }
};
struct SignalsAddIn : TZrUserAddInBase {
    SignalsAddIn() : TZrUserAddInBase("SignalsTest") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// Placed by a layout, nobody hands the list its main contract: it reads the
// one the shared cache holds ("IMainContract"), as it stands at each row.
TEST(TradeSignReport, ByALayoutTheContractColumnShowsTheCachesMainContract) {
    ZrPtr<MainContractCache> cache = zrMake<MainContractCache>();
    ZrPtr<FixedMainContract> main = zrMake<FixedMainContract>();
    cache->SetObject("IMainContract", ZrPtr<IZrUnknown>(main));
    ZrPtr<zrfakes::BasicContext<MainContractCache>> context = zrMake<zrfakes::BasicContext<MainContractCache>>();
    context->cache = cache;
    GlobalAddIn() = zrMake<SignalsAddIn>();
    GlobalAddIn()->SetContext(context.get());
    {
        ::widgets::TColorMgrEx scheme;
        ::widgets::test::TestHost host{400, 120, true};
        dealkit::SchemeFrame frame{&scheme};
        Signals series;
        auto* list = new TGPTradeSignReport();
        dealkit::PlaceOnFrame(frame, host, list, series);
        series.Push(20260105, 93000, 4000.2, 1);
        list->OnDataUpdate(false);
        main->code = "IF2612";
        series.Push(20260105, 94500, 4010.6, 3);
        list->OnDataUpdate(false);
        ASSERT_EQ(list->Report()->Count(), 2);
        EXPECT_EQ(list->Report()->GetItem(0, 4)->strText, "");  // before the store knew it
        EXPECT_EQ(list->Report()->GetItem(1, 4)->strText, "IF2612");
    }
    GlobalAddIn() = nullptr;
}

TEST(TradeSignReport, KindsOfSignalTheirTextsAndColours) {
    TradeSignReportFixture fx;
    const double kinds[] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i)
        fx.series.Push(20260105, 93000 + i * 100, 4000.25 + i, kinds[i]);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(fx.list->Report()->Count(), 5);
    const char* signal[] = {"多开", "空开", "平仓", "平仓", ""};
    const char* position[] = {"1", "-1", "0", "0", ""};
    const char* key[] = {"HQC_PRICEUP", "HQC_PRICEDOWN", "HQC_PRICESAME", "HQC_PRICESAME", nullptr};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(fx.Text(r, 2), signal[r]) << r;
        EXPECT_EQ(fx.Text(r, 3), position[r]) << r;
        EXPECT_EQ(fx.Text(r, 4), "IF2601.CF") << r;
        EXPECT_EQ(fx.list->Report()->GetItem(r, 1)->crText, key[r] ? *fx.scheme.colorSlot(key[r]) : 0u) << r;
    }
    EXPECT_EQ(fx.Text(1, 0), "2026-01-05 09:31");
    EXPECT_EQ(fx.list->Report()->GetItem(1, 0)->strData, "2026-01-05 09:31:00");
    EXPECT_EQ(fx.Text(0, 1), "4000.3");  // one decimal, half away from zero as every shown number
}

// In a list of the deal tabs' width the time column holds its date and
// time; the other four share the rest.
TEST(TradeSignReport, TheTimeColumnHoldsItsDateAndTime) {
    TradeSignReportFixture fx;
    fx.series.Push(20260105, 143500, 4000.25, 1);
    fx.list->OnDataUpdate(false);
    ::widgets::TGPReportControl& grid = *fx.list->Report();
    gfx::Bitmap scratch(1, 1, 0);
    gfx::ImageCanvas dc(scratch);
    dc.setFont(grid.DefItemFont);
    EXPECT_GE(grid.GetColByID(0)->nWidth, dc.textExtent(fx.Text(0, 0)).cx + 2) << fx.Text(0, 0);
    const int rest = grid.GetColByID(1)->nWidth;
    for (int id = 2; id < 5; ++id)
        EXPECT_EQ(grid.GetColByID(id)->nWidth, rest) << id;
    EXPECT_GE(rest, dc.textExtent(fx.Text(0, 1)).cx + 2) << fx.Text(0, 1);
    EXPECT_LE(grid.GetColByID(0)->nWidth + 4 * rest, grid.ControlRect().width());
}

TEST(TradeSignReport, HighlightFollowsTheFirstFillAndClicksButNotAppends) {
    TradeSignReportFixture fx;
    for (int i = 0; i < 10; ++i)
        fx.series.Push(20260105, 93000 + i * 100, 4000, 1 + i % 3);
    fx.list->OnDataUpdate(false);
    auto* bar = fx.list->ScrollBar();
    EXPECT_EQ(fx.list->CurSelRow(), 9);
    EXPECT_EQ(bar->Pos(), bar->Range() - bar->Page());
    fx.list->OnItemClick(4);
    EXPECT_EQ(fx.list->CurSelRow(), 4);
    fx.series.Push(20260105, 110000, 4001, 2);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.list->Report()->Count(), 11);
    EXPECT_EQ(fx.list->CurSelRow(), 4);
    // A restated last signal rebuilds the list and highlights the new last.
    fx.series.data[kSignalKind][10] = 1;
    fx.series.Push(20260105, 110100, 4002, 3);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.list->Report()->Count(), 12);
    EXPECT_EQ(fx.list->CurSelRow(), 11);
    EXPECT_EQ(fx.Text(10, 2), "多开");
}

TEST(TradeSignReport, ACodeChangeKeepsTheRowsUntilTheCountDiffers) {
    TradeSignReportFixture fx;
    for (int i = 0; i < 3; ++i)
        fx.series.Push(20260105, 93000 + i * 100, 4000, 1);
    fx.list->OnDataUpdate(false);
    fx.list->OnChangeCode();
    fx.series.data.clear();
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.list->Report()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        fx.series.Push(20260106, 100000 + i * 100, 5000, 2);
    fx.list->OnDataUpdate(false);
    EXPECT_EQ(fx.Text(0, 2), "多开");  // same count: the old rows stay
    fx.series.Push(20260106, 110000, 5000, 2);
    fx.list->OnDataUpdate(false);
    ASSERT_EQ(fx.list->Report()->Count(), 4);
    EXPECT_EQ(fx.Text(0, 2), "空开");
}

TEST(TradeSignReport, AClickCentresTheAssociatedKLineOnTheSignal) {
    TradeSignReportFixture fx;
    auto* chart = new KLine();
    chart->SetID(7);
    fx.frame.AddGraphics(chart);
    fx.series.Push(20260105, 93000, 4000, 1);
    fx.series.Push(20260105, 143000, 4010, 3);
    fx.list->OnDataUpdate(false);
    // Without an associated chart only the highlight moves.
    fx.list->OnItemClick(0);
    EXPECT_EQ(fx.list->CurSelRow(), 0);
    EXPECT_TRUE(chart->positioned.empty());
    fx.list->SetAssocWidgetID("7");
    fx.list->OnItemClick(1);
    ASSERT_EQ(chart->positioned.size(), 1u);
    EXPECT_DOUBLE_EQ(chart->positioned[0], hqcalc::IntDateTimeToDateTime(20260105, 143000));
    // A row outside the list changes nothing.
    fx.list->OnItemClick(5);
    EXPECT_EQ(fx.list->CurSelRow(), 1);
    EXPECT_EQ(chart->positioned.size(), 1u);
}

// Behind a tab the list passes the chart's quotes on while hidden, which
// marks it as holding data: shown with no signal, it asks for its signals
// all the same (it stayed empty); shown with its signals, it asks nothing.
TEST(TradeSignReport, ShownFromBehindATabItAsksForItsSignals) {
    struct LogFrame : dealkit::SchemeFrame {
        using SchemeFrame::SchemeFrame;
        ::widgets::IHQNetAdapter* GetNetAdapter() const override {
            return const_cast<::widgets::test::NetAdapterDouble*>(&net);
        }
        ::widgets::test::NetAdapterDouble net;
    };
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost host{400, 120, true};
    LogFrame frame{&scheme};
    Signals series;
    auto* list = new TGPTradeSignReport();
    list->SetRequestHis(true);
    dealkit::PlaceOnFrame(frame, host, list, series);
    const auto asked = [&] {
        return std::count(frame.net.log.begin(), frame.net.log.end(), "req:" + std::to_string(list->ID()));
    };
    for (const bool withSignals : {false, true}) {
        SCOPED_TRACE(withSignals);
        if (withSignals) {
            series.Push(20260105, 93000, 4000.2, 1);
            list->OnDataUpdate(false);
        }
        list->FireSetVisible(false);
        list->StartFireDataUpdate();  // a quote passed on while hidden
        ASSERT_TRUE(list->HadLoadedData());
        const auto before = asked();
        list->FireSetVisible(true);
        EXPECT_EQ(asked(), before + (withSignals ? 0 : 1));
    }
}

}  // namespace
}  // namespace quotes::widgets
