/*
 * Starts and stops the quotes module inside the host program. RegisterCommands prepares the user's
 * configuration folder and has RegisterPrivateCommands build the data services, the pad manager
 * and the frame factory, then puts the commands, pad forms, index bar, currency table and
 * role-dependent web pages on top of them. The context's cache is the meeting point: services are
 * published there under string keys and looked up by key. FUi and FWindows carry callbacks into
 * the window layer, and a callback that was not installed usually just skips its step.
 * AddinFinalization takes things down with users before what they use, and ends with
 * ReleaseContext, because withdrawing cache keys still needs the context.
 */
#include "quotes/addin/uZrHQTestAddIn.h"

#include "quotes/addin/HQPadComponents.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

#include "core/base/ZrCurrency.h"
#include "core/base/ZrTrace.h"
#include "core/context/ZrPagrPage.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ISessionServices.h"
#include "core/contracts/ITradeDate.h"
#include "core/format/ZrFormat.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/ServerAddress.h"
#include "core/url/UrlMgr.h"
#include "outside/tools/Tools.h"
#include "platform/dynlib/DynLib.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/StockTypeVariable.h"
#include "quotedata/TavroItemApi.h"
#include "quotedata/UGPContentNewLoader.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotedata/cloud/uZrMainContract.h"
#include "quotedata/uAlertEventManager.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQHKBrokerList.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecurityNew.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotedata/uZrHQUtils.h"
#include "quotedata/uZrRecommendStock.h"
#include "quotes/addin/HQModuleServices.h"
#include "quotes/addin/adapter/HQRequestSink.h"
#include "quotes/addin/adapter/UHQGlobalCommand.h"
#include "quotes/addin/adapter/UHQNetAdapter.h"
#include "quotes/addin/adapter/UUserSectorKey.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"
#include "quotes/addin/adapter/uZrHQDataCollection.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"
#include "quotes/addin/personal/ZrSessionLog.h"
#include "quotes/addin/refdata/F7DataMgr.h"
#include "quotes/addin/refdata/RefDataServices.h"
#include "quotes/charts/addins/OrvaneData.h"
#include "quotes/news/uNewsNimraAdapter.h"
#include "shell/uZrFormHandler.h"
#include "tavroint/include/ITavro.h"
#include "widgets/UFontMgr.h"
#include "widgets/commands/UHQCommands.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/UGraphicsFrameFactory.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

namespace fs = std::filesystem;

namespace quotes::addin {

namespace {

// Handed to the constructors of the commands built by hand below; the ones read from
// HQ/COMMANDS.xml arrive ready-made and do not take it from here.
constexpr const char* kFunctionBase = "F_BASE";

// Asks the etc lookup first and falls back to the plain path under the etc folder. The caller gets
// a path even when no such file exists, so a missing file shows up where it is read, not here.
fs::path etcPath(const std::string& ARel) {
    if (auto found = platform::paths::findEtcFile(ARel))
        return *found;
    return platform::paths::etcDir() / ARel;
}

// Returns the pointer it was given with its concrete type kept, so a call can be nested inside
// AddCommand or its result held for further settings such as SetCommandAliases.
template <class T>
T* setUp(T* ACommand, const std::string& ADesc, bool APlayback, bool ASmartInput) {
    ACommand->SetCommandDesc(ADesc);
    ACommand->SetIsCanPlayback(APlayback);
    ACommand->SetIsShowInSmartInput(ASmartInput);
    return ACommand;
}

}  // namespace

// Message boxes of the data layer go to the host's own box when one is installed. Otherwise the
// text appears through ShowBox, which gives no answer back, so the result has to be made up from
// the buttons asked for.
quotedata::TMsgResult TZrHQTestAddIn::TBoxBridge::ShowMessageBox(const std::string& AText, const std::string& ACaption,
                                                                 quotedata::TMsgIcon AIcon,
                                                                 quotedata::TMsgButtons AButtons) {
    if (quotedata::IQuoteMessageBox* box = FModule.Ui().QuoteMessageBox)
        return box->ShowMessageBox(AText, ACaption, AIcon, AButtons);
    // AIcon is not passed on in this fallback: the box is shown as a warning whatever was asked.
    ShowBox(FModule, AText, ACaption, THQBoxKind::Warning);
    // An Ok-only box can be reported as Ok. With any other button set the user never saw the
    // choice, so Cancel is returned and nothing counts as agreed.
    return AButtons == quotedata::TMsgButtons::Ok ? quotedata::TMsgResult::Ok : quotedata::TMsgResult::Cancel;
}

TZrHQTestAddIn::TZrHQTestAddIn(const std::string& ADescription) : TZrUserAddInBase(ADescription) {
    // Installed before FPadMgr exists, which works because the manager is looked up at call time.
    // The callback captures this and so must not be called once the add-in is destroyed.
    FUi.ActivePadFrame = [this]() -> ::widgets::TGraphicsFrameEx* {
        if (!FPadMgr || !FPadMgr->ActiveHQForm())
            return nullptr;
        if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(FPadMgr->GetActiveHQFrame()))
            return frame;
        // The active frame may be missing or of another type; the window layer is then asked which
        // frame belongs to the active form, and null is the answer when it offers no FrameOf.
        return FWindows.FrameOf ? FWindows.FrameOf(FPadMgr->ActiveHQForm()) : nullptr;
    };
    FUi.FreePadMainOpen = [] { return false; };
}

// Finalization may have run already through FinalizeModule. A second pass finds the members null
// and the flags false, but window callbacks that hang on no such state, for example ClosePadMain,
// are called again and must bear it.
TZrHQTestAddIn::~TZrHQTestAddIn() {
    FThread.check();
    // An exception leaving a destructor would end the program, so it is written to the trace and
    // the members below are still released.
    try {
        AddinFinalization();
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[PlovanHQ] finalization: ") + e.what());
    }
    // FExpressions was built on *FDictionary and therefore goes before it. These objects are kept
    // through AddinFinalization and end only here, after the cache entries that refer to some of
    // them are gone.
    FExpressions.reset();
    FDictionary.reset();
    m_UrlMgr.reset();
    m_FontMgr.reset();
    m_ContentLoader.reset();
    m_ColorMgrEx.reset();
}

// Does nothing without a context, so it can be called again. The configuration gets back only the
// table that is still ours, and a cache entry is removed only when its owner is this add-in;
// entries others put under the same key stay.
void TZrHQTestAddIn::ReleaseContext() {
    if (!FContext)
        return;
    // The configuration must not keep our table.
    if (m_curTable)
        if (ZrPtr<IZrConfiguration> config = FContext->GetConfiguration();
            config && config->GetCurrencyTable() == m_curTable.get())
            config->SetCurrencyTable(nullptr);
    // The plain objects registered by name go with the add-in: nothing may
    // find them once it is gone.
    if (ZrPtr<IZrCache> cache = FContext->GetCache())
        for (const char* key : {"ColorMgrEx", "UrlMgr", "FontMgr", "ContentLoader"})
            if (auto* ref = dynamic_cast<TZrObjectRefBase*>(cache->GetObject(key).get()); ref && ref->Owner() == this)
                cache->SetObject(key, nullptr);
    // The connection object came from the cache. It is told to clean up while we still hold a
    // reference to it, and the reference is dropped right after.
    if (ZrPtr<core::IComm> comm = zrQuery<core::IComm>(m_iComm))
        comm->CleanUp();
    m_iComm = nullptr;
    // What holds the context lets go of it while the application lives.
    FUserSectorKey = nullptr;
    // Comes last, since the steps above reach the configuration and the cache through FContext.
    SetContext(nullptr);
}

