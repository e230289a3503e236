#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "im/addin/IMForms.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The skinned base of the IM add-in's windows: a frameless title bar with
// the title and close button (a press on it moves the window), the main
// panel, the list of rights the window depends on, and closing that hides
// a non-modal window. Subclasses finish their construction with
// FinishCreate, which runs InitUI and ApplyPrincipals. Main thread only.
namespace im::ui {

// What a form's window does: round corners (5 x 5, clipped on every resize), resizing.
enum TRunStateStyle : unsigned { rslRoundCorner = 1, rslSizable = 2 };

class TIMBaseForm : public QDialog, public IIMDialog {
public:
    explicit TIMBaseForm(QWidget* AParent = nullptr);
    ~TIMBaseForm() override;

    void SetTitle(const std::string& AText);
    std::string Title() const;
    void AddPrincipal(const std::string& ARightName) { FPrincipals.push_back(ARightName); }
    const std::vector<std::string>& Principals() const { return FPrincipals; }
    bool IsConnect() const { return FIsConnect; }
    virtual void SetIsConnect(bool AValue) { FIsConnect = AValue; }
    int FormId() const { return FFormId; }

    // The title bar's close: a modal window closes, another hides.
    void btnCloseClick();
    void ShowNormal();
    void ActivateForm();
    // Window message 3032: the form comes to the front (queued).
    void PostActivate();

    QWidget* pnlMain() const { return FMain; }
    QToolButton* btnClose() const { return FClose; }
    QLabel* lblFormCaption() const { return FCaption; }

    virtual unsigned RunStyle() const { return rslSizable; }

protected:
    virtual void InitUI() {}
    virtual void ApplyPrincipals() {}
    void FinishCreate();
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

    platform::ThreadAffinity FThread;

private:
    QWidget* FTitle = nullptr;
    QLabel* FCaption = nullptr;
    QToolButton* FClose = nullptr;
    QWidget* FMain = nullptr;
    std::vector<std::string> FPrincipals;
    bool FIsConnect = true;
    int FFormId = 0;
};

// A small modal dialog: a white middle panel and a bar with "确定" and "取消".
class TIMDialogBaseForm : public TIMBaseForm {
public:
    explicit TIMDialogBaseForm(QWidget* AParent = nullptr);

    // Shows it modally; true only when "确定" closed it.
    bool ShowOut();
    bool IsOK() const { return FIsOK; }
    virtual void btnOKClick();
    void btnCancelClick();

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

// What the dialogs ask the user through (tests answer in their place):
// message boxes go through the form manager's ShowMessage; the folder
// dialog answers the chosen folder or nothing.
struct TIMDialogService {
    std::function<std::optional<std::string>(QWidget* AParent, const std::string& ATitle, const std::string& AStart)>
        ChooseFolder;
    // Opens a link of ours on the desktop (mailto, http and https only);
    // false when it was refused.
    std::function<bool(const std::string& AUrl)> OpenUrl;
    static TIMDialogService& Instance();
};

// Registers the add-friend, create-group and settings dialogs with the
// form manager.
void RegisterIMDialogFactories();
// Frees the single dialogs (before the application goes; tests between cases).
void FreeIMDialogs();

}  // namespace im::ui
