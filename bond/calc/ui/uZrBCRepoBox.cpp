/*
 * Supplies the parts the repo calculators share: the tree drop-down for the repo code, and the
 * wiring of edits to a calculator frame's handlers. The handlers are looked up when an event
 * arrives, so the page may set or replace them after the binding. The frame is held by QPointer,
 * so an edit that outlives it simply calls nothing.
 */
#include "bond/calc/ui/uZrBCRepoBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace bond::calc::ui {

// The list type is set before TreeView is asked for, as the tree belongs to that type. The
// drop-down handler keeps the box's address and is stored in the box itself, so the two end
// together.
void InitRepoCodeBox(zmcombo::TZMComboBox& ABox, const std::string& AText) {
    ABox.SetPanListWidth(200);
    ABox.SetPanListHeight(300);
    ABox.SetListType(zmcombo::LtTreeView);
    if (QTreeWidget* tree = ABox.TreeView()) {
        tree->setHeaderHidden(true);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    ABox.SetText(AText);
    ABox.OnDropDown = [box = &ABox] { RepoComboDropDown(*box); };
}

// Does nothing when the box has no tree or the page has set no filler. Expanding comes after
// filling, because it works on the nodes that exist then; deeper levels are left as they are.
void FillRepoCodeBox(TfrmCalcBase& AFrame, zmcombo::TZMComboBox& ABox) {
    QTreeWidget* tree = ABox.TreeView();
    if (!tree || !AFrame.OnFillRepoSector())
        return;
    AFrame.OnFillRepoSector()(AFrame, *tree);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(true);
}

// The first node whose first column equals the box's text decides, also when several share that
// text. A text that matches no node, such as a code typed by hand, is accepted, and so is a box
// without a tree.
bool AcceptRepoChoice(zmcombo::TZMComboBox& ABox, const std::string& ALastText) {
    QTreeWidget* tree = ABox.TreeView();
    if (!tree)
        return true;
    const QString text = QString::fromStdString(ABox.Text());
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text) {
            if (RepoTreeChanging(*it))
                return true;
            ABox.SetText(ALastText);
            return false;
        }
    return true;
}

QWidget* BCPanel(QWidget* AParent, const char* AName) {
    auto* p = new QWidget(AParent);
    p->setObjectName(QString::fromLatin1(AName));
    return p;
}

namespace {

// An event filter that is a child of the edit it watches, so it is deleted along with it.
class TEditEvents : public QObject {
public:
    TEditEvents(QWidget& AEdit, std::function<void(QWidget*)> AEnter, std::function<void(QWidget*)> AExit)
        : QObject(&AEdit), FEnter(std::move(AEnter)), FExit(std::move(AExit)) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::FocusIn && AEvent->type() != QEvent::FocusOut)
            return false;
        auto* edit = static_cast<QWidget*>(AWatched);
        const auto& handler = AEvent->type() == QEvent::FocusIn ? FEnter : FExit;
        if (handler)
            core::Guarded(edit, [&] { handler(edit); });
        // The event is passed on, so the edit still handles its own focus change.
        return false;
    }

private:
    std::function<void(QWidget*)> FEnter, FExit;
};

}  // namespace

// Each call adds a filter and replaces none: an edit bound twice runs both pairs of handlers.
void BindBCEditEvents(QWidget& AEdit, std::function<void(QWidget*)> AEnter, std::function<void(QWidget*)> AExit) {
    AEdit.installEventFilter(new TEditEvents(AEdit, std::move(AEnter), std::move(AExit)));
}

void BindBCEditEvents(QWidget& AEdit, TfrmCalcBase& AFrame) {
    // The frame's handlers as they are when the focus moves.
    QPointer<TfrmCalcBase> frame(&AFrame);
    BindBCEditEvents(
        AEdit,
        [frame](QWidget* AWidget) {
            if (frame && frame->OnEditEnter)
                frame->OnEditEnter(AWidget);
        },
        [frame](QWidget* AWidget) {
            if (frame && frame->OnEditExit)
                frame->OnEditExit(AWidget);
        });
}

// Assigns OnEnter, OnExit and OnButtonClick, replacing what the edit held there. OnReturn and
// OnKeyDown stay with the caller.
void BindBCCodeEdit(TZrBCCodeEdit& AEdit, TfrmCalcBase& AFrame) {
    SetBCEditTag(&AEdit, &AFrame);
    QPointer<TfrmCalcBase> frame(&AFrame);
    AEdit.OnEnter = [frame](QWidget* ASender) {
        if (frame && frame->OnZelmCodeEditEnter())
            frame->OnZelmCodeEditEnter()(ASender);
    };
    AEdit.OnExit = [frame](QWidget* ASender) {
        if (frame && frame->OnZelmCodeEditExit())
            frame->OnZelmCodeEditExit()(ASender);
    };
    AEdit.OnButtonClick = [frame](QWidget* ASender) {
        if (frame && frame->OnZelmCodeBtnClick())
            frame->OnZelmCodeBtnClick()(ASender);
    };
}

// --- TZrBCCodeEdit -------------------------------------------------------------------

TZrBCCodeEdit::TZrBCCodeEdit(QWidget* AParent) : QLineEdit(AParent) {
    FButton = addAction(QString::fromUtf8("…"), QLineEdit::TrailingPosition);
    FButton->setToolTip(QString::fromUtf8("选择债券"));
    QObject::connect(FButton, &QAction::triggered, this, [this] {
        core::Guarded(this, [&] {
            if (OnButtonClick)
                OnButtonClick(this);
        });
    });
}

void TZrBCCodeEdit::focusInEvent(QFocusEvent* AEvent) {
    FThread.check();
    QLineEdit::focusInEvent(AEvent);
    // With EnterOnWindowSwitch at its default of true, this test is skipped and a window switch
    // counts as an enter like any other.
    if (!EnterOnWindowSwitch && IsBCWindowSwitch(*AEvent))
        return;
    core::Guarded(this, [&] {
        if (OnEnter)
            OnEnter(this);
    });
}

void TZrBCCodeEdit::focusOutEvent(QFocusEvent* AEvent) {
    FThread.check();
    QLineEdit::focusOutEvent(AEvent);
    if (!EnterOnWindowSwitch && IsBCWindowSwitch(*AEvent))
        return;
    core::Guarded(this, [&] {
        if (OnExit)
            OnExit(this);
    });
}

// The order is OnKeyDown, then OnReturn, then the line edit. A key used up by either of the first
// two does not reach QLineEdit, so with OnReturn set its own returnPressed signal is not sent for
// Enter.
void TZrBCCodeEdit::keyPressEvent(QKeyEvent* AEvent) {
    FThread.check();
    bool used = false;
    if (OnKeyDown)
        core::Guarded(this, [&] { used = OnKeyDown(*AEvent); });
    if (used)
        return;
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && OnReturn) {
        core::Guarded(this, [&] { OnReturn(); });
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TZrBCCodeEdit::mouseReleaseEvent(QMouseEvent* AEvent) {
    QLineEdit::mouseReleaseEvent(AEvent);
    // Comes after the base's handling, which would otherwise settle the cursor and selection last.
    // A part selected by dragging is therefore replaced by the whole text.
    selectAll();
}

}  // namespace bond::calc::ui