// A second call returns at once and leaves the first add-in and its callbacks untouched. AInstall
// runs before the global is set, so Instance() cannot hand out an add-in whose callbacks are half
// installed; if AInstall throws, the global stays empty and a later call can try again.
void TZrHQTestAddIn::CreateOnce(const std::function<void(TZrHQTestAddIn&)>& AInstall) {
    if (GlobalAddIn())
        return;
    ZrPtr<TZrHQTestAddIn> addIn = zrMake<TZrHQTestAddIn>(kAddinDescription);
    if (AInstall)
        AInstall(*addIn);
    GlobalAddIn() = addIn;
}

// Null both before CreateOnce and when the global add-in is of another type, so callers have to
// test the result.
TZrHQTestAddIn* TZrHQTestAddIn::Instance() { return dynamic_cast<TZrHQTestAddIn*>(GlobalAddIn().get()); }

// Shuts the module down but leaves GlobalAddIn() holding the object. Instance() still answers
// afterwards, and CreateOnce does not build a second add-in.
void TZrHQTestAddIn::FinalizeModule() {
    if (TZrHQTestAddIn* addIn = Instance())
        addIn->AddinFinalization();
}

void TZrHQTestAddIn::Log(const std::string& ALine) { core::ZrTrace("[PlovanHQ] " + ALine); }

// Besides the trace line, the key is kept in FGaps, so a missing service can be told later on.
// Start-up continues without it.
void TZrHQTestAddIn::Gap(const std::string& AKey) {
    FGaps.push_back(AKey);
    Log("service not built in, not registered: " + AKey);
}

// Silently does nothing when there is no context or cache. A null value is how finalization
// withdraws a key, which is why those calls must come before ReleaseContext.
void TZrHQTestAddIn::SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue) {
    if (ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr)
        cache->SetObject(AKey, std::move(AValue));
}

// Without a context or user the role is empty, which matches none of the role names compared in
// this class, so the role-dependent parts are simply left out.
std::string TZrHQTestAddIn::Role() const {
    ZrPtr<IZrUser> user = FContext ? FContext->GetUser() : nullptr;
    return user ? user->GetRole() : std::string();
}

// For comparisons that ignore case: "Plovan" and "plovan" both become "PLOVAN", so the names
// compared against the result must be written in capitals.
std::string TZrHQTestAddIn::RoleUpper() const { return platform::text::asciiUpper(Role()); }

// An empty return value alone does not tell an unknown name from a template with an empty address;
// AFound does. It may be null, and before m_UrlMgr exists no name is found.
std::string TZrHQTestAddIn::UrlOf(const std::string& AName, bool* AFound) const {
    ZrPtr<core::IURLItem> item = m_UrlMgr ? m_UrlMgr->GetTheUrlItem(AName) : nullptr;
    if (AFound)
        *AFound = bool(item);
    return item ? item->GetTheUrl() : std::string();
}

// ---- RegisterCommands ----

void TZrHQTestAddIn::RegisterCommands() {
    FThread.check();
    // A repeated call is ignored until AddinFinalization lowers the flag. The flag goes up only
    // after the folder check below, so a failed attempt can be repeated.
    if (FRegistered || !FContext)
        return;
    // Drops a connection left from before; it is fetched again from the cache below and stays null
    // when the cache has none.
    m_iComm = nullptr;
    // The user's configuration folder; without it nothing of the module runs.
    const fs::path userDir = platform::paths::userIdDir(FContext->GetUserID());
    const fs::path configDir = userDir / "Config";
    std::error_code ec;
    // The error-code form does not throw, and its outcome is judged by the is_directory test. That
    // also accepts a folder that was there already and refuses a plain file of the same name.
    fs::create_directories(configDir, ec);
    if (!fs::is_directory(configDir)) {
        ShowBox(*this, "创建用户配置目录失败！", "PlovanHQ", THQBoxKind::Warning);
        return;
    }
    // From here on, finalization also has to unload the widget libraries and free the session log,
    // both of which it does only when this flag is set.
    FRegistered = true;
    // The trailing slash is part of the value: later code appends names directly, as in
    // FUserConfigPath + "Views", which gives Config/Views.
    FUserConfigPath = configDir.string() + "/";
    personal::TZrSessionLog::CreateInstance();
    // The widget plug-in libraries next to the program.
    ::widgets::WidgetRegistry().LoadWidgetPluginDlls(platform::paths::binDir());
    ZrPtr<IZrCache> cache = FContext->GetCache();
    if (cache)
        m_iComm = cache->GetObject("vasko");

    // Must follow the lookup of m_iComm, which the cloud store and the module services read, and
    // precede everything below: FUserSectorKey, FFrameFactory and FPadMgr are created inside it,
    // and the later steps skip themselves while those are null.
    RegisterPrivateCommands();

    // The fixed commands.
    AddCommand(setUp(new TZrHKNewsCmd(*this, cidHKNews, "", kFunctionBase), "HKNews", false, true));
    AddCommand(
        setUp(new TZrFormHQCommand(*this, cidQuotesPage, "HQCommand", kFunctionBase), "HQCommand", false, false));
    AddCommand(setUp(new TZrHQCommand(*this, cidKLine, "KLINE", kFunctionBase), "HQCommand", true, false));
    AddCommand(setUp(new TZrUndoPageCmd(*this, 17, "UNDOPAGE", kFunctionBase), "HQCommand", true, true));
    AddCommand(setUp(new TZrRedoPageCmd(*this, 16, "REDOPAGE", kFunctionBase), "HQCommand", true, true));
    AddCommand(setUp(new TZrUserConfig(*this, cidUserConfig, "Customer Config", kFunctionBase), "Customer Config",
                     false, true));
    auto* pad = setUp(new TZrFreePad(*this, cidFreePad, "KVX", kFunctionBase), "ZelmPad", false, true);
    pad->SetCommandAliases({"ZelmPad"});
    AddCommand(pad);
    // Found in the smart input by the initials of its window's name (DXJL).
    auto* shortSmart = setUp(new TZrShortSmart(*this, 21308, "Error Test", kFunctionBase), "Error", false, true);
    shortSmart->SetCommandAliases({"短线精灵"});
    AddCommand(shortSmart);

    // One command per user sector short-cut key (061 to 069).
    if (FUserSectorKey)
        FUserSectorKey->ModifyUserSectorCommandList();

    // The layouts' start-up scripts.
    if (quotedata::IQuoteScriptLibrary* scripts = ::widgets::FrameGlobals().ScriptLibrary; scripts && FFrameFactory)
        for (const char* name : {"script/init", "script/global"})
            quotedata::EvalQuoteScriptFile(*scripts, quotedata::ToForwardSlashes(FFrameFactory->LayoutPath() + name));

    // Has to run before CreateShortSmart, which asks the pad manager for the form registered here
    // under kShortSmartFrameName.
    RegisterFreePadComposite();
    // The quotes page's layout is loaded ahead of its first use.
    if (FFrameFactory)
        FFrameFactory->LayoutLoaderPool().GetLayoutLoader(std::string(kQuotesFrameName) + ".xml");

    CreateShortSmart();
    CreateFrameIndexBar();
    CreateCurrencyTable();
    CommonInterfaceInit();

    if (FWindows.CreateInvestHint)
        FWindows.CreateInvestHint(FContext.get());

    // Looks up its addresses through m_UrlMgr, so it can only run once RegisterPrivateCommands has
    // built it.
    RegisterTableCommands();

    // The price-alert manager watches the alert codes.
    {
        // The manager is in the cache before its first data request goes out. The typed pointer
        // serves the calls in this block; FInvestAssist keeps the object alive after it.
        auto assist = zrMake<alerts::TZrInvestAssistManager>(FContext.get());
        FInvestAssist = ZrPtr<IZrUnknown>(static_cast<alerts::IZrInvestAssist*>(assist.get()));
        SetObject(alerts::kInvestAssistKey, FInvestAssist);
        assist->RequestData();
        if (FWindows.ConnectInvestHint)
            FWindows.ConnectInvestHint(FInvestAssist.get());
    }

    // The master page's chrome compares the role exactly.
    if (ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage()) {
        // Here the spelling counts: "MUSO" gets the menu alone, "Plovan" the menu and the status
        // bar, and for any other role the master page keeps the states it has.
        const std::string role = Role();
        if (role == "MUSO")
            master->SetVisualStates(vsMenu);
        else if (role == "Plovan")
            master->SetVisualStates(vsMenu | vsStatusBar);
    }
    // The spreadsheet repair for its role.
    if (RoleUpper() == "VELK")
        AddCommand(
            setUp(new TZrRestoreExcel(*this, 125, "修复EXCEL插件", kFunctionBase), "修复EXCEL插件", false, true));
}

