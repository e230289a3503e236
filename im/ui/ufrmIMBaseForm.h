#pragma once

#include <QDialog>
#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/HeapDialog.h"
#include "im/addin/IMForms.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QPixmap;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The skinned base of the IM add-in's windows: a frameless title strip with
// the caption and the minimise, maximise and close buttons (a press on it
// moves the window, a double click maximises), resize borders 16 pixels
// deep, the main panel, the list of rights the window depends on, the
// connection flag, a registry of the live windows by id, and closing that
// hides a non-modal window. Subclasses finish their construction with
// FinishCreate, which runs InitForm, InitToolButtonHints and
// ApplyPrincipals. Main thread only.
namespace im::ui {

// What a form's window does: round corners (5 x 5, clipped on every resize), resizing.
enum TRunStateStyle : unsigned { rslRoundCorner = 1, rslSizable = 2 };

// The resize edges under a point of a window (both in screen co-ordinates):
// within 16 pixels of a side counts as that side, corners first; none
// while the window is maximised or outside it.
Qt::Edges BorderHitTest(const QRect& AWindow, const QPoint& ACursor, bool AMaximised);
// The maximised geometry on a screen of that available area: 8 pixels less
// high on the primary screen, the whole area elsewhere.
QRect MaximisedGeometry(const QRect& AAvailable, bool APrimary);

class TIMBaseForm;
// The live IM windows by id; ids start at 0 and are never reused. Main thread only.
std::map<std::uint32_t, QPointer<TIMBaseForm>>& GetIMFormList();
std::uint32_t NextFormId();

// The IM's own window, which its dialogs stay over: the event panel or the
// stand-alone main window (it may stay on top), named by a widget inside it
// and followed to its window whenever a dialog shows. Held weakly; main
// thread only.
void SetIMHostWidget(QWidget* AWidget);
QWidget* IMHostWidget();

class TIMBaseForm : public QDialog, public IIMDialog {
public:
    explicit TIMBaseForm(QWidget* AParent = nullptr);
    ~TIMBaseForm() override;

    void SetFormCaption(const std::string& ACaption);
    void SetTitle(const std::string& AText) { SetFormCaption(AText); }
    std::string Title() const;
    void AddPrincipal(const std::string& ARightName) { FPrincipals.push_back(ARightName); }
    const std::vector<std::string>& Principals() const { return FPrincipals; }
    bool IsConnect() const { return FIsConnect; }
    virtual void SetIsConnect(bool AValue) { FIsConnect = AValue; }
    std::uint32_t FormId() const { return FFormId; }
    bool IsHiden() const { return FIsHiden; }

    // The title strip's close: a modal window ends its run, another hides
    // (ShowNormal brings it back as it was).
    virtual void CloseForm();
    void btnCloseClick() { CloseForm(); }
    void btnMinClick();
    // Toggles maximised and normal; nothing while the restore button is hidden.
    void btnRestoreClick();
    bool IsFormMaximised() const { return FMaximised; }
    void ShowNormal();
    void ActivateWindow();
    void ActivateForm() { ActivateWindow(); }
    // Window message 3032: the form comes to the front (queued).
    void PostActivate();
    // A press at a screen point of the window's own surface: the resize it
    // starts (none while maximised or inside).
    Qt::Edges SizingEdgesAt(const QPoint& AGlobal) const;

    QWidget* pnlTitle() const { return FTitle; }
    QWidget* pnlMain() const { return FMain; }
    QToolButton* btnClose() const { return FClose; }
    QToolButton* btnMin() const { return FMin; }
    QToolButton* btnRestore() const { return FRestore; }
    QLabel* lblFormCaption() const { return FCaption; }
    QLabel* imgIcon() const { return FIcon; }

    virtual unsigned RunStyle() const { return rslSizable; }
    void setVisible(bool AVisible) override;

protected:
    // A dialog of the IM: a dialog window, shown transient for the IM's own
    // window so that the window manager keeps it above (the chat and main
    // windows stay windows of their own).
    void StayOverIMWindow();
    virtual void InitForm() { InitUI(); }
    // The earlier name of InitForm, kept for subclasses that fill it.
    virtual void InitUI() {}
    virtual void ApplyPrincipals() {}
    virtual void InitToolButtonHints();
    void CloseToolButtonHint();
    void FinishCreate();
    // A panel of the window whose empty surface takes the resize borders.
    void AddSizingSurface(QWidget* AWidget);
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

    platform::ThreadAffinity FThread;

private:
    // The restore button's pictures for the normal or maximised window.
    void ShowRestoreGlyph(bool AMaximised);
    QWidget* FTitle = nullptr;
    QLabel* FCaption = nullptr;
    QLabel* FIcon = nullptr;
    QToolButton* FMin = nullptr;
    QToolButton* FRestore = nullptr;
    QToolButton* FClose = nullptr;
    std::vector<QPixmap> FTitleGlyphs;  // the skin's imgTitle, empty without one
    QWidget* FMain = nullptr;
    std::vector<std::string> FPrincipals;
    std::vector<QWidget*> FSizing;
    QRect FNormalGeometry;
    bool FIsConnect = true;
    bool FIsHiden = false;
    bool FMaximised = false;
    bool FOverIMWindow = false;
    std::uint32_t FFormId = 0;
};

// The base of the IM main window's embedded pages: a panel holding a
// gradient panel, the rights list and the connection flag. Main thread only.
class TfrmIMBaseFrame : public QFrame {
public:
    explicit TfrmIMBaseFrame(QWidget* AParent = nullptr);

