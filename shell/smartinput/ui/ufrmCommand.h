#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/ZrWeakHandle.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/smartinput/uZrSmartInputList.h"
#include "shell/ui/uMasterFormHost.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QListView;
class QWidget;

// The smart-input window: a small borderless window with the result list,
// the description line and the input, shown by a master page while the user
// types and run in a loop of its own until a choice or a cancel (see
// Execute for why not as a modal window). The list rules live in TZrSmartInputList; this class
// turns Qt events into its calls and paints it. The index manager outlives
// the window. Main thread only: the window keeps a platform::ThreadAffinity
// and checks it at its entry points.
class TfrmCommand : public QDialog, public shell::IZrSmartInputWindow {
public:
    struct TOptions {
        TZrSmartInputList::THooks Hooks;
        // The user's role ("S7" shows the second left image).
        std::function<std::string()> UserRole;
        // The picture that replaces the first left image when the file exists.
        std::filesystem::path CompanyImage;
    };

    TfrmCommand(TZrCommandIndexManager& AIndexManager, platform::MsgTarget::Handle AMainThread, TOptions AOptions,
                QWidget* AParent = nullptr);
    ~TfrmCommand() override;

    // shell::IZrSmartInputWindow
    TZrCommand* Execute(IZrMasterPage* AMasterPage, TPoint APos, TZrAnchor AAnchor, char32_t AChar, bool AIsOnlyEquity,
                        bool AIsFullCategory, TZrBaseSectorCategorySet ACategorySet) override;
    bool IsVisible() override { return isVisible(); }
    void KeepInFront() override;

    TZrSmartInputList& List() { return *FList; }
    IZrMasterPage* MasterPage() const { return FMasterPage; }
    TZrCommand* Command() const { return FCommand.get(); }
    std::uint32_t CommandID() const { return FCommandID; }

    QLineEdit* edtInput = nullptr;
    QListView* lbMatchedCommands = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* imgLeft = nullptr;
    QLabel* imgLeft_Tarsk = nullptr;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    class TListModel;
    class TItemDelegate;
    class TOtherWindowsInput;

    bool HandleKey(QObject* AWatched, int AKey);
    void AcceptChoice();
    void CancelChoice();
    void InputChanged();
    void ListChanged();
    void SelectRow(int ARow);

    TOptions FOptions;
    IZrMasterPage* FMasterPage = nullptr;
    core::Weak<TZrCommand> FCommand;
    std::uint32_t FCommandID = 0;
    bool FIsFirstShow = true;
    bool FSettingText = false;
    // Return came while the typed text's search still ran: the choice is
    // made when it ends, from what the whole text matched.
    bool FAcceptWhenSearched = false;
    std::uint64_t FShownVersion = ~std::uint64_t{0};
    TListModel* FModel = nullptr;
    // While Execute runs: its loop, and the filter that takes the input of
    // the program's other windows.
    QEventLoop* FLoop = nullptr;
    TOtherWindowsInput* FOtherInput = nullptr;
    std::unique_ptr<TZrSmartInputList> FList;
    platform::ThreadAffinity FThread;
};
