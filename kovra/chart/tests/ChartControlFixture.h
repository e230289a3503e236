/*
 * Gives tests a chart control wired to doubles: it draws on a recording canvas and sends its host
 * calls to an object that notes them. SetUp ties host, canvas, bounds and logger to the control
 * before each test; addSeries then fills the top pane and paints once. That paint has to come
 * before a test points at anything in the plot, because it sets the coordinates. After that a test
 * drives the control and reads back what the host, the canvas and the log have kept.
 */
#pragma once

// A chart control over a recording canvas with a host double: two monthly
// series laid out by one paint, so that the plot has its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/gfx/RecordingCanvas.h"

namespace kovra {

class TRecordingHost : public IZrKovraChartHost {
public:
    void SetCursor(TZrKovraCursor ACursor) override { Cursor = ACursor; }
    std::unique_ptr<IZrKovraTextEditor> CreateEditor() override {
        auto e = std::make_unique<TZrKovraMemoryEditor>();
        // The raw pointer is noted before ownership passes to the caller, so a test may use it
        // just as long as the caller keeps the editor alive.
        Editors.push_back(e.get());
        return e;
    }
    gfx::Size HostClientSize() const override { return Client; }
    void PopupChartMenu(int X, int Y) override {
        Menus.push_back("chart " + std::to_string(X) + "," + std::to_string(Y));
    }
    void PopupObjectMenu(int X, int Y) override {
        Menus.push_back("object " + std::to_string(X) + "," + std::to_string(Y));
    }
    void ShowHint(const std::string& AText, int X, int Y) override {
        Hints.push_back(AText + " @" + std::to_string(X) + "," + std::to_string(Y));
    }
    void HideHint() override { ++Hides; }
    bool ShowChartDialog(int AAction) override {
        Dialogs.push_back(AAction);
        return DialogAnswer;
    }

    TZrKovraCursor Cursor = TZrKovraCursor::crDefault;
    std::vector<TZrKovraMemoryEditor*> Editors;
    gfx::Size Client{1000, 700};
    std::vector<std::string> Menus, Hints;
    std::vector<int> Dialogs;
    int Hides = 0;
    bool DialogAnswer = true;
};

// Takes the day before the first of the next month, so February 2020 gives the 29th without a
// table of month lengths. December has its own branch because m + 1 would ask for month 13.
inline int FixtureMonthEnd(int y, int m) {
    return m == 12 ? EncodeKovraDay(y, 12, 31) : EncodeKovraDay(y, m + 1, 1) - 1;
}

inline std::vector<TZrKovraOneData> FixtureMonthly(const std::vector<double>& AValues) {
    std::vector<TZrKovraOneData> out;
    for (std::size_t i = 0; i < AValues.size(); ++i) {
        TZrKovraOneData d{};
        d.Value = AValues[i];
        d.VBeginDate = d.VEndDate = std::uint16_t(FixtureMonthEnd(2020 + int(i / 12), int(i % 12) + 1));
        out.push_back(d);
    }
    return out;
}

inline TZrKovraSeries& FixtureAddSeries(TZrKovraChart& AChart, int APane, std::vector<TZrKovraOneData> APoints,
                                        const std::string& ACaption,
                                        TZrKovraSeriesType AType = TZrKovraSeriesType::stLine) {
    auto s = std::make_unique<TZrKovraSeries>();
    s->SetSeriesType(AType);
    s->Datas = std::move(APoints);
    s->Caption = ACaption;
    s->Color = GetNextSeriesColor();
    return AChart.SubCharts[std::size_t(APane)]->AddSeries(std::move(s));
}

class ChartControlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SeriesColorIndex = 0;
        control.Host = &host;
        control.Canvas = &canvas;
        control.SetBounds(10, 20, 800, 600);
        control.Chart->Canvas = &canvas;
        control.Logger = [this](const std::string& s) { logged.push_back(s); };
    }
    // Two series in the top pane, laid out by a paint.
    void addSeries() {
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({1, 2, 3, 4, 5, 6}), "GDP");
        FixtureAddSeries(*control.Chart, 0, FixtureMonthly({10, 12, 11, 13, 15, 14}), "CPI");
        control.Chart->PrepareSeries();
        control.RepaintAll(canvas, 0, 0, 800, 600);
        // Drops what the layout paint recorded, so that a test sees the operations of its own
        // actions alone.
        canvas.clear();
    }

    TRecordingHost host;
    gfx::RecordingCanvas canvas{800, 600};
    TZrKovraState state;
    // Declared after the host, canvas and state it points to, so it is destroyed before them.
    TZrKovraChartControl control{&state};
    std::vector<std::string> logged;
};

}  // namespace kovra
