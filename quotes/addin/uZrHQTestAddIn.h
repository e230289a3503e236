#pragma once

// TZrHQTestAddIn: the quotes add-in, compiled into the main program. It
// registers the quote services in the shared cache, the command table of the
// quotes module and the pad components, makes the index bar and the short-
// term alert window, and takes it all down again in AddinFinalization. Its
// windows come from the UI hooks (THQAddinWindows) that the add-in's UI
// target fills; without them it stays headless. Main thread only: the add-in
// keeps a platform::ThreadAffinity and checks it as it registers, builds and
// takes down its parts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IAutoEvent.h"
#include "pad/CompositeWidgetsMgr.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IF7DataMgr.h"
#include "quotedata/uZrHQSecurity.h"
#include "quotes/addin/HQAddinCommands.h"

class TZrCurrencyTable;
class IZrHQSecurityManager;
class QWidget;

namespace core {
class TURLMgr;
class IComm;
}  // namespace core
namespace widgets {
class TColorMgrEx;
class TFontMgr;
class TGraphicsFrameFactory;
class TGraphicsFrameEx;
}  // namespace widgets
namespace quotedata {
class TZrHQDictionaryImpl;
class TZrHQExpressionsImpl;
class TZrContentLoader;
class TZrHQStockTypeManagerImpl;
}  // namespace quotedata
namespace quotedata::cloud {
class TCloudDataMgr;
class TMainContract;
}  // namespace quotedata::cloud
namespace platform {
class DynLib;
}
namespace quotedata {
struct TTavroItemApi;
class IQuoteClock;
}  // namespace quotedata
namespace quotes::addin::refdata {
struct TCommonRefData;
}

namespace quotes::addin {

class TZrUserSectorKey;
class IHQFrameWindows;

// The exit event of the module: fired at exit, does nothing.
class THQExitEvent : public TZrRefCounted, public IZrAutoEventItem {
public:
    std::string GetName() override { return "HQExit"; }
    TZrAutoEventType GetEventType() override { return aetExit; }
    bool IsMatch() override { return true; }
    void Fire() override {}
};

// The windows of the add-in, made by its UI target.
struct THQAddinWindows {
    // Called once the pad manager and its frame factory exist.
    std::function<void()> PadManagerCreated;
    // Called before they go: the pad windows still waiting for their
    // delete let go of the frames and the manager now.
    std::function<void()> PadManagerGoing;
    // The monitors the pad manager places windows on.
    std::function<pad::TMultipleMonitorInfo()> Monitors;
    // The window classes of the pad components.
    pad::TCompositeFormClass ShortSmartClass;
    pad::TCompositeFormClass CompositeClass;
    pad::TCompositeFormClass WebTVClass;
    // Shows the index-bar frame in the master page's status bar.
    std::function<void(::widgets::TGraphicsFrameEx& AFrame, IZrContext* AContext)> ShowIndexBar;
    // Removes the index bar's window (it goes before its frame).
    std::function<void(::widgets::TGraphicsFrameEx& AFrame)> FreeIndexBar;
    // Places the short-term alert window; its window handle.
    std::function<ZrHandle(QWidget* AWindow)> PlaceShortSmart;
    // The frame of a pad window (its page frame), or null.
    std::function<::widgets::TGraphicsFrameEx*(QWidget* AWindow)> FrameOf;
    // Closes (when shown) and frees a window.
    std::function<void(QWidget* AWindow)> FreeWindow;
    // The price-alert pop-up: made hidden, joined to the manager, freed.
    std::function<void(IZrContext* AContext)> CreateInvestHint;
    std::function<void(IZrUnknown* AManager)> ConnectInvestHint;
    std::function<void()> FreeInvestHint;
    // The windows of the frames handed to outside callers (IHQ3rdInvoke).
    std::function<std::shared_ptr<IHQFrameWindows>()> FrameWindows;
    // Closes the pad main panel when it is open.
    std::function<void()> ClosePadMain;
};

class TZrHQTestAddIn : public TZrUserAddInBase, public IHQModule {
public:
    explicit TZrHQTestAddIn(const std::string& ADescription);
    ~TZrHQTestAddIn() override;

    // The create-once procedure: makes the add-in in the add-in base's global
    // variable when it is empty; a second call does nothing. AInstall, when
    // given, fills the UI hooks of a new add-in.
    static void CreateOnce(const std::function<void(TZrHQTestAddIn&)>& AInstall = {});
    // The global add-in as this class; null when it is another or none.
    static TZrHQTestAddIn* Instance();
    // AddinFinalization's body on the global add-in; nothing without one.
    static void FinalizeModule();

    void RegisterCommands() override;
    void UnRegisterCommands() override;
    void RegisterAutoEvents() override;
    // Tears the module down (the export AddinFinalization); afterwards the
    // add-in holds no context.
    void AddinFinalization();

    // IHQModule
    IZrContext* ModuleContext() override { return Context(); }
    THQAddinUi& Ui() override { return FUi; }
    THQAddinWindows& Windows() { return FWindows; }

    // The steps of RegisterCommands.
    void RegisterPrivateCommands();
    void RegisterFreePadComposite();
    void CreateShortSmart();
    void CreateFrameIndexBar();
    void CreateCurrencyTable();
    void CommonInterfaceInit();
    // The commands that depend on the role and the URL templates (dialogs,
    // web pages, the spreadsheet repair).
    void RegisterTableCommands();
    // The pad workspace's automatic start, once every add-in is loaded.
    void OnAddinFinished();

