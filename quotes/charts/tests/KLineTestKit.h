#pragma once

// What the chart tests and the benchmark share: bars held as plain vectors
// (with the MA, volume, MACD and KDJ lines computed here the plain way),
// a request adapter that answers the price pane as the quotes add-in does,
// and a page frame holding a container with a price pane and volume, MACD
// and KDJ panes.

#include "core/contracts/ISession.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "testkit/TempDir.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quotes::charts::kit {

// The weekdays from 1990-01-01 on, as yyyymmdd: `skip` of them left out,
// then `n`.
inline std::vector<int> Weekdays(int skip, int n) {
    using namespace std::chrono;
    std::vector<int> out;
    for (sys_days d = sys_days{year{1990} / January / 1}; static_cast<int>(out.size()) < n; d += days{1}) {
        const unsigned wd = weekday{d}.c_encoding();
        if (wd == 0 || wd == 6 || skip-- > 0)
            continue;
        const year_month_day ymd{d};
        out.push_back(static_cast<int>(ymd.year()) * 10000 +
                      static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                      static_cast<int>(static_cast<unsigned>(ymd.day())));
    }
    return out;
}

struct VectorSource : IKLineDataSource {
    std::string code = "600000.SH";
    std::string name = "浦发银行";
    std::map<std::int32_t, std::vector<double>> data;
    std::map<std::int32_t, std::int32_t> starts;
    std::vector<int> dates, times;
    std::string localStart, localEnd;
    bool localNew = false, localOld = false;
    int cycle = 1120;
    std::vector<std::int32_t> prepared;
    std::map<std::int32_t, std::pair<std::size_t, std::vector<double>>> computed;

    // n day bars: a slow wave with a daily wobble; opens alternate below and
    // above the close so both candle colours show.
    void MakeDays(int n, int firstDay = 0) {
        data.clear();
        dates.clear();
        times.clear();
        const std::vector<int> days = Weekdays(firstDay, n);
        for (int i = 0; i < n; ++i) {
            const double c = 20 + 8 * std::sin((i + firstDay) / 40.0) + 1.5 * std::sin((i + firstDay) * 1.7);
            const double o = c + ((i % 3 == 0) ? 0.6 : -0.5);
            AddBar(days[static_cast<std::size_t>(i)], 0, o, std::max(o, c) + 0.4, std::min(o, c) - 0.4, c,
                   1e5 + 5e4 * std::fabs(std::sin(i * 0.3)));
        }
    }
    // One-minute bars of whole days or parts of them: (date, minutes) each,
    // from 09:30 on, a gentle rise within each day.
    void MakeMinuteDays(const std::vector<std::pair<int, int>>& days) {
        data.clear();
        dates.clear();
        times.clear();
        for (const auto& [date, minutes] : days)
            for (int m = 0; m < minutes; ++m) {
                const int t = 9 * 60 + 30 + m;
                AddBar(date, t / 60 * 10000 + t % 60 * 100, 20, 20.5, 19.5, 20 + 0.01 * m, 1e4);
            }
        localStart = std::to_string(dates.front());
        localEnd = std::to_string(dates.back());
    }
    void AddBar(int date, int time, double o, double h, double l, double c, double v) {
        const double prev = data[kItemClose].empty() ? o : data[kItemClose].back();
        dates.push_back(date);
        times.push_back(time);
        data[kItemDateTime].push_back(date);
        data[kItemOpen].push_back(o);
        data[kItemHigh].push_back(h);
        data[kItemLow].push_back(l);
        data[kItemClose].push_back(c);
        data[kItemPrevClose].push_back(prev);
        data[kItemVolume].push_back(v);
        data[kItemAmount].push_back(v * c);
        data[kItemValidity].push_back(1);
    }

