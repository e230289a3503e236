#pragma once

// The information page: the global manager makes it on the first
// information command, makes it the active page and hands it each command;
// the page carries the fifteen tool buttons and one main frame, whose
// client panel holds the sheets side by side. Main thread only.

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <QPointer>

#include "core/contracts/ICache.h"
#include "core/contracts/IPage.h"
#include "news/ii/pages/ufrmIIBaseSheet.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class IZrCache;

namespace platform {
class MsgTarget;
}

namespace news::ii {

class TZrIISheetManager;
struct TZrIICommandInfo;

// The page's commands (id, name, caption).
struct TZrIIPageCommand {
    std::int32_t FID;
    const char* FName;
    const char* FDesc;
};
extern const std::array<TZrIIPageCommand, 8> IIPageCommands;
// The tool items and the order the fifteen buttons show them in.
extern const std::array<std::int32_t, 15> IIPageToolOrder;
TMbToolItem IIPageToolItem(int AItem);

class TfrmIIMainFrame : public TfrmIIBaseFrame {
public:
    TfrmIIMainFrame(QWidget* AParent, TZrIIPagesEnv& AEnv);
    ~TfrmIIMainFrame() override;

    void Init();
    bool DoCommandStr(const std::string& ACommandStr, const std::string& AParamStr, std::string& ACommandName);
    void DoEnterEvent();
    void DoLeaveEvent();
    void UpdateColor();
    void ArrangeSheets();
    TZrIISheetManager& SheetManager() const { return *FSheetManager; }
    QWidget* ClientPanel() const { return pnlClient; }
    // The diagnostic button: makes the diagnostic window once and shows it.
    void btn1Click();
    QWidget* DiagnosticPanel() const { return pnl1; }
    QWidget* TestForm() const { return FTest.data(); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool OpenNewsSheet(const TZrIICommandInfo& AInfo);
    bool OpenTopNewsSheet();
    bool OpenFavoriteSheet(int AIndex);

    QWidget* pnlClient;
    QWidget* pnl1;
    std::unique_ptr<TZrIISheetManager> FSheetManager;
    // A window of the frame's own, freed with it.
    QPointer<QWidget> FTest;
};

class TfrmIIGlobalMainPage : public widgets::TfrmChildPageBase {
public:
    // The page keeps the shared frames' state alive: the master page may free
    // it after the manager has gone.
    TfrmIIGlobalMainPage(QWidget* AParent, std::shared_ptr<TZrIIPagesEnv> AEnv);
    ~TfrmIIGlobalMainPage() override;

    std::int32_t GetToolButtonCount() override { return 15; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    void PageEnter() override;
    void PageLeave() override;
    void PageResized(std::int32_t AWidth, std::int32_t AHeight) override;
    bool DoCommandString(const std::string& ACommand, const std::string& AParam);
    TfrmIIMainFrame& MainFrame() const { return *FMainFrame; }

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    void SetToolbarState(bool AOn);

    std::shared_ptr<TZrIIPagesEnv> FEnvHold;
    TZrIIPagesEnv& FEnv;
    TfrmIIMainFrame* FMainFrame;
    std::array<TMbToolItem, 15> FItems;
    platform::ThreadAffinity FThread;
};

// The process's one owner of the information page and its singletons.
class TZrIIGlobalManager {
public:
    TZrIIGlobalManager();
    ~TZrIIGlobalManager();
    TZrIIGlobalManager(const TZrIIGlobalManager&) = delete;
    TZrIIGlobalManager& operator=(const TZrIIGlobalManager&) = delete;

    // The first call keeps the context; later calls do nothing.
    void Init(IZrContext* AContext);
    bool Inited() const { return FInited; }
    IZrContext* Context() const { return FEnv.Context; }
    void DoCommand(const std::string& ACommand, const std::string& AParam);
    TfrmIIGlobalMainPage* MainForm() const { return FMainForm.data(); }
    TZrIIPagesEnv& Env() { return FEnv; }
    // Where the configuration files are read (tests); by default etc.
    std::filesystem::path EtcFolder;
    // The user's folder of the favourites and topic lists (tests); by
    // default the current user's.
    std::filesystem::path UserFolder;
    // The cache that holds the messaging client when there is no context (tests).
    ZrPtr<IZrCache> Cache;

private:
    void MakeInstanceManager();

    std::shared_ptr<TZrIIPagesEnv> FEnvHold = std::make_shared<TZrIIPagesEnv>();
    TZrIIPagesEnv& FEnv = *FEnvHold;
    bool FInited = false;
    std::unique_ptr<platform::MsgTarget> FMain;
    ZrPtr<IZrCache> FCache;
    std::unique_ptr<TZrIIInstanceManager> FManager;
    std::unique_ptr<TfrmIIBrowserMgr> FBrowsers;
    std::unique_ptr<TZrIIFavoriteMgr> FFavorites;
    std::unique_ptr<TZrIIUserConfig> FUserConfig;
    // The master page owns the page (Qt frees it with its window); guarded,
    // as it may go first when the program ends.
    QPointer<TfrmIIGlobalMainPage> FMainForm;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ii
