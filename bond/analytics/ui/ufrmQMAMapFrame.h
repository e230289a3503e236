#pragma once

// The quote-depth map: bond quotes against a yield curve. TfrmQMAYCTree
// picks the curve from the server's curve tree and a day, and asks for
// that day's curve; TfrmQMADiagram is the chart with the curve's spline,
// the band around it, the quote clouds and one highlighted point;
// TfrmQMABaseFrame loads and queries grids on the quote depth's workers;
// TfrmQMAMapFrame puts them together with the detail grid of every quote,
// the prices behind a clicked point and the curve's points. The quote-depth
// page hosts the map frame. Main thread only.

#include <QDialog>
#include <QPointer>
#include <QSpinBox>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bond/analytics/uZrQMAConst.h"
#include "bond/analytics/uZrQMAMap.h"
#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "core/contracts/ZrTypes.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tzmchart {
class TZMChart;
class TChartObject;
}  // namespace tzmchart
namespace screener::broker {
class TPelmoResponse;
}
namespace widgets {
class TZrF9DataGridNode;
}
namespace bond::base::ui {
class TZrB1Grid;
class TZrB1GridView;
class TZrB1SizePanel;
}  // namespace bond::base::ui

namespace bond::analytics::ui {

enum class TCurveClass { tcChinaBond, tcNormal };
enum class TZrQMADataType { qdtAvgBuy, qdtAvgDSell, qdtPrice, qdtEvaluation };

class TfrmQMAYCTree : public QDialog {
public:
    using TDecodeResponse =
        std::function<void(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse)>;
    TfrmQMAYCTree(TCBAEnv AEnv, QWidget* AParent);

    // Starts the curve tree's download (the cached tree, then a newer one).
    void Init();
    // The tree from the nodes: filtered, under their parents, the default
    // selected (and its curve asked for).
    void FillTree(const yieldcurve::ArrayOfBondCurveCfgNode& ANodes);
    // "确 定": a leaf picked, its curve asked for, the dialog closed.
    void btnSubmitClick();
    void RequestHistoryCurve(const std::string& ACurveID, const QDate& ATradeDate);

    TQMACurveKinds FilterCurveKinds = 0;
    TDecodeResponse OnDecodeResponse;
    std::string CurrentCurveId, CurrentCurveName, DefaultCurveId;
    bool isShortYC = false;
    bool CollapseAll = false;
    TCurveClass CurrentCurveClass() const { return FCurveClass; }
    const std::vector<TQMATreeItem>& Items() const { return FItems; }
    // The request the thread posts (for tests).
    int Requests() const { return FRequests; }

    QTreeWidget* tvCurves;
    QDateEdit* dtpTradeDate;
    QPushButton *rbtSubmit, *RzBtCancel;

private:
    int IndexOf(const QTreeWidgetItem* AItem) const;

    TCBAEnv FEnv;
    std::vector<TQMATreeItem> FItems;
    std::vector<QTreeWidgetItem*> FNodes;
    TCurveClass FCurveClass = TCurveClass::tcNormal;
    int FRequests = 0;
    std::shared_ptr<const int> FAlive = std::make_shared<int>(0);
    platform::ThreadAffinity FThread;
};

// A point's owner: the bond's code (a detail row's or a list entry's).
struct TQMAPointObject;

class TfrmQMADiagram : public QWidget {
public:
    using TShowHint = std::function<void(const std::string& ASeriesName, double x, double y, const std::string& AXLabel,
                                         tzmchart::TChartObject* AObject)>;
    explicit TfrmQMADiagram(QWidget* AParent);
    ~TfrmQMADiagram() override;

    tzmchart::TZMChart* Chart() const { return FChart; }
    const char* PointSeriesName() const { return kQMAPointSeries; }
    void CreateYCSeries();
    // The curve from rows of years and rates (see QMACurvePoints).
    void AddYCCurveData(const std::vector<std::pair<double, double>>& AYearRates, const std::string& AYCSeriesText,
                        bool AIsInit, double& ABeginValue, double& AEndValue);
    void AddBPData(double ABP);
    void DeleteBPSeries();
    void CreateScatterSeries(const std::string& AName, int AThemeIndex);
    void AddScatterSeriesData(const std::string& AName, double X, double Y, const std::string& ACode);
    void DeleteScatterSeriesByName(const std::string& AName);
    void CreateAPointSeries();
    void AddAPointSeriesData(double X, double Y);
    void DeleteAPointSeries();
    void DrawChart();
    // The code a point of the chart carries; empty for none.
    static std::string CodeOf(const tzmchart::TChartObject* AObject);

