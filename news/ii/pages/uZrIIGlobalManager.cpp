/*
 * Turns an information command into a sheet on the information page and keeps the toolbar, the
 * master page and the shared environment in step with it. A command enters at
 * TZrIIGlobalManager::DoCommand, which builds the services and the page when there is no page,
 * activates the page and passes the text on. The page lets its main frame match the text against
 * the configuration and open a sheet through the sheet manager, then marks the tool button of that
 * name. All of them share one TZrIIPagesEnv, whose pointers are filled as the services are made
 * and cleared before these are freed. Init has to come before the first DoCommand, or the services
 * are built without a context.
 */
#include "news/ii/pages/uZrIIGlobalManager.h"
#include "core/ui/QtLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/pages/ufrmIISheet.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/pages/ufrmIITest.h"
#include "news/ii/pages/ufrmTopNews.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIFavorite.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/uZrIIUserConfig.h"
#include "news/ii/ui/ufrmIIBrowser.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace news::ii {

// The ids tie a command name to a row of IIPageToolItem. DoCommandString compares FName with the
// upper-cased command, so a name with a small letter here would never mark its button.
const std::array<TZrIIPageCommand, 8> IIPageCommands{{
    {8520, "NEWSBETA", "财经新闻"},
    {8521, "NEWSLETTER", "新闻简报"},
    {8522, "ANMTBETA", "公司公告"},
    {8523, "LAWSBETA", "法律法规"},
    {8524, "SNEWSBETA", "行业情报"},
    {8525, "ICOLLECTNEWS", "我的收藏"},
    {8527, "TOPBETA", "热门资讯"},
    {8528, "THEMES", "热点题材"},
}};

// The values are rows of IIPageToolItem, not ids, and 1 is the separator: position 2 holds row 5
// (8524), position 4 holds row 9 (8528). Row 7 (8526) has no button. The length is repeated as 15
// in GetToolButtonCount, GetToolButton and DoCommandString, so change them together.
const std::array<std::int32_t, 15> IIPageToolOrder{0, 1, 5, 1, 9, 1, 3, 1, 4, 1, 2, 1, 8, 1, 6};

TMbToolItem IIPageToolItem(int AItem) {
    struct Row {
        std::int32_t id;
        const char* cn;
        const char* en;
    };
    // Row 1 is only a placeholder that keeps the later rows at the numbers IIPageToolOrder uses;
    // it is answered as a separator before the table is read.
    static constexpr Row kRows[10] = {
        {8520, "财经新闻", "News"},
        {0, "", ""},
        {8521, "新闻简报", "Briefing"},
        {8522, "公司公告", "Announcement "},
        {8523, "法律法规", "Laws and Regulations"},
        {8524, "行业情报", "Industry Information "},
        {8525, "我的收藏", "Collect News"},
        {8526, "高级检索", "Search News"},
        {8527, "热门资讯", "Top News"},
        {8528, "热点题材", "Hot Themes"},
    };
    TMbToolItem item;
    // A number outside the table gives a default item instead of an error.
    if (AItem < 0 || AItem >= 10)
        return item;
    if (AItem == 1) {
        item.FToolType = ttSeperator;
        return item;
    }
    item.FID = kRows[AItem].id;
    item.FNameCN = kRows[AItem].cn;
    item.FNameEN = kRows[AItem].en;
    return item;
}

// --- TfrmIIMainFrame -------------------------------------------------------

TfrmIIMainFrame::TfrmIIMainFrame(QWidget* AParent, TZrIIPagesEnv& AEnv) : TfrmIIBaseFrame(AParent, AEnv) {
    setObjectName("frmIIMainFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName("pnlClient");
    // The sheets are placed by hand and not by a layout, so the panel's resize events have to
    // drive ArrangeSheets.
    pnlClient->installEventFilter(this);
    layout->addWidget(pnlClient, 1);
    pnl1 = new QWidget(this);
    pnl1->setObjectName("pnl1");
    auto* l1 = new QHBoxLayout(pnl1);
    l1->setContentsMargins(2, 0, 2, 0);
    auto* btn1 = new QPushButton("测试", pnl1);
    btn1->setObjectName("btn1");
    l1->addStretch(1);
    l1->addWidget(btn1);
    layout->addWidget(pnl1);
    pnl1->setVisible(AEnv.Diagnostics);
    connect(btn1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btn1Click(); }); });
    FSheetManager = std::make_unique<TZrIISheetManager>(pnlClient, AEnv);
    // Whoever holds the environment reaches the sheets through this plain pointer, so it must not
    // outlive the frame; the destructor withdraws it.
    FEnv.Sheets = FSheetManager.get();
}

