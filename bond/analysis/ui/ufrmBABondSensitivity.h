#pragma once

// The sensitivity frame ("BondSensitivity", page 3801): how yield and
// duration of up to five bonds follow their net price on one day. The server
// answers a row per bond and price of the grid asked; the chart draws a line
// per bond for the chosen pair, each bond's rows get a tab of their own and
// the workbook a sheet per bond. Main thread only (checked).

#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bond/analysis/ui/uZrBABondSlots.h"
#include "bond/analysis/ui/ufrmBABaseFrame.h"
#include "bond/analysis/ui/ufrmBABondAnalyse.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QSpinBox;
class QTabWidget;

namespace bond::analysis::ui {

class TfrmBABondSensitivity : public TfrmBABaseFrame, public TBASlotHooks {
public:
    TfrmBABondSensitivity(TBAEnv AEnv, QWidget* AParent);
    ~TfrmBABondSensitivity() override;

    void QueryData() override { btnQueryClick(); }
    // The workbook: a sheet per shown tab, to the file the user picks; an
    // error is shown and leaves no file behind. False when nothing was written.
    void ExportExcel() override { WriteWorkbook(); }
    bool WriteWorkbook();
    // The sheets' contents (for tests): per shown tab its name and rows.
    struct TSheetRows {
        std::string Name;
        std::vector<std::vector<std::string>> Rows;
    };
    std::vector<TSheetRows> WorkbookSheets();
    base::ui::TZrB1Grid* DataGrid() override;
    tzmchart::TZMChart* Chart() override { return wcChart; }
    bool IsSecurityIDInput(QLineEdit& AEdit) override;

    void btnQueryClick();
    void cbbAnalyseChange();
    void pgeDataMainChange();
    void AfterLoadGridData();
    // A range or step above 200 goes back to 200.
    void edtChangeAreaChange();
    void edtSpaceChange();
    // The grid of a data tab (0-based); null before its first load.
    base::ui::TZrB1GridView* TabGrid(int ATab) const { return FTabGrids[std::size_t(ATab)]; }
    const std::vector<TBondInfo>& BondList() const { return FBondList; }

    TBABondSlots* pnlLeft;
    QDateEdit* dtpDate;
    QComboBox* cbbAnalyse;
    QDoubleSpinBox* edtNetPrice;
    QSpinBox* edtChangeArea;
    QDoubleSpinBox* edtSpace;
    QTabWidget *pgeMain, *pgeDataMain;
    tzmchart::TZMChart* wcChart;
    base::ui::TZrB1GridView *FBondGrid, *FDataGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void ShowLoadState();
    void DrawChart();
    void LayoutTabs();
    void FillTab(int ATab);
    // The bond a tab shows (its caption, which doubles a name's "&").
    std::string TabBondName(int ATab) const;

    std::vector<TBondInfo> FBondList;
    std::array<QPointer<base::ui::TZrB1GridView>, 5> FTabGrids{};
    std::array<bool, 5> FTabConfigured{};
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui
