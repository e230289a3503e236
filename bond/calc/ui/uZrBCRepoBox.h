#pragma once

// The repo calculators' repo-code drop-down: a tree list the page fills
// from the data cache's repo sectors, whose security nodes carry their
// code. Main thread only.

#include <QLineEdit>
#include <functional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class QAction;

namespace zmcombo {
class TZMComboBox;
}

namespace bond::calc::ui {

class TfrmCalcBase;

// Tree list 200 x 300, read-only, its first text; opening it selects the
// box's node.
void InitRepoCodeBox(zmcombo::TZMComboBox& ABox, const std::string& AText);
// The page fills the tree; its top-level nodes are then expanded.
void FillRepoCodeBox(TfrmCalcBase& AFrame, zmcombo::TZMComboBox& ABox);
// A sector node taken in the tree (it carries no code) is refused: the box
// gets its last accepted text back and the answer is false.
bool AcceptRepoChoice(zmcombo::TZMComboBox& ABox, const std::string& ALastText);

// A named plain panel of a frame.
QWidget* BCPanel(QWidget* AParent, const char* AName);

// The frame's number-edit events (OnEditEnter, OnEditExit, read when the
// focus moves) on AEdit's focus changes.
void BindBCEditEvents(QWidget& AEdit, TfrmCalcBase& AFrame);
// The same with handlers of the caller's (run on focus in and out).
void BindBCEditEvents(QWidget& AEdit, std::function<void(QWidget*)> AEnter, std::function<void(QWidget*)> AExit);

// A code edit with its picker button: the page's code events (with the
// edit as sender), Enter, and a click selecting all of its text.
class TZrBCCodeEdit : public QLineEdit {
public:
    explicit TZrBCCodeEdit(QWidget* AParent = nullptr);
    std::function<void(QWidget*)> OnEnter, OnExit, OnButtonClick;
    std::function<void()> OnReturn;
    // Sees a key before the edit does; true when it used the key up.
    std::function<bool(const QKeyEvent&)> OnKeyDown;
    // False: the window losing or taking back the activation (a picker
    // opening above it and closing) is no exit and no enter.
    bool EnterOnWindowSwitch = true;
    QAction* Button() const { return FButton; }

protected:
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    QAction* FButton;
    platform::ThreadAffinity FThread;
};

// A calculator's code edit: tagged with the calculator, its focus changes
// and button going to the page's code handlers the frame holds then.
void BindBCCodeEdit(TZrBCCodeEdit& AEdit, TfrmCalcBase& AFrame);

}  // namespace bond::calc::ui