    std::vector<TKLineSecondary> secondaries;
    std::vector<TKLineSecondary> SecondarySecurities() override { return secondaries; }
    std::string SecurityID() override { return code; }
    std::string SecurityName() override { return name; }
    void SetCycleType(std::int32_t c) override { cycle = c; }
    void Prepare(std::int32_t item, const std::vector<double>& params) override {
        prepared.push_back(item);
        // As a data object does, an item is computed once per change of the
        // bars or of its parameters.
        const std::size_t bars = data[kItemClose].size();
        auto& seen = computed[item];
        if (seen.first == bars && seen.second == params && data.count(item))
            return;
        seen = {bars, params};
        const std::vector<double>& close = data[kItemClose];
        if (item >= 10 && item <= 17 && params.size() >= 2)
            Average(item, close, static_cast<int>(params[1]));
        else if (item >= 18 && item <= 22 && !params.empty() && params.back() > 0)
            Average(item, data[kItemVolume], static_cast<int>(params.back()));
        else if (item == 23 || item == 24 || item == 25)
            MACD();
        else if (item == 27 || item == 28 || item == 29)
            KDJ();
    }
    std::span<const double> Series(std::int32_t item) override {
        auto it = data.find(item);
        return it == data.end() ? std::span<const double>{} : std::span<const double>(it->second);
    }
    std::int32_t DataStartCycle(std::int32_t item) override {
        auto it = starts.find(item);
        return it == starts.end() ? 0 : it->second;
    }
    std::int32_t BarDate(std::int32_t bar) override {
        return bar >= 0 && bar < static_cast<int>(dates.size()) ? dates[static_cast<std::size_t>(bar)] : 0;
    }
    std::int32_t BarTime(std::int32_t bar) override {
        return bar >= 0 && bar < static_cast<int>(times.size()) ? times[static_cast<std::size_t>(bar)] : 0;
    }
    // As the data object looks a date up when set: over the bars' date-times,
    // so for minute bars a date is found at none of its bars and, to the
    // left, lands on the previous day's last bar.
    bool dataObjectLookup = false;
    std::int32_t CycleByDate(std::int32_t date, bool left) override {
        if (dates.empty())
            return -1;
        if (dataObjectLookup) {
            std::int32_t i = 0;
            const auto n = static_cast<std::int32_t>(dates.size());
            while (i < n && std::pair{dates[static_cast<std::size_t>(i)], times[static_cast<std::size_t>(i)]} <
                                std::pair{date, 0})
                ++i;
            if (i < n && dates[static_cast<std::size_t>(i)] == date && times[static_cast<std::size_t>(i)] == 0)
                return i;
            return left ? std::max(i - 1, 0) : std::min(i, n - 1);
        }
        auto it = std::lower_bound(dates.begin(), dates.end(), date);
        if (it != dates.end() && *it == date)
            return static_cast<std::int32_t>(it - dates.begin());
        const auto i = static_cast<std::int32_t>(it - dates.begin());
        const std::int32_t r = left ? i - 1 : i;
        return r < 0 || r >= static_cast<std::int32_t>(dates.size()) ? -2 : r;
    }
    std::string HistoryDataStartDate() override { return localStart; }
    std::string HistoryDataEndDate() override { return localEnd; }
    bool HisLocalDataNew() override { return localNew; }
    bool HisLocalDataOld() override { return localOld; }

    // The plain p-bar average of the close from bar p - 1 on.
    void Average(std::int32_t item, const std::vector<double>& close, int p) {
        std::vector<double>& out = data[item];
        out.assign(close.size(), 0);
        starts[item] = p;
        double sum = 0;
        for (std::size_t i = 0; i < close.size(); ++i) {
            sum += close[i];
            if (i >= static_cast<std::size_t>(p))
                sum -= close[i - static_cast<std::size_t>(p)];
            if (p > 0 && i + 1 >= static_cast<std::size_t>(p))
                out[i] = sum / p;
        }
    }
    void MACD() {
        const std::vector<double> close = data[kItemClose];
        std::vector<double> dif(close.size()), dea(close.size()), bar(close.size());
        double e12 = close.empty() ? 0 : close[0], e26 = e12, d = 0;
        for (std::size_t i = 0; i < close.size(); ++i) {
            e12 = e12 + (close[i] - e12) * 2 / 13;
            e26 = e26 + (close[i] - e26) * 2 / 27;
            dif[i] = e12 - e26;
            d = d + (dif[i] - d) * 2 / 10;
            dea[i] = d;
            bar[i] = 2 * (dif[i] - dea[i]);
        }
        data[23] = dif;
        data[24] = dea;
        data[25] = bar;
        starts[23] = starts[24] = starts[25] = 0;
    }
    void KDJ() {
        const std::vector<double>&h = data[kItemHigh], &l = data[kItemLow], &c = data[kItemClose];
        std::vector<double> k(c.size()), d(c.size()), j(c.size());
        double kv = 50, dv = 50;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const std::size_t from = i >= 8 ? i - 8 : 0;
            const double hi =
                *std::max_element(h.begin() + static_cast<long>(from), h.begin() + static_cast<long>(i) + 1);
            const double lo =
                *std::min_element(l.begin() + static_cast<long>(from), l.begin() + static_cast<long>(i) + 1);
            const double rsv = hi > lo ? (c[i] - lo) / (hi - lo) * 100 : 50;
            kv = (2 * kv + rsv) / 3;
            dv = (2 * dv + kv) / 3;
            k[i] = kv;
            d[i] = dv;
            j[i] = 3 * kv - 2 * dv;
        }
        data[27] = k;
        data[28] = d;
        data[29] = j;
        starts[27] = starts[28] = starts[29] = 0;
    }
};

// 300 days of the wave with the items the data window reads besides the
// bars, and a hand-made newest bar: open 10, high 10.5, low 9.8, close 10.25
// over a previous close of 10 and a previous settlement of 10.4, volume
// 123456 (amount 123456 x 10.25 = 1265424).
struct InfoWindowSource : VectorSource {
    void Make() {
        MakeDays(300);
        AddBar(Weekdays(300, 1).front(), 0, 10, 10.5, 9.8, 10.25, 123456);
        data[kItemPrevClose].back() = 10;
        const auto &c = data[kItemClose], &pc = data[kItemPrevClose], &h = data[kItemHigh], &l = data[kItemLow];
        for (std::size_t b = 0; b < c.size(); ++b) {
            data[kItemAverage].push_back((h[b] + l[b]) / 2);
            data[102].push_back(c[b] - pc[b]);
            data[133].push_back((c[b] - pc[b]) / pc[b] * 100);
            data[103].push_back((h[b] - l[b]) / pc[b] * 100);
            data[104].push_back(1.23);
            data[108].push_back(10.4);
        }
        localStart = std::to_string(dates.front());
        localEnd = std::to_string(dates.back());
    }
};

// The quotes add-in's answer to a price pane's fired request.
struct KLineAdapter : widgets::IHQNetAdapter, IKLineHistoryRequester {
    struct Request {
        std::string start, end;
        int type = 0;
        std::int32_t id = 0;
        std::string code;  // the secondary security's; empty for the pane's own
        std::uint32_t widget = 0;
    };
    std::vector<Request> requests;
    std::vector<Request> secondary;
    void RequestKLineHisData(const std::string& start, const std::string& end, std::uint32_t widgetID,
                             const std::string& securityID, std::int32_t type) override {
        secondary.push_back({start, end, type, 0, securityID, widgetID});
    }
    int indexRequests = 0;
    std::int32_t nextId = 0;

    void FireRequests(bool, bool) override {}
    void SubscribeData(widgets::THQBaseWidget*) override {}
    void SubscribeData(widgets::IZrHQSecurityNew*, const std::vector<std::int32_t>&, std::uint32_t) override {}
    void UnSubscribeData(widgets::THQBaseWidget*) override {}
    void UnSubscribeData(widgets::IZrHQSecurityNew*) override {}
    void ProcessSubObjRequest(widgets::THQBaseWidget*) override {}
    std::vector<widgets::THQBaseWidget*> GetLastVisibleObjects() override { return {}; }
    bool Disable() const override { return false; }
    void SetDisable(bool) override {}
    void ProcessObjRequest(widgets::THQBaseWidget* w) override {
        if (dynamic_cast<TGPKLineIndex*>(w)) {
            ++indexRequests;
            return;
        }
        auto* k = dynamic_cast<TGPKLine*>(w);
        if (!k || !k->Source())
            return;
        const std::string start = k->DownloadStartDate(), end = k->DownloadEndDate();
        k->RequestSecondaryData(start);
        const int type = k->RequestType();
        const std::vector<int> params{type, k->CycleType()};
        if (k->IsNeedRequestHisData(k->Source()->SecurityID(), params)) {
            requests.push_back({start, end, type, ++nextId, {}, 0});
            k->SaveRequestID(nextId, k->Source()->SecurityID(), params);
        }
        k->Addins().ForEach([](TKLineAddin& a) { a.FireAddinRequest(); });
        k->SetFirstRequestFlag(false);
    }
};

inline constexpr const char* kMAParam = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <defaultParams>
    <param title="常用" period="day" matype="pma">
      <item value="5" visible="true"/><item value="10" visible="true"/><item value="20" visible="true"/>
      <item value="30" visible="true"/><item value="60" visible="true"/><item value="120" visible="true"/>
      <item value="250" visible="true"/><item value="500" visible="true"/>
    </param>
  </defaultParams>
  <defaultVolParams>
    <item value="5" visible="true"/><item value="10" visible="true"/>
  </defaultVolParams>
</configuration>
)";

// The frame's security look-up: names by code.
struct NamedSecurity : TZrRefCounted, IZrSecurity {
    explicit NamedSecurity(std::string n) : name(std::move(n)) {}
    std::string GetZelmCode() override { return {}; }
    std::string GetStockCode() override { return {}; }
    std::string GetStockName() override { return name; }
    std::string GetStockType() override { return "A"; }
    std::string name;
};
struct NamingFrame : widgets::TGraphicsFrameEx {
    std::map<std::string, std::string> names;
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        const auto it = names.find(code);
        return it == names.end() ? nullptr : ZrPtr<IZrSecurity>(zrMake<NamedSecurity>(it->second));
    }
};

