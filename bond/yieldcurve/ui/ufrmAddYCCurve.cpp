/*
 * Builds and runs the overlay dialog: five slots, slot 0 being the base, shown either as a curve
 * layout or as a date layout. SetBondCurvesOption loads an option into the controls, and
 * BondCurvesOption builds a new one from them and the stored copy. The pickers share one popup
 * tree, so DropDown notes which slot asked and PickCurve fills that slot. FillCurves must have run
 * for the tree to offer anything, and IsYear must be set before it. The slot colours live in one
 * table shared by all dialogs.
 */
#include "bond/yieldcurve/ui/ufrmAddYCCurve.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/ui/uZrYCTreeWidget.h"
#include "bond/yieldcurve/ui/uZrYCUiText.h"
#include "core/ui/ModalSteps.h"
#include "platform/text/Text.h"

namespace bond::yieldcurve::ui {

namespace {

// Red sits in the low byte: 0x336699 gives rgb(153,102,51).
void paintSwatch(QLabel* ALabel, std::uint32_t ABgr) {
    ALabel->setStyleSheet(
        QString("background: rgb(%1,%2,%3)").arg(ABgr & 0xFF).arg((ABgr >> 8) & 0xFF).arg((ABgr >> 16) & 0xFF));
}

QLabel* swatch(std::uint32_t ABgr, QWidget* AParent) {
    auto* l = new QLabel(AParent);
    l->setFixedSize(14, 14);
    l->setToolTip("双击改变颜色");
    paintSwatch(l, ABgr);
    return l;
}

// A slot's trade date: "yyyyMMdd", or "yyyy-MM-dd" as templates give it.
QDate SlotDate(const std::string& AText) {
    // Text in neither format gives an invalid date, which the callers test for.
    const QDate d = QDate::fromString(q(AText), "yyyyMMdd");
    return d.isValid() ? d : QDate::fromString(q(AText), "yyyy-MM-dd");
}

}  // namespace

// The one entry doubles as the display: SetText rewrites item 0, so it has to exist from the
// start.
TYCCurvePopEdit::TYCCurvePopEdit(QWidget* AParent) : QComboBox(AParent) { addItem("选择曲线"); }

// The base class is not called, so the combo's own one-line list never opens.
void TYCCurvePopEdit::showPopup() {
    if (OnDropDown)
        OnDropDown();
}

// Accepting the key without acting on it also keeps it from travelling on to the dialog, so Enter
// or Escape does nothing while a picker has the focus.
void TYCCurvePopEdit::keyPressEvent(QKeyEvent* AEvent) { AEvent->accept(); }

void TYCCurvePopEdit::wheelEvent(QWheelEvent* AEvent) { AEvent->accept(); }

TfrmAddYCCurve::TfrmAddYCCurve(QWidget* AParent) : QDialog(AParent) {
    setObjectName("TfrmAddYCCurve");
    setWindowTitle("曲线叠加");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    FTitle = new QLabel("叠加曲线", this);
    FTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(FTitle);

    FCurveBox = new QGroupBox("选择曲线", this);
    auto* curves = new QGridLayout(FCurveBox);
    FDateBox = new QGroupBox("设定时间", this);
    auto* dates = new QGridLayout(FDateBox);
    for (int i = 0; i < 5; ++i) {
        const std::uint32_t color = YCDialogColors()[std::size_t(i)];
        // The base slot is always part of the overlay and gets a label instead of a check box.
        // FCurveCheck[0] and FDateCheck[0] therefore stay null, and code that touches the checks
        // must start at slot 1 or test first.
        if (i == 0) {
            curves->addWidget(new QLabel("基准", FCurveBox), i, 1);
            dates->addWidget(new QLabel("基准", FDateBox), i, 1);
        } else {
            FCurveCheck[std::size_t(i)] = new QCheckBox(FCurveBox);
            curves->addWidget(FCurveCheck[std::size_t(i)], i, 1);
            FDateCheck[std::size_t(i)] = new QCheckBox(FDateBox);
            dates->addWidget(FDateCheck[std::size_t(i)], i, 1);
        }
        FCurveShape[std::size_t(i)] = swatch(color, FCurveBox);
        curves->addWidget(FCurveShape[std::size_t(i)], i, 0);
        FDateShape[std::size_t(i)] = swatch(color, FDateBox);
        FDateShape[std::size_t(i)]->installEventFilter(this);
        dates->addWidget(FDateShape[std::size_t(i)], i, 0);
        auto* pick = new TYCCurvePopEdit(FCurveBox);
        pick->setObjectName(QString("dxPopupEdit%1").arg(i + 1));
        pick->OnDropDown = [this, i] { DropDown(i); };
        pick->setMinimumWidth(220);
        FCurvePick[std::size_t(i)] = pick;
        curves->addWidget(pick, i, 2);
        curves->addWidget(new QLabel("远期期限(月)", FCurveBox), i, 3);
        auto* term = new QComboBox(FCurveBox);
        term->setEditable(true);
        for (const std::string& m : MonthTermItems())
            term->addItem(q(m));
        term->setCurrentIndex(kMonthTermDefaultIndex);
        // Stays disabled until SetPicked puts a forward curve in the slot; CheckTerm lets disabled
        // terms pass.
        term->setEnabled(false);
        // Lets eventFilter see the focus leave, which is when a typed term is checked.
        term->installEventFilter(this);
        FTerm[std::size_t(i)] = term;
        curves->addWidget(term, i, 4);
        auto* date = new QDateEdit(QDate::currentDate(), FDateBox);
        date->setDisplayFormat("yyyy-MM-dd");
        date->setCalendarPopup(true);
        FDate[std::size_t(i)] = date;
        dates->addWidget(date, i, 2);
    }
    // The pickers' tree, in a borderless form that stays over the dialog.
    FTreeForm = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    FTreeForm->setObjectName("FTreeFrom");
    auto* popup = new QVBoxLayout(FTreeForm);
    popup->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeWidget(FTreeForm);
    FTree->setObjectName("tvCurve");
    FTree->setHeaderHidden(true);
    popup->addWidget(FTree);
    FTreeForm->resize(260, 320);
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) { PickCurve(AItem); });
    // The popup is a window of its own, so it has to be closed when the dialog ends, whether by OK
    // or by cancel.
    connect(this, &QDialog::finished, FTreeForm, &QWidget::close);
    layout->addWidget(FCurveBox);
    layout->addWidget(FDateBox);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("确定", QDialogButtonBox::AcceptRole)->setObjectName("btnOK");
    buttons->addButton("取消", QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ShowError = [this](const std::string& ACaption, const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Error, q(ACaption), q(AText), 0, {});
    };
    SwitchSelectPanel();
}

