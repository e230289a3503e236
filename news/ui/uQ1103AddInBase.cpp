/*
 * Registers the news add-in with the shell and creates its commands. registerStartupNews stores
 * three callbacks; the create callback makes the single instance, connects the user interface and
 * URL settings and installs the handler for information commands. RegisterCommands adds commands
 * from fixed tables first and from the URL catalogue last. The finalize callback removes the
 * handler before it frees the managers.
 */
#include "news/ui/uQ1103AddInBase.h"

#include <QGuiApplication>
#include <QScreen>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "news/ZrURLManager.h"
#include "news/ii/pages/uZrIIGlobalManager.h"
#include "news/uZrFinaInfoManager.h"
#include "news/uZrFinaLog.h"
#include "news/ui/uZrFeedCommands.h"
#include "news/ui/uZrFinaInfoUi.h"
#include "news/ui/uZrNewsModuleCommands.h"
#include "news/ui/uZrURLCommand.h"
#include "platform/text/Text.h"
#include "shell/uZrLoadStaticAddIns.h"

namespace news::ui {

// The set for the role category utLudex. Other users get the shorter table below.
const TZrFinaCommandInfo kInfoCenterCommandsA[7] = {
    {8501, "NEWS", "财经新闻", "F_BASE", "财经新闻"},
    {8502, "REPORT", "公司公告", "F_BASE", "公司公告"},
    {8503, "LAWS", "法律法规", "F_BASE", "法律法规"},
    {8504, "MACRONEWS", "宏观经济新闻", "F_BASE", "宏观经济新闻"},
    {8505, "INDUSTRYNEWS", "行业经济新闻", "F_BASE", "行业经济新闻"},
    {8506, "CCMS", "道琼斯中文财讯", "F_BASE", "道琼斯中文财讯"},
    {8511, "FUNDNEWS", "基金新闻", "F_BASE", "基金新闻"},
};
// A subset of the first table with identical rows, without 8502, 8504 and 8506. A change to a
// shared row has to be made in both.
const TZrFinaCommandInfo kInfoCenterCommandsB[4] = {
    {8501, "NEWS", "财经新闻", "F_BASE", "财经新闻"},
    {8503, "LAWS", "法律法规", "F_BASE", "法律法规"},
    {8505, "INDUSTRYNEWS", "行业经济新闻", "F_BASE", "行业经济新闻"},
    {8511, "FUNDNEWS", "基金新闻", "F_BASE", "基金新闻"},
};
// These ids share the 85xx range with the tables above and must stay distinct from them, since all
// go into the same add-in.
const TZrFinaCommandInfo kIICommands[8] = {
    {8520, "NEWSBETA", "财经新闻", "F_BASE", "财经新闻"},  {8521, "NEWSLETTER", "新闻简报", "F_BASE", "新闻简报"},
    {8522, "ANMTBETA", "公司公告", "F_BASE", "公司公告"},  {8523, "LAWSBETA", "法律法规", "F_BASE", "法律法规"},
    {8524, "SNEWSBETA", "行业情报", "F_BASE", "行业情报"}, {8525, "ICOLLECTNEWS", "我的收藏", "F_BASE", "我的收藏"},
    {8527, "TOPBETA", "热门资讯", "F_BASE", "热门资讯"},   {8528, "THEMES", "热点题材", "F_BASE", "热点题材"},
};

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are set up.
ZrPtr<TZrNewsAddIn_News>& Instance() {
    static ZrPtr<TZrNewsAddIn_News> addIn;
    return addIn;
}

// The information page's global manager, made by the first information
// command and freed when the add-in ends.
std::unique_ptr<ii::TZrIIGlobalManager>& IIGlobalManager() {
    static std::unique_ptr<ii::TZrIIGlobalManager> manager;
    return manager;
}

// Taking the array by reference lets the compiler deduce N, so the loop covers the table exactly.
// Command can be any class with an id, name and right constructor and the two setters used here.
template <class Command, std::size_t N>
void AddTable(TZrUserAddInBase& AAddIn, const TZrFinaCommandInfo (&ATable)[N]) {
    for (const TZrFinaCommandInfo& row : ATable) {
        auto* command = new Command(static_cast<std::uint32_t>(row.FCommandID), row.FName, row.FAuth);
        command->SetCommandAliases(platform::text::splitDelimited(row.FAliases));
        command->SetCommandDesc(row.FDesc);
        AAddIn.AddCommand(command);
    }
}

}  // namespace

TZrNewsAddIn_News::TZrNewsAddIn_News() : TZrUserAddInBase("News") {}

