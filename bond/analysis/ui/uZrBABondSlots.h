#pragma once

// The five bond slots of the comparison and sensitivity frames: an edit per
// slot holding "code[name]" or the prompt, its check box (the comparison's
// benchmark has none), its colour swatch, and the status strip (progress,
// "正在下载数据", "清空"). The comparison's panel also holds the curve
// edit. Picked bonds fill consecutive slots from the one clicked; a bond
// already in another slot is refused. Main thread only (checked).

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "bond/analysis/uZrBARules.h"
#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace bond::base::ui {
class TfrmB1BaseFrame;
}

namespace bond::analysis::ui {

// The swatches' default colours (0x00BBGGRR): bonds, then curves.
inline constexpr std::array<gfx::Color, 5> kBABondColors = {0xFF0000, 13209, 45063, 8388863, 8404992};
inline constexpr std::array<gfx::Color, 5> kBACurveColors = {0xFFFF00, 0xFF00FF, 0x00FFFF, 0x808000, 0x0000FF};
inline constexpr const char* kBACurvePrompt = "请选择收益率曲线..";

class TBABondSlots : public QWidget {
public:
    // ACompare: the benchmark without a check box, the label "基准" and the
    // curve edit; else every slot has a check box.
    TBABondSlots(bool ACompare, QWidget* AParent);
    ~TBABondSlots() override;

    // The slot (1..5) of an edit; 0 for another widget.
    int SlotOf(const QLineEdit* AEdit) const;
    // The picked items "code[name],..." in the edit take the slots from its
    // own on. Only codes the cache knows count. False (nothing changed) when
    // none is known or a code sits in another slot ("债券[<code>]重复!").
    bool IsSecurityIDInput(QLineEdit& AEdit, IZrContext* AContext);
    // Every box unticked, every slot and the curve back to the prompt.
    void btnClearClick();
    // The slots as the query rules read them.
    std::array<TBASlot, 5> Slots() const;
    const std::array<std::string, 5>& SelectBondList() const { return FSelectBondList; }
    // The status strip: progress and label while loading, "清空" otherwise.
    void ShowLoadState(bool ALoading);
    void SetProgress(int APercent);

    // Entering and leaving an edit, its button; the curve edit's button.
    std::function<void(QLineEdit&)> OnEditEnter, OnEditExit, OnButtonClick;
    std::function<void()> OnCurveButtonClick;

    std::array<QLineEdit*, 5> edtBond{};
    std::array<QCheckBox*, 5> chkBond{};  // chkBond[0] null in the comparison
    std::array<QFrame*, 5> Shape{};
    std::array<QFrame*, 5> shpCurve{};  // comparison only
    QLineEdit* edtYCName = nullptr;
    QCheckBox* chkYCName = nullptr;
    QProgressBar* pbProgress;
    QLabel* lblLoadData;
    QPushButton* btnClear;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    const bool FCompare;
    std::array<std::string, 5> FSelectBondList;
    platform::ThreadAffinity FThread;
};

// The page's hooks of a frame with bond slots: the code picker of a slot's
// button and the smart input of its edit.
struct TBASlotHooks {
    std::function<void(QLineEdit&)> ZelmCodeInputForm;
    std::function<void(QLineEdit&)> OnSmartInputEnter, OnSmartInputLeave;
};
// Entering or leaving a slot edit raises the frame's OnEditEnter or
// OnEditExit, then the smart input's hook; a slot's button opens the picker.
// The hooks are read when called, so the page may set them later.
void WireBABondSlots(TBABondSlots& ASlots, base::ui::TfrmB1BaseFrame& AFrame, const TBASlotHooks& AHooks);

// The colour of a swatch as Qt shows it.
void SetBASwatch(QFrame* AShape, gfx::Color AColor);

}  // namespace bond::analysis::ui
