#pragma once

// The liquidity frame ("BondFlow", page 3804): a sector's bonds ranked by a
// liquidity indicator over a period, the weighted sum of their normalised
// volume, turnover and trading days. A double click on a sector lists its
// bonds; the weights are edited in the drop-down of "流动性指标参数",
// which keeps their sum at 100 per cent. Main thread only (checked).

#include <functional>
#include <string>

#include "bond/analysis/uZrBARules.h"
#include "bond/analysis/ui/ufrmBABaseFrame.h"

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QTreeWidget;

namespace zmcombo {
class TZMComboBox;
}

namespace bond::analysis::ui {

inline constexpr const char* kBAInitialWeights = "成交量权重: 30%; 成交天数权重: 30%; 换手率权重: 40%";

class TfrmBABondFlow : public TfrmBABaseFrame {
public:
    TfrmBABondFlow(TBAEnv AEnv, QWidget* AParent);
    ~TfrmBABondFlow() override;

    void QueryData() override;
    void ExportExcel() override;
    base::ui::TZrB1Grid* DataGrid() override;

    void tvBondSectorDblClick();
    void edtVolumeWeightChange();
    void cbbIndexCloseUp();
    void AfterLoadGridData();
    // The weights as the request sends them.
    TBAWeights Weights() const;

    // Fired after a sector's bonds were listed.
    std::function<void(TfrmBABondFlow&)> OnBondSectorDblClick;

    QTreeWidget* tvBondSector;
    QDateEdit *dtpStart, *dtpEnd;
    zmcombo::TZMComboBox* cbbIndex;
    QWidget* pnlWeights;
    QDoubleSpinBox *edtVolumeWeight, *edtTradeDaysWeight;
    QLabel* lblValue;
    base::ui::TZrB1GridView *FDataGrid, *FBondGrid;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool FChanging = false;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::analysis::ui