// Returns true for a term that is disabled or reads as a number above 0: "1.5" passes, while "0"
// and text that is no number are refused.
bool TfrmAddYCCurve::CheckTerm(std::size_t ASlot) {
    QComboBox* term = FTerm[ASlot];
    if (!term->isEnabled())
        return true;
    const std::optional<double> months = platform::text::parseDecimal(term->currentText().toStdString());
    if (months && *months > 0)
        return true;
    term->setFocus();
    if (ShowError)
        ShowError("输入错误", "请输入大于0的数字");
    return false;
}

// The terms belong to the curve layout, so the date layout closes unchecked. The first bad term
// stops the loop, so one error is told at a time and the dialog stays open. An enabled term counts
// even if its slot is not ticked.
void TfrmAddYCCurve::accept() {
    if (FSetOption.CurveAddOption == TZrYCAddOption::ycapDiffrentCurve)
        for (std::size_t i = 0; i < FTerm.size(); ++i)
            if (!CheckTerm(i))
                return;
    QDialog::accept();
}

void TfrmAddYCCurve::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (!FPendingError.empty() && ShowError) {
        const std::string text = std::move(FPendingError);
        // Cleared before the error is shown, so a later show does not tell it again; a moved-from
        // string is not guaranteed to be empty.
        FPendingError.clear();
        ShowError("赋值错误", text);
    }
}

std::array<std::uint32_t, 5>& YCDialogColors() {
    static std::array<std::uint32_t, 5> colors = kYCDefaultColors;
    return colors;
}

