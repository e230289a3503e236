// The sector rotation map with 100 members and 250 visible days (and
// today): the frame repainting the map, and the rows re-ordered by the
// tracked day, against same-run baselines (the same cells filled straight
// onto a canvas; a plain sort of 100 bands). Each case first checks its work.
#include "bench/BenchApp.h"
#include "bench/CloudDoubles.h"
#include "core/sector/tests/SectorFakes.h"
#include "platform/gfx/ImageCanvas.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotes/reports/tests/ReportKit.h"
#include "quotes/special/SectorMapReport.h"
#include "quotes/special/SpecialServices.h"
#include "quotes/special/SpecialStartup.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPReport.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace cloud = quotedata::cloud;
using namespace quotes::special;

constexpr int kMembers = 100;
constexpr int kDays = 250;
constexpr int kToday = 20240105;

// The stored days of every member; a query reads its bound code's rows.
class Store : public cloud::ICloudDataItem {
public:
    void PrepareData() override {}
    void PrepareData(const std::string&) override {}
    void PrepareData(const std::string& query, std::span<const std::string> values) override {
        rows_ = nullptr;
        maxDate_.clear();
        if (values.empty())
            return;
        auto it = byCode.find(values[0]);
        if (it == byCode.end())
            return;
        rows_ = &it->second;
        if (query.find("max(DATE)") != std::string::npos)
            maxDate_ = std::to_string(it->second.back().first);
    }
    const std::vector<std::string>& ExecuteSQL(const std::string&) override { return none_; }
    std::int32_t GetRowCounts() override {
        if (!maxDate_.empty())
            return 1;
        return rows_ ? std::int32_t(rows_->size()) : 0;
    }
    std::int32_t GetColCounts() override { return 3; }
    std::int32_t ValueAsInt(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t ValueAsInt(const std::string&, std::int32_t) override { return 0; }
    double ValueAsDouble(std::int32_t, std::int32_t) override { return 0; }
    double ValueAsDouble(const std::string& n, std::int32_t r) override {
        return n == "EMA" && rows_ ? (*rows_)[std::size_t(r)].second : cloud::kCloudNotANumber;
    }
    std::string ValueAsString(std::int32_t, std::int32_t) override { return {}; }
    std::string ValueAsString(const std::string& n, std::int32_t r) override {
        if (!maxDate_.empty())
            return maxDate_;
        return n == "DATE" && rows_ ? std::to_string((*rows_)[std::size_t(r)].first) : std::string();
    }
    std::map<std::string, std::vector<std::pair<int, double>>> byCode;

private:
    const std::vector<std::pair<int, double>>* rows_ = nullptr;
    std::string maxDate_;
    std::vector<std::string> none_;
};

using Mgr = bench::CloudMgr<Store>;

class Frame : public widgets::TGraphicsFrameEx {
public:
    ~Frame() override { RemoveAllGraphics(); }
};

// 250 weekdays from 2023-01-02, then today.
std::vector<int> Dates() {
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<int> dates;
    for (int d = 0; int(dates.size()) < kDays; ++d) {
        int m = 0, dd = d + 1;
        while (m < 12 && dd > monthDays[m])
            dd -= monthDays[m++];
        if (d % 7 != 0 && d % 7 != 6)
            dates.push_back(20230000 + (m + 1) * 100 + dd);
    }
    dates.push_back(kToday);
    return dates;
}

// The application before any canvas exists.
struct AppFirst {
    AppFirst() { bench::EnsureApp<QGuiApplication>(); }
};

struct Rig {
    explicit Rig(bool withMap) : host(4 * (kDays + 1) + 60, kMembers * 20 + 8, false) {
        registerStartupWidgets();
        registerStartupQuoteSpecial();
        for (int i = 0; i < kMembers; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%06d.SH", 600000 + i);
            members.push_back(code);
            layer.AddSecurity(code, "成员" + std::to_string(i));
        }
        dates = Dates();
        for (int i = 0; i < kMembers; ++i)
            for (int k = 0; k < kDays; ++k)
                mgr->item->byCode[members[std::size_t(i)]].push_back(
                    {dates[std::size_t(k)], 0.8 * std::sin(0.05 * k + 0.4 * i)});
        sector = ZrPtr<fakes::Sector>(new fakes::Sector("板块", members));
        TSpecialServices& s = SpecialServices();
        s = TSpecialServices{};
        s.CloudDataMgr = mgr;
        s.ContextSector = [this](const std::string&) { return ZrPtr<IZrSector>(sector); };
        s.LatestTradeDate = [] { return kToday; };
        layer.Push(members[1], {{"TradeDate", kToday}});
        frame.m_colorMgr = &scheme;
        frame.SectorByName = [this](const std::string&) { return ZrPtr<IZrSector>(sector); };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(widgets::TAlign::alClient);
        page->SetVisible(true);
        if (withMap) {
            map = new TGPSectorMapReport;
            map->SetID(2);
            map->SetAlign(widgets::TAlign::alClient);
            map->SetVisible(true);
            map->SetServices(&layer.services);
            map->ChartView = [this](TMapChartView& v) {
                v.StartCycle = 0;
                v.Dates = dates;
                v.BarX.clear();
                for (std::size_t i = 0; i < dates.size(); ++i)
                    v.BarX.push_back(2 + 4 * int(i));
                v.HalfBar = 2;
                return true;
            };
            map->NowMs = [this] { return now; };
            page->AddChild(map, false);
        }
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        if (map) {
            map->OnInitialize();
            map->OnSizeChange();
            map->ChangeSectorName("板块");
            if (mgr->request->on)
                mgr->request->on(true, 0, "");  // the download's completion
            map->TimerTick();
        }
    }
    void Repaint() {
        frame.InvalidateRect(frame.ClientRect(), true);
        frame.UpdateWindow();
    }

