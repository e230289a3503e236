#pragma once

// TfrmQMAInstitution: the quote-depth page's institution tab. For one
// analysis day the left grid lists the quoting institutions with their
// quote counts ("QMAInstitutionQuot"); up to three are ticked. The right
// grid lists the current institution's quotes; a hidden grid fetches the
// yields of the bonds the ticked institutions quote, which the map draws
// against their remaining years beside its own details of those
// institutions. Main thread only (checked).

#include <map>

#include "bond/analytics/ui/ufrmQMAQueryFrame.h"

namespace bond::analytics::ui {

class TfrmQMAInstitution : public TfrmQMAQueryFrame {
public:
    TfrmQMAInstitution(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmQMAInstitution() override;

    base::ui::TZrB1GridView* Grid() const { return FGrid; }
    base::ui::TZrB1GridView* DetailGrid() const { return FDetailGrid; }
    base::ui::TZrB1GridView* YieldGrid() const { return FYieldGrid; }
    // The codes of the yield grid's visible rows, in order.
    const std::vector<std::string>& ZelmCodeList() const { return FZelmCodeList; }

    void btnLoadDataClick();
    void mniClearSelectClick();
    void mniExportExcelClick();
    void MenuItem3Click();

    void NodeChecked(base::ui::TZrB1Grid& AGrid, base::ui::TZrF9DataGridColumn* AColumn,
                     base::ui::TZrF9DataGridNode* ANode, base::ui::TZrB1NodeState AState) override;
    base::ui::TZrF9DataGridColumn* GetKeyColumn(base::ui::TZrB1Grid& AGrid) override;

    // After the institutions came: a lone one (or the first of none shown)
    // current with its quotes; the ticks re-attached, or the first ticked.
    void AfterInstitutionsLoaded();
    // The map's details and the yields of the ticked institutions.
    void QueryDependentData();
    void ShowYieldPoints();
    bool GetYieldPoint(const std::string& AZelmCode, TZrQMADataType ADataType, double& X, double& Y);
    void InstitutionFocusChanged(base::ui::TZrF9DataGridNode* ANode);
    void ShowQuoteCounts();
    void QuoteDetailFocusChanged();

    QComboBox* cbbPriceType;
    QWidget *pnlLeft, *pnlRight, *pnlYieldDetail;
    QMenu *pmGrid, *pmDetail;
    QAction *mniClearSelect, *mniLoadData, *mniExportExcel, *MenuItem3;

private:
    int Date() const;

    base::ui::TZrB1GridView *FGrid, *FDetailGrid, *FYieldGrid;
    std::vector<std::string> FZelmCodeList;
    // Asked for while the grid's layout was still on its way.
    bool FDetailPending = false, FYieldPending = false;
};

}  // namespace bond::analytics::ui