// A page of the frame: the widgets on it find their associated widgets.
struct PageObject : widgets::TContainerObject {
    int GetWidgetType() const override { return widgets::kWidgetTypePage; }
};

// `bars` days as the local store holds them.
inline void MakeLocalDays(VectorSource& ASource, int ABars) {
    ASource.MakeDays(ABars);
    ASource.localStart = std::to_string(ASource.dates.front());
    ASource.localEnd = std::to_string(ASource.dates.back());
}

// The chart takes its days as after a code change: the request goes out,
// its answer comes in and the data update follows.
inline void LoadChart(TGPKLineContainer& ABox, TGPKLine& APrice, KLineAdapter* ANet, VectorSource& ASource) {
    ABox.SetSource(&ASource);
    APrice.OnEndChangeCode();
    APrice.FireRequest();
    if (ANet && !ANet->requests.empty())
        APrice.NotifyHisDataReceive(ANet->requests.back().id);
    APrice.OnDataUpdate(true);
}

// The frame's window: records the menus it pops up and answers the given
// tags in turn (0 when none is left).
struct MenuHost : widgets::test::TestHost {
    explicit MenuHost(bool recording = false) : TestHost(1200, 800, recording) {}
    std::vector<std::vector<widgets::TMenuItem>> menus;
    std::vector<int> answers;
    int PopupMenu(const std::vector<widgets::TMenuItem>& items, gfx::Point) override {
        menus.push_back(items);
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// A page frame over a window surface with a container: the price pane
// (initial height 300) over volume, MACD and KDJ panes (100 each); inPage
// puts the container on a page.
struct Chart {
    explicit Chart(int w, int h, bool recording = false, bool inPage = false) : host(w, h, recording) {
        dir.write("sys/MAParam.xml", kMAParam);
        frame = std::make_unique<NamingFrame>();
        frame->m_colorMgr = &scheme;
        frame->FSysConfigPath = (dir.path() / "sys").string();
        frame->SetFrameConfigPath((dir.path() / "user").string());
        frame->NetAdapterFactory = [this] {
            auto a = std::make_unique<KLineAdapter>();
            net = a.get();
            return a;
        };
        box = new TGPKLineContainer();
        box->SetID(100);
        box->SetAlign(widgets::TAlign::alClient);
        box->SetVisible(true);
        price = AddPane<TGPKLine>(101, 300);
        price->SetShowGraduation(true);
        vol = AddPane<TGPKLineIndex>(102, 100);
        macd = AddPane<TGPKLineIndex>(103, 100);
        kdj = AddPane<TGPKLineIndex>(104, 100);
        frame->AttachHost(&host);
        if (inPage) {
            page = new PageObject();
            page->SetID(99);
            page->SetAlign(widgets::TAlign::alClient);
            page->SetVisible(true);
            page->AddChild(box, false);
            frame->AddGraphics(page);
        } else {
            frame->AddGraphics(box);
        }
        for (auto* o : std::vector<widgets::THQBaseWidget*>{box, price, vol, macd, kdj})
            o->OnInitialize();
        vol->SetIndexType(1);
        macd->SetIndexType(13);
        kdj->SetIndexType(12);
        box->OnGlyphChange();
        for (auto* o : std::vector<widgets::THQBaseWidget*>{price, vol, macd, kdj})
            o->OnGlyphChange();
        frame->WMSize();
        price->OnFirstShow();
    }
    template <class P>
    P* AddPane(std::uint32_t id, int h) {
        auto* p = new P();
        p->SetID(id);
        p->SetAlign(widgets::TAlign::alClient);
        p->SetInitHeight(h);
        p->SetVisible(true);
        box->AddChild(p, false);
        return p;
    }
    // Binds the data (`bars` of the kit's own, or the bars of a source the
    // caller made that outlives the chart), lets the first request go out
    // and the data arrive.
    void Load(int bars = 400, VectorSource* source = nullptr) {
        if (!source)
            MakeLocalDays(src, bars);
        LoadChart(*box, *price, net, source ? *source : src);
    }
    void Paint() {
        frame->InvalidateRect(frame->ClientRect(), true);
        frame->UpdateWindow();
    }
    // The window surface's pixel as 0x00BBGGRR.
    gfx::Color Pixel(int x, int y) { return host.Surface()->pixel(x, y); }

    testkit::TempDir dir;
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host;
    VectorSource src;
    std::unique_ptr<NamingFrame> frame;
    KLineAdapter* net = nullptr;
    PageObject* page = nullptr;
    TGPKLineContainer* box = nullptr;
    TGPKLine* price = nullptr;
    TGPKLineIndex* vol = nullptr;
    TGPKLineIndex* macd = nullptr;
    TGPKLineIndex* kdj = nullptr;
};

}  // namespace quotes::charts::kit
