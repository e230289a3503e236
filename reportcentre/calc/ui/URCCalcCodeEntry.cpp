/*
 * Handles code, number and sector entry for the calculator forms. Edits are attached to an entry
 * object that filters their events: a typed key opens smart input, passes through the number
 * filter or opens the sector picker, and a trailing button opens a selector. The result is put
 * into the edit, and the owning form is told through callbacks such as OnInputSecurityID. The
 * pickers, the error display and the opening of help can be replaced by setting function members.
 */
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/common/URCServices.h"

namespace reportcentre::calc::ui {

namespace {

// These dynamic properties mark what an edit is for, so that one event filter can serve both
// kinds. An edit without either mark is left alone by the base filter.
constexpr const char* kCodeEditRole = "urcCalcCodeEdit";
constexpr const char* kNumberEditRole = "urcCalcNumberEdit";

// These keys move the focus or the cursor, confirm or cancel, or are bare modifiers. They must not
// open a picker, or the user could not leave the edit with Tab.
bool IsNavigationKey(int AKey) {
    switch (AKey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

TZrCalcCodeEntry::TZrCalcCodeEntry(IZrContext* AContext, QWidget* ACalculatorForm)
    : QObject(ACalculatorForm), FContext(AContext), FForm(ACalculatorForm) {}

TZrCalcCodeEntry::~TZrCalcCodeEntry() = default;

// Call this once for an edit: each call adds another button at its end. A null edit is ignored, so
// a lookup result can be passed in unchecked.
void TZrCalcCodeEntry::AttachCodeEdit(QLineEdit* AEdit) {
    FThread.check();
    if (!AEdit)
        return;
    AEdit->setProperty(kCodeEditRole, true);
    AEdit->setContextMenuPolicy(Qt::NoContextMenu);
    AEdit->installEventFilter(this);
    QAction* button =
        AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    QPointer<QLineEdit> guard(AEdit);
    connect(button, &QAction::triggered, this, [this, guard] {
        if (guard)
            core::Guarded(nullptr, [&] { edtCodeClick(*guard); });
    });
}

void TZrCalcCodeEntry::AttachNumberEdit(QLineEdit* AEdit) {
    FThread.check();
    if (!AEdit)
        return;
    AEdit->setProperty(kNumberEditRole, true);
    AEdit->installEventFilter(this);
}

// Returning true keeps the event from the edit. Focus events are acted on but still passed along,
// since the edit needs them itself.
bool TZrCalcCodeEntry::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (!edit)
        return false;
    bool consumed = false;
    core::Guarded(nullptr, [&] {
        if (edit->property(kCodeEditRole).toBool()) {
            if (AEvent->type() == QEvent::FocusIn)
                edit->clear();  // entering the code edit empties it
            else if (AEvent->type() == QEvent::KeyPress)
                consumed = OnEdCodeKeyDown(*edit, static_cast<QKeyEvent&>(*AEvent));
        } else if (edit->property(kNumberEditRole).toBool() && AEvent->type() == QEvent::KeyPress) {
            auto& key = static_cast<QKeyEvent&>(*AEvent);
            char32_t ch = 0;
            // Enter and Backspace are recognised by key code and mapped to the constants
            // FilterNumberKey expects; other keys are judged by the first character of their text.
            if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
                ch = kKeyEnter;
            else if (key.key() == Qt::Key_Backspace)
                ch = kKeyBackspace;
            else if (!key.text().isEmpty())
                ch = key.text().toUcs4().value(0);
            else
                return;  // moving keys and the like are the edit's own
            // The filter sees the text as it was before this key. When it accepts the key, the
            // edit inserts the character itself afterwards.
            const TNumberKeyOutcome out = FilterNumberKey(edit->text().toStdString(), ch);
            // The text is set only when it differs, because setText moves the cursor to the end
            // and drops the undo history.
            if (QString::fromStdString(out.Text) != edit->text())
                edit->setText(QString::fromStdString(out.Text));
            if (out.MoveNext)
                FocusNext(*edit);
            consumed = !out.Accept;
        }
    });
    return consumed;
}

// Opens smart input for a typed character and takes over the picked code. True means the key is
// used up; false lets it go on to the edit.
bool TZrCalcCodeEntry::OnEdCodeKeyDown(QLineEdit& AEdit, QKeyEvent& AKey) {
    FThread.check();
    // Keys that carry no text, such as function keys, are left to the edit, unless they come from
    // the keypad.
    if (IsNavigationKey(AKey.key()) || (AKey.text().isEmpty() && !(AKey.modifiers() & Qt::KeypadModifier)))
        return false;
    // Shortcuts such as Ctrl+C keep their usual meaning.
    if (AKey.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // The typed character is handed on, so smart input starts with it and the user need not type
    // it twice.
    const char32_t first = core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey));
    // Smart input opens at the edit's left edge, one pixel above its top.
    const QPoint at = AEdit.mapToGlobal(QPoint(0, -1));
    std::string picked;
    // A set PickFromSmartInput replaces the master page's smart input. Without a picker, a context
    // or a command, picked stays empty and the edit is cleared below.
    if (PickFromSmartInput)
        picked = PickFromSmartInput(at.x(), at.y(), first);
    else if (FContext)
        if (const ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage())
            if (TZrCommand* command = master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anTopLeft, first, false))
                picked = command->CommandName();
    if (!picked.empty()) {
        const std::string type = GetSecurityTypeById(picked);
        // A pick with neither type nor name is unknown and empties the edit. One that has a name
        // or a type but is not of an accepted type is reported instead.
        if (type.empty() && GetSecurityNameById(picked).empty()) {
            AEdit.clear();
        } else if (!IsCodeEntryType(type)) {
            // Both ways of reporting leave before OnInputSecurityID, so the owner does not process
            // a refused code.
            if (ShowError) {
                ShowError(InvalidSecurityCodeText(picked));
                return false;
            }
            // A key whose edit went with the calculator is not delivered.
            const QPointer<QLineEdit> edit(&AEdit);
            core::ui::ShowBox(FForm, core::ui::BoxKind::Error, QString(),
                              QString::fromStdString(InvalidSecurityCodeText(picked)));
            return !edit;
        } else {
            AEdit.setText(QString::fromStdString(picked));
        }
    } else {
        AEdit.clear();
    }
    // This also runs after the edit was cleared, so the owner's handler has to cope with an empty
    // code.
    if (OnInputSecurityID)
        OnInputSecurityID();
    return true;
}

// The selector returns a list entry, not a bare code, so the code is taken out of it first. No
// type check is made here; that is left to the OnInputSecurityID handler.
void TZrCalcCodeEntry::edtCodeClick(QLineEdit& AEdit) {
    FThread.check();
    const std::string entry = SelectStock ? SelectStock() : std::string();
    if (entry.empty()) {
        SelectorGaveNothing(AEdit);
        return;
    }
    AEdit.setText(QString::fromStdString(CodeOfChosenEntry(entry)));
    if (OnInputSecurityID)
        OnInputSecurityID();
}

// By default a cancelled selector changes nothing. TWaccManager overrides this to move on to the
// next field.
void TZrCalcCodeEntry::SelectorGaveNothing(QLineEdit&) {}

void TZrCalcCodeEntry::FocusNext(QWidget& AFrom) {
    // Qt's focus chain is a ring, so a lone widget can be its own successor; the comparison covers
    // that.
    if (QWidget* next = AFrom.nextInFocusChain(); next && next != &AFrom)
        next->setFocus(Qt::TabFocusReason);
}

std::string TZrCalcCodeEntry::GetSecurityNameById(const std::string& AId) const {
    return GetSecurityStockName(FContext, AId);
}

std::string TZrCalcCodeEntry::GetSecurityTypeById(const std::string& AId) const {
    return GetSecurityStockType(FContext, AId);
}

// Without a context or a session the address is an empty string.
std::string TZrCalcCodeEntry::HelpServerAddress() const {
    const ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    return session ? session->GetQualifiedServerByAlias(kHelpServerAlias) : std::string();
}

void TZrCalcCodeEntry::ShowHelpPdf(const std::string& AFileName) {
    FThread.check();
    const std::string url = CalculatorHelpUrl(HelpServerAddress(), AFileName);
    if (url.empty())
        return;
    // When OpenDocument is set it receives the address in place of the desktop service.
    if (OpenDocument) {
        OpenDocument(url);
        return;
    }
    const QUrl address(QString::fromStdString(url));
    // Only web addresses are opened, never a program or a local file.
    if (address.scheme() == "http" || address.scheme() == "https")
        QDesktopServices::openUrl(address);
}

void TWaccManager::SelectorGaveNothing(QLineEdit& AEdit) { FocusNext(AEdit); }

// --- TBetaManager -------------------------------------------------------------------

void TBetaManager::AttachSectorEdit(QLineEdit* AEdit) {
    FThread.check();
    if (!AEdit)
        return;
    // Remembered so that eventFilter can recognise the edit. It gets no role property, so the base
    // class's handling of code and number edits does not apply to it.
    FSectorEdit = AEdit;
    AEdit->setContextMenuPolicy(Qt::NoContextMenu);
    AEdit->installEventFilter(this);
    QPointer<QLineEdit> guard(AEdit);
    // textChanged is also sent for setText, so a name filled in by the picker updates the sector
    // and its member count without a further call.
    connect(AEdit, &QLineEdit::textChanged, this, [this, guard] {
        if (guard)
            core::Guarded(nullptr, [&] { edtIndustryCodeChange(*guard); });
    });
    QAction* button =
        AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, [this, guard] {
        if (guard && SelectSector)
            core::Guarded(nullptr, [&] {
                const std::string name = SelectSector(*guard);
                // An empty name means that nothing was chosen, and the sector shown before stays.
                if (!name.empty())
                    guard->setText(QString::fromStdString(name));
            });
    });
}