TfrmIIMainFrame::~TfrmIIMainFrame() {
    // The sheets go while the receiver their grids leave is alive.
    FSheetManager->ClearSheetLst();
    // Cleared only while it still points at this frame's manager, so that a frame made later keeps
    // the pointer it has set.
    if (FEnv.Sheets == FSheetManager.get())
        FEnv.Sheets = nullptr;
}

void TfrmIIMainFrame::btn1Click() {
    // FTest is a QPointer: if the window has been deleted it reads as null, and the next click
    // makes a new one.
    if (!FTest)
        FTest = new TfrmIITest(this);
    FTest->show();
    FTest->raise();
}

void TfrmIIMainFrame::Init() {
    FThread.check();
    IIPageActive() = true;
    // This callback reaches the sheets already in the list; each Open method passes its own copy
    // for the sheet it creates.
    FSheetManager->Init([this](TfrmIIBaseSheet*) { ArrangeSheets(); });
}

bool TfrmIIMainFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == pnlClient && AEvent->type() == QEvent::Resize)
        core::Guarded(this, [this] { ArrangeSheets(); });
    // The filter only looks on: the base class still decides whether the event goes further, so
    // the panel's own resize handling is not cut off here.
    return TfrmIIBaseFrame::eventFilter(AWatched, AEvent);
}

// Runs on a resize of the panel and whenever a sheet reports a change of visibility. Only docked
// sheets are placed; sheets that are not docked are neither counted nor moved.
void TfrmIIMainFrame::ArrangeSheets() {
    FThread.check();
    const int n = FSheetManager->NormalSheetCount();
    if (n == 0)
        return;
    // One pair of left edge and width for each docked sheet, in the order of the sheet list; the
    // height is the panel's own.
    const std::vector<std::pair<int, int>> places = IIDockedPlaces(n, pnlClient->width());
    for (int i = 0; i < n; ++i) {
        TfrmIIBaseSheet* sheet = FSheetManager->GetNormalSheet(i);
        if (n == 1) {
            // A lone sheet shows its right part, so a width too small to use is replaced: 12
            // becomes 300, while 20 and above stay. With two or more sheets the right part is
            // closed and its width is left alone.
            if (sheet->RightWidth() < 20)
                sheet->SetRightWidth(300);
            sheet->setGeometry(places[0].first, 0, places[0].second, pnlClient->height());
            sheet->SetRightOpen(true);
        } else {
            sheet->setGeometry(places[std::size_t(i)].first, 0, places[std::size_t(i)].second, pnlClient->height());
            sheet->SetRightOpen(false);
        }
        // Has to follow setGeometry and SetRightOpen, so that it works with the new size and
        // state.
        sheet->pnlRightResize();
        sheet->show();
    }
}

