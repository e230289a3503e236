#pragma once

// TfrmBCDetailCalcBase: what the repo and lending calculators (BC3 to BC6)
// share between their calculation part and their comparison. Docked, the
// calculation keeps its content height and the comparison takes the rest
// of the frame; floating in a mini form 970 wide, the comparison (and the
// side panel, where the calculator has one) fold away behind the ">>"
// button, which grows the form to show them again. Main thread only
// (checked).

#include <initializer_list>
#include <utility>

#include "bond/calc/ui/ufrmBCBaseFrame.h"

class QPushButton;
class QVBoxLayout;

namespace bond::calc::ui {

// Grows a floating form by AGrowWidth and AGrowHeight, at most to the
// screen's size, moved left to end at the screen's right edge and up to keep
// 30 pixels free at the bottom; answers the height and width added.
std::pair<int, int> ExpandBCMiniForm(QWidget& AForm, int AGrowWidth, int AGrowHeight);
// The height a calculator grid's rows take, their lines included.
int BCGridRowsHeight(const TZrBCGrid& AGrid);
// A vertical layout without margins on AWidget: its children stacked from
// edge to edge.
QVBoxLayout* BCColumnLayout(QWidget* AWidget);
// A bar of buttons: ALeft at its left, ARight at its right.
QWidget* BCButtonBar(QWidget* AParent, const char* AName, std::initializer_list<QWidget*> ALeft,
                     std::initializer_list<QWidget*> ARight);

class TfrmBCDetailCalcBase : public TfrmCalcBase {
public:
    // ACompareParent: where the comparison goes; a panel of this frame
    // (for the calculator to place) when null.
    TfrmBCDetailCalcBase(QWidget* AParent, QWidget* ACompareParent);

    QWidget* pnlCompare;
    // Shown only while floating: the ">>" / "<<" button.
    QWidget* pnlDetail;
    QPushButton* btnDetail;

    // Whether the floating form shows its detail ("<<").
    bool ShowDetail() const;
    // The form's client height while the detail is folded away.
    virtual int ContentHeight() const = 0;
    void SetFrameType(TZrBCFrameType AValue) override;
    // Floating: folds the detail away or grows the form for it.
    void btnDetailClick();

protected:
    // The part that keeps its height when docked and the side panel that
    // floating hides (null: none); set once by the calculator's constructor.
    void SetDetailParts(QWidget* ACalc, QWidget* AInfo);
    // The height the calculation part keeps when docked.
    virtual int CalcPartHeight() const { return ContentHeight(); }
    // A grid's layout came: docked, the comparison takes the rest of the
    // frame unless the user has sized it ("Tag"); a floating form fits the
    // calculation and the detail shown.
    void GridConfigLoaded();

private:
    void DockCompare();

    QWidget* FCalc = nullptr;
    QWidget* FInfo = nullptr;
};

}  // namespace bond::calc::ui
