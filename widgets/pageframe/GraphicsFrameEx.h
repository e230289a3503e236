#pragma once

// TGraphicsFrameEx: the page frame of one quote component. It shows one page
// of its layout at a time and picks or loads the page of a security's market
// and page type, keeps the back and forward history, the current sector's
// codes for paging, and runs the HQ commands on its current page.
//
// What the frame needs of the layers above (the security information, the
// sectors, the application context, the request adapter) it receives as
// plain functions and interfaces from the factory; tests hand it doubles.
// Main thread only; the graphics frame checks it (platform::ThreadAffinity).

#include "widgets/bridge/HQScriptBridge.h"
#include "widgets/commands/HQCommandDispatch.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/http/UHttpHQBaseWidget.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/layout/GPSerialize.h"
#include "widgets/pageframe/FrameFiles.h"
#include "widgets/pageframe/PageHistory.h"
#include "widgets/reporttabs/ReportTabContainers.h"
#include "widgets/tabs/GPPage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quotedata {
class IZrHQUserHistoryRecord;
class TAlertEventManager;
class TZrHQFormatItem;
class TZrHQFormatManager;
}  // namespace quotedata

namespace widgets {

class TzrLayoutLoaderNewArt;
class IKLineChart;
class IKLineContainer;
class TGraphicsFrameIntf;

enum class LoadLayoutShowTypes { stMinute = 0, stKLine = 1, stDefault = 2, stByID = 3 };

// What the stock-type manager tells of a code.
struct TFrameSecurityInfo {
    std::string HQType;         // the page market, "A.SH"
    std::string StockType;      // "A" for A shares
    std::string DefaultSector;  // the sector paging starts from
};

// Window messages widgets and add-ins post to the frame.
enum class TPageFrameMessage : std::uint32_t {
    GotoPageMinute = 2044,
    GotoPageKLine = 2045,
    GotoPageReport = 2046,
    GotoPageReportNoChange = 2047,
    HQRefreshKLine = 2048,
    KLineAddinRefresh = 2074,
    ReloadFrameLayout = 2084,
    DoF5Action = 2094,
    DoLoadLayoutMonitor = 2104,
};

inline constexpr const char* kAllASharesSector = "全部A股";
inline constexpr const char* kFallbackPageGroup = "A.SH";

class TGraphicsFrameEx : public TGraphicsFrame,
                         public core::rtti::TPublished,
                         public IHQCommandFrame,
                         public IHQCommandHandlers,
                         public IPageHistoryHost,
                         public IIndicatorSettingsSource,
                         public IScriptBridgeFrame,
                         public IReportFrameServices,
                         public IHttpCommSource {
public:
    TGraphicsFrameEx();
    ~TGraphicsFrameEx() override;

    // ---- what the factory hands the frame ----
    TFreePadInfo FInfo;
    TzrLayoutLoaderNewArt* m_LayoutLoader = nullptr;
    // The stock-type manager's look-up; nullopt for an unknown code.
    std::function<std::optional<TFrameSecurityInfo>(const std::string&)> SecurityInfo;
    // The codes of a sector by name; nullopt when the cache knows no such sector.
    std::function<std::optional<std::vector<std::string>>(const std::string&)> SectorElements;
    // The application context's current security: written and read.
    std::function<void(const std::string&)> OnContextCurrentCode;
    std::function<std::string()> ContextCurrentCode;
    // The application's user sector root.
    std::function<ZrPtr<IZrSector>()> UserSectorRoot;
    // The application's system sector root; null when the cache has none.
    std::function<ZrPtr<IZrSector>()> SysSectorRoot;
    // The application cache's sector of an ID; null when unknown.
    std::function<ZrPtr<IZrSector>(const std::string&)> SectorByID;
    // The application cache's security of a code; null when unknown.
    std::function<ZrPtr<IZrSecurity>(const std::string&)> SecurityByCode;
    // The address of the session's server of an alias; empty when unknown.
    std::function<std::string(const std::string&)> ServerAddress;
    // The session's located member of a user sector ("IUserSectorSort").
    std::function<void(const std::string& sector, const std::string& code, bool add)> OnLocateUserSectorMember;
    // A per-stock-type variable of a code ("F10_URL").
    std::function<std::string(const std::string& code, const std::string& name)> StockTypeVariable;
    // Shows an address in a browser page on the frame's monitor.
    std::function<void(const std::string& url)> OpenInfoPage;
    // Brings the application's main window to the top.
    std::function<void()> ActivateMainWindow;
    // The information page when a code's template gives no address.
    std::string DefaultInfoUrl = "https://www.example.com/";
    // Makes the request adapter on first use.
    std::function<std::unique_ptr<IHQNetAdapter>()> NetAdapterFactory;
    std::function<void(TGraphicsFrameEx&, TGPPage*)> SerializeProc;
    std::function<void(TGraphicsFrameEx&, TGPPage*)> UnSerializeProc;
    std::function<void(TGraphicsFrameEx&, const quotedata::CodeData&)> OnFireSignalProc;
    bool FIsFreePad = false;
    // The application's sector look-up by name; null for an unknown one.
    std::function<ZrPtr<IZrSector>(const std::string&)> SectorByName;
    // The application context's current sector name.
    std::function<void(const std::string&)> OnContextSectorName;
    // Makes the frame's report definitions when its window exists.
    std::function<std::unique_ptr<quotedata::reports::TzrLoadReport>()> ReportLoaderFactory;
    std::string UserID;
    // The HTTP communication object (shared).
    ZrPtr<core::IComm> m_icomm;
    // The indicator settings (shared, the factory's).
    indicators::TIndexCfgMgr* m_oIndexCfgMgr = nullptr;
    // The colour scheme (shared).
    TColorMgrEx* m_colorMgr = nullptr;
    // The quote column formats (shared, the factory's); none: widgets use
    // their fallback formats.
    const quotedata::TZrHQFormatManager* m_oFormatManager = nullptr;
    // The short-term alert events (shared, the factory's).
    const quotedata::TAlertEventManager* m_mgrShortSmartInfo = nullptr;
    // The page-script engine of ScriptData.dat; none: nothing is saved.
    quotedata::IQuoteScriptLibrary* ScriptLibrary = nullptr;
    // The factory's shared picture lists by field name ("m_imlHQ") and its
    // toolbar picture lists by resource name; null when it has none.
    std::function<const gfx::ImageList*(const std::string&)> PictureList;
    std::function<const gfx::ImageList*(const std::string&)> ToolBarPictureList;
    // A new data object from the data pool for widgets that share one;
    // none: widgets keep what they have.
    std::function<std::shared_ptr<IZrHQSecurityNew>()> DataObjectFactory;
    // Runs a command of the application's command manager; false when it
    // has no such command.
    std::function<bool(std::uint32_t)> AppCommand;
    // Shows the market-data connection dialog (property TavroStatus).
    std::function<void()> ShowTavroStatus;

    // ---- published properties ----
    std::string_view ClassName() const override { return "TGraphicsFrameEx"; }
    static void RegisterPublishedClass();
    core::rtti::TPublished* PublishedFrame() override { return this; }
    // The page that shows this frame: what "[form]" names in the layouts'
    // menus and toolbars. Its page sets it and clears it before it goes.
    core::rtti::TPublished* QuoteForm() override { return m_quoteForm; }
    void SetQuoteForm(core::rtti::TPublished* AForm) { m_quoteForm = AForm; }
    // Only a page of this frame (or none) becomes current: the value comes
    // by name from layouts and scripts.
    bool SetCurPageByValue(void* AValue);
    std::string ColorStyle() const;
    void SetColorStyle(const std::string& AStyle);
    // The property writes the connection dialog; false when there is none.
    bool SetTavroStatus();

    // ---- plug-in widgets ----
    quarnix::IGraphicsFrame* GetFrameIntf() override;

    // ---- base frame services ----
    IHQNetAdapter* GetNetAdapter() const override { return m_pHQNetAdapter.get(); }
    bool IsFreePad() const override { return FIsFreePad; }
    std::string GetFrameName() const override { return FInfo.FrameName; }
    TColorMgrEx* GetColorMgr() const override { return m_colorMgr; }
    TGraphicsObject* GetCurPage() const override { return FCurPage; }
    std::string GetHQTypeOfCode(const std::string& code) const override;
    // The number format of the field for the market of the code; null
    // without a format manager or when that market has no such column.
    const quotedata::TZrHQFormatItem* GetFormatItem(const std::string& ACode, std::string_view AName) const;
    void ChangeCodeSector(const std::string& code) override;
    void RemoveGraphics(std::uint32_t nID) override;
    void OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    // The current page first; a key it leaves goes to the base and then to
    // the visible widgets registered under it as their short key.
    void OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void OnAddGraphics(TGraphicsObject* obj) override;
    void OnRemoveGraphics(TGraphicsObject* obj) override;
    // After the base: related widgets share one data object from the pool,
    // and a widget without one gets its own.
    void FireOnGlyphChange() override;
    const gfx::ImageList* GetImageList(const std::string& name) const override;
    // When the window exists: the request adapter and the report definitions.
    void OnRealCreate() override;

    // ---- IScriptBridgeFrame ----
    std::string ScriptFrameName() override { return FInfo.FrameName; }
    std::string ScriptFrameGUID() override { return FInfo.GUID; }
    // The number page scripts name this frame by ("goto-techanalyze-page").
    std::uint32_t ScriptHandle() const { return m_scriptHandle.Handle(); }

    // ---- IReportFrameServices ----
    ZrPtr<IZrSector> GetSectorByName(const std::string& AName) override;
    quotedata::reports::TzrLoadReport* ReportLoader() override { return m_ReportLoader.get(); }
    std::string SectorAnalysisPath() override { return FSectorAnalysisPath; }
    void SetContextSectorName(const std::string& AName) override;

    // ---- IHttpCommSource ----
    ZrPtr<core::IComm> GetHttpComm() override;

    // ---- IIndicatorSettingsSource ----
    const indicators::TIndexCfgMgr* IndexCfgMgr() const override { return m_oIndexCfgMgr; }
    const indicators::TMACfgMgr* MACfgMgr() const override { return m_oMACfgMgr.get(); }
    indicators::TMACfgMgr* MACfgMgrEdit() { return m_oMACfgMgr.get(); }
    // The factory's indicator settings, lent for the settings form to write.
    indicators::TIndexCfgMgr* IndexCfgMgrEdit() { return m_oIndexCfgMgr; }

    // ---- pages ----
    IHQNetAdapter* CreateHQNetAdapter();
    TGPPage* CurPage() const { return FCurPage; }
    void SetCurPage(TGPPage* Value);
    TGPPage* GetPageByMarketAndType(const std::string& Market, PageTypes ptype) const;
    // The first page whose markets equal the list, in order, and of that type.
    TGPPage* GetPageByMarketListAndType(const std::vector<std::string>& AssocMarket, PageTypes ptype) const;
    std::vector<TGPPage*> Pages() const;
    void RemoveAllPages();
    void RemoveAllPagesExceptDefaultPageGroup();
    void UnsubscribePageDataIDs(TGraphicsObject* obj);
    void FrameSerializePage(TGPPage* APage);
    void FrameUnSerializePage(TGPPage* APage);
    // Gives another frame this frame's widget settings as its current page
    // shows them now (a copied pad window starts as its source looks); the
    // current page stays marked as restored. Call before the other frame
    // restores its first page.
    void CopyLiveLayoutTo(TGraphicsFrameEx& ATarget);
    // Widgets of the tree rooted at obj of that type (-1: all), children
    // before their container.
    static void GetPageWidget(TGraphicsObject* obj, int nWidgetType, std::vector<THQBaseWidget*>& lstObjs);

    // ---- layouts ----
    bool LoadConfigLayOut(const std::string& style, const std::string& stocktype, const quotedata::CodeData* Apcode,
                          LoadLayoutShowTypes showtype);
    bool LoadConfigLayOut(const std::string& pagegroup, std::int32_t nPageID);
    // Rebuilds every page (colour or layout changes) and shows APageID with the code.
    bool ReLoadConfigLayOut(const std::string& style, const std::string& stocktype, const quotedata::CodeData& data,
                            std::int32_t pageID, LoadLayoutShowTypes showtype);
    void SelectPageWithShowType(const std::string& strDefCode, LoadLayoutShowTypes showtype,
                                std::uint32_t nDefaultPageID);

    // ---- per-component files ----
    std::string FSysConfigPath;
    std::string FUserConfigPath;
    std::string FSectorAnalysisPath;
    const std::string& FrameConfigPath() const { return FFrameConfigPath; }
    // Points the widget property store at the folder's "SerializeProp.xml".
    void SetFrameConfigPath(const std::string& APath);
    // The widget property store reads the component's file.
    bool LoadSerializeConfig();
    // The sectors the user visited in this component (HistorySectors.dat of
    // its folder); null until the window exists.
    quotedata::IZrHQUserHistoryRecord* UserHistoryRecord() const { return m_iUsrHisRecord.get(); }
    TGPSerialize& Serializer() { return m_serialize; }

    // ---- data ----
    // A security's data update reaches the visible request masters of that code.
    void StartFireDataUpdate(const std::string& ACode, const std::vector<std::uint8_t>& ATypes,
                             const std::vector<std::int32_t>& AIDs);
    void FireUserConfigChange(std::uint32_t dwType);
    // The widgets registered under a short key, in registration order.
    std::vector<std::uint32_t> ShortKeyWidgets(std::uint32_t AKey) const;
    std::size_t DataObjectCount() const { return m_dataObjects.size(); }

    // ---- toolbars and colours ----
    // The visible toolbars of the frame, in the order of its object list.
    void RecollectToolBars();
    void UpdateToolBarStatus();
    const std::vector<std::uint32_t>& ToolBars() const { return m_lstToolBars; }
    const gfx::ImageList* GetToolBarImageList(const std::string& ARes) const;
    // The frame's background, border and text take the colour scheme's.
    void ReloaderAllFrameColor();
    // Message 2084: the layout document and its page scripts read again and
    // the pages rebuilt, keeping the page and its code.
    void WMReloadFrameLayout();

    // ---- security and sector ----
    // The look-ups of the application cache and session: null or empty
    // when they know nothing (or the frame was given no context).
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& ACode) const override;
    ZrPtr<IZrSector> GetUserSector() const;
    ZrPtr<IZrSector> GetSysSector() const;
    // The sector of that ID among the system and the user's sectors.
    ZrPtr<IZrSector> GetSectorByID(const std::string& ASectorID) const;
    std::string GetServerAddress(const std::string& AName) const;
    void SetCode(const std::string& strCode);
    void ChangeCodeList(const std::string& strCode);
    const std::string& CurrentSector() const { return FCurrentSector; }
    void FireSignal(const quotedata::CodeData& ACode);

