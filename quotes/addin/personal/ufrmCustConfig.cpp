/*
 * The settings dialog lets the user press a boss key and either keep or undo the colour style in
 * use. Key presses reach the read-only box through an event filter, which turns them into the text
 * shown. OK registers and saves that text, while Cancel puts back the style remembered when the
 * dialog was built. The hot key service and the colour manager are both optional.
 */
#include "quotes/addin/personal/ufrmCustConfig.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/log/AppLogs.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "quotes/addin/personal/BossKey.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::addin::personal {

TfrmCustConfig::TfrmCustConfig(QWidget* AOwner, IZrContext* AContext, IZrBossKeyService* AHotKeys,
                               widgets::TColorMgrEx* AColors)
    : QDialog(AOwner), FUserID(AContext ? AContext->GetUserID() : std::string()), FHotKeys(AHotKeys), FColors(AColors) {
    setWindowTitle("个性化设置");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox("快捷键", this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel("老板键：", group));
    edtHotKeyName = new QLineEdit(group);
    edtHotKeyName->setReadOnly(true);
    // A read-only box takes no typing, so the filter is the way a key press changes its text.
    edtHotKeyName->installEventFilter(this);
    row->addWidget(edtHotKeyName);
    layout->addWidget(group);
    lblNoGlobalKeys = new QLabel("当前桌面不支持全局快捷键：老板键已保存，在支持的桌面上生效。", this);
    lblNoGlobalKeys->setWordWrap(true);
    layout->addWidget(lblNoGlobalKeys);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("确定", this);
    auto* cancel = new QPushButton("取消", this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnOkClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCancelClick(); }); });

    // A missing service is treated like a desktop without global keys: the notice is shown.
    lblNoGlobalKeys->setVisible(!FHotKeys || !FHotKeys->GlobalKeysAvailable());
    if (FColors)
        FStyleName = FColors->CurStyleName();
    edtHotKeyName->setText(QString::fromStdString(LoadBossKeyText(FUserID)));
}

bool TfrmCustConfig::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Every key pressed in the box, Tab and Shift+Tab too, is a candidate key.
    if (AWatched == edtHotKeyName && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        const Qt::KeyboardModifiers mods = key->modifiers();
        core::Guarded(this, [&] {
            edtHotKeyNameKeyDown(core::VirtualKeyFromQt(*key), mods.testFlag(Qt::ShiftModifier),
                                 mods.testFlag(Qt::AltModifier), mods.testFlag(Qt::ControlModifier));
        });
        // Returning true consumes the event. Otherwise Tab would move the focus away instead of
        // being offered as a key.
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmCustConfig::edtHotKeyNameKeyDown(std::uint16_t AKey, bool AShift, bool AAlt, bool ACtrl) {
    // The current text is passed along with the key, as the next text can depend on both.
    const std::string text = BossKeyTextAfterKeyDown(edtHotKeyName->text().toStdString(), AKey, AShift, AAlt, ACtrl);
    edtHotKeyName->setText(QString::fromStdString(text));
}

void TfrmCustConfig::ApplyBossKey() {
    FThread.check();
    const std::string text = edtHotKeyName->text().toStdString();
    // Leaving here skips registering as well as saving, so unusable text never replaces the stored
    // key.
    if (!BossKeyOfText(text))
        return;  // no such key: nothing registered, the file kept
    // A key another program holds is not reported: it is saved all the same.
    if (FHotKeys && FHotKeys->GlobalKeysAvailable())
        FHotKeys->RegisterBossKey(text);
    SaveBossKeyText(FUserID, text);
}

void TfrmCustConfig::btnOkClick() {
    if (FColors) {
        if (FColors->CurStyleName() == "UserConfig")
            FColors->SaveUserAvailableIndexes();
        // The kept style becomes the one to return to, so a later Cancel on this object would not
        // undo it.
        FStyleName = FColors->CurStyleName();
    }
    try {
        ApplyBossKey();
    } catch (const std::exception& e) {
        // A failed save is only logged: the colours are already handled and the dialog still
        // closes as accepted.
        AppLog::TryLine(std::string("The boss key could not be saved: ") + e.what());
    }
    accept();
}

void TfrmCustConfig::btnCancelClick() {
    // The key needs no undoing, because edits stay in the box until OK.
    if (FColors)
        FColors->SetStyleName(FStyleName);
    reject();
}

}  // namespace quotes::addin::personal
