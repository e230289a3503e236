/*
 * Gives a bond page its tool bar while it is active and routes an edit's keys to the bond smart
 * input. A key travels from eventFilter through SmartInputKeyDown, which writes the result into
 * the edit and posts kB1CodePickedEvent; event() later turns that into DoCodePicked. FAttached
 * tells the destructor whether the terminal's own smart input still has to be switched back on.
 * The context and master page may be null, so page changes test them first.
 */
#include "bond/base/ui/ufrmB1GlobalBasePage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IMasterPage.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::base::ui {

// Qt keeps the numbers below its user range for its own events; with one of those, event() would
// swallow a system event as a picked code.
static_assert(kB1CodePickedEvent > QEvent::User && kB1CodePickedEvent <= QEvent::MaxUser);

TfrmB1GlobalBasePage::TfrmB1GlobalBasePage(QWidget* AParent) : widgets::TfrmChildPageBase(AParent) {
    setObjectName(QStringLiteral("frmB1GlobalBasePage"));
}

TfrmB1GlobalBasePage::~TfrmB1GlobalBasePage() {
    // The terminal's smart input never stays off for a page that went.
    if (const ZrPtr<IZrContext> context = PageContext(); context && FAttached)
        context->SetIsDisableSmartInput(false);
}

ZrPtr<IZrContext> TfrmB1GlobalBasePage::PageContext() { return B1Context(); }

void TfrmB1GlobalBasePage::PageEnter() {
    widgets::TfrmChildPageBase::PageEnter();
    const ZrPtr<IZrContext> context = PageContext();
    // The bit is or-ed in, so the master page's other visual states stay as they are; PageLeave
    // takes out this one bit again.
    if (const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr)
        master->SetVisualStates(master->GetVisualStates() | vsToolbar);
}

void TfrmB1GlobalBasePage::PageLeave() {
    widgets::TfrmChildPageBase::PageLeave();
    const ZrPtr<IZrContext> context = PageContext();
    if (!context)
        return;
    // Not tied to FAttached, because DisableSmartInput can be called without AttachSmartInput.
    // Clearing FAttached afterwards keeps the destructor from changing the switch later, when
    // another page may have set it.
    context->SetIsDisableSmartInput(false);
    FAttached = false;
    if (const ZrPtr<IZrMasterPage> master = context->GetActiveMasterPage())
        master->SetVisualStates(master->GetVisualStates() & ~vsToolbar);
}

void TfrmB1GlobalBasePage::DisableSmartInput() { SetSmartInputEnabled(PageContext().get(), false); }

void TfrmB1GlobalBasePage::EnableSmartInput() { SetSmartInputEnabled(PageContext().get(), true); }

void TfrmB1GlobalBasePage::AttachSmartInput(QLineEdit* AEdit) {
    FThread.check();
    DisableSmartInput();
    FAttached = true;
    if (AEdit)
        AEdit->installEventFilter(this);
}

void TfrmB1GlobalBasePage::DetachSmartInput() {
    FZelmCodeEdit = nullptr;
    FAttached = false;
    EnableSmartInput();
}

bool TfrmB1GlobalBasePage::SmartInputKeyDown(QLineEdit* AEdit, const QKeyEvent& AKey) {
    FThread.check();
    const QPointer<TfrmB1GlobalBasePage> self(this);
    const QPointer<QLineEdit> edit(AEdit);
    const ZrPtr<IZrSecurity> security = PickSecurityForControl(PageContext().get(), this, AEdit, AKey);
    // The smart input may run a loop of its own: the page or its edit may
    // have gone meanwhile.
    if (!self || !edit)
        return true;
    AEdit->setText(security ? QString::fromStdString(security->GetZelmCode()) : QString());
    FZelmCodeEdit = AEdit;
    // Posted, not called, so DoCodePicked runs after the key event has unwound. It is posted
    // without a chosen security too, so an override must expect an empty edit.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kB1CodePickedEvent)));
    return true;
}

bool TfrmB1GlobalBasePage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(AWatched);
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        if (edit && OpensSmartInput(*key)) {
            bool used = false;
            // After this call only the local result is read, since the page may have been
            // destroyed while the smart input was open.
            core::Guarded(this, [&] { used = SmartInputKeyDown(edit, *key); });
            return used;
        }
    }
    return widgets::TfrmChildPageBase::eventFilter(AWatched, AEvent);
}

bool TfrmB1GlobalBasePage::event(QEvent* e) {
    if (e->type() != static_cast<QEvent::Type>(kB1CodePickedEvent))
        return widgets::TfrmChildPageBase::event(e);
    core::Guarded(this, [this] { DoCodePicked(); });
    return true;
}

void TfrmB1GlobalBasePage::ChangeCurrentSecurity(const std::string& ACode) {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    // A code the cache does not know leaves the terminal's current security unchanged.
    if (cache && cache->GetSecurity(ACode))
        context->SetCurrentZelmCode(ACode);
}

void TfrmB1GlobalBasePage::ShowSecurityKLine(const std::string& ACode) {
    bond::base::ShowSecurityKLine(PageContext().get(), ACode);
}

bool TfrmB1GlobalBasePage::GetCBPrivilege() { return HasBondYieldRight(PageContext().get()); }

}  // namespace bond::base::ui
