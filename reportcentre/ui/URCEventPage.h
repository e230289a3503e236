#pragma once

// The plain report-centre page that a topic command opens until the report
// centre's own pages arrive: one report-centre grid over a data-broker
// report, with a small bar (filter, detail panel, DBF and workbook export)
// and the detail panel beside it. GUI thread only.

#include <memory>
#include <string>

#include "reportcentre/layout/URCRequest.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QPushButton;

namespace reportcentre {
class IURCExportDialogs;
}

namespace reportcentre::ui {

class TZrURCReportGridView;
class TZrURCDetailPanel;
class TZrURCFrameManager;

// Where the report centre's requests go.
inline constexpr const char* kPelmoServerAlias = "pelmodataserver";
inline constexpr const char* kPelmoStockAction = "/Pelmo/DataBroker.aspx?groupname=stock";
// The M&A events report of the stand-in and the data broker.
inline constexpr const char* kMAEventsCommand = "URC_MAEVENTS";
// The report's layout on the server: folder and id.
inline constexpr const char* kStockEventLayoutPath = "Report";
inline constexpr const char* kStockEventLayoutID = "uframeStockEvent";

using layout::PelmoRequestBody;

class TfrmURCEventPage : public widgets::TfrmChildPageBase {
public:
    explicit TfrmURCEventPage(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmURCEventPage() override;

    // The columns of the M&A events report.
    void SetupEventColumns();
    // Posts the grid's command; the answer comes in DoDataReceive.
    void LoadData();
    // Asks for the report's layout; it shows in the layout panel below the
    // grid once it has arrived, and its script loads its own data.
    void LoadLayout();
    QWidget* LayoutPanel() const { return FLayoutPanel; }
    TZrURCFrameManager& FrameManager() { return *FFrameManager; }
    // Fills the grid from a data-broker answer; false (logged) when it
    // cannot be read.
    bool FillFromAnswer(std::string_view AAnswer);

    void DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) override;

    TZrURCReportGridView& GridView() { return *FGridView; }
    TZrURCDetailPanel& DetailPanel() { return *FDetail; }
    // The dialogs of the exports (a test hands its own).
    void SetExportDialogs(IURCExportDialogs* ADialogs) { FDialogs = ADialogs; }
    void ExportDBF();
    void ExportExcel();
    int Loads() const { return FLoads; }

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    // Keeps the report's rows whose texts match every filter entry.
    void ApplyFilter();
    // The memo request's answer into the memo pop-up.
    void ShowMemo(std::string_view AAnswer);

    IZrContext* FContext;
    TZrURCReportGridView* FGridView;
    TZrURCDetailPanel* FDetail;
    QPushButton* FFilterButton;
    QPushButton* FDetailButton;
    std::unique_ptr<screener::broker::TPelmoReport> FReport;
    std::unique_ptr<IURCExportDialogs> FOwnDialogs;
    IURCExportDialogs* FDialogs = nullptr;
    int FLoads = 0;
    std::string FMemoCommand;                  // the memo request running, if any
    std::unique_ptr<TZrDataReq> FGridRequest;  // the grid's last request
    QWidget* FLayoutPanel = nullptr;
    std::unique_ptr<TZrURCFrameManager> FFrameManager;
};

}  // namespace reportcentre::ui