// The order follows the dependencies: the dictionary feeds the store, the store feeds the request
// service, the colours and the context feed the frame factory, and the results are gathered into
// THQModuleParts at the end. Without a cache nothing is built and the caller carries on with
// whatever members are null.
void TZrHQTestAddIn::RegisterPrivateCommands() {
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    if (!cache)
        return;
    // The field dictionary and its computed fields.
    if (!FDictionary) {
        std::shared_ptr<const quotedata::TEvalorLib> evalor;
        try {
            evalor = std::make_shared<const quotedata::TEvalorLib>();
        } catch (const std::exception& e) {
            // The library pointer stays null after a failure, and the dictionary is then built
            // without it instead of stopping the start-up.
            Log(std::string("expression library: ") + e.what());
        }
        FDictionary = std::make_shared<quotedata::TZrHQDictionaryImpl>(quotedata::HQDictionaryFile(), evalor, nullptr);
        FExpressions = std::make_shared<quotedata::TZrHQExpressionsImpl>(quotedata::HQExpressionsFile(), *FDictionary);
    }
    // The widgets' field lists and sector menus read through the frame globals.
    quotedata::TZrHQDictionaryImpl* dictionary = FDictionary.get();
    ::widgets::FrameGlobals().FieldIDByName = [dictionary](std::string_view AName) {
        // The hook holds a bare pointer. AddinFinalization clears it while FDictionary is still
        // alive, since the dictionary itself goes only in the destructor.
        return dictionary->GetIDByName(AName);
    };
    // The cache and the sector root are looked up at each call, so the menu shows the user's
    // sectors as they are then. The bare context pointer is good until finalization clears the
    // hook, which happens before the context is released.
    IZrContext* context = FContext.get();
    ::widgets::FrameGlobals().UserSectorNames = [context] {
        std::vector<std::string> names;
        ZrPtr<IZrCache> c = context->GetCache();
        ZrPtr<IZrSector> root = c ? c->GetUserSectorRoot() : nullptr;
        // The loop condition also tests root, so no cache or no root gives an empty list. A null
        // sub-sector is skipped, and the list can then be shorter than GetSubSectorTotal().
        for (std::int32_t i = 0; root && i < root->GetSubSectorTotal(); ++i)
            if (ZrPtr<IZrSector> sector = root->GetSubSector(i))
                names.push_back(sector->GetSectorName());
        return names;
    };
    // The sectors visited in the asking frame, from its history record.
    ::widgets::FrameGlobals().HistorySectorNames = [](::widgets::TGraphicsFrame* AFrame) {
        std::vector<std::string> names;
        auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(AFrame);
        // A frame of another type, a null frame and a frame without a history record all give an
        // empty list.
        if (quotedata::IZrHQUserHistoryRecord* record = frame ? frame->UserHistoryRecord() : nullptr)
            record->GetHistorySector(names);
        return names;
    };
    // The recommended stocks: the cache's when it has them.
    FRecommendStockMgr = cache->GetObject("IRecommendStockMgr");
    if (!FRecommendStockMgr) {
        // The temporary from zrMake lives to the end of the whole statement, so FRecommendStockMgr
        // already holds its own reference when the temporary lets go. Splitting the statement
        // around the bare pointer would lose the object.
        FRecommendStockMgr = ZrPtr<IZrUnknown>(
            static_cast<quotedata::IRecommendStockMgr*>(zrMake<quotedata::TRecommendStockMgr>().get()));
        SetObject("IRecommendStockMgr", FRecommendStockMgr);
    }
    // The global real-time store.
    ZrPtr<quotedata::TGlobalRealTimeData> store =
        zrMake<quotedata::TGlobalRealTimeData>(std::shared_ptr<const quotedata::TZrHQDictionaryImpl>(FDictionary),
                                               std::shared_ptr<const quotedata::TZrHQExpressionsImpl>(FExpressions));
    FGlobalRealTimeData = ZrPtr<IZrUnknown>(static_cast<quotedata::IGlobalRealTimeData*>(store.get()));
    SetObject("IGlobalRealTimeData", FGlobalRealTimeData);
    // The request service over the program's market-data connection.
    ZrPtr<ITavro> tavro = zrQuery<ITavro>(cache->GetObject("ITavro"));
    // When the host offers no way to post to its main thread, the work is run at once on the
    // calling thread.
    auto post = FUi.PostToMain ? FUi.PostToMain : [](std::function<void()> f) { f(); };
    ZrPtr<quotedata::TZrHQRequestDataImpl> request =
        zrMake<quotedata::TZrHQRequestDataImpl>(tavro.get(), store.get(), post);
    request->SetUserConfigPath(FUserConfigPath);
    // The Hong Kong brokers by seat number, from the etc folder that holds
    // the list (the user's copy first).
    request->SetBrokerList(
        std::make_unique<quotedata::TZrHKBrokerList>(etcPath("Go.Zelm/HKBrokersList.xml").parent_path().parent_path()));
    // Rankings and top-8 requests name their sectors' members from the cache.
    IZrContext* cacheOwner = FContext.get();
    // The cache is fetched anew each time it is wanted, so no cache pointer is stored in the
    // request service; only the bare context pointer is.
    request->CallBack()->SetCacheSource([cacheOwner] { return cacheOwner->GetCache(); });
    FRequestData = ZrPtr<IZrUnknown>(static_cast<TZrRefCounted*>(request.get()));
    SetObject("HQRequestData", FRequestData);
    // The stock types, their markets and clocks.
    ZrPtr<quotedata::TZrHQStockTypeManagerImpl> types = zrMake<quotedata::TZrHQStockTypeManagerImpl>(
        std::make_shared<quotedata::TSystemQuoteClock>(FContext.get()), cache);
    // A bad map keeps what it read before the fault and the quotes working.
    try {
        types->LoadStockTypeMap(etcPath("HQ/StockTypeMap.xml"));
    } catch (const std::exception& e) {
        Log(std::string("HQ/StockTypeMap.xml: ") + e.what());
    }
    FStockTypeManager = ZrPtr<IZrUnknown>(static_cast<quotedata::IZrHQSecurityManager*>(types.get()));
    // One object serves under two keys, as security manager and as world clock. The net adapter,
    // the data pool and the module services below also receive this same object in both roles.
    SetObject("IZrHQSecurityManager", FStockTypeManager);
    SetObject("IZrWorldClock", FStockTypeManager);
    // The store was built before the stock types, so the link is made afterwards.
    store->SetHQSecurityManager(types.get());
    // The stock-type variables.
    auto variables = zrMake<quotedata::TStockTypeVariable>();
    variables->SetHQSecurityManager(ZrPtr<quotedata::IZrHQSecurityManager>(types.get()));
    variables->LoadData(tools::ResolveEtcFile("HQ/StockTypeVariables.xml"));
    FStockTypeVariable = ZrPtr<IZrUnknown>(static_cast<TZrRefCounted*>(variables.get()));
    SetObject("IZrStockTypeVariable", FStockTypeVariable);
    // The fund management companies.
    auto funds = zrMake<refdata::THQFundManagementCompanyImpl>();
    funds->LoadData(tools::ResolveEtcFile("FundManagementCompany.dat"));
    FFundCompanies = ZrPtr<IZrUnknown>(static_cast<TZrRefCounted*>(funds.get()));
    SetObject("IFundManagementCompany", FFundCompanies);
    // The user sectors' short-cut keys.
    FUserSectorKey = zrMake<TZrUserSectorKey>(cache->GetUserSectorRoot(), FContext);
    // Only the key list is read here. The commands for it are added when RegisterCommands calls
    // ModifyUserSectorCommandList after the fixed commands.
    FUserSectorKey->LoadUserSectorShortCutKeyList();
    SetObject(kUserSectorKeyKey, ZrPtr<IZrUnknown>(static_cast<IUserSectorKey*>(FUserSectorKey.get())));
    // The push-news adapter over the program's messaging client.
    {
        ZrPtr<quotes::news::TNewsNimraAdapter> news = zrMake<quotes::news::TNewsNimraAdapter>(
            zrQuery<IBaseNimraClient>(cache->GetObject("INimraClient")), etcPath("HQ/NimraNewsConfig.xml"));
        // The posting function and its context belong together and are passed as a pair; without a
        // host function the adapter keeps its own way of running callbacks.
        if (FUi.HostPost)
            news->SetHostExecutor(FUi.HostPost, FUi.HostContext);
        FNewsAdapter = ZrPtr<IZrUnknown>(static_cast<quotes::news::IZrNimraNewsDataManage*>(news.get()));
        SetObject(quotes::news::kNimraNewsDataManageKey, FNewsAdapter);
    }
    // The pad workspace may start once every add-in is loaded.
    if (ZrPtr<IFrameworkEvent> events = zrQuery<IFrameworkEvent>(cache->GetObject("IFrameworkEvent")))
        events->SetAddinFinishedEvent(TNotifyEvent(*this, [this](void*) { OnAddinFinished(); }));
    // The HQ command table.
    try {
        ::widgets::LoadHQCommandTable(
            etcPath("HQ/COMMANDS.xml"),
            [this](::widgets::TZrHQConfigCommand* ACommand, IZrAddIn*) { AddCommand(ACommand); }, this);
    } catch (const std::exception& e) {
        // A fault in the table costs the commands after it, not the start-up; commands already
        // handed to AddCommand remain.
        Log(std::string("HQ/COMMANDS.xml: ") + e.what());
    }
    // The quotes command service.
    m_iHQGlobalCommand = ZrPtr<IZrUnknown>(static_cast<IHQGlobalCommand*>(zrMake<THQGlobalCommand>(FContext).get()));
    SetObject(core::kHQGlobalCommandKey, m_iHQGlobalCommand);
    // The colour styles, with the user's own.
    m_ColorMgrEx = std::make_unique<::widgets::TColorMgrEx>();
    m_ColorMgrEx->SetUserConfigPath(FUserConfigPath);
    // The cache gets a wrapper around a bare pointer, not a share in the object, which
    // m_ColorMgrEx owns. The wrapper records this add-in as owner, and ReleaseContext uses that to
    // remove the entry before the object is destroyed.
    SetObject("ColorMgrEx", zrObjectRef(m_ColorMgrEx.get(), this));
    // The named URL templates.
    m_UrlMgr = std::make_unique<core::TURLMgr>(
        etcPath("HQ/UrlFactory.xml"), [this](const std::string& t) { ShowBox(*this, t, "", THQBoxKind::Warning); });
    SetObject("UrlMgr", zrObjectRef(m_UrlMgr.get(), this));
    // The cloud store, when the data server can be named.
    if (cache->GetObject("ICloudDataMgr")) {
        // An existing store is left in place and none of our own is made. FCloudDataMgr is then
        // null, so the main-contract block further down is skipped too.
        Log("ICloudDataMgr kept from the cache");
    } else {
        try {
            quotedata::cloud::TCloudStoreSettings settings;
            settings.EtcPath = platform::paths::etcDir();
            settings.UserDataPath = platform::paths::userIdDir(FContext->GetUserID());
            settings.Comm = zrQuery<core::IComm>(m_iComm);
            // Needs m_UrlMgr, built just above. An exception here or in Create ends in the log,
            // and the rest of the module starts without a store of its own.
            quotedata::cloud::ReadCloudServer(FContext.get(), m_UrlMgr.get(), settings);
            FCloudDataMgr = quotedata::cloud::TCloudDataMgr::Create(settings);
            if (FUi.HostPost)
                FCloudDataMgr->SetHostExecutor(FUi.HostPost, FUi.HostContext);
            SetObject("ICloudDataMgr", zrObjectRef<quotedata::cloud::ICloudDataMgr>(FCloudDataMgr.get(), this));
        } catch (const std::exception& e) {
            Log(std::string("ICloudDataMgr: ") + e.what());
        }
    }
    // The F7 sector data centre.
    if (!cache->GetObject("IF7DataMgr")) {
        try {
            refdata::TF7Services services = refdata::TF7Services::FromContext(FContext.get(), m_UrlMgr.get());
            services.HostPost = FUi.HostPost;
            services.HostContext = FUi.HostContext;
            ZrPtr<refdata::TF7DataMgr> f7 = refdata::TF7DataMgr::Create(services);
            FF7DataMgr = ZrPtr<IZrUnknown>(static_cast<TZrRefCounted*>(f7.get()));
            SetObject("IF7DataMgr", FF7DataMgr);
            // The sector list is requested only when the data centre has a database. The request
            // sits in a member so that it outlives this block, and finalization drops it before
            // the data centre.
            if (f7->HasDataBase()) {
                FF7SectorList = f7->GetSectorListRequest();
                FF7SectorList->FireRequest(0);
            }
        } catch (const std::exception& e) {
            Log(std::string("IF7DataMgr: ") + e.what());
        }
    }
    // The main futures contract, from the cloud store.
    if (!cache->GetObject("IMainContract") && FCloudDataMgr) {
        IZrContext* context = FContext.get();
        FMainContract = zrMake<quotedata::cloud::TMainContract>(FCloudDataMgr.get(), [context] {
            // The day is taken from the server's clock at each call, so a wrong local clock or a
            // session running past midnight does not give a stale date. The text has eight digits,
            // year first.
            const TDateTime now = context->GetServerDateTime();
            return core::format::FormatDateTime("yyyymmdd", now);
        });
        SetObject("IMainContract", ZrPtr<IZrUnknown>(FMainContract));
    }
    // The font cache.
    m_FontMgr = std::make_unique<::widgets::TFontMgr>([](const std::string&) { return true; });
    SetObject("FontMgr", zrObjectRef(m_FontMgr.get(), this));
    // The widgets' content tables and font styles.
    m_ContentLoader = std::make_unique<quotedata::TZrContentLoader>(nullptr);
    m_ContentLoader->LoadContentTable(etcPath("HQ/ContentLayoutNew.xml"));
    m_ContentLoader->LoadContentFontStyle(etcPath("HQ/ContentFontStyle.xml"));
    SetObject("ContentLoader", zrObjectRef(m_ContentLoader.get(), this));
    // The pad manager and the frame factory it hands out.
    FPadMgr = zrMake<pad::TCompositeWidgetsMgr>(FWindows.Monitors ? FWindows.Monitors() : pad::TMultipleMonitorInfo{});
    FPadMgr->SetPrincipal(FContext->GetPrincipal().get());
    FPadMgr->SetDefaultStyle(kLayoutStyle);
    const fs::path etc = platform::paths::etcDir();
    // Two pairs of folders: the program's HQ and HQ/Views, and the user's Config and Config/Views.
    // The last one relies on the slash at the end of FUserConfigPath.
    FPadMgr->Init((etc / "HQ").string(), FUserConfigPath, (etc / "HQ/Views").string(), FUserConfigPath + "Views");
    FFrameFactory = std::make_unique<::widgets::TGraphicsFrameFactory>(
        etc, platform::paths::userIdDir(FContext->GetUserID()), m_ColorMgrEx.get(), FContext->GetUserID());
    // The slash at the end matters, because RegisterCommands appends script names directly:
    // HQ/Frame/ and script/init make HQ/Frame/script/init.
    const std::string layoutPath = (etc / "HQ/Frame").string() + "/";
    FFrameFactory->SetLayoutPath(layoutPath);
    FFrameFactory->SetContext(FContext);
    // The manager receives a bare pointer to the factory, which is why finalization lets the
    // manager go first.
    FPadMgr->SetFrameFactory(FFrameFactory.get(), layoutPath);
    SetObject(::widgets::kPadWorkspaceKey, ZrPtr<IZrUnknown>(static_cast<::widgets::IPadWorkspace*>(FPadMgr.get())));
    SetObject("TGraphicsFrameFactory", zrObjectRef(FFrameFactory.get(), this));
    // Every frame asks for its widgets' data through a request adapter.
    TNetAdapterServices net;
    net.RequestData = std::make_shared<THQRequestDataSink>(request);
    net.SecurityManager = ZrPtr<quotedata::IZrHQSecurityManager>(types.get());
    net.WorldClock = ZrPtr<quotedata::IZrWorldClock>(types.get());
    widgets::TGraphicsFrameFactory* factory = FFrameFactory.get();
    // The factory pointer is captured bare; the callback must not be used after FFrameFactory is
    // reset.
    net.FireCleanData = [factory](const std::string& AGuid) { factory->FireCleanData(AGuid); };
    InstallNetAdapterFactory(*FFrameFactory, std::move(net));
    // A frame's TavroStatus shows the request service's link as it stands.
    FFrameFactory->OnFrameCreated = [previous = std::move(FFrameFactory->OnFrameCreated), request,
                                     this](::widgets::TGraphicsFrameEx& AFrame) {
        // The handler that was there before was moved into this one and runs first, so the new
        // step adds to its work instead of replacing it.
        if (previous)
            previous(AFrame);
        // Both the host callback and the connection status are read when the frame asks, so a
        // frame created before the link came up still shows the present state.
        AFrame.ShowTavroStatus = [request, this] {
            if (FUi.ShowTavroStatus)
                FUi.ShowTavroStatus(request->ConnectionStatus());
        };
    };
    // The frames' data objects come from the data pool's collection factory
    // over the market-data interface library next to the program.
    try {
        // The entries in FItemApi come out of this library, so the library is held in a member and
        // must stay loaded as long as the table is used. If it cannot be loaded, the rest of this
        // block is skipped.
        FTavroItems = std::make_unique<platform::DynLib>("TavroInt.dll", platform::paths::binDir());
        FItemApi = std::make_unique<quotedata::TTavroItemApi>(quotedata::LoadTavroItemApi(*FTavroItems));
        // Must be set before DataPoolServices is called, which passes FClock.get() on as a bare
        // pointer.
        FClock = std::make_shared<quotedata::TSystemQuoteClock>(FContext.get());
        FDataPool = std::make_unique<quotedata::THQDataPool>(&FQuoteBox);
        FDataPool->SetServices(DataPoolServices(request.get(), types.get(), store.get()));
        quotedata::THQDataPool* pool = FDataPool.get();
        // Every data object that the factory makes is passed to the pool, which connects it to the
        // services set above; an object made by other means would have to be wired separately.
        FFrameFactory->DataObjectFactory = MakeDataCollectionFactory(
            *FItemApi, [pool](quotedata::TZrHQNewSecurity& AData) { pool->WireDataObjectNew(AData); });
    } catch (const std::exception& e) {
        // The factory is left without this data-object source, and the module still starts; the
        // reason is kept with the gap.
        Gap(std::string("frame data objects (") + e.what() + ")");
    }
    if (FWindows.PadManagerCreated)
        FWindows.PadManagerCreated();
    // The quote modules below read the same objects.
    THQModuleParts parts;
    // Most entries are borrowed pointers to objects owned by members of this class. They hold only
    // as long as the services are installed, hence ClearModuleServices before those members are
    // released.
    parts.Context = FContext.get();
    parts.RequestData = request.get();
    parts.Store = store.get();
    parts.Dictionary = FDictionary.get();
    parts.Expressions = FExpressions.get();
    parts.Formats = FFrameFactory->FormatManager();
    parts.SecurityManager = types.get();
    parts.WorldClock = types.get();
    parts.ContentLoader = m_ContentLoader.get();
    parts.Colors = m_ColorMgrEx.get();
    parts.UrlMgr = m_UrlMgr.get();
    parts.CloudDataMgr = FCloudDataMgr;
    parts.RecommendStockMgr = zrQuery<quotedata::IRecommendStockMgr>(FRecommendStockMgr);
    // Read back from the cache instead of from FF7DataMgr, so that a data centre which was already
    // there before this module started is used as well.
    ZrPtr<IZrUnknown> f7 = cache->GetObject("IF7DataMgr");
    parts.F7DataMgr = zrQuery<quotedata::IF7DataMgr>(f7);
    // Only our own class offers F7Root; with another implementation in the cache the field keeps
    // its default.
    if (auto* mgr = dynamic_cast<refdata::TF7DataMgr*>(parts.F7DataMgr.get()))
        parts.F7Root = mgr->F7Root();
    parts.Comm = zrQuery<core::IComm>(m_iComm);
    // The research view's data centre, which the research add-in put into
    // the cache; the charts' research markers find the same one.
    parts.OrvaneManager = charts::addins::SharedOrvaneManager(FContext.get(), parts.Comm);
    if (!parts.OrvaneManager)
        Log("IOrvaneManager: no research view");
    parts.StartTimer = FUi.StartTimer;
    parts.PostToMain = FUi.PostToMain;
    // Pages of the report servers (the F7 lists' recommendations and
    // holdings) open in the terminal's own browser window, under its
    // session and trust rules, where the list placed them; web addresses
    // only.
    parts.OpenPage = [this](const std::string& AUrl, const THQRect& APlace) {
        // The address is tested before any page is opened. One that is refused, or for which no
        // browser page could be opened, leaves a trace line and no message to the user.
        if (!core::url::IsWebAddress(AUrl)) {
            Log("not opened (not a web address): " + AUrl);
            return;
        }
        core::TZrPagrPageOptions options;
        options.Bounds = core::TZrPagrPageBounds{APlace.Left, APlace.Top, APlace.Width, APlace.Height};
        if (!core::OpenPagrPageOf(FContext.get(), AUrl, options))
            Log("not opened (no browser page): " + AUrl);
    };
    parts.WorkArea = FUi.WorkArea;
    // The second argument marks this add-in as the installer; finalization passes the same pointer
    // to ClearModuleServices.
    InstallModuleServices(parts, this);
    // Set after the installation has returned, so finalization does not clear services that were
    // never installed.
    FServicesInstalled = true;
}

