#pragma once

// The comparison frame ("BondAnalyse", page 3803): a benchmark and up to
// four bonds over a date range, by yield, net or full price, as raw values
// or as differences to the benchmark (computed here), optionally with a
// yield curve. One row per trade date in the data grid, one line per bond in
// the chart. Main thread only (checked).

#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bond/analysis/uZrBARules.h"
#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABaseFrame.h"

class QComboBox;
class QDateEdit;
class QDialog;
class QTabWidget;

namespace bond::analytics::ui {
class TfrmQMAYCTree;
}

namespace bond::analysis::ui {

// One chosen bond of a query.
struct TBondInfo {
    std::string BondName, BondCode;
    gfx::Color BondColor = 0, BondCurveColor = 0;
};

// The curve kinds the picker leaves out, with and without the bond-yield right.
inline constexpr unsigned kBACompareCurveFilterRight = 3922682;
inline constexpr unsigned kBACompareCurveFilter = 3931130;

// The comparison chart from the data rows (display texts by column): the
// series named by the given column captions, coloured by bond. Also what
// the benchmark times.
void DrawBACompareChart(tzmchart::TZMChart& AChart, const std::vector<TBARow>& ARows,
                        const std::vector<TBondInfo>& ABonds, TBACompareType AType, TBACompareMode AMode,
                        bool AWithCurve, const std::function<std::string(int AColumn)>& ACaptionOf);

class TfrmBABondAnalyse : public TfrmBABaseFrame, public TBASlotHooks {
public:
    TfrmBABondAnalyse(TBAEnv AEnv, QWidget* AParent);
    ~TfrmBABondAnalyse() override;

    void QueryData() override { btnQueryClick(); }
    void ExportExcel() override;
    base::ui::TZrB1Grid* DataGrid() override;
    tzmchart::TZMChart* Chart() override { return wcChart; }
    bool IsSecurityIDInput(QLineEdit& AEdit) override;

    void btnQueryClick();
    void cbbComTypeChange();
    void cbbComModelChange();
    void chkYCNameClick();
    void edtYCNameButtonClick();
    // The data grid's after-load step.
    void AfterLoadGridData();

    TBACompareType ComType() const;
    TBACompareMode ComModel() const;
    const std::vector<TBondInfo>& BondList() const { return FBondList; }
    const std::string& Unit() const { return FUnit; }
    analytics::ui::TfrmQMAYCTree* YCTree() const { return FYCTree; }
    // Runs a modal dialog (tests answer without a window).
    std::function<int(QDialog&)> ExecDialog;
    // The bond picker for a slot edit (the main frame's).

    TBABondSlots* pnlLeft;
    QDateEdit *dtpBeginDate, *dtpEndDate;
    QComboBox *cbbComType, *cbbComModel;
    QTabWidget* pgeMain;
    tzmchart::TZMChart* wcChart;
    base::ui::TZrB1GridView *FBondGrid, *FDataGrid;

private:
    bool WithCurve() const;
    std::string CurveId() const;
    void CollectBonds();
    void ShowLoadState();
    void CalcDiff();
    void CalcDiff(std::vector<TBARow>& ARows);
    void LayoutColumns();
    void DrawChart();
    void DrawChart(const std::vector<TBARow>& ARows);
    // The rows' display texts of the first AColumns columns (the rest empty).
    std::vector<TBARow> Rows(int AColumns = 42);
    void CurveDecoded(int ARecords);

    std::vector<TBondInfo> FBondList;
    QPointer<analytics::ui::TfrmQMAYCTree> FYCTree;
    std::string FUnit = "(%)";
    bool FSelectYC = false;
    bool FIsCalcDiff = false;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui
