/*
 * Stands in for the main window by answering from public fields that a test sets beforehand and by
 * recording the calls it receives. Export reports are answered through a callback, either inside
 * the call or later through Pending. Series lists pass through a small byte format, which the
 * loader checks before it changes anything.
 */
#pragma once

// A main frame for the grid's dialogs, the export and the indicator trees:
// a chart, the session's settings, a data service that answers the export
// report with a code the test chooses (at once, or when the test says), and
// counts of what the trees' actions asked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "platform/gfx/ImageCanvas.h"

namespace kovra {

class TKovraTestFrame final : public IKovraMainFrame {
public:
    TKovraTestFrame() {
        // Gives the chart a canvas that draws into the bitmap it is handed.
        Chart.CanvasMaker = [](gfx::Bitmap& b) -> std::unique_ptr<gfx::Canvas> {
            return std::make_unique<gfx::ImageCanvas>(b);
        };
    }
    bool IsGraphDataDirty() const override { return GraphDirty; }
    void SetIsGraphDataDirty(bool AValue) override { GraphDirty = AValue; }
    void SetStatisticsLabels(const std::string& ADescription, const std::string& AStatistics) override {
        Labels = ADescription + "|" + AStatistics;
    }
    int DataGraphPageIndex() const override { return PageIndex; }
    TZrKovraChartControl* ActiveChartControl() const override { return nullptr; }
    // The getter is const but callers get a chart they may change. Casting const away is valid as
    // long as the frame itself is not a const object; the same holds for State().
    TZrKovraChartControl* WorkSpaceChartControl() const override { return const_cast<TZrKovraChartControl*>(&Chart); }
    void SendExportInfo(const TZrKovraSeriesList& ASeries, std::function<void(int)> ADone) override {
        // Recorded before the answer, so a callback that looks at Reported finds its own list
        // there. ADone must not be empty when the answer is immediate. With AnswerLater a second
        // report replaces a Pending callback not yet called.
        Reported.push_back(ASeries);
        if (AnswerLater)
            Pending = std::move(ADone);
        else
            ADone(AnswerCode);
    }
    void ViewGraph() override {
        ++Views;
        // Viewing the graph counts as bringing it up to date.
        GraphDirty = false;
    }
    TZrKovraWorkfileSeries* HighestFrequencySeries() const override { return Highest; }
    // The indicator trees' actions: counted.
    bool IsCustomMode() const override { return Custom; }
    void AddIndicationsToWorkFile() override { ++Added; }
    void ViewData() override { ++Loaded; }
    bool QueryIndicationsCanViewData() const override { return CanView; }
    bool IsTreeHintPlace(int, int) const override { return HintPlace; }
    std::string ExportFolder() const override { return Exports; }
    void OpenHelp(const std::string& APage) override { HelpOpened.push_back(APage); }
    TZrKovraState* State() const override { return const_cast<TZrKovraState*>(&Settings); }
    TZrKovraProfile* UserProfile() const override { return Profile; }
    void SaveSeriesListToStream(std::string& AStream) override { AStream += SeriesListBytes; }
    // The position is tested first, because the unsigned subtraction would wrap once at is past
    // the end. For "\x03abc" at 0, 4 - 0 - 1 = 3 bytes remain, enough for the length 3, and at
    // moves to 4. A short list throws with at and LoadedList unchanged.
    void LoadSeriesListFromStream(std::string_view AStream, std::size_t& at) override {
        // The test list: a length byte and that many bytes.
        if (at >= AStream.size() || AStream.size() - at - 1 < static_cast<unsigned char>(AStream[at]))
            throw EReadError("short list");
        // Read as unsigned, so a length byte above 127 does not turn negative.
        const std::size_t n = static_cast<unsigned char>(AStream[at]);
        LoadedList = std::string(AStream.substr(at + 1, n));
        at += 1 + n;
    }

    TZrKovraChartControl Chart;
    TZrKovraState Settings;
    TZrKovraProfile* Profile = nullptr;
    TZrKovraWorkfileSeries* Highest = nullptr;
    bool GraphDirty = false;
    int PageIndex = 0;
    int Views = 0;
    bool Custom = false;
    bool CanView = false;
    bool HintPlace = true;
    std::string Exports;
    std::vector<std::string> HelpOpened;
    int Added = 0, Loaded = 0;
    int AnswerCode = 1;
    bool AnswerLater = false;
    std::function<void(int)> Pending;
    std::vector<TZrKovraSeriesList> Reported;
    std::string Labels;
    // Written as two literals because a, b and c are hex digits and would be taken into the \x03
    // escape.
    std::string SeriesListBytes = std::string(
        "\x03"
        "abc",
        4);
    std::string LoadedList;
};

}  // namespace kovra