// Collects borrowed pointers and lookups for the data pool. The arguments are owned by the
// caller's members, and FClock must have been created before the call.
quotedata::THQDataPool::TServices TZrHQTestAddIn::DataPoolServices(quotedata::TZrHQRequestDataImpl* ARequest,
                                                                   quotedata::TZrHQStockTypeManagerImpl* ATypes,
                                                                   quotedata::IGlobalRealTimeData* AStore) {
    quotedata::THQDataPool::TServices s;
    s.RequestData = ARequest;
    s.SecurityManager = ATypes;
    s.WorldClock = ATypes;
    s.GlobalRealTimeData = AStore;
    s.Clock = FClock.get();
    s.MessageBox = &FQuoteBox;
    // Read from the cache at each use: the session fills these after login.
    IZrContext* context = FContext.get();
    // Answers 0 as long as no trade-date service is in the cache, so callers have to treat 0 as
    // not known yet.
    s.TradeDate = [context](std::int32_t ADays) {
        ZrPtr<ITradeDate> days = zrCacheGet<ITradeDate>(context ? context->GetCache().get() : nullptr, "ITradeDate");
        return days ? days->GetLatestDateBef(ADays) : 0;
    };
    s.SecurityInfo = [context](const std::string& ACode, std::string& AListDate, double& AIssuePrice) {
        ZrPtr<ISecurityInfoManager> infos =
            zrCacheGet<ISecurityInfoManager>(context ? context->GetCache().get() : nullptr, "ISecurityInfoManager");
        ZrPtr<ISecurityInfo> info;
        if (infos)
            infos->GetSecurityInfo(ACode, info);
        // Reached both when no manager is in the cache and when it does not know the code. The
        // output arguments are untouched then, so they may be read only after a true result.
        if (!info)
            return false;
        AListDate = info->GetListDate();
        AIssuePrice = info->GetIssuePrice();
        return true;
    };
    return s;
}

// The command is registered even when AUrl is empty. AUrlName then names the template that was not
// found, so the command itself can deal with it when it is run.
void TZrHQTestAddIn::AddWeb(std::uint32_t AID, const std::string& AName, const std::string& AUrl,
                            const std::string& ADesc, const std::string& AUrlName) {
    auto* command = new TZrWebCommand(*this, AID, FContext.get(), AUrl, kFunctionBase, AName);
    command->SetMissingUrlName(AUrlName);
    AddCommand(setUp(command, ADesc, false, true));
}

// Like AddWeb, but for the command class that also takes a server alias, and with the choice of
// keeping the command out of the smart input.
void TZrHQTestAddIn::AddPlovanWeb(std::uint32_t AID, const std::string& AName, const std::string& AAlias,
                                  const std::string& AUrl, const std::string& ADesc, bool ASmartInput,
                                  const std::string& AUrlName) {
    auto* command = new TPlovanWebCommand(*this, AID, FContext.get(), AAlias, "INFO", AUrl, kFunctionBase, AName);
    command->SetMissingUrlName(AUrlName);
    AddCommand(setUp(command, ADesc, false, ASmartInput));
}

// Exactly one case applies: for a known "Help" the pair is its address and an empty name, for an
// unknown one it is an empty address and "Help". The two parts fit the AUrl and AUrlName
// parameters of the Add functions.
std::pair<std::string, std::string> TZrHQTestAddIn::UrlOrMissing(const std::string& AName) const {
    bool found = false;
    std::string url = UrlOf(AName, &found);
    return {std::move(url), found ? std::string() : AName};
}

// Adds what depends on the user's role and on the URL templates. The role is in capitals here,
// unlike the exact comparison for the master page, and a role without a branch gets only the
// common commands.
void TZrHQTestAddIn::RegisterTableCommands() {
    const std::string role = RoleUpper();
    ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    const std::string upgrade = session ? session->GetQualifiedServerByAlias("upgradeserver") : std::string();
    // Price alerts and trading settings.
    // Commands with Chinese names only: the smart input finds them by the
    // initials of their names (DJTS, JYSZ, XZSC), which it takes from aliases.
    const auto named = [this](std::uint32_t AID, const std::string& AName, const std::string& ADesc) {
        auto* command = setUp(new TZrModalFormCommand(*this, AID, AName, kFunctionBase), ADesc, false, true);
        command->SetCommandAliases({AName});
        AddCommand(command);
    };
    named(203, "到价提示", "到价提示配置");
    named(23003, "交易设置", "交易设置");
    // The market chooser: the quotes page on a sample security of each market.
    named(21310, "选择市场", "选择市场");
    // The latest news page by role.
    if (role == "PLOVAN") {
        // A "Help" address given as a path is on the help server.
        auto [help, missing] = UrlOrMissing("Help");
        // rfind with position 0 tests the first character only: "/help/index.htm" gets the server
        // put in front, while a full address stays as it is. An empty address from a missing
        // template is not touched either.
        if (help.rfind('/', 0) == 0 && session)
            help = session->GetQualifiedServerByAlias("netserver") + help;
        AddWeb(19, "最新更新", help, "最新更新", missing);
    } else if (role == "DORN")
        AddWeb(19, "最新更新", upgrade + "/zelmnet/bulletin/news_dorn.htm", "最新更新");
    else if (role == "VELK")
        AddWeb(19, "最新更新", upgrade + "/zelmnet/bulletin/news_velk.htm", "最新更新");
    // F1 opens the latest news for the product line's users.
    if (role == "PLOVAN") {
        ZrPtr<IZrCache> cache = FContext->GetCache();
        ZrPtr<IPlovanUser> user = zrQuery<IPlovanUser>(cache ? cache->GetObject("IPlovanUser") : nullptr);
        const std::string type = user ? user->GetLoginUserType() : std::string();
        // Types "5" and "6" keep F1 as it was. When no IPlovanUser is in the cache the type is
        // empty, which counts as any other type, so F1 is bound to command 19 registered above.
        if (type != "5" && type != "6")
            FContext->SetSystemKeyCommand(VK_F1, 19, 0);
    }
    // The manual of the flexible screens; its address carries no trailing
    // blank (a blank ends no file name on the server).
    if (role == "VELK")
        AddWeb(508, "灵活屏使用手册", upgrade + "/zelmnet/bulletin/page/withelp.htm", "灵活屏使用手册");
    // The animated tutorials, when their template exists.
    bool found = false;
    // A template that is not found means no tutorial command at all, unlike the portal pages
    // below, which are registered even without an address.
    std::string url = UrlOf("FlashVedio", &found);
    if (found)
        AddPlovanWeb(21769, "动画教程", "INFOSERVER", url, "动画教程", true);
    // The short-key help page of the role's product line.
    std::string keyName;
    // TARSK and VELK share one help page, KAPLEN and DORN another. For the remaining roles keyName
    // stays empty and no help command is added.
    if (role == "PLOVAN")
        keyName = "PlovanShortKey";
    else if (role == "TARSK" || role == "VELK")
        keyName = "TarskShortKey";
    else if (role == "KAPLEN" || role == "DORN")
        keyName = "KaplenShortKey";
    if (!keyName.empty()) {
        url = UrlOf(keyName, &found);
        // The template is a path below the program folder and has to start with a slash:
        // "/help/keys.htm" becomes etc/../help/keys.htm, a file next to the etc folder.
        if (found)
            AddWeb(21809, "快捷键帮助", platform::paths::etcDir().string() + "/.." + url, "快捷键帮助");
    }
    // The research portal pages.
    for (const auto& [id, name, desc] :
         {std::tuple<std::uint32_t, const char*, const char*>{21771, "OrvaneIndex", "Orvane首页"},
          {5009, "CartoonTraining", "动画教程"},
          {21520, "HKAD", "港股广告"}}) {
        // These commands are added whether or not the template exists; missing carries the name on
        // when it does not. They are kept out of the smart input.
        const auto [page, missing] = UrlOrMissing(name);
        AddPlovanWeb(id, "", "Orvane", page, desc, false, missing);
    }
    // Change of password; the about box for its roles.
    AddCommand(setUp(new TZrModalFormCommand(*this, 206, "", kFunctionBase), "修改密码", false, false));
    if (role == "PLOVAN" || role == "MUSO")
        AddCommand(setUp(new TZrModalFormCommand(*this, 509, "", kFunctionBase), "关于我们", false, false));
}