bool TBetaManager::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Other events and other edits go on to the base filter, which serves the code edit attached
    // to this same object.
    if (AWatched == FSectorEdit.data() && AEvent->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*AEvent);
        if (IsNavigationKey(key.key()) || key.text().isEmpty())
            return false;
        // The sector edit cannot be typed into: a key opens the picker.
        core::Guarded(nullptr, [&] {
            if (SelectSector)
                if (const std::string name = SelectSector(*FSectorEdit); !name.empty())
                    FSectorEdit->setText(QString::fromStdString(name));
        });
        // The key is used up even when nothing was picked or no picker is set; otherwise its
        // character would land in the edit.
        return true;
    }
    return TZrCalcCodeEntry::eventFilter(AWatched, AEvent);
}

void TBetaManager::edtIndustryCodeChange(QLineEdit& AEdit) {
    FThread.check();
    IZrContext* context = Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return;
    const std::string name(platform::text::trim(AEdit.text().toStdString()));
    const ZrPtr<IZrSector> sector = name.empty() ? nullptr : cache->GetSector(name);
    // Empty text or an unknown name leaves CurrentSector and MemberTotal at the last sector found,
    // and the owner is not called.
    if (!sector)
        return;
    CurrentSector = sector->GetSectorName();
    // Set before the callback, because the form's FillMemberTotalToLable reads MemberTotal from
    // here.
    MemberTotal = sector->GetElementTotal();
    if (OnGetMemberTotal)
        OnGetMemberTotal();
}

}  // namespace reportcentre::calc::ui