    pad::TCompositeWidgetsMgr* PadManager() const { return FPadMgr.get(); }
    ::widgets::TGraphicsFrameFactory* FrameFactory() const { return FFrameFactory.get(); }
    ::widgets::TGraphicsFrameEx* IndexBar() const { return FIndexBar; }
    QWidget* ShortSmartWindow() const { return FShortSmart; }
    TZrCurrencyTable* CurrencyTable() const { return m_curTable.get(); }
    core::TURLMgr* UrlMgr() const { return m_UrlMgr.get(); }
    ::widgets::TColorMgrEx* ColorMgr() const { return m_ColorMgrEx.get(); }
    // The user-sector key service (it owns the sectors' short-cut commands).
    TZrUserSectorKey* UserSectorKey() const { return FUserSectorKey.get(); }
    // The services that could not be registered because their part is not
    // built in, in registration order.
    const std::vector<std::string>& Gaps() const { return FGaps; }
    const std::string& UserConfigPath() const { return FUserConfigPath; }
    // The quote data layer's message box: the installed one with its
    // buttons and answers, or the plain box hook answering Ok.
    quotedata::IQuoteMessageBox& QuoteMessageBox() { return FQuoteBox; }
    // The pool of the frames' data objects; null until the services are up.
    quotedata::THQDataPool* DataPool() const { return FDataPool.get(); }
    // What the pool gives every new data object.
    quotedata::THQDataPool::TServices DataPoolServices(quotedata::TZrHQRequestDataImpl* ARequest,
                                                       quotedata::TZrHQStockTypeManagerImpl* ATypes,
                                                       quotedata::IGlobalRealTimeData* AStore);

private:
    class TBoxBridge final : public quotedata::IQuoteMessageBox {
    public:
        explicit TBoxBridge(IHQModule& AModule) : FModule(AModule) {}
        quotedata::TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption,
                                             quotedata::TMsgIcon AIcon, quotedata::TMsgButtons AButtons) override;

    private:
        IHQModule& FModule;
    };
    TBoxBridge FQuoteBox{*this};

    void Gap(const std::string& AKey);
    // Takes back what the add-in left with the context (the configuration's
    // currency table, the cache's plain objects) and lets the context go.
    void ReleaseContext();
    void Log(const std::string& ALine);
    void SetObject(const std::string& AKey, ZrPtr<IZrUnknown> AValue);
    std::string RoleUpper() const;
    std::string Role() const;
    // `AUrlName`: the address template the page was to take when it is not
    // defined (the command then tells the user); empty otherwise.
    void AddWeb(std::uint32_t AID, const std::string& AName, const std::string& AUrl, const std::string& ADesc,
                const std::string& AUrlName = {});
    void AddPlovanWeb(std::uint32_t AID, const std::string& AName, const std::string& AAlias, const std::string& AUrl,
                      const std::string& ADesc, bool ASmartInput, const std::string& AUrlName = {});
    // A template's address, and the name again when it is not defined.
    std::pair<std::string, std::string> UrlOrMissing(const std::string& AName) const;
    std::string UrlOf(const std::string& AName, bool* AFound = nullptr) const;

    THQAddinUi FUi;
    THQAddinWindows FWindows;
    bool FRegistered = false;
    bool FServicesInstalled = false;
    std::string FUserConfigPath;
    std::vector<std::string> FGaps;

    ZrPtr<TZrUserSectorKey> FUserSectorKey;
    ZrPtr<IZrUnknown> m_iComm;
    std::unique_ptr<::widgets::TColorMgrEx> m_ColorMgrEx;
    std::unique_ptr<core::TURLMgr> m_UrlMgr;
    std::unique_ptr<::widgets::TFontMgr> m_FontMgr;
    std::unique_ptr<quotedata::TZrContentLoader> m_ContentLoader;
    std::unique_ptr<TZrCurrencyTable> m_curTable;

    // The dictionary and expression singletons of the quote data layer.
    // Shared with the global real-time store, which outlives the add-in.
    std::shared_ptr<quotedata::TZrHQDictionaryImpl> FDictionary;
    std::shared_ptr<quotedata::TZrHQExpressionsImpl> FExpressions;

    // Service holders, released in AddinFinalization.
    ZrPtr<IZrUnknown> FRecommendStockMgr;
    ZrPtr<IZrUnknown> FGlobalRealTimeData;
    ZrPtr<IZrUnknown> FRequestData;
    ZrPtr<IZrUnknown> FStockTypeManager;
    ZrPtr<IZrUnknown> FInvestAssist;
    ZrPtr<IZrUnknown> FStockTypeVariable;
    ZrPtr<IZrUnknown> FFundCompanies;
    ZrPtr<IZrUnknown> FNewsAdapter;
    ZrPtr<IZrUnknown> m_iHQGlobalCommand;
    ZrPtr<IZrUnknown> m_iHQ3rdInvoke;
    ZrPtr<IZrUnknown> FF7DataMgr;
    // The F7 sector list asked for once at start, so that the F7 sectors are
    // in the sector tree before any F7 page is opened.
    ZrPtr<quotedata::IF7SectorListRequest> FF7SectorList;
    std::shared_ptr<quotedata::cloud::TCloudDataMgr> FCloudDataMgr;
    ZrPtr<quotedata::cloud::TMainContract> FMainContract;
    std::unique_ptr<refdata::TCommonRefData> FRefData;
    // The market-data interface library's data-item functions, for the
    // frames' data objects.
    std::unique_ptr<platform::DynLib> FTavroItems;
    std::unique_ptr<quotedata::TTavroItemApi> FItemApi;
    std::shared_ptr<quotedata::IQuoteClock> FClock;
    std::unique_ptr<quotedata::THQDataPool> FDataPool;

    ZrPtr<pad::TCompositeWidgetsMgr> FPadMgr;
    std::unique_ptr<::widgets::TGraphicsFrameFactory> FFrameFactory;
    ::widgets::TGraphicsFrameEx* FIndexBar = nullptr;
    QWidget* FShortSmart = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