bool TfrmAddYCCurve::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusOut) {
        // Only the focus moving on inside the dialog: not a box or a list
        // that takes it meanwhile.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (std::size_t i = 0; i < FTerm.size(); ++i)
                if (AWatched == FTerm[i]) {
                    // The result is not needed: a focus change cannot be refused here, and
                    // CheckTerm itself brings the focus back.
                    CheckTerm(i);
                    break;
                }
    }
    if (AEvent->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
        for (std::size_t i = 0; i < FDateShape.size(); ++i)
            if (AWatched == FDateShape[i]) {
                ChooseColor(int(i));
                return true;
            }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmAddYCCurve::ChooseColor(int ASlot) {
    // Refers into the static table, not the dialog, so it outlives the dialog.
    std::uint32_t& entry = YCDialogColors()[std::size_t(ASlot)];
    std::optional<std::uint32_t> chosen;
    // The colour dialog is modal: this dialog may go with its tool meanwhile.
    const QPointer<TfrmAddYCCurve> self(this);
    if (PickColor) {
        chosen = PickColor(entry);
    } else {
        const QPointer<QColorDialog> dialog =
            new QColorDialog(QColor(entry & 0xFF, (entry >> 8) & 0xFF, (entry >> 16) & 0xFF), this);
        if (core::ui::ExecWatched(dialog, true) == QDialog::Accepted) {
            const QColor c = dialog->selectedColor();
            if (c.isValid())
                chosen = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
        }
        // If the dialog went meanwhile, its child colour dialog went too and the pointer is null,
        // which delete accepts.
        delete dialog.data();
    }
    // Must come before any member is touched, as this object may be gone; a cancelled choice
    // leaves table and swatches as they were.
    if (!self || !chosen)
        return;
    entry = *chosen;
    paintSwatch(FDateShape[std::size_t(ASlot)], entry);
    paintSwatch(FCurveShape[std::size_t(ASlot)], entry);
}

void TfrmAddYCCurve::FillCurves(const TZrBondCurveSpaceManager& AManager) {
    FThread.check();
    // The old items hold raw pointers into the spaces held so far, so they go before FSpaceHold is
    // replaced.
    FTree->clear();
    FSpaceHold = AManager.HoldSpaces();
    FillYCTreeWidget(FTree, nullptr,
                     FillCurveTree(AManager, IsYear ? TYCTreeFilter::NonShortTerm : TYCTreeFilter::ShortTerm, nullptr,
                                   false, false, GetBondCurveSysConfig().AllowCurveStatusManager));
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        FTree->topLevelItem(i)->setExpanded(true);
}

void TfrmAddYCCurve::DropDown(int ASlot) {
    FThread.check();
    // Set even when this call just closes the tree, so the slot is always that of the picker
    // pressed last.
    FCurrentPopEdit = ASlot;
    // A second drop-down while the tree shows only closes it.
    if (FTreeForm->isVisible()) {
        FTreeForm->close();
        if (FCurveCheck[1])
            FCurveCheck[1]->setFocus();
        return;
    }
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QFont f = FTree->topLevelItem(i)->font(0);
        f.setBold(true);
        FTree->topLevelItem(i)->setFont(0, f);
    }
    TYCCurvePopEdit* pick = FCurvePick[std::size_t(ASlot)];
    // The form is a top-level window and needs screen coordinates: directly below the picker, 4
    // pixels in from its left edge.
    FTreeForm->move(pick->mapToGlobal(QPoint(4, pick->height())));
    FTreeForm->show();
    FTreeForm->raise();
}

void TfrmAddYCCurve::PickCurve(QTreeWidgetItem* AItem) {
    TBondCurve* curve = AsCurve(YCTreeItemData(AItem));
    // A double click on a group leaves the popup open for another try.
    if (!curve || FCurrentPopEdit < 0)
        return;  // a group is no curve
    FTreeForm->close();
    const std::size_t slot = std::size_t(FCurrentPopEdit);
    SetPicked(slot, curve);
    if (slot > 0)
        FCurveCheck[slot]->setChecked(true);
}

// Keeps the pointer, the shown name and the term's enabled state in step, so a slot's curve should
// be changed through here. Null empties the slot and brings the prompt text back.
void TfrmAddYCCurve::SetPicked(std::size_t ASlot, TBondCurve* ACurve) {
    FPicked[ASlot] = ACurve;
    FCurvePick[ASlot]->SetText(ACurve ? q(ACurve->NodeName) : QString("选择曲线"));
    FTerm[ASlot]->setEnabled(IsFutureCurve(ACurve));
}

void TfrmAddYCCurve::SetStyleTitle(const std::string& ATitle) { FTitle->setText(q(ATitle)); }

void TfrmAddYCCurve::SetBasePickerEnabled(bool AEnabled) { FCurvePick[0]->setEnabled(AEnabled); }

QCheckBox* TfrmAddYCCurve::SlotCheck(TZrYCAddOption AKind, int ASlot) const {
    return AKind == TZrYCAddOption::ycapDiffrentCurve ? FCurveCheck[std::size_t(ASlot)]
                                                      : FDateCheck[std::size_t(ASlot)];
}

void TfrmAddYCCurve::SwitchSelectPanel() {
    const bool curves = FSetOption.CurveAddOption == TZrYCAddOption::ycapDiffrentCurve;
    FCurveBox->setVisible(curves);
    FDateBox->setVisible(!curves);
    adjustSize();
}