    // ---- window messages ----
    void WndProc(std::uint32_t AMsg, std::uintptr_t AWParam, std::intptr_t ALParam);
    // Posts a message to the frame (any thread). A burst of K-line refreshes
    // (2074) costs one: the first handled drops those queued behind it.
    void PostFrameMessage(std::uint32_t AMsg, std::uintptr_t AWParam, std::intptr_t ALParam);

    // ---- history ----
    TPageHistory& History() { return m_history; }
    bool DisableSavePageUndoData() const { return m_history.DisableSavePageUndoData; }
    void SetDisableSavePageUndoData(bool v) { m_history.DisableSavePageUndoData = v; }

    // ---- IHQCommandFrame ----
    bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) override;
    void SetCurrentSector(const std::string& ASector) override { FCurrentSector = ASector; }

    // ---- IHQCommandHandlers ----
    bool GotoTechAnalyzePage(const std::string& ACode, const std::string& APageType,
                             const std::string& ACycleType) override;
    void LoadLayout(const std::string& APageGroup, const std::string& APageID, const std::string& ATabCaption) override;
    void FireRequests(bool AForce, bool ASubscribeOnly) override;
    void CleanUndoHis() override { m_history.CleanUndoHis(); }
    bool UndoPageByID() override { return m_history.UndoPageByID(); }
    bool RedoPage() override { return m_history.RedoPage(); }
    void SetCodeOrder(const std::vector<ZrVariant>& ACodes) override;
    bool DoF5Action() override;
    bool DoF2Action() override;
    bool DoF10Action() { return false; }
    bool NavToUrl(const std::string& AVarName) override;
    void ActiveMainApp() override;
    bool ShowStockList(const std::string& AStockName, const std::string& APage, std::int32_t AShowSectorTree,
                       const std::string& AZelmCode) override;
    bool AddToUserSector(const std::string& AName) override;
    bool AddToUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) override;
    bool DelFromUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) override;
    void AddToLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) override;
    void DelFromLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) override;
    // "PRICE" or "MINUTE" (any case) toggles that deal list; other texts nothing.
    void SetShowDealList(const std::string& AValue);
    // Makes a hidden widget visible with the tab containers above it.
    void RecursionShowWidget(std::uint32_t AID);
    void SwitchKLineCycle() override;
    bool SwitchCycle(const std::string& ACycleType) override;
    bool SwitchKLineType(const std::string& AKlineType) override;
    bool SwitchKLineCoordType(const std::string& ACoordType) override;
    bool SwitchKLineMAType(const std::string& AMAType) override;
    bool ShowMA(const std::string& AMAGroupID) override;
    bool ShowVolume(const std::string& AVisible) override;
    bool CfgMA() override;
    bool CfgIndica() override;
    bool ChangeKLineIndex(bool AInc) override;
    bool AddAndSwitchIndex(const std::string& AIndex) override;
    // The focused indicator pane takes the first indicator of that name.
    bool SwitchIndex(const std::string& AIndex);
    bool SwitchIndexTemplate(std::int32_t AType) override;
    bool SwitchMinuteIndex(const std::string& AIndex) override;
    bool ShowCurYBHLD(std::int32_t AShow) override;
    bool ShowCurTargetPrice(std::int32_t AShow) override;
    bool SwitchAlert(const std::string& AParam) override;
    bool ShortSmartOption() override;
    bool ShowShortSmart() override;
    void OnFrameHide() override { TGraphicsFrame::OnFrameHide(); }
    void OnFrameShow() override { TGraphicsFrame::OnFrameShow(); }
    std::string CurrentPageCode() override;
    void SetContextCurrentCode(const std::string& ACode) override;
    void RunAppCommand(std::uint32_t ACommandID) override;
    void ApplyFocusRule(THQFocusRule ARule) override;