// The text may be an entry's command word or its Chinese or English name, compared exactly, letter
// case included. The three fixed entries are tried before CommandList and the first match ends the
// search, so they win over a listed command of the same name. ACommandName is written only on a
// match, and the result says whether a sheet was opened.
bool TfrmIIMainFrame::DoCommandStr(const std::string& ACommandStr, const std::string& AParamStr,
                                   std::string& ACommandName) {
    FThread.check();
    if (!FEnv.Manager)
        return false;
    const TZrIIConfigManager& config = FEnv.Manager->Config();
    // Without the test for empty text, an empty command would match the first entry that has one
    // of its names left blank.
    const auto matches = [&](const std::string& ACommand, const std::string& ACn, const std::string& AEn) {
        return !ACommandStr.empty() && (ACommandStr == ACommand || ACommandStr == ACn || ACommandStr == AEn);
    };
    const auto audit = [&](const std::string& AFunctionID) {
        if (FEnv.Audit)
            FEnv.Audit(AFunctionID);
    };
    const auto caption = [](const std::string& ACn, const std::string& AEn) {
        try {
            return SelectByLanguage(ACn, AEn);
        } catch (const std::exception&) {
            return ACn;  // no context (tests): the Chinese caption
        }
    };
    for (const TZrIIFavoriteInfo* info : {&config.FavoriteInfo, &config.SubscribeInfo, &config.TopNewsInfo}) {
        if (!matches(info->FCommand, info->FCnName, info->FEnName))
            continue;
        ACommandName = caption(info->FCnName, info->FEnName);
        // For the favourites the parameter is an index: "3" looks up index 3, and a text that does
        // not parse as a number counts as 0.
        bool result = false;
        // The subscription opens nothing.
        if (info == &config.TopNewsInfo)
            result = OpenTopNewsSheet();
        else if (info == &config.FavoriteInfo)
            result = OpenFavoriteSheet(platform::text::parseInt32(AParamStr).value_or(0));
        // Written whether or not a sheet came up, so a matched subscription is recorded although
        // the result is false.
        audit(info->FFunctionID);
        return result;
    }
    for (const TZrIICommandInfo& c : config.CommandList) {
        if (!matches(c.FCommand, c.FCnName, c.FEnName))
            continue;
        ACommandName = caption(c.FCnName, c.FEnName);
        // Such an entry is recognised and its caption is returned, but nothing is opened and
        // nothing is audited.
        if (c.FOther)
            return false;
        const bool result = OpenNewsSheet(c);
        audit(c.FFunctionID);
        return result;
    }
    return false;
}

bool TfrmIIMainFrame::OpenNewsSheet(const TZrIICommandInfo& AInfo) {
    IILog().AddLog("DoCommandStr：" + AInfo.FCommand);
    try {
        // The false at the end makes the new sheet take the place of the active one instead of
        // standing beside it. A null sheet, as when the panel has no window yet, becomes false
        // without a log entry; an exception is logged and becomes false too, so DoCommandStr still
        // reaches its audit.
        return FSheetManager->CreateNewsSheet(
                   pnlClient, [this](TfrmIIBaseSheet*) { ArrangeSheets(); }, &AInfo, false) != nullptr;
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("CreateNewsSheetError：") + e.what());
        return false;
    }
}

bool TfrmIIMainFrame::OpenTopNewsSheet() {
    try {
        return FSheetManager->CreateTopNews(
                   pnlClient, [this](TfrmIIBaseSheet*) { ArrangeSheets(); }, false) != nullptr;
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("CreateTopNewsSheet Error : ") + e.what());
        return false;
    }
}

bool TfrmIIMainFrame::OpenFavoriteSheet(int AIndex) {
    try {
        // Without a user folder there is no favourites store; the sheet then opens with a null
        // favourite.
        return FSheetManager->CreateFavoriteSheet(
                   pnlClient, [this](TfrmIIBaseSheet*) { ArrangeSheets(); },
                   FEnv.Favorites ? FEnv.Favorites->FindFavorite(AIndex) : nullptr, false) != nullptr;
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("CreateFavoriteSheet Error : ") + e.what());
        return false;
    }
}

// Counterpart of DoLeaveEvent: together they resume and pause the automatic refresh of the docked
// sheets. Sheets that are not docked keep their setting when the page is left.
void TfrmIIMainFrame::DoEnterEvent() {
    IIPageActive() = true;
    FSheetManager->ChangeNormalSheetAutoRefresh(true);
}

void TfrmIIMainFrame::DoLeaveEvent() {
    IIPageActive() = false;
    FSheetManager->ChangeNormalSheetAutoRefresh(false);
}

void TfrmIIMainFrame::UpdateColor() {
    FThread.check();
    FSheetManager->UpdateAllSheetColor();
}

// --- TfrmIIGlobalMainPage --------------------------------------------------

TfrmIIGlobalMainPage::TfrmIIGlobalMainPage(QWidget* AParent, std::shared_ptr<TZrIIPagesEnv> AEnv)
    : widgets::TfrmChildPageBase(AParent), FEnvHold(std::move(AEnv)), FEnv(*FEnvHold) {
    setObjectName("frmIIGlobalMainPage");
    setWindowTitle("frmIIGlobalMainPage");
    // The items are stored because GetToolButton hands out pointers into this array; they stay
    // valid as long as the page lives.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i] = IIPageToolItem(IIPageToolOrder[i]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMainFrame = new TfrmIIMainFrame(this, FEnv);
    layout->addWidget(FMainFrame);
    FMainFrame->Init();
}