void TZrNewsAddIn_News::RegisterCommands() {
    // The role is looked at only while registering, so a later change of role does not swap the
    // table.
    if (GetUserRoleCategory() == utLudex)
        AddTable<TZrInfoCenterCommand>(*this, kInfoCenterCommandsA);
    else
        AddTable<TZrInfoCenterCommand>(*this, kInfoCenterCommandsB);

    auto* fullText = new TZrEmbeddedPagrPageCommand(kFullTextSearchCommand, "FULLTEXTSEARCH", "F_BASE");
    fullText->SetCommandDesc("全文检索");
    AddCommand(fullText);
    auto* content = new TZrShowInfoContentCommand(kShowContentCommand, "SHOWCONTENT", "F_BASE");
    content->SetCommandDesc("显示正文");
    content->SetIsShowInSmartInput(false);
    AddCommand(content);

    AddTable<TZrIICommand>(*this, kIICommands);
    AddFeedCommands(*this);

    // A catalogue that does not read costs its commands, not the others.
    const TZrURLManager* urls = nullptr;
    try {
        urls = &GetURLManager();
    } catch (const std::exception& e) {
        TZrFinaLog::CreateLog().AddOneLog(std::string("UrlInfo.xml: ") + e.what());
    }
    // The catalogue comes last, so leaving here keeps the commands added above.
    if (!urls)
        return;
    for (const auto& [id, info] : urls->URLList()) {
        TZrCommand* command;
        // The form type picks the class: uftForm gives a form page, and any other value a browser
        // page with playback switched off. The map's key becomes the command id in both cases.
        if (info->FormType == uftForm) {
            command = new TZrURLFormPageCommand(static_cast<std::uint32_t>(id), info->Key, info->Purview);
        } else {
            command = new TZrURLIEPageCommand(static_cast<std::uint32_t>(id), info->Key, info->Purview);
            command->SetIsCanPlayback(false);
        }
        command->SetCommandAliases(info->Aliases);
        command->SetCommandDesc(info->Caption);
        command->SetIsShowInSmartInput(info->IsShowInSmartInput);
        AddCommand(command);
    }
}

// Runs its setup once; a later call finds the instance and returns.
void CreateNewsAddIn() {
    if (Instance())
        return;
    Instance() = ZrPtr<TZrNewsAddIn_News>(new TZrNewsAddIn_News);
    core::SetNewsAddIn(ZrPtr<IZrAddIn>(Instance().get()));
    TZrFinaInfoManager::SetUi(NewFinaInfoUi());
    // Floating pages without a size of their own fill the work area.
    TZrURLManagerSettings settings;
    // Without a primary screen the sizes keep the defaults of the settings. availableGeometry
    // leaves out areas such as the taskbar.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        settings.WorkAreaWidth = screen->availableGeometry().width();
        settings.WorkAreaHeight = screen->availableGeometry().height();
    }
    SetURLManagerSettings(std::move(settings));
    // Needs a context, and makes the manager only at the first command that has one. Init runs
    // before each command, so the manager gets the context of that command and not the one it was
    // first made with.
    SetIICommandHandler([](IZrContext* AContext, const std::string& ACommand) {
        if (!AContext)
            return;
        if (!IIGlobalManager())
            IIGlobalManager() = std::make_unique<ii::TZrIIGlobalManager>();
        IIGlobalManager()->Init(AContext);
        IIGlobalManager()->DoCommand(ACommand, "");
    });
}

void GetNewsAddInIntf(ZrPtr<IZrAddIn>& AAddIn) { AAddIn = ZrPtr<IZrAddIn>(Instance().get()); }

// The handler goes first: it makes a manager whenever none exists, so a command arriving after the
// reset would otherwise bring one back.
void FinalizeNewsAddIn() {
    SetIICommandHandler(nullptr);
    IIGlobalManager().reset();
    TZrFinaInfoManager::FreeInstance();
    FreeURLManager();
}

// Null until CreateNewsAddIn has run.
TZrNewsAddIn_News* NewsAddIn() { return Instance().get(); }

}  // namespace news::ui

// Only stores the callbacks; no add-in exists until the shell calls Create. GetAddIn relies on
// that order, as it hands out the instance made there.
void registerStartupNews() {
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { news::ui::CreateNewsAddIn(); };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> {
        ZrPtr<IZrAddIn> addIn;
        news::ui::GetNewsAddInIntf(addIn);
        return addIn;
    };
    procs.Finalize = [] { news::ui::FinalizeNewsAddIn(); };
    shell::CompiledInAddIns().Register("Q1103.DLL", std::move(procs));
}