// Tells the pad manager which form class to create for which component name. It registers names
// only and creates no form.
void TZrHQTestAddIn::RegisterFreePadComposite() {
    FThread.check();
    if (!FPadMgr)
        return;
    auto reg = [this](const std::string& AName, const pad::TCompositeFormClass& AClass) {
        // Guarded one by one, so that a refused component costs its own name and the others are
        // still registered.
        try {
            FPadMgr->RegisterFreePad(AName, AClass, {});
        } catch (const std::exception& e) {
            Log("pad component " + AName + ": " + e.what());
        }
    };
    reg(kShortSmartFrameName, FWindows.ShortSmartClass);
    for (const std::string& name : CompositePadComponents())
        reg(name, FWindows.CompositeClass);
    reg("WebTV", FWindows.WebTVClass);
}

// Builds the form once at start-up, loads its layout and makes its window handle known by name.
// The member keeps the form until AddinFinalization frees its window; without a manager or a form
// class there is none.
void TZrHQTestAddIn::CreateShortSmart() {
    FThread.check();
    if (!FPadMgr || !FWindows.ShortSmartClass)
        return;
    FShortSmart = FPadMgr->CreateCompositeForm({kLayoutStyle, kViewMain, kPageMain, kShortSmartFrameName, "10"});
    if (!FShortSmart)
        return;
    if (::widgets::TGraphicsFrameEx* frame = FWindows.FrameOf ? FWindows.FrameOf(FShortSmart) : nullptr) {
        // The layout is loaded before Pages() is read, since the pages come from it. The code and
        // page texts are output arguments that nothing here uses.
        if (frame->m_LayoutLoader) {
            std::string code, page;
            frame->m_LayoutLoader->LoadLayout(frame, kLayoutStyle, "ShortSmart", code, page);
        }
        const auto pages = frame->Pages();
        if (!pages.empty())
            frame->SetCurPage(pages.front());
    }
    // Without a placement callback the handle is 0, and 0 is then what gets stored under the
    // form's name.
    const ZrHandle handle = FWindows.PlaceShortSmart ? FWindows.PlaceShortSmart(FShortSmart) : 0;
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    if (ZrPtr<IFormHandler> forms = zrQuery<IFormHandler>(cache ? cache->GetObject("IFormHandler") : nullptr))
        forms->SetHandle("短线精灵", handle);
}

