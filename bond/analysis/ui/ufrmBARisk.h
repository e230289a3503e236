#pragma once

// The risk-return scatter ("BondRisk", the frame page 3807 hosts): a
// sector's bonds on an analysis day, one point per bond for the chosen pair
// (yield or volatility against remaining term, duration or volatility),
// each with a hint. The sector comes from the tree of bond sectors and the
// user's own; choices of pair, volatility type and interval work on the rows
// in hand. Main thread only (checked).

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Components/tzmchart/uZrChartTypes.h"
#include "bond/analysis/uZrBARules.h"
#include "bond/analysis/ui/ufrmBABaseFrame.h"

class QComboBox;
class QDateEdit;
class QProgressBar;
class QTabWidget;
class QTreeWidget;

namespace bond::analysis::ui {

inline constexpr const char* kBARiskSeries = "风险收益散点图";

// The hint a scatter point carries.
class THint : public tzmchart::TChartObject {
public:
    explicit THint(std::string AInfo) : HintInfo(std::move(AInfo)) {}
    std::string HintInfo;
};

// The scatter of the bonds: the series, titles and points; the hints the
// points refer to go into AHints (kept as long as the points). Also what the
// benchmark times.
void DrawBARiskScatter(tzmchart::TZMChart& AChart, const std::vector<TBARiskBond>& ABonds, TRiskReturnKind AKind,
                       const std::string& ASector, std::vector<std::unique_ptr<THint>>& AHints);

class TfrmBARisk : public TfrmBABaseFrame {
public:
    TfrmBARisk(TBAEnv AEnv, QWidget* AParent);
    ~TfrmBARisk() override;

    void QueryData() override;
    void ExportExcel() override;
    base::ui::TZrB1Grid* DataGrid() override;
    tzmchart::TZMChart* Chart() override { return wcScatter; }

    void tvBondSectorDblClick();
    void dtpTradeDateChange();
    void cmbKindChange();
    void cmbCalcSpaceChange();
    void cmbCompareChange();
    void AfterLoadGridData();
    // The rows as the scatter reads them.
    std::vector<TBARiskBond> Bonds();
    TRiskReturnKind Kind() const { return FKind; }
    TWaveRateType WaveType() const { return FWaveType; }
    TWaveRateSpace WaveSpace() const { return FWaveSpace; }
    // The chart's hint of a point (what the mouse shows).
    std::string HintOf(tzmchart::TChartObject* AObject) const;

    QTreeWidget* tvBondSector;
    QProgressBar* pbProgress;
    QDateEdit* dtpTradeDate;
    QWidget *RzPanel4, *RzPanel5;
    QComboBox *cmbKind, *cmbCalcSpace, *cmbCompare;
    QTabWidget* pgeMain;
    tzmchart::TZMChart* wcScatter;
    base::ui::TZrB1GridView* FDataGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    std::string SectorTitle() const;
    void ResetChart();
    void LayoutColumns();
    void DrawScatter();
    void ShowLoadState();

    TRiskReturnKind FKind = TRiskReturnKind::riReturnRemainYear;
    TWaveRateType FWaveType = TWaveRateType::wrNetPrice;
    TWaveRateSpace FWaveSpace = TWaveRateSpace::ws10Day;
    std::vector<std::unique_ptr<THint>> FHints;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui
