#pragma once

#include <memory>

#include "kovra/ui/IKovraMainFrame.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;

// The page's side of what the grid and its dialogs ask of their main frame:
// its pages and charts, the session's settings and the export report to the
// data service. Main thread only.
namespace kovra {

class TfrmKovraPage;
class TKovraExportInfoSender;

class TKovraPageMainFrame final : public IKovraMainFrame {
public:
    TKovraPageMainFrame(TfrmKovraPage& APage, IZrContext* AContext, TZrKovraState* AState);
    ~TKovraPageMainFrame();

    bool IsGraphDataDirty() const override;
    void SetIsGraphDataDirty(bool AValue) override;
    void SetStatisticsLabels(const std::string& ADescription, const std::string& AStatistics) override;
    int DataGraphPageIndex() const override;
    TZrKovraChartControl* ActiveChartControl() const override;
    TZrKovraChartControl* WorkSpaceChartControl() const override;
    void SendExportInfo(const TZrKovraSeriesList& ASeries, std::function<void(int)> ADone) override;
    void ViewGraph() override;
    TZrKovraWorkfileSeries* HighestFrequencySeries() const override;
    TZrKovraState* State() const override { return FState; }
    TZrKovraProfile* UserProfile() const override;
    // The page's work file has no stream of its own yet: nothing to write,
    // nothing read.
    void SaveSeriesListToStream(std::string&) override {}
    void LoadSeriesListFromStream(std::string_view, std::size_t&) override;
    // The catalogues, for the search and the note.
    int CurrentDBId() const override;
    int CurrentLanguage() const override;
    std::uint32_t SupportDBs() const override;
    bool HasLoadedTree(int ADBId, int ALanguage) const override;
    void SetDBId(int ADBId, std::function<void()> AOnChanged) override;
    bool IsCustomMode() const override;
    void SetIsCustomMode(bool AValue) override;
    bool LocateCatalogueNode(std::int64_t ANodeId) override;
    void AddNodesToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) override;
    TZrKovraCustomTree* LoadedCustomTree() const override;
    // The indicator trees' actions.
    void AddIndicationsToWorkFile() override;
    void ViewData() override;
    bool QueryIndicationsCanViewData() const override;
    bool IsTreeHintPlace(int AGlobalX, int AGlobalY) const override;
    std::string ExportFolder() const override;
    void OpenHelp(const std::string& APage) override;

private:
    TfrmKovraPage& FPage;
    IZrContext* FContext;
    TZrKovraState* FState;
    std::unique_ptr<TKovraExportInfoSender> FSender;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