    void AddPrincipal(const std::string& ARightName) { FPrincipals.push_back(ARightName); }
    const std::vector<std::string>& Principals() const { return FPrincipals; }
    bool IsConnect() const { return FIsConnect; }
    virtual void SetIsConnect(bool AValue) { FIsConnect = AValue; }
    virtual void FocusFrame();
    // FocusFrame on the next turn (dropped when the frame is gone).
    void PostFocus();
    // The main window's messages: Perform handles one now (3032 focuses the
    // frame; others are ignored unless a subclass takes them), PostMessage
    // queues it (dropped when the frame is gone).
    virtual void Perform(std::uint32_t AMsg, std::int64_t AWParam = 0);
    void PostMessage(std::uint32_t AMsg, std::int64_t AWParam = 0);
    QWidget* pnlImageBase() const { return FImageBase; }
    QWidget* pnlBase() const { return FBase; }

protected:
    virtual void ApplyPrincipals() {}
    // Gives a list's view the focus when it can take it.
    static void FocusWhenAble(QWidget* AWidget);
    // Tool buttons show their hint in the shared IM hint window (a press closes it).
    virtual void InitToolButtonHints();
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

    platform::ThreadAffinity FThread;

private:
    QWidget* FImageBase = nullptr;
    QWidget* FBase = nullptr;
    std::vector<std::string> FPrincipals;
    bool FIsConnect = true;
};

// A small modal dialog: a white middle panel and a bar with "确定" and "取消".
class TIMDialogBaseForm : public TIMBaseForm {
public:
    explicit TIMDialogBaseForm(QWidget* AParent = nullptr);

    // Shows it modally; true only when "确定" ended this run. False as well
    // when the dialog went during its loop (freed with its owner, or at the
    // end of the IM): the caller then checks its own window before going on.
    bool ShowOut();
    bool IsOK() const { return FIsOK; }
    virtual void btnOKClick();
    virtual void btnCancelClick();

    QWidget* pnlMiddle() const { return FMiddle; }
    QWidget* pnlBottom() const { return FBottom; }
    QPushButton* btnOK() const { return FOK; }
    QPushButton* btnCancel() const { return FCancel; }

protected:
    bool FIsOK = false;

private:
    QWidget* FMiddle = nullptr;
    QWidget* FBottom = nullptr;
    QPushButton* FOK = nullptr;
    QPushButton* FCancel = nullptr;
};

// The yes/no question ("确定" answers yes).
class TIMConfirmForm : public TIMDialogBaseForm {
public:
    explicit TIMConfirmForm(const std::string& AInfoText, QWidget* AParent = nullptr);
    QLabel* lblInfo() const { return FInfo; }

private:
    QLabel* FInfo = nullptr;
};

// What the dialogs ask the user through (tests answer in their place):
// message boxes go through the form manager's ShowMessage; the folder
// dialog, a child of AParent, hands the chosen folder to AChosen later (and
// never once AParent went); Confirm asks a yes/no question (a TIMConfirmForm
// unless a test answers; no when it went during its loop).
struct TIMDialogService {
    std::function<void(QWidget* AParent, const std::string& ATitle, const std::string& AStart,
                       std::function<void(const std::string& AFolder)> AChosen)>
        ChooseFolder;
    // Opens a link of ours on the desktop (mailto, http and https only);
    // false when it was refused.
    std::function<bool(const std::string& AUrl)> OpenUrl;
    std::function<bool(const std::string& AQuestion)> Confirm;
    // Runs a dialog modally (ShowOut unless a test answers).
    std::function<bool(TIMDialogBaseForm& ADialog)> RunModal;
    static TIMDialogService& Instance();
};

// A dialog made with new for one modal run through the service's RunModal.
// Whatever frees it during its loop (its owner, the end of the IM) leaves
// this empty; otherwise it is freed with this.
template <class T>
class TIMWatchedDialog : public core::ui::HeapDialog<T> {
public:
    using core::ui::HeapDialog<T>::HeapDialog;

    // The answer of the run; false when it went during its loop.
    bool Run() {
        if (!*this)
            return false;
        const bool answer = TIMDialogService::Instance().RunModal(*this->get());
        return answer && *this;
    }
};

// The IM's "提示" box, the form manager's message box in a Qt host: the text
// shown as plain text, the other windows waiting until it is closed, and no
// nested loop, so the caller goes on at once and nothing it uses is freed
// under it.
void ShowIMMessageBox(const std::string& AText);

// Registers the add-friend, create-group and settings dialogs with the
// form manager.
void RegisterIMDialogFactories();
// Frees the single dialogs (before the application goes; tests between cases).
void FreeIMDialogs();
// The holder of the single dialogs (made on first use).
TIMDialogs& IMDialogs();

}  // namespace im::ui