    TShowHint OnShowHint;

private:
    void Empty(const std::string& AName);

    tzmchart::TZMChart* FChart;
    // The chart's points refer to these; a series emptied frees its own.
    std::map<std::string, std::vector<std::unique_ptr<TQMAPointObject>>> FObjects;
};

class TfrmQMABaseFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmQMABaseFrame(TCBAEnv AEnv, QWidget* AParent);
    virtual void LoadGridConfig(base::ui::TZrB1GridView& AGrid, std::function<void()> AOnTerminate);
    virtual void QueryGridData(base::ui::TZrB1GridView& AGrid, std::function<void()> AOnTerminate);

protected:
    const TCBAEnv& Env() const { return FEnv; }

private:
    TCBAEnv FEnv;
};

// A spin edit that tells which of its buttons moved it.
class TQMASpinEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<void(TSpinButtonType)> OnButtonClick;
    void stepBy(int ASteps) override;
};

class TfrmQMAMapFrame : public TfrmQMABaseFrame {
public:
    using TGetData = std::function<bool(QObject* ASender, const std::string& AZelmCode, TZrQMADataType ADataType,
                                        double& X, double& Y)>;
    TfrmQMAMapFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmQMAMapFrame() override;

    void Init();
    void QueryDetailData(const QDate& ADate, bool AIsZelmcodeList, const std::string& APriceType,
                         const std::string& AQuoteCom, const std::string& ABondType);
    void QueryMainGridData(const std::vector<std::string>& AList);
    void SetOnGetData(TGetData AValue) { FOnGetData = std::move(AValue); }
    void SetOnChartChange(std::function<void(QObject*)> AValue) { FOnChartChange = std::move(AValue); }
    void SetOnNodeDataDblClick(std::function<void(const std::string& ACode)> AValue);
    TfrmQMAYCTree* FrmYCTree();
    TfrmQMADiagram* Diagram() const { return FChart; }

    // The handlers.
    void CurveGridLoaded();
    void QueryDetails();
    void DetailDataLoaded();
    void CurveDataDecoded(const TStringList& AColumns, screener::broker::TPelmoResponse& AResponse);
    void DrawCurve(bool AIsInit);
    void RedrawBand();
    void RebuildQuoteClouds();
    void RebuildValueClouds();
    void Draw(bool AKeepPoint = false);
    void PointClicked(const std::string& ASeriesName, const std::string& AXLabel, tzmchart::TChartObject* AObject);
    void PricePointClicked(widgets::TZrF9DataGridNode* ARow);
    void ApplyKeyYearFilter();
    void BeginButton(TSpinButtonType AButton);
    void EndButton(TSpinButtonType AButton);
    std::string HintOf(const std::string& ASeriesName, const std::string& AXLabel, double AY,
                       tzmchart::TChartObject* AObject) const;
    // The detail grid's rows as the rules read them.
    std::vector<TQMADetailQuote> DetailRows() const;
    int MaxRemainYear() const { return FMaxRemainYear; }

    QTabWidget* pgeMain;
    base::ui::TZrB1SizePanel* pnlParam;
    QWidget *pnlChart, *pnlPriceGrid, *pnlYC;
    QLabel *lblZelmCode, *lbl3;
    TQMASpinEdit *edtBegin, *edtEnd, *edtBP;
    QCheckBox *chkBP, *chkBuy, *chkSell, *chkBuyAvg, *chkSellAvg, *chkPrice, *chkEvaluation, *chkOnlyKeyYear;
    QLineEdit* edtYCName;
    QPushButton *btnSelectYC, *btnZoomInOut;
    base::ui::TZrB1GridView *FDetailGrid, *FPriceGrid, *FYCDataGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TQMAYearRange Range() const;
    void SetRange(const TQMAYearRange& ARange);
    void QuoteCloud(QCheckBox* ABox, bool ABuy);
    void ValueCloud(QCheckBox* ABox, TZrQMADataType AType);
    std::vector<double> KeyYears() const;

    TfrmQMADiagram* FChart = nullptr;
    QPointer<TfrmQMAYCTree> FFrmYCTree;
    TQMADetailQuery FQuery;
    bool FCurveGridLoaded = false;
    bool FDetailGridLoaded = false;
    bool FKeepPoint = false;
    int FMaxRemainYear = 5;
    // The drawn curve's first and last year, once it came.
    std::optional<std::pair<double, double>> FCurveYears;
    TGetData FOnGetData;
    std::function<void(QObject*)> FOnChartChange;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analytics::ui