TfrmIIGlobalMainPage::~TfrmIIGlobalMainPage() {
    // The frame and its sheets use the environment this page may hold last:
    // they go before it, not with the page's children after its members.
    delete FMainFrame;
}

ZrPtr<IZrContext> TfrmIIGlobalMainPage::PageContext() { return ZrPtr<IZrContext>(FEnv.Context); }

PMbToolItem TfrmIIGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < 15 ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

bool TfrmIIGlobalMainPage::DoCommandString(const std::string& ACommand, const std::string& AParam) {
    FThread.check();
    std::string caption;
    const bool result = FMainFrame->DoCommandStr(ACommand, AParam, caption);
    // Only the button lookup ignores case: "newsbeta" marks the button of 8520 even if
    // DoCommandStr, which got the text as typed, matched nothing.
    const std::string upper = platform::text::asciiUpper(ACommand);
    // The toolbar wants the position, not the row or the id: ANMTBETA is 8522, row 3, and is found
    // at position 6. The result of the command plays no part, so the button is marked even when no
    // sheet was opened.
    for (std::int32_t position = 0; position < 15; ++position) {
        const TMbToolItem item = IIPageToolItem(IIPageToolOrder[static_cast<std::size_t>(position)]);
        const bool found = std::any_of(IIPageCommands.begin(), IIPageCommands.end(), [&](const TZrIIPageCommand& c) {
            return c.FID == item.FID && upper == c.FName;
        });
        if (found) {
            ReBuildToolBar();
            SetToolButtonDownIndex(position);
            break;
        }
    }
    return result;
}

void TfrmIIGlobalMainPage::SetToolbarState(bool AOn) {
    const ZrPtr<IZrMasterPage> master = FEnv.Context ? FEnv.Context->GetActiveMasterPage() : nullptr;
    if (!master)
        return;
    const TZrVisualStates states = master->GetVisualStates();
    // Only the toolbar bit is changed; the master page's other visual states are written back as
    // they were read.
    master->SetVisualStates(AOn ? TZrVisualStates(states | vsToolbar) : TZrVisualStates(states & ~vsToolbar));
}

void TfrmIIGlobalMainPage::PageEnter() {
    FThread.check();
    SetToolbarState(true);
    FMainFrame->DoEnterEvent();
}

void TfrmIIGlobalMainPage::PageLeave() {
    FThread.check();
    // An edit still in use when the page is left has switched the smart input off through
    // SetEditing; without this line it would stay off on the other pages.
    if (FEnv.Context)
        FEnv.Context->SetIsDisableSmartInput(false);
    FMainFrame->DoLeaveEvent();
    SetToolbarState(false);
}

// The sizes are not needed: the panel's resize event places the sheets, while this call makes them
// load their data again and fit their side bars.
void TfrmIIGlobalMainPage::PageResized(std::int32_t, std::int32_t) {
    FThread.check();
    FMainFrame->SheetManager().PageResized();
}

// --- TZrIIGlobalManager ----------------------------------------------------

namespace {}  // namespace

TZrIIGlobalManager::TZrIIGlobalManager() {
    std::error_code ec;
    // The overload with an error code does not throw: a failed check counts as no file, and the
    // diagnostic panel stays hidden.
    FEnv.Diagnostics = std::filesystem::exists(platform::paths::binDir() / "Quolt.Debug", ec);
    // This callback and Audit capture the manager, while the page can keep the environment alive
    // longer than the manager; hence the destructor must clear them.
    FEnv.SetEditing = [this](bool AEditing) {
        if (!FEnv.Context)
            return;
        FEnv.Context->SetIsDisableSmartInput(AEditing);
        // Typed letters stay in the edit instead of opening the smart input.
        if (const ZrPtr<IZrMasterPage> master = FEnv.Context->GetActiveMasterPage())
            master->SetIsCaptureKeyEvent(!AEditing);
    };
    FEnv.SmartInputAt = [](QWidget* AEdit, const QKeyEvent& AKey, std::uint64_t ACategories,
                           int AAnchor) -> std::string {
        // The edit's top left corner in screen coordinates. If no security comes back, the caller
        // gets an empty code.
        const QPoint p = AEdit->mapToGlobal(QPoint(0, 0));
        const ZrPtr<IZrSecurity> s = ShowSmartInputAtEdit(TPoint{p.x(), p.y()}, core::VirtualKeyFromQt(AKey),
                                                          ACategories, static_cast<TZrAnchor>(AAnchor));
        return s ? s->GetZelmCode() : std::string();
    };
    FEnv.Audit = [this](const std::string& AFunctionID) {
        if (FEnv.Context)
            WriteAuditLogTo(FEnv.Context, AFunctionID, "", {}, {});
    };
}