private:
    core::rtti::TPublished* m_quoteForm = nullptr;
    // ---- IPageHistoryHost ----
    std::unique_ptr<TPageUndoData> SaveCurrentPage() override;
    std::optional<std::int32_t> CurrentPageID() override;
    bool LoadPage(const std::string& APageGroup, std::int32_t APageID) override;
    void RestorePage(TPageUndoData& AEntry) override;
    void AfterBackStep() override;
    void FireRequests() override { FireRequests(true, false); }

    bool ReLoadPages(const std::string& style, const std::string& stocktype, const quotedata::CodeData& data,
                     std::int32_t pageID, LoadLayoutShowTypes showtype);
    // The loader's pages of one group, falling back to "A.SH".
    bool LoadGroup(const std::string& style, const std::string& group, std::string& DefCode, std::string& DefPage);
    // Switches pages, with the adapter off when the two are the minute and
    // K-line pages of one group.
    void SwitchTo(TGPPage* APage);
    bool KeepsSubscriptions(TGPPage* AFrom, TGPPage* ATo) const;
    void ApplyAShareRule(const std::string& strCode);
    void FillFromDefaultSector(const std::string& strCode);
    bool IsKnownCode(const std::string& ACode) const;
    void SetPageCode(const std::string& ACode);
    IKLineChart* FirstKLineChart() const;
    // The first chart or container of the current page when it is a K-line
    // page: the K-line commands act on no other.
    IKLineChart* KLinePageChart() const;
    IKLineContainer* KLinePageContainer() const;
    void InnerSwitchKLineCycle(TGraphicsObject* obj);
    std::vector<THQBaseWidget*> PageWidgetsOfType(int AType) const;
    void InnerRecursionShowWidget(THQBaseWidget* AObj);
    void ShowDealLists(int AListType, int AOtherListType);
    bool SwitchTechPage(TGPPage* ATo, const std::string& ACode);
    IKLineContainer* FirstKLineContainer() const;
    THQBaseWidget* FirstOfType(int AType) const;

    void GiveDataObject(THQBaseWidget& AWidget);
    // Takes a leaving widget out of the short keys and the frame's data objects.
    void ForgetWidget(THQBaseWidget& AWidget);
    void ReleaseUnusedDataObjects();

    TGPSerialize m_serialize;
    std::unique_ptr<TGraphicsFrameIntf> m_intf;
    std::map<std::uint32_t, std::vector<std::uint32_t>> m_dicShortKeyWidget;
    std::vector<std::uint32_t> m_lstToolBars;
    // The data objects the frame handed its widgets (widgets do not own them).
    std::vector<std::shared_ptr<IZrHQSecurityNew>> m_dataObjects;
    std::unique_ptr<quotedata::reports::TzrLoadReport> m_ReportLoader;
    ZrPtr<quotedata::IZrHQUserHistoryRecord> m_iUsrHisRecord;
    std::unique_ptr<indicators::TMACfgMgr> m_oMACfgMgr;
    std::atomic<std::uint64_t> m_nKLineRefreshPosted{0};
    std::uint64_t m_nKLineRefreshHandled = 0;
    std::string FFrameConfigPath;
    std::unique_ptr<IHQNetAdapter> m_pHQNetAdapter;
    std::recursive_mutex m_critLoadLayout;
    TGPPage* FCurPage = nullptr;
    std::string FCurrentSector;
    bool m_bHasCodeList = false;
    TPageHistory m_history{*this};
    // Listed for scripts while the frame lives.
    TScriptFrameHandle m_scriptHandle{this};
};

}  // namespace widgets
