#pragma once

// The body of the report centre's page: the topic's report tree and the
// sectors on the left, one report on the right (a web page, or a layout
// downloaded as form text, made live and driven by its script, whose grids
// fill from the data broker on request threads), with the grid actions,
// the favourites and the single-row transpose. Main thread only.

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/common/URCTopics.h"
#include "reportcentre/layout/URCRequest.h"
#include "reportcentre/ui/URCScriptEngine.h"

class IZrContext;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace screener::broker {
class TPelmoResponse;
class TPelmoReport;
}  // namespace screener::broker

namespace reportcentre {
class IURCExportDialogs;
}

namespace reportcentre::layout {
class TFrameContainer;
class TURCRequestList;
class TURCGridDataRequest;
struct TZrURCReportInfo;
class TZrURCFavManager;
struct TURCWebAction;
}  // namespace reportcentre::layout

namespace reportcentre::ui {

class TfrmURCTreeFrame;
class TURCLayoutFrame;
class TURCLayoutScript;
class TZrURCReportGridView;
class TZrURCDetailPanel;
class TfrmURCWebFrame;
class TZrURCFrameManager;
struct TURCGridSlot;

// Where the single-row transpose floats first: near the frame's lower right
// corner (frame at AX, AY on the screen), at 10 when that leaves no room.
std::pair<int, int> DetailPanelPlace(int AX, int AY, int AWidth, int AHeight);

class TfrmURCMainFrame : public QWidget {
public:
    explicit TfrmURCMainFrame(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmURCMainFrame() override;

    // --- topics -----------------------------------------------------------
    // Runs a topic action (type, list, caption).
    void ExecuteTopicAction(const TURCTopicAction& AAction);
    void SwitchReportTree(const std::string& ATreeName, const std::string& AReportID);
    TURCFrameType FrameType() const { return FFrameType; }

    // --- reports ----------------------------------------------------------
    // The report tree's node changed.
    void ReportTreeChange(QTreeWidgetItem* AItem);
    void LoadData();
    void DoLoadData();
    void TryToStopAllThread();
    bool HasPrivilege() const;

    // --- grid actions ------------------------------------------------------
    void ActFilter();
    void ActFitColumn();
    void ActCopySelected();
    void ActExportToClipboard();
    void ActExportExcel();
    void ActExportDBF();
    void ActViewSelected();
    void ActF9();
    void ActSaveSector();
    void ActAddFavorite();
    void ActManageFavorite();
    void ActFavorite();
    // The favourites in the report tree, the first report shown.
    void FavouriteReportClickAction();
    void FillSectorMembers(std::vector<std::string>& AList) const;
    void UpdateUILanguage();
    // The fit action's caption and image by the current grid's fit type.
    std::string FitColumnCaption() const;
    // Fills a layout's tree with the finance areas from the data server.
    void FillFinanceAreaTree(QTreeWidget& ATree);
    // Asks the data broker where a report lives (its id, layout folder and
    // type); the running requests stop first. AEvent runs on this thread.
    void LoadReportInfo(const std::string& AReport, std::function<void(const layout::TZrURCReportInfo&)> AEvent);
    // Shows a report cell's link (ratings, reports, custom links).
    void ShowReportWebPage(const std::string& AText, const std::string& AZelmCode);

    TfrmURCTreeFrame* URCTreeFrame() const { return FTreeFrame; }
    TURCLayoutFrame* ReportFrame() const { return FReportFrame; }
    TZrURCReportGridView* CurrentGrid() const { return FCurrentGrid; }
    void SetCurrentGrid(TZrURCReportGridView* AGrid);
    // The layout's report grids, in its control list's order.
    std::vector<TZrURCReportGridView*> LayoutGrids() const;
    TZrURCDetailPanel* DetailPanel() const { return FDetail; }
    // The detail panel dropped over the left page control docks into its
    // detail tab; hidden there, the tab goes and the report tab shows.
    bool DetailDocked() const;
    void DockDetailPanel();
    QWidget* DetailTab() const { return FDetailTab; }
    QWidget* pnlTree() const { return FTreePanel; }
    QWidget* pnlWeb() const { return FWebPanel; }
    QWidget* pnlWorkSpace() const { return FWorkSpace; }
    QLabel* lblProcess() const { return FProcess; }
    QLabel* lblReportName() const { return FReportName; }
    QLabel* lblDFMProgress() const { return FDFMProgress; }
    QTabWidget* pcLeft() const { return FPageControl; }
    TfrmURCWebFrame* WebFrame() const { return FWebFrame; }
    QMenu* pmGrid() const { return FGridMenu; }
    layout::TURCRequestList& Requests() { return *FRequests; }
    const std::string& CurrentZelmCode() const { return FCurrentZelmCode; }
    void SetCurrentZelmCode(const std::string& ACode) { FCurrentZelmCode = ACode; }

    // Questions and messages (a test hands its own).
    std::function<void(const std::string& ACaption, const std::string& AText)> ShowMessage;
    std::function<void(const std::string& AText)> SetClipboardText;
    IURCExportDialogs* ExportDialogs = nullptr;
    // Where a web page of a link opens (the page form by default).
    std::function<void(const layout::TURCWebAction&)> OpenWebAction;

    // The page's handlers.
    std::function<bool(TQuoltVersionType)> OnGetFrameworkVersionEvent;
    std::function<void(const std::string&)> OnUpdateCaptionEvent;
    std::function<void()> OnDFMLoaded, EnterEvent, ExitEvent, OnZelmCodeChanged, OnSaveSector;
    std::function<void(TZrURCReportGridView&)> OnGridDblClick;
    std::function<void(QObject&, int AKey)> OnGridKeyUp;
    std::function<void(QObject&)> OnEditorEnter, OnEditorExit;

    // How far a layout's script may run: time, instructions and depth.
    TURCScriptLimits ScriptLimits = DefaultScriptLimits();

private:
    friend struct TURCMainFrameWiring;
    layout::TURCRequestSettings RequestSettings() const;
    void StartLayoutRequest(const layout::TURCFormInfo& AInfo);
    void ShowLayout(const std::string& AReportID, const std::string& AText, bool AAutoCalc);
    void ClearWorkSpace(const std::string& ACaption);
    void LayoutLoaded();
    void PrepareScriptEngine();
    void WireLayoutComponent(const std::string& AName, const std::string& AClass, QObject& AComponent);
    void RequestGridData(TZrURCReportGridView& AGrid);
    void FillGrid(TZrURCReportGridView& AGrid, std::unique_ptr<screener::broker::TPelmoResponse> AResponse);
    void ShowWebReport(const layout::TURCFormInfo& AInfo);
    void MessageBox(const std::string& ACaption, const std::string& AText);
    TURCGridSlot& SlotOf(TZrURCReportGridView& AGrid);
    // The floating detail panel moved; once it rests over the left page
    // control, it docks.
    void DetailPanelMoved();
    void DetailPanelRested();
    void DetailPanelVisibilityChanged();

    IZrContext* FContext;
    TURCFrameType FFrameType = layout::tfStock;
    bool FSectorTreeFilled = false;
    bool FShowDetail = false;
    std::string FCurrentZelmCode = "000001.SZ";
    TfrmURCTreeFrame* FTreeFrame;
    QWidget* FTreePanel;
    QTabWidget* FPageControl;
    QWidget* FDetailTab;
    QLabel* FProcess;
    QLabel* FReportName;
    QLabel* FDFMProgress;
    QWidget* FWorkSpace;
    QWidget* FWebPanel;
    TfrmURCWebFrame* FWebFrame;
    QMenu* FGridMenu;
    TZrURCDetailPanel* FDetail = nullptr;
    // Where the panel was floated first (a window manager's own placement
    // is no drop) and the wait for it to rest after a move.
    QPoint FDetailPlaced;
    QTimer* FDetailRest = nullptr;
    QPointer<TURCLayoutFrame> FReportFrame;
    QPointer<TZrURCReportGridView> FCurrentGrid;
    std::unique_ptr<layout::TFrameContainer> FContainer;
    std::unique_ptr<TURCLayoutScript> FScript;
    // The report whose layout is shown.
    layout::TURCFormInfo FCurrentInfo;
    // The charts' series names, script variables of the next script.
    std::vector<std::pair<std::string, std::string>> FChartSeries;
    // The script's "sectors" variable (null without the sector part).
    std::string* FSectorsVariable = nullptr;
    int FRunningGrids = 0;
    // The layout shown now: grid requests of an older one drop their answers.
    std::shared_ptr<std::atomic<int>> FWorkingLayout;
    std::map<const TZrURCReportGridView*, std::unique_ptr<TURCGridSlot>> FSlots;
    std::unique_ptr<layout::TZrURCFavManager> FFavManager;
    std::unique_ptr<layout::TURCRequestList> FRequests;
    // The data grids' requests (layouts with data grids).
    std::unique_ptr<TZrURCFrameManager> FDataGrids;
    platform::WeakFactory<TfrmURCMainFrame> FWeak{this};
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