TZrIIGlobalManager::~TZrIIGlobalManager() {
    // The page's sheets leave the receiver first; what the page (freed by
    // its master page later) still reaches is let go; then the singletons.
    if (FMainForm)
        FMainForm->MainFrame().SheetManager().ClearSheetLst();
    // The page may still hold the environment after this, so each pointer is set to null before
    // its service is freed.
    FEnv.SetEditing = nullptr;
    FEnv.Audit = nullptr;
    FEnv.SmartInputAt = nullptr;
    FEnv.Manager = nullptr;
    FEnv.Browsers = nullptr;
    FEnv.Favorites = nullptr;
    FEnv.UserConfig = nullptr;
    FEnv.Cache = nullptr;
    FEnv.Context = nullptr;
    // A page without a master page (tests) goes with the manager.
    if (FMainForm && !FMainForm->parentWidget())
        delete FMainForm.data();
    // The user configuration was given the address of the manager's topics, so it has to go before
    // FManager.
    FBrowsers.reset();
    FUserConfig.reset();
    FFavorites.reset();
    FManager.reset();
}

void TZrIIGlobalManager::Init(IZrContext* AContext) {
    FThread.check();
    if (FInited)
        return;
    FEnv.Context = AContext;
    // Set for a null context as well, after which a later Init can no longer supply one.
    FInited = true;
}

void TZrIIGlobalManager::MakeInstanceManager() {
    FMain = std::make_unique<platform::MsgTarget>();
    // Work for this target is posted to the Qt application object, so that object must exist
    // before the first command.
    FMain->setHostExecutor(&core::QtLoopHostPost, QCoreApplication::instance());
    TZrIIInstanceSettings settings;
    settings.EtcFolder = EtcFolder;
    settings.Cache = FEnv.Context ? FEnv.Context->GetCache() : Cache;
    // FCache holds the reference that keeps the plain pointer in the environment valid, and it is
    // taken before settings is moved away.
    FCache = settings.Cache;
    FEnv.Cache = FCache.get();
    settings.Main = FMain->handle();
    FManager = std::make_unique<TZrIIInstanceManager>(std::move(settings));
    FEnv.Manager = FManager.get();
    FBrowsers = std::make_unique<TfrmIIBrowserMgr>();
    FEnv.Browsers = FBrowsers.get();
    std::filesystem::path user = UserFolder;
    if (user.empty()) {
        try {
            user = GetCurrentUserPathForced();
        } catch (const std::exception& e) {
            IILog().AddLog(std::string("no user folder for the favourites: ") + e.what());
        }
    }
    // Without a folder both pointers in the environment stay null, so their users have to test
    // them, as OpenFavoriteSheet does.
    if (!user.empty()) {
        FFavorites = std::make_unique<TZrIIFavoriteMgr>(user);
        FEnv.Favorites = FFavorites.get();
        FUserConfig = std::make_unique<TZrIIUserConfig>(user, &FManager->Topics());
        FEnv.UserConfig = FUserConfig.get();
    }
}

void TZrIIGlobalManager::DoCommand(const std::string& ACommand, const std::string& AParam) {
    FThread.check();
    // The services come first, so the environment is filled before the page and its sheets use it.
    if (!FMainForm) {
        MakeInstanceManager();
        auto* host = FEnv.Context ? reinterpret_cast<QWidget*>(FEnv.Context->GetMasterPageHandle()) : nullptr;
        FMainForm = new TfrmIIGlobalMainPage(host, FEnvHold);
        widgets::PlaceInMasterPage(FMainForm, host);
    }
    // Keep this ahead of DoCommandString: the sheet manager opens nothing in a panel whose window
    // Qt has not created yet.
    if (FEnv.Context)
        if (const ZrPtr<IZrPage> pages = FEnv.Context->GetPages())
            widgets::ActivateInMasterPage(pages.get(), FMainForm);
    FMainForm->DoCommandString(ACommand, AParam);
}

}  // namespace news::ii
