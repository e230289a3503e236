#pragma once

// The chart add-in tests' fixture: the chart tests' page frame with a price
// pane and indicator panes over a source that also records the data
// object's adjustment and suspension calls, and add-ins created by name
// from the program's factories.

#include "quotes/charts/addins/AddinsStartup.h"
#include "quotes/charts/addins/UDataCycleMapping.h"
#include "quotes/charts/tests/KLineTestKit.h"

#include "testkit/Paths.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace quotes::charts::addins::test {

struct AddinSource : kit::VectorSource {
    std::vector<std::tuple<bool, int, double>> af;
    bool suspention = false;
    std::vector<bool> suspentionCalls;
    std::map<long, std::string> eventTexts;

    void SetHQAFInfo(bool bIsAuto, std::int32_t mode, double date) override { af.emplace_back(bIsAuto, mode, date); }
    bool IsSuspention() override { return suspention; }
    void SetIsSuspention(bool v) override {
        suspention = v;
        suspentionCalls.push_back(v);
    }
    std::string TextByCycle(std::int32_t, double key) override {
        const auto it = eventTexts.find(static_cast<long>(key));
        return it == eventTexts.end() ? std::string() : it->second;
    }
};

struct AddinChart : kit::Chart {
    explicit AddinChart(int w = 800, int h = 600, bool recording = false) : kit::Chart(w, h, recording) {
        registerStartupChartAddins();
    }
    // Creates the add-ins on the price pane and runs their start-up hook.
    void AddPriceAddins(const std::string& names) {
        price->SetAddinsText(names);
        price->Addins().ForEach([](TKLineAddin& a) { a.InitAddin(); });
    }
    void AddIndexAddins(TGPKLineIndex* pane, const std::string& names) {
        pane->SetAddinsText(names);
        pane->Addins().ForEach([](TKLineAddin& a) { a.InitAddin(); });
    }
    // Binds `data` (n day bars unless filled already) and lets it arrive.
    void LoadData(int bars = 200) {
        if (data.dates.empty())
            data.MakeDays(bars);
        data.localStart = std::to_string(data.dates.front());
        data.localEnd = std::to_string(data.dates.back());
        box->SetSource(&data);
        price->OnEndChangeCode();
        price->FireRequest();
        if (net && !net->requests.empty())
            price->NotifyHisDataReceive(net->requests.back().id);
        price->OnDataUpdate(true);
    }
    template <class T>
    T* PriceAddin(const char* name) {
        return dynamic_cast<T*>(price->GetAddinByName(name));
    }

    AddinSource data;
};

// Writes a surface as a PNG into the build folder.
inline std::filesystem::path SavePng(const gfx::Bitmap& b, const char* name) {
    QImage out(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(x, y, b.bits()[y * b.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / name;
    out.save(QString::fromStdString(file.string()), "PNG");
    return file;
}

}  // namespace quotes::charts::addins::test