// This frame comes straight from the factory, not from the pad manager, and has to go back through
// FreeFrame before the factory is destroyed.
void TZrHQTestAddIn::CreateFrameIndexBar() {
    FThread.check();
    if (!FFrameFactory)
        return;
    FIndexBar = FFrameFactory->CreateFrame({kLayoutStyle, kViewMain, kPageMain, kIndexBarFrameName, "2"});
    if (!FIndexBar)
        return;
    try {
        if (FWindows.ShowIndexBar)
            FWindows.ShowIndexBar(*FIndexBar, FContext.get());
    } catch (const std::exception& e) {
        // Sizing the bar may fail; the frame is loaded all the same.
        Log(std::string("index bar: ") + e.what());
    }
    if (FIndexBar->m_LayoutLoader) {
        std::string code, page;
        FIndexBar->m_LayoutLoader->LoadLayout(FIndexBar, kLayoutStyle, "IndexBar", code, page);
    }
    const auto pages = FIndexBar->Pages();
    if (!pages.empty())
        FIndexBar->SetCurPage(pages.front());
    // Comes last, when the layout is loaded and the first page is current, so the requests match
    // what the bar is showing.
    FIndexBar->FireRequests(false, false);
}

// A missing or unreadable file is no error: the function returns and the configuration keeps the
// table it had.
void TZrHQTestAddIn::CreateCurrencyTable() {
    const auto file = platform::paths::findEtcFile("CURRENCY.DAT");
    if (!file)
        return;
    // Opened as binary so that the parser gets the bytes as they are in the file, without line-end
    // translation.
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    // The ratio from code i to code j is rate j / rate i, as the file's
    // readers have always taken it.
    m_curTable = TZrCurrencyTable::FromCurrencyFile(text.str());
    if (ZrPtr<IZrConfiguration> config = FContext ? FContext->GetConfiguration() : nullptr)
        config->SetCurrencyTable(m_curTable.get());
}

// Registers the common reference data and the service through which other modules embed quote
// frames. FRefData and m_iHQ3rdInvoke hold them for as long as the module runs.
void TZrHQTestAddIn::CommonInterfaceInit() {
    FThread.check();
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    if (!cache)
        return;
    FRefData = std::make_unique<refdata::TCommonRefData>(refdata::RegisterCommonReferenceData(cache.get()));
    TZrHQTestAddIn* self = this;
    // The factory is passed as a function instead of a pointer, so it is looked up at each use and
    // the service stores no pointer that could outlast the factory.
    auto invoke = zrMake<THQ3rdInvoke>(
        FContext, [self]() { return self->FrameFactory(); }, FWindows.FrameWindows ? FWindows.FrameWindows() : nullptr);
    m_iHQ3rdInvoke = ZrPtr<IZrUnknown>(static_cast<IHQ3rdInvoke*>(invoke.get()));
    SetObject(kHQ3rdInvokeKey, m_iHQ3rdInvoke);
}

// Called through the framework event set in RegisterPrivateCommands. After finalization FPadMgr is
// null, so a late event starts nothing.
void TZrHQTestAddIn::OnAddinFinished() {
    if (FPadMgr && FPadMgr->AutoStartFreePad)
        RunCommand(FContext.get(), cidFreePad);
}

void TZrHQTestAddIn::RegisterAutoEvents() { AddAutoEvent(zrMake<THQExitEvent>().get()); }

// The base class takes its commands away first, then the sector keys drop their own list. The
// services stay up and FRegistered stays set, so RegisterCommands has no effect again until
// AddinFinalization has run.
void TZrHQTestAddIn::UnRegisterCommands() {
    FThread.check();
    TZrUserAddInBase::UnRegisterCommands();
    if (FUserSectorKey)
        FUserSectorKey->ClearCommandList();
    if (FWindows.FreeInvestHint)
        FWindows.FreeInvestHint();
}

// Undoes registration with users going before what they use: embedded frames, windows, pad
// manager, module services, factory, widget libraries, then the data services. Members are set to
// null on the way, which lets the function run a second time.
void TZrHQTestAddIn::AddinFinalization() {
    FThread.check();
    // Other modules' forms that embed frames may outlive the factory: their
    // frame windows go now, while the frames they show still live.
    if (auto* invoke = dynamic_cast<THQ3rdInvoke*>(m_iHQ3rdInvoke.get()))
        invoke->ReleaseFrames();
    if (FWindows.ClosePadMain)
        FWindows.ClosePadMain();
    if (FIndexBar && FFrameFactory) {
        if (FWindows.FreeIndexBar)
            FWindows.FreeIndexBar(*FIndexBar);
        // The window that shows the bar is freed first, then the frame itself by the factory that
        // made it.
        FFrameFactory->FreeFrame(FIndexBar);
    }
    FIndexBar = nullptr;
    if (FShortSmart) {
        if (FWindows.FreeWindow)
            FWindows.FreeWindow(FShortSmart);
        FShortSmart = nullptr;
    }
    // Announced while FPadMgr is still valid, so that the window layer can let go of it in time.
    if (FWindows.PadManagerGoing)
        FWindows.PadManagerGoing();
    if (FPadMgr) {
        // The key is withdrawn before the member is cleared: the cache holds a reference of its
        // own, and the manager could not end while the entry stands.
        SetObject(::widgets::kPadWorkspaceKey, nullptr);
        FPadMgr = nullptr;
    }
    // The frames are gone; the services they read go before what they are
    // made of (the factory's formats, the store, the request service).
    if (FServicesInstalled)
        ClearModuleServices(this);
    FServicesInstalled = false;
    if (FFrameFactory) {
        // The cache entry wraps a bare pointer and keeps nothing alive, so it must be gone before
        // the factory is destroyed.
        SetObject("TGraphicsFrameFactory", nullptr);
        FFrameFactory.reset();
    }
    // The code of the plug-in widgets lives in these libraries. They may be unloaded only now that
    // the factory and its frames are gone.
    if (FRegistered)
        ::widgets::WidgetRegistry().FreeWidgetPluginDlls();
    if (FDictionary) {
        ::widgets::FrameGlobals().FieldIDByName = nullptr;
        ::widgets::FrameGlobals().UserSectorNames = nullptr;
        ::widgets::FrameGlobals().HistorySectorNames = nullptr;
    }
    // The service holders, in the module's order.
    if (FMainContract)
        SetObject("IMainContract", nullptr);
    // Built on the bare pointer from FCloudDataMgr, so it ends before the cloud store does.
    FMainContract.reset();
    if (FCloudDataMgr)
        SetObject("ICloudDataMgr", nullptr);
    FCloudDataMgr.reset();
    // The request came from the F7 data centre and is dropped ahead of it.
    FF7SectorList = nullptr;
    FF7DataMgr = nullptr;
    if (FNewsAdapter)
        SetObject(quotes::news::kNimraNewsDataManageKey, nullptr);
    FNewsAdapter = nullptr;
    FRequestData = nullptr;
    FGlobalRealTimeData = nullptr;
    FStockTypeManager = nullptr;
    FStockTypeVariable = nullptr;
    FFundCompanies = nullptr;
    FRefData.reset();
    FInvestAssist = nullptr;
    FRecommendStockMgr = nullptr;
    m_iHQ3rdInvoke = nullptr;
    m_iHQGlobalCommand = nullptr;
    // Paired with CreateInstance in RegisterCommands; when the registration stopped at the folder
    // check there is no instance to free.
    if (FRegistered)
        personal::TZrSessionLog::FreeInstance();
    FRegistered = false;
    // Stays at the end: the SetObject calls above find the cache through the context and would do
    // nothing without it.
    ReleaseContext();
}

}  // namespace quotes::addin
