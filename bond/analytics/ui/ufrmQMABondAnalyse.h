#pragma once

// TfrmQMABondAnalyse: the quote-depth page's bond tab. For one analysis
// day it lists the inter-bank bonds with their dealer quotes and derived
// yields ("QMABondAnalyse2"); up to ten ticked bonds go to the map below,
// which draws their yields against their remaining years beside a curve.
// The first load ticks the first bond. "查看详细" opens the bond's detail
// dialog. Main thread only (checked).

#include "bond/analytics/ui/ufrmQMAQueryFrame.h"

namespace bond::analytics::ui {

class TfrmQMABondAnalyse : public TfrmQMAQueryFrame {
public:
    TfrmQMABondAnalyse(TCBAEnv AEnv, QWidget* AParent);

    base::ui::TZrB1GridView* Grid() const { return FGrid; }

    // "提取数据": the list again for the picked day.
    void btnLoadDataClick();
    // "查看详细" (AShow: the menu's, which also shows the dialog).
    void mniViewBondClick(bool AShow);
    void mniClearSelectClick();
    void mniExportExcelClick();

    void NodeChecked(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridColumn* AColumn,
                     base::ui::TZrF9DataGridNode* ANode, base::ui::TZrB1NodeState AState) override;
    base::ui::TZrF9DataGridColumn* GetKeyColumn(base::ui::TZrB1Grid& AGrid) override;

    // The map's point of a ticked bond: its yield of the kind against its
    // remaining years; false for another bond, a missing column or value.
    bool GetBondPoint(const std::string& AZelmCode, TZrQMADataType ADataType, double& X, double& Y);
    // After a load: the first bond ticked when none is, the ticks
    // re-attached, the map asked.
    void AfterBondsLoaded();
    void QueryMap();
    void BondFocusChanged();

    QComboBox *cbbCouponType, *cbbPriceType, *cbbAvgType, *cbbInterest;
    QMenu* pmGrid;
    QAction *mniClearSelect, *mniViewBond, *mniLoadData, *mniExportExcel;

private:
    void BondAnalyseModifyCommand(std::string& ACommand);

    base::ui::TZrB1GridView* FGrid;
};

}  // namespace bond::analytics::ui
