#pragma once

// TfrmNewBondCurveTool: the curve display page ("曲线展示"). It shows one
// curve of the curve tree, overlaid with up to four more: the same curve at
// other trade dates, or other curves. Each shown curve is a model that
// fetches its data on a worker; once every model has answered, the page
// draws the chart (tab "图形": the curves at their key terms, spread bars
// in basis points below) and fills the grid (tab "数据"). Models freed
// while their requests run are unhooked; results after "停止提取" are
// dropped. Main thread only.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bond/yieldcurve/uZrYCCurveView.h"
#include "bond/yieldcurve/uZrYCModel.h"
#include "bond/yieldcurve/uZrYCSpace.h"
#include "platform/thread/ThreadAffinity.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tzmchart {
class TZMChart;
}
namespace bond::base::ui {
class TZrB1GridView;
class TZrB1HintWindow;
}  // namespace bond::base::ui

namespace bond::yieldcurve::ui {

class TfrmAddYCCurve;

enum class TZrYCAddOption { ycapDiffrentCurve, ycapDiffrentDate };

// One overlay slot.
struct TZrYCOption {
    TBondCurve* BondCurve = nullptr;
    std::uint32_t SeriesColor = 0;  // 0xBBGGRR
    int LineWidth = 1;
    std::string TradeDate;  // "yyyyMMdd"
    double FutureBaseT = 1.0;
};
using TZrYCOptions = std::array<TZrYCOption, 5>;
struct TZrYCSetOption {
    TZrYCAddOption CurveAddOption = TZrYCAddOption::ycapDiffrentDate;
    TZrYCOptions BondCurvesOption;
};
// The default colours of the slots: blue, brown, green, pink, dark brown.
extern const std::array<std::uint32_t, 5> kYCDefaultColors;
TZrYCOption DefaultYCOption(int ASlot, TBondCurve* ACurve = nullptr);

// A shown curve: its model (owned) and its line colour.
struct TCurveModelSeries {
    std::unique_ptr<TBondCurveModel> BondCurveModel;
    std::uint32_t LineSeriesColor = 0;
    TStringList ColumnsList;
};

class TfrmNewBondCurveTool : public QWidget {
public:
    explicit TfrmNewBondCurveTool(QWidget* AParent = nullptr);
    ~TfrmNewBondCurveTool() override;

    TBondCurve* BondCurve() const { return FBondCurve; }
    // Shows the curve: its name, the data source, slot 0 and the forward term.
    void SetBondCurve(TBondCurve* AValue);
    // The first display: the curve and itself a week earlier, then requests.
    void ShowCurveEx();
    // Requests again with the picked date and forward term.
    void ReloadData();
    void ReQueryCurveData();
    void RebuildModelSeriesList();
    // Rebuilds the models from the option and asks for their data; a model
    // that cannot be made is said, and nothing is asked.
    void RebuildAndQuery();
    void ClearModels();
    void HandleStopRunning();
    // False for a ChinaBond forward curve asked for less than a year.
    bool CheckZDFutureTermValid() const;
    bool IsShortTermPage() const { return IsShortTermCurve(FBondCurve); }
    // The forward term in years: the combo's months / 12; 1.0 when no number.
    double GetSelBaseTAsYear() const;
    void ResetCurveTradeDates();
    // The overlay dialog for the option, run modally (OK applies it).
    void RunOverlayDialog(TZrYCAddOption AOption);

    bool FirstShow() const { return FFirstShow; }
    bool IsRunning() const { return FIsRunning; }
    int SystemOrTemplate = 0;
    const TZrYCSetOption& BondCurvesOption() const { return FBondCurvesOption; }
    void SetBondCurvesOption(const TZrYCSetOption& AValue) { FBondCurvesOption = AValue; }
    const std::vector<std::unique_ptr<TCurveModelSeries>>& BondModelList() const { return FBondModelList; }
    // "yyyyMMdd" of the date picker; a text that is no date sets today.
    std::string SelTradeDate() const;
    void SetSelTradeDate(const std::string& AValue);
    void SetCurveName(const std::string& AText);
    void SetDataOrigin(bool AChinaBond);

    // The views, redrawn after every completed download.
    void ReFillNewChartCurveSeries();
    void RefillCurveGrid();
    const TYCChartPlan& ChartPlan() const { return FChartPlan; }
    const TYCGridTable& GridTable() const { return FGridTable; }
    const std::vector<double>& KeyYears() const;

    // The chart to a picture file the user picks, or to the clipboard.
    enum class TChartOpenStyle { cosWord, cosImage, cosClipboard };
    void ExportChart(TChartOpenStyle AStyle);
    void ExportExcel();
    // The export buttons of the owner follow the visible tab.
    void CurveShowPageChange();
    QAbstractButton* BtnExcelExport = nullptr;
    QAbstractButton* BtnChartExport = nullptr;

    std::function<void()> OnDownloaded;
    std::function<void()> OnDownloading;
    std::function<void()> OnEditEnter, OnEditExit;
    // Error boxes (tests answer without a window): caption, text.
    std::function<void(const std::string&, const std::string&)> ShowMessage;

    tzmchart::TZMChart* Chart() const { return FChart; }
    base::ui::TZrB1GridView* GridView() const { return FGridView; }
    // The band caption shown over the grid's band row.
    base::ui::TZrB1HintWindow* HeaderHint() const { return FHeaderHint; }
    void HandleMouseMove(int x, int y);
    QTabWidget* Tabs() const { return FTabs; }
    QDateEdit* DatePicker() const { return FDate; }
    QComboBox* FutureBaseTCombo() const { return FFutureBaseT; }
    QCheckBox* ShowRateDiff() const { return FShowRateDiff; }
    QCheckBox* ShowKeyYear() const { return FShowKeyYear; }
    QCheckBox* ShowRateDiff2() const { return FShowRateDiff2; }
    QLabel* CurveNameLabel() const { return FCurveName; }
    QPushButton* DiffDateButton() const { return FDiffDate; }
    QPushButton* DiffCurveButton() const { return FDiffCurve; }
    TfrmAddYCCurve* OverlayDialog() const { return FDialog; }
    // Runs the overlay dialog (tests answer without a modal window).
    std::function<int(TfrmAddYCCurve&)> ExecDialog;

    // The toolbar in one row, or in two when the page is too narrow for it.
    void ArrangeToolbar();
    bool IsToolbarInTwoRows() const;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void HandleDownloadFinished();
    void SetBondCurveModelBaseT(TBondCurveModel& AModel, double AFutureBaseT);
    bool CheckCenterCurveIncluded() const;
    bool CheckTermText(bool AFocus);
    std::vector<TYCCurveEntry> Entries() const;
    // A box; false when the tool went while it was up.
    bool Message(const std::string& ACaption, const std::string& AText);

    TBondCurve* FBondCurve = nullptr;
    // Holds on the spaces of the curves it shows (a reloaded tree keeps them).
    std::vector<std::shared_ptr<const void>> FSpaceHolds;
    TZrYCSetOption FBondCurvesOption;
    std::vector<std::unique_ptr<TCurveModelSeries>> FBondModelList;
    int FReqCount = 0;
    bool FIsRunning = false;
    bool FFirstHandle = true;
    bool FFirstShow = true;
    bool FIsDiffrentCurve = false;
    bool FHasChinaBond = false;
    TYCChartPlan FChartPlan;
    TYCGridTable FGridTable;

    QTabWidget* FTabs = nullptr;
    QWidget* FTool = nullptr;
    QDateEdit* FDate = nullptr;
    QWidget* FFutureBaseTPanel = nullptr;
    QComboBox* FFutureBaseT = nullptr;
    QPushButton* FDiffDate = nullptr;
    QPushButton* FDiffCurve = nullptr;
    QCheckBox* FShowRateDiff = nullptr;
    QLabel* FCurveName = nullptr;
    QLabel* FDataOrigin = nullptr;
    tzmchart::TZMChart* FChart = nullptr;
    QCheckBox* FShowKeyYear = nullptr;
    QCheckBox* FShowRateDiff2 = nullptr;
    base::ui::TZrB1GridView* FGridView = nullptr;
    QBoxLayout* FToolRows = nullptr;
    QWidget* FToolFirst = nullptr;
    QWidget* FToolSecond = nullptr;
    base::ui::TZrB1HintWindow* FHeaderHint = nullptr;
    int FMovePosCol = -1, FMovePosRow = -1;
    TfrmAddYCCurve* FDialog = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::yieldcurve::ui
