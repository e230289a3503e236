/*
 * Builds the panel of five bond slots and keeps what each slot shows in step with the codes it
 * holds. FSelectBondList runs parallel to the edits: a pick, the clear button and leaving an
 * emptied edit change both together, and the next pick is checked against that list. Slots are
 * numbered 1 to 5 towards the rules and 0 to 4 in the arrays. Focus events and button clicks leave
 * the panel through its callbacks, which WireBABondSlots joins to a frame and its page's hooks.
 */
#include "bond/analysis/ui/uZrBABondSlots.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/analysis/ui/ufrmBABaseFrame.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::analysis::ui {

// The low byte is red, the reverse of the usual RGB order: 13209 is 0x003399, which gives red 153,
// green 51 and blue 0. The palette's Window colour is painted only with the background fill
// switched on.
void SetBASwatch(QFrame* AShape, gfx::Color AColor) {
    QPalette p = AShape->palette();
    p.setColor(QPalette::Window, QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF)));
    AShape->setPalette(p);
    AShape->setAutoFillBackground(true);
}

namespace {

QFrame* Swatch(QWidget* AParent, const char* AName, gfx::Color AColor) {
    auto* shape = new QFrame(AParent);
    shape->setObjectName(QString::fromUtf8(AName));
    shape->setFixedSize(14, 14);
    shape->setFrameShape(QFrame::Box);
    shape->setToolTip(QString::fromUtf8("双击改变颜色"));
    SetBASwatch(shape, AColor);
    return shape;
}

// A button edit: the edit and its "..." button.
QLineEdit* ButtonEdit(QWidget* AParent, QGridLayout* AGrid, int ARow, const QString& AName, QToolButton*& AButton) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    // Room for "code[name]".
    edit->setMinimumWidth(180);
    // Handed back through the reference so that the caller can connect the click itself.
    AButton = new QToolButton(AParent);
    AButton->setObjectName(AName + QStringLiteral("Button"));
    AButton->setText(QStringLiteral("..."));
    AGrid->addWidget(edit, ARow, 1);
    AGrid->addWidget(AButton, ARow, 2);
    return edit;
}

}  // namespace

TBABondSlots::TBABondSlots(bool ACompare, QWidget* AParent) : QWidget(AParent), FCompare(ACompare) {
    setObjectName(QStringLiteral("pnlLeft"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* select = new QWidget(this);
    select->setObjectName(QStringLiteral("pnlBondSelect"));
    auto* grid = new QGridLayout(select);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        QToolButton* button = nullptr;
        edtBond[i] = ButtonEdit(select, grid, i, QString::fromStdString("edtBond" + n), button);
        edtBond[i]->setText(QString::fromUtf8(kBAPrompt));
        edtBond[i]->installEventFilter(this);
        // In the comparison chkBond[0] stays null, so every loop over the boxes has to test for
        // it.
        if (i > 0 || !FCompare) {
            chkBond[i] = new QCheckBox(select);
            chkBond[i]->setObjectName(QString::fromStdString("chkBond" + n));
            grid->addWidget(chkBond[i], i, 0);
        } else {
            auto* label = new QLabel(QString::fromUtf8("基准"), select);
            label->setObjectName(QStringLiteral("lbl1"));
            grid->addWidget(label, i, 0);
        }
        Shape[i] = Swatch(select, ("Shape" + n).c_str(), kBABondColors[i]);
        grid->addWidget(Shape[i], i, 3);
        if (FCompare) {
            shpCurve[i] = Swatch(select, ("shpCurve" + n).c_str(), kBACurveColors[i]);
            grid->addWidget(shpCurve[i], i, 4);
        }
        // The index is captured by value, since the lambda outlives the loop. The callback is
        // tested at click time, so it may be set after construction or not at all.
        connect(button, &QToolButton::clicked, this, [this, i] {
            core::Guarded(this, [&] {
                if (OnButtonClick)
                    OnButtonClick(*edtBond[i]);
            });
        });
    }
    if (FCompare) {
        chkYCName = new QCheckBox(select);
        chkYCName->setObjectName(QStringLiteral("chkYCName"));
        grid->addWidget(chkYCName, 5, 0);
        QToolButton* button = nullptr;
        edtYCName = ButtonEdit(select, grid, 5, QStringLiteral("edtYCName"), button);
        // No typing here: the text changes through the curve button's callback or the clear
        // button.
        edtYCName->setReadOnly(true);
        edtYCName->setText(QString::fromUtf8(kBACurvePrompt));
        QPalette p = edtYCName->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 225));
        edtYCName->setPalette(p);
        connect(button, &QToolButton::clicked, this, [this] {
            core::Guarded(this, [&] {
                if (OnCurveButtonClick)
                    OnCurveButtonClick();
            });
        });
    }
    layout->addWidget(select);
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("pnlStatus"));
    auto* strip = new QHBoxLayout(status);
    strip->setContentsMargins(0, 0, 0, 0);
    pbProgress = new QProgressBar(status);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->hide();
    lblLoadData = new QLabel(QString::fromUtf8("正在下载数据"), status);
    lblLoadData->setObjectName(QStringLiteral("lblLoadData"));
    lblLoadData->hide();
    btnClear = new QPushButton(QString::fromUtf8("清空"), status);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    strip->addWidget(pbProgress, 1);
    strip->addWidget(lblLoadData);
    strip->addStretch();
    strip->addWidget(btnClear);
    layout->addWidget(status);
    layout->addStretch();
    connect(btnClear, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnClearClick(); }); });
}

TBABondSlots::~TBABondSlots() = default;

// Relies on the constructor having filled all five entries; from then on a null edit matches none
// of them and gives 0, which eventFilter counts on when the watched object is no line edit.
int TBABondSlots::SlotOf(const QLineEdit* AEdit) const {
    for (int i = 0; i < 5; ++i)
        if (edtBond[i] == AEdit)
            return i + 1;
    return 0;
}