    AppFirst app;
    quotes::reports::test::QuoteLayer layer;
    std::shared_ptr<Mgr> mgr = std::make_shared<Mgr>();
    std::vector<std::string> members;
    std::vector<int> dates;
    ZrPtr<fakes::Sector> sector;
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host;
    Frame frame;
    widgets::TGPPage* page = new widgets::TGPPage;
    TGPSectorMapReport* map = nullptr;
    std::int64_t now = 0;
};

void BM_SectorMapRepaint(benchmark::State& state) {
    Rig rig(true);
    if (rig.map->Rows()->Count() != kMembers || rig.map->HisMapLength() != kDays) {
        state.SkipWithError("the map did not load");
        return;
    }
    rig.Repaint();
    gfx::Bitmap& b = *rig.host.Surface();
    // The first row's first day and the last row's last stored day.
    const auto pixel = [&](int row, int cycle) -> std::uint32_t& {
        const gfx::Rect r = rig.map->Rows()->GetRowRect(row);
        const gfx::Point at = rig.map->ClientPoint2WindowPoint({2 + 4 * cycle, r.top + 5});
        return b.bits()[at.y * b.width() + at.x];
    };
    const auto painted = [&](int row, int cycle) {
        const std::uint32_t c = SectorMapColor(rig.map->RowBands(row)[std::size_t(cycle)]);
        const std::uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        return (pixel(row, cycle) & 0xFFFFFF) == rgb;
    };
    for (auto _ : state) {
        state.PauseTiming();
        pixel(0, 0) = pixel(kMembers - 1, kDays - 1) = 0x123456;
        state.ResumeTiming();
        // All rows drawn again at once, as after a scroll or new data.
        rig.map->Rows()->Refresh();
        if (!painted(0, 0) || !painted(kMembers - 1, kDays - 1)) {
            state.SkipWithError("the map was not painted");
            return;
        }
    }
}
BENCHMARK(BM_SectorMapRepaint)->Unit(benchmark::kMillisecond);

// Baseline: the same cells filled straight onto a canvas of the same size.
void BM_BaselineFillCells(benchmark::State& state) {
    bench::EnsureApp<QGuiApplication>();
    gfx::Bitmap surface(4 * (kDays + 1) + 60, kMembers * 20 + 8, 0xF0F0F0);
    gfx::ImageCanvas dc(surface);
    for (auto _ : state) {
        for (int r = 0; r < kMembers; ++r)
            for (int c = 0; c <= kDays; ++c)
                dc.fillSolid({4 * c, 2 + 20 * r, 4 * c + 4, 2 + 20 * r + 17}, SectorMapColor(1 + (r + c) % 8));
        if ((surface.bits()[surface.width() * 5 + 1] & 0xFFFFFF) == 0xF0F0F0) {
            state.SkipWithError("the cells were not filled");
            return;
        }
    }
}
BENCHMARK(BM_BaselineFillCells)->Unit(benchmark::kMillisecond);

void BM_SectorMapArrangeByTrackedDay(benchmark::State& state) {
    Rig rig(true);
    rig.map->SetArrange(0);
    rig.map->TimerTick();
    int cycle = 10;
    for (auto _ : state) {
        rig.now += 20;
        cycle = cycle == 10 ? 200 : 10;
        rig.map->UpdateInfoText(cycle, true);
        // The first row holds the highest band of that day.
        const std::vector<int> first = rig.map->RowBands(0);
        const std::vector<int> last = rig.map->RowBands(kMembers - 1);
        if (first.empty() || last.empty() || first[std::size_t(cycle)] < last[std::size_t(cycle)]) {
            state.SkipWithError("the rows were not re-ordered");
            return;
        }
    }
}
BENCHMARK(BM_SectorMapArrangeByTrackedDay)->Unit(benchmark::kMicrosecond);

void BM_BaselineSortHundredBands(benchmark::State& state) {
    std::vector<int> bands(kMembers);
    for (int i = 0; i < kMembers; ++i)
        bands[std::size_t(i)] = 1 + (i * 37) % 8;
    for (auto _ : state) {
        std::vector<int> rows(kMembers);
        for (int i = 0; i < kMembers; ++i)
            rows[std::size_t(i)] = i;
        std::sort(rows.begin(), rows.end(), [&](int a, int b) {
            return bands[std::size_t(a)] != bands[std::size_t(b)] ? bands[std::size_t(a)] > bands[std::size_t(b)]
                                                                  : a < b;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BaselineSortHundredBands)->Unit(benchmark::kMicrosecond);

}  // namespace
