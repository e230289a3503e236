#pragma once

// TMasterForm: a top-level window of the terminal that holds the child pages
// of the modules, one of them active. Each form owns its page manager and
// its event manager, builds its menu from the menu tree, shows the tool
// buttons of the active child page and asks before the program ends. The
// application object creates the forms and keeps them in its lists; a form
// deletes itself once closed. Main thread only.
//
// TfrmCloseQuery: the question before the last master form closes.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IMasterPage.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/ui/uMasterFormHost.h"

class QLabel;
class QLayout;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolBar;
class QToolButton;
class TMbMenu;
class TZrEventManager;
class TZrPageManager;
class TZrUIHeader;

enum TZrCloseStauts : std::uint8_t { csCloseAll, csClose, csCancel };

class TfrmCloseQuery : public QDialog {
public:
    // The caption follows the user's role.
    TfrmCloseQuery(shell::IZrMainControlHost& AMainControl, QWidget* AOwner);

    void SetContextText(const QString& AText);
    QString ContextText() const;
    bool LongContext() const { return FLongContext; }
    void SetLongContext(bool Value) { FLongContext = Value; }
    TZrCloseStauts CloseStauts() const { return FCloseStauts; }

    // Lays the dialog out before it is shown: with more than one instance
    // running the choice between this window and all of them, else only OK.
    void PrepareShow();

    QLabel* lblContext = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCloseOne = nullptr;
    QPushButton* btnCloseAll = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void btnCancelClick();
    void btnCloseOneClick();
    void btnCloseClick();
    void btnCloseAllClick();

    shell::IZrMainControlHost& FMainControl;
    TZrCloseStauts FCloseStauts = csCancel;
    bool FLongContext = false;
    platform::ThreadAffinity FThread;
};

namespace shell {

// The edition title of a role for the close question's caption ("S2" and
// "Kaplen" share one, "S7" and "Tarsk" another); empty for other roles.
std::string CloseQueryEditionTitle(const std::string& ARole);

// Asks the close question: shows the dialog modally and returns its result
// (QDialog::Accepted or Rejected). Tests put an answer of their own in
// place (null restores the dialog).
using TZrCloseQuestion = std::function<int(TfrmCloseQuery& ADialog)>;
void SetCloseQuestion(TZrCloseQuestion AQuestion);

}  // namespace shell

class TMasterForm : public QWidget, public IZrMasterPage {
public:
    explicit TMasterForm(shell::IZrMainControlHost& AMainControl);
    ~TMasterForm() override;

    // Not counted: the form deletes itself when closed.
    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }

    // IZrMasterPage
    ZrHandle GetPageHandle() override;
    ZrHandle GetMasterPageHandle() override;
    ZrHandle GetStatusBarHandle() override;
    void* GetStatusBar() override;
    TZrVisualStates GetVisualStates() override { return FVisualStates; }
    void SetVisualStates(TZrVisualStates Value) override;
    void AttachChildPage(IZrChildPage* APage) override;
    ZrPtr<IZrCommand> GetCommands() override;
    ZrPtr<IZrPage> GetPages() override;
    std::string GetZelmCode() override { return FZelmCode; }
    void SetZelmCode(const std::string& Value) override { FZelmCode = Value; }
    std::string GetSectorName() override { return FSectorName; }
    void SetSectorName(const std::string& Value) override { FSectorName = Value; }
    bool GetIsCaptureKeyEvent() override;
    void SetIsCaptureKeyEvent(bool Value) override;
    std::int32_t GetLeft() override;
    std::int32_t GetWidth() override;
    std::int32_t GetTop() override;
    std::int32_t GetHeight() override;
    TZrCommand* ShowSmartInput(std::int32_t ALeft, std::int32_t ATop, char32_t AChar, bool AIsOnlyEquity) override;
    TZrCommand* ShowSmartInputEx(TPoint APos, TZrAnchor AAnchor, char32_t AChar, bool AIsOnlyEquity) override;
    TZrCommand* ShowSmartInputEx2(TPoint APos, TZrAnchor AAnchor, char32_t AChar,
                                  TZrBaseSectorCategorySet ACategorySet) override;
    void NewMasterPage() override;
    void Close() override;

    // 1 for the first master form of the process, then 2, 3 ... (never reused).
    int Number() const { return FNumber; }
    // The caption for this form's number: the application caption, plus
    // " [窗口 n]" on every form but the first.
    void UpdateCaption();
    void DoCommandStateChange(TZrCommand* ACommand);
    void SwitchLanguage();
    // Remembers the current bounds, then takes ARect; RestoreLastBoundsRect
    // takes the remembered bounds back.
    void UpdateBoundsRect(const QRect& ARect);
    void RestoreLastBoundsRect();
    // Enters full screen (the bounds of its monitor grown by 3 pixels, no
    // frame, menu or page tool bar) or leaves it (the bounds before,
    // maximised, the bars of its visual states); tells every child page.
    void ApplyFullScreen(bool AFullScreen);
    // Tag of a tool button or menu item: 1-4 walk the command history, 100
    // opens a master page, 105 closes this one, any other runs that command.
    void DoToolAction(std::int32_t ATag);
    void BuildMainMenu();
    // Re-sets the page tool bar's captions from the active page's tool items
    // under the current locale.
    void RefreshPageToolCaptions(IZrChildPage* APage);

    TZrEventManager* EventManager() const { return FEventManager.get(); }
    // The page tool bar's button i for the active page's tool item i (null
    // for a separator).
    const std::vector<QToolButton*>& PageButtons() const { return FPageButtons; }
    TZrPageManager* PageManager() const { return FPages.get(); }

    QMenuBar* MainMenu1 = nullptr;
    QWidget* Panel1 = nullptr;       // the page area
    QWidget* PLStatusBar = nullptr;  // modules embed their windows here
    QWidget* Panel4 = nullptr;       // the page tool bar's strip
    QToolBar* ToolBar1 = nullptr;    // the page tool bar
    QMenu* FWindowMenu = nullptr;    // "窗口": the open child pages

    // The dark header: the menus, the caption and the toolbars.
    TZrUIHeader* UIHeader = nullptr;

    // The numbering starts again at 1 (tests only).
    static void ResetNumbering();

protected:
    bool event(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    bool FormCloseQuery();
    void FormClose();
    void FormActivate();
    void PagesChanged();
    void ResizePage(IZrChildPage* APage);
    void Panel1Resize();
    void RebuildPageToolBar(IZrChildPage* APage);
    void SyncPageToolButtons(IZrChildPage* APage);
    void PageToolButtonClick(QToolButton* AButton);
    void RebuildWindowMenu();
    void FillMenuItem(const TMbMenu& ANode, QMenu* AItem);
    void PostAlertWindowState(bool AMinimized);
    void InstallUIHeader(QLayout* ALayout);
    // The header shows the menu bar's menus and the root menu's tool items.
    void SyncUIHeader();
    std::string Locale();

    shell::IZrMainControlHost& FMainControl;
    int FNumber = 0;
    TZrVisualStates FVisualStates = vsMenu | vsToolbar | vsStatusBar;
    std::string FZelmCode = "600000.SH";
    std::string FSectorName;
    QRect FLastRect;
    std::unique_ptr<TZrPageManager> FPages;
    std::unique_ptr<TZrEventManager> FEventManager;
    std::vector<QToolButton*> FPageButtons;  // button i of tool item i; null for a separator
    bool FClosed = false;
    // The close question while it is open (a shutdown takes it away).
    QPointer<TfrmCloseQuery> FCloseQuery;
    platform::ThreadAffinity FThread;
};