// Works in two stages: the text is reduced to items with a known code, then BAPickSlots spreads
// these over the slots. Nothing is written before both have succeeded, so a false return leaves
// the edits, boxes and code list as they were. Without a context or cache no code counts as known.
bool TBABondSlots::IsSecurityIDInput(QLineEdit& AEdit, IZrContext* AContext) {
    FThread.check();
    const int slot = SlotOf(&AEdit);
    if (slot == 0)
        return false;
    // Only bonds the cache knows go into a slot, and so into a command.
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    std::string known;
    const std::string text = AEdit.text().toStdString();
    // Splits at commas. The end of the text stands in for a missing last comma, so from ends one
    // past the size and the loop stops: with "a,b" it goes 0, 2, 4 against a size of 3. It moves
    // on before the checks below, so a skipped item cannot hold the loop.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item(platform::text::trim(std::string_view(text).substr(from, comma - from)));
        from = comma + 1;
        const std::string code = BABondCode(item);
        if (code.empty() || !cache || !cache->GetSecurity(code))
            continue;
        // The whole item is kept, name included, because it becomes the text of the edit.
        known += (known.empty() ? "" : ",") + item;
    }
    if (known.empty())
        return false;
    // Gets the codes already held as well, which is how a bond sitting in another slot is noticed.
    const TBASlotPick pick = BAPickSlots(FSelectBondList, slot, known);
    if (!pick.Ok) {
        ShowBAInfo(this, pick.Message);
        return false;
    }
    // Codes and texts are taken from the same pick. If only one were updated, later duplicate
    // checks would disagree with what the user sees.
    FSelectBondList = pick.Codes;
    for (const auto& [k, itemText] : pick.Edits) {
        edtBond[k - 1]->setText(QString::fromStdString(itemText));
        if (chkBond[k - 1])
            chkBond[k - 1]->setChecked(true);
    }
    return true;
}

// The code list has to be emptied along with the edits, or a bond no longer shown would still be
// refused as a duplicate at the next pick.
void TBABondSlots::btnClearClick() {
    FThread.check();
    for (int i = 0; i < 5; ++i) {
        if (chkBond[i])
            chkBond[i]->setChecked(false);
        edtBond[i]->setText(QString::fromUtf8(kBAPrompt));
        FSelectBondList[i].clear();
    }
    if (chkYCName) {
        chkYCName->setChecked(false);
        edtYCName->setText(QString::fromUtf8(kBACurvePrompt));
    }
}

std::array<TBASlot, 5> TBABondSlots::Slots() const {
    std::array<TBASlot, 5> slots;
    // A slot without a box counts as ticked, so the comparison's benchmark cannot be switched off.
    // The text is passed as it stands, prompt included.
    for (int i = 0; i < 5; ++i)
        slots[i] = {edtBond[i]->text().toStdString(), chkBond[i] ? chkBond[i]->isChecked() : true};
    return slots;
}

void TBABondSlots::ShowLoadState(bool ALoading) {
    lblLoadData->setVisible(ALoading);
    pbProgress->setVisible(ALoading);
    btnClear->setVisible(!ALoading);
    // Starts at 25 so that the bar shows something before the first SetProgress call.
    pbProgress->setValue(ALoading ? 25 : 100);
}

void TBABondSlots::SetProgress(int APercent) { pbProgress->setValue(APercent); }

// Watches the focus of the slot edits. On entry the prompt is removed before the callback, which
// therefore sees an empty edit. On leaving the callback runs first and may still fill the edit;
// only if it is blank afterwards does the prompt return and the slot's code get dropped.
bool TBABondSlots::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    const int slot = SlotOf(edit);
    if (slot && AEvent->type() == QEvent::FocusIn) {
        core::Guarded(this, [&] {
            if (edit->text() == QString::fromUtf8(kBAPrompt))
                edit->clear();
            if (OnEditEnter)
                OnEditEnter(*edit);
        });
    } else if (slot && AEvent->type() == QEvent::FocusOut) {
        core::Guarded(this, [&] {
            if (OnEditExit)
                OnEditExit(*edit);
            if (edit->text().trimmed().isEmpty()) {
                edit->setText(QString::fromUtf8(kBAPrompt));
                FSelectBondList[std::size_t(slot - 1)].clear();
            }
        });
    }
    // The event is passed on, so the edit still does its own focus handling.
    return QWidget::eventFilter(AWatched, AEvent);
}

// The lambdas hold references to the frame and the hooks, not copies. Both must therefore live as
// long as the slots can raise events, and a temporary TBASlotHooks must not be passed.
void WireBABondSlots(TBABondSlots& ASlots, base::ui::TfrmB1BaseFrame& AFrame, const TBASlotHooks& AHooks) {
    ASlots.OnEditEnter = [&AFrame, &AHooks](QLineEdit& AEdit) {
        if (AFrame.OnEditEnter)
            AFrame.OnEditEnter(AFrame);
        if (AHooks.OnSmartInputEnter)
            AHooks.OnSmartInputEnter(AEdit);
    };
    ASlots.OnEditExit = [&AFrame, &AHooks](QLineEdit& AEdit) {
        if (AFrame.OnEditExit)
            AFrame.OnEditExit(AFrame);
        if (AHooks.OnSmartInputLeave)
            AHooks.OnSmartInputLeave(AEdit);
    };
    ASlots.OnButtonClick = [&AHooks](QLineEdit& AEdit) {
        if (AHooks.ZelmCodeInputForm)
            AHooks.ZelmCodeInputForm(AEdit);
    };
}

}  // namespace bond::analysis::ui