void TfrmAddYCCurve::SetBondCurvesOption(const TZrYCSetOption& AValue) {
    FThread.check();
    FSetOption = AValue;
    const TZrYCOptions& slots = AValue.BondCurvesOption;
    // Options hold forward terms in years, the combos in months: 0.5 shows as 6.
    auto months = [](double AYears) { return q(YCNumberText(AYears * 12)); };
    if (slots[0].BondCurve) {
        SetPicked(0, slots[0].BondCurve);
        if (IsFutureCurve(slots[0].BondCurve))
            FTerm[0]->setCurrentText(months(slots[0].FutureBaseT));
        const QDate d = SlotDate(slots[0].TradeDate);
        FDate[0]->setDate(d.isValid() ? d : QDate::currentDate());
    }
    // The further slots are loaded just when the kind matches the last accepted overlay; otherwise
    // their picks and ticks stay as the controls have them.
    const bool sameKind = OldOption == AValue.CurveAddOption;
    if (AValue.CurveAddOption == TZrYCAddOption::ycapDiffrentCurve && sameKind) {
        for (std::size_t i = 1; i < 5; ++i) {
            SetPicked(i, slots[i].BondCurve);
            FCurveCheck[i]->setChecked(slots[i].BondCurve != nullptr);
            if (IsFutureCurve(slots[i].BondCurve))
                FTerm[i]->setCurrentText(months(slots[i].FutureBaseT));
        }
    } else if (AValue.CurveAddOption == TZrYCAddOption::ycapDiffrentDate && sameKind) {
        for (std::size_t i = 1; i < 5; ++i) {
            FDateCheck[i]->setChecked(slots[i].BondCurve != nullptr);
            if (slots[i].BondCurve) {
                // A slot's date that is none keeps the picker's and is told.
                if (const QDate d = SlotDate(slots[i].TradeDate); d.isValid())
                    FDate[i]->setDate(d);
                else
                    FPendingError = "给曲线叠加模块赋时间错误。";
            } else if (FDate[i]->date() == QDate::currentDate()) {
                // A date still at today counts as not set yet. Going upwards matters, since each
                // slot reads the one above: with the base on the 29th and the rest at today, they
                // become the 22nd, 15th, 8th and 1st. A date already moved off today is kept and
                // the next slot counts from it.
                FDate[i]->setDate(FDate[i - 1]->date().addDays(-7));
            }
        }
    } else if (AValue.CurveAddOption == TZrYCAddOption::ycapDiffrentDate) {
        // A first use steps each slot a week back from the one above.
        for (std::size_t i = 1; i < 5; ++i)
            if (FDate[i]->date() == QDate::currentDate())
                FDate[i]->setDate(FDate[i - 1]->date().addDays(-7));
    }
    SwitchSelectPanel();
}

TZrYCSetOption TfrmAddYCCurve::BondCurvesOption() const {
    TZrYCSetOption result;
    result.CurveAddOption = FSetOption.CurveAddOption;
    const TZrYCOptions& mine = FSetOption.BondCurvesOption;
    for (std::size_t i = 0; i < 5; ++i) {
        TZrYCOption& slot = result.BondCurvesOption[i];
        // A slot skipped below keeps this default, with no curve, which SetBondCurvesOption reads
        // back as unticked.
        slot = TZrYCOption{};
        if (FSetOption.CurveAddOption == TZrYCAddOption::ycapDiffrentCurve) {
            // The base falls back to the page's own curve if none was picked; further slots need
            // both a pick and a tick.
            TBondCurve* curve = i == 0 ? (FPicked[0] ? FPicked[0] : mine[0].BondCurve) : FPicked[i];
            if (!curve || (i > 0 && !FCurveCheck[i]->isChecked()))
                continue;
            slot.BondCurve = curve;
            slot.SeriesColor = YCDialogColors()[i];
            slot.LineWidth = i == 0 ? 2 : 1;
            // Different curves are compared on one day, so each slot takes the base's stored trade
            // date, not a date picker's.
            slot.TradeDate = mine[0].TradeDate;
            if (IsFutureCurve(curve)) {
                const std::optional<double> m = platform::text::parseDecimal(FTerm[i]->currentText().toStdString());
                // Months back to years: "9" gives 0.75, and text that is no number counts as 6
                // months, 0.5.
                slot.FutureBaseT = (m ? *m : 6) / 12;
            }
        } else {
            if (i > 0 && !FDateCheck[i]->isChecked())
                continue;
            // Different dates repeat the page's curve and its forward term, already in years, so
            // that just the date and the look vary by slot.
            slot.BondCurve = mine[0].BondCurve;
            slot.FutureBaseT = mine[0].FutureBaseT;
            slot.SeriesColor = YCDialogColors()[i];
            // Written in the first format SlotDate tries, so the option can be loaded again.
            slot.TradeDate = FDate[i]->date().toString("yyyyMMdd").toStdString();
            slot.LineWidth = i == 0 ? 2 : 1;
        }
    }
    return result;
}

}  // namespace bond::yieldcurve::ui
