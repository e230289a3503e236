/*
 * Lends the add-in's objects to the content panels, the report engine, the special report servers
 * and the index bar by filling their process-wide service records. InstallModuleServices copies
 * the parts into one shared set, and the closures it hands out capture that set, single hooks from
 * it or the raw context pointer. Reference services are looked up in the context's cache at the
 * time of a call, and most closures answer with an empty result when a lookup finds nothing.
 * ClearModuleServices puts the records back to their defaults, provided the caller is the owner on
 * record.
 */
#include "quotes/addin/HQModuleServices.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "core/base/ZrTrace.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ISessionServices.h"
#include "core/contracts/ITradeDate.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/uZrlog.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/addin/HQAddinCommands.h"
#include "quotes/content/NameStripWidget.h"
#include "quotes/navigation/PageContainers.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/special/SpecialServices.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::addin {

namespace {

constexpr const char* kHttpPrefix = "http://";

// Turns a null context into a null cache, so the closures below can capture a context that may be
// null.
ZrPtr<IZrCache> CacheOf(IZrContext* AContext) { return AContext ? AContext->GetCache() : nullptr; }

// Looks up the security, its real-time item and its market information once, when it is made, and
// keeps them for its whole life. Field values are read from the item at each call, but an item
// that enters the store later is not picked up; that takes a new object.
class TContentValues final : public content::IContentValues {
public:
    TContentValues(const THQModuleParts& AParts, std::string ACode) : FParts(AParts), FCode(std::move(ACode)) {
        if (ZrPtr<IZrCache> cache = CacheOf(FParts.Context))
            FSecurity = cache->GetSecurity(FCode);
        // Each part is optional. A null one leaves its member null, and the getters then answer
        // with an empty string, zero or nullopt.
        if (FParts.Store)
            FItem = FParts.Store->GetRealTimeItem(FCode);
        if (FParts.SecurityManager)
            FInfo = FParts.SecurityManager->GetSecurityInfo(FCode);
    }

    std::string StockCode() const override { return FCode; }
    std::string StockName() const override { return FSecurity ? FSecurity->GetStockName() : std::string(); }
    std::string StockType() const override { return FSecurity ? FSecurity->GetStockType() : std::string(); }
    bool HasItem() const override { return bool(FItem); }
    // The item holds a price once the market has traded the security today.
    bool HasIntraday() const override { return FItem && !FItem->IsNullByName("NewPrice"); }
    // Zero stands both for a field that is zero and for a security without an item; HasItem tells
    // the two apart.
    double Number(const std::string& AName) const override { return FItem ? FItem->GetDoubleDataByName(AName) : 0.0; }

    std::optional<std::string> ColumnFormat(const std::string& AName, double AValue) const override {
        const quotedata::TZrHQFormatItem* item = Format(AName);
        if (!item)
            return std::nullopt;
        // Formatting can throw on a bad format definition, and one such column must not stop the
        // panel that asks for it.
        try {
            return item->CalcAndFormat(AValue);
        } catch (const std::exception& e) {
            // A malformed format shows the plain value rather than nothing.
            core::ZrTrace("[PlovanHQ] column format " + AName + ": " + e.what());
            return std::nullopt;
        }
    }
    // The colour comes from comparing the value with the field the column format names. Nullopt
    // means that the format gives no colour, which leaves the choice to the caller.
    std::optional<gfx::Color> ColumnColor(const std::string& AName, double AValue) const override {
        const quotedata::TZrHQFormatItem* item = Format(AName);
        if (!item)
            return std::nullopt;
        const std::string& against = item->GetCompareString();
        if (against.empty())  // the default colour, when the format names one
            return item->sDefColor.empty() ? std::nullopt
                                           : std::optional<gfx::Color>(item->GetColor(AValue, AValue, true));
        // The compare field is read from the same security's item: a value of 10.5 against a field
        // that holds 10.0 calls GetColor(10.5, 10.0, false). Without an item the value is compared
        // with 0.0.
        return gfx::Color(item->GetColor(AValue, Number(against), false));
    }
    std::optional<gfx::Color> ColumnColorAgainst(const std::string& AName, double AValue,
                                                 double AOther) const override {
        // The caller's AOther takes the place of the format's compare field, so the compare string
        // plays no part here.
        const quotedata::TZrHQFormatItem* item = Format(AName);
        if (!item)
            return std::nullopt;
        return gfx::Color(item->GetColor(AValue, AOther, false));
    }
    // An expression's items for the security's quote type and the field
    // its column format compares with, so a widget asks for them too.
    std::vector<std::int32_t> ItemIDs(const std::string& AName) const override {
        // Starts from a copy of the expression's list, since the compare field is appended to it.
        // Duplicates stay: a list of 5 and 7 with compare field 7 gives 5, 7, 7.
        std::vector<std::int32_t> ids;
        if (FParts.Expressions && FInfo)
            if (const quotedata::TZrHQExpDictionaryItem* exp =
                    FParts.Expressions->GetExpItemByMarket(FInfo->GetHQType(), AName))
                ids = exp->m_aDataList;
        const quotedata::TZrHQFormatItem* item = Format(AName);
        // An id of 0 counts as an unknown field name and is not added.
        if (item && FParts.Dictionary && !item->GetCompareString().empty())
            if (const std::int32_t id = FParts.Dictionary->GetIDByName(item->GetCompareString()))
                ids.push_back(id);
        return ids;
    }
    std::string FundCompany(int AId) const override {
        ZrPtr<IZrCache> cache = CacheOf(FParts.Context);
        ZrPtr<quotedata::IFundManagementCompany> funds =
            zrCacheGet<quotedata::IFundManagementCompany>(cache.get(), "IFundManagementCompany");
        return funds ? funds->GetFundCompany(AId) : std::string();
    }
    int CurrentYear() const override {
        if (!FParts.Context)
            return 0;
        // The year comes from the server's time, not from the local clock; without a context the
        // answer is 0.
        int year = 0, month = 0, day = 0;
        core::format::DecodeDate(FParts.Context->GetServerDateTime(), year, month, day);
        return year;
    }

private:
    // The market type needed for the lookup comes from FInfo, so a security unknown to the
    // security manager has no column formats, even when the store holds an item for it.
    const quotedata::TZrHQFormatItem* Format(const std::string& AName) const {
        if (!FParts.Formats || !FInfo)
            return nullptr;
        // The frames' format manager knows markets by their type names.
        return FParts.Formats->GetDataFormatObjByHQType(FInfo->GetHQType(), AName);
    }

    // A reference, not a copy: the parts given to MakeContentValues must live at least as long as
    // the values made from them.
    const THQModuleParts& FParts;
    std::string FCode;
    ZrPtr<IZrSecurity> FSecurity;
    ZrPtr<quotedata::IRealTimeItem> FItem;
    ZrPtr<quotedata::IZrHQSecurityInfo> FInfo;
};

// The parts the installed services read, one set per process, and whose they are.
std::shared_ptr<THQModuleParts>& InstalledParts() {
    static std::shared_ptr<THQModuleParts> parts;
    return parts;
}
// The owner is an identity only: it is compared as an address and not dereferenced.
const void*& InstalledOwner() {
    static const void* owner = nullptr;
    return owner;
}

// Sets the record member by member instead of assigning a fresh one, because ShowColumnChooser is
// filled elsewhere and has to survive an install. The closures capture the raw context pointer, so
// the context must stay alive until the record is cleared.
void FillReportServices(const std::shared_ptr<THQModuleParts>& P) {
    reports::TReportServices& s = reports::ReportServices();
    s.RequestData = P->RequestData;
    s.Store = P->Store;
    s.Dictionary = P->Dictionary;
    s.Expressions = P->Expressions;
    s.Formats = P->Formats;
    s.HQSecurityManager = P->SecurityManager;
    s.WorldClock = P->WorldClock;
    IZrContext* context = P->Context;
    // Nullopt means that no information was found for the code; a security that is known but has
    // no English name gives an engaged, empty string.
    s.EnglishName = [context](const std::string& ACode) -> std::optional<std::string> {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<ISecurityInfoManager> infos = zrCacheGet<ISecurityInfoManager>(cache.get(), "ISecurityInfoManager");
        ZrPtr<ISecurityInfo> info;
        if (infos)
            infos->GetSecurityInfo(ACode, info);
        if (!info)
            return std::nullopt;
        return info->GetENName();
    };
    s.SecurityByCode = [context](const std::string& ACode) -> ZrPtr<IZrSecurity> {
        ZrPtr<IZrCache> cache = CacheOf(context);
        return cache ? cache->GetSecurity(ACode) : nullptr;
    };
    s.UserSectorOrder = [context](const std::string& ASector) {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<IUserSectorSort> sort = zrCacheGet<IUserSectorSort>(cache.get(), "IUserSectorSort");
        return sort ? sort->GetUserSectorOrder(ASector) : std::string();
    };
    s.StoreUserSectorOrder = [context](const std::string& ASector, const std::vector<std::string>& ACodes) {
        ZrPtr<IZrCache> cache = CacheOf(context);
        // Without the sort service the new order is dropped and the caller is not told.
        if (ZrPtr<IUserSectorSort> sort = zrCacheGet<IUserSectorSort>(cache.get(), "IUserSectorSort"))
            sort->SetUserSectorOrder(ASector, ACodes);
    };
    s.AHCodeList = [context](const std::string& AKind) {
        TStringList codes;
        ZrPtr<IZrCache> cache = CacheOf(context);
        if (ZrPtr<quotedata::IRelatedSymbol> related =
                zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol"))
            related->GetAHZelmCodeList(AKind, codes);
        return codes;
    };
    s.AHRelateCode = [context](const std::string& ACode) {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<quotedata::IRelatedSymbol> related = zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol");
        return related ? related->GetAHRelateCode(ACode) : std::string();
    };
    s.IndexSector = [context](const std::string& ACode) {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<quotedata::IIndexSectors> sectors = zrCacheGet<quotedata::IIndexSectors>(cache.get(), "IIndexSectors");
        return sectors ? sectors->GetSectorByIndex(ACode) : std::string();
    };
    s.BelongSectors = [context](const std::string& ACode) {
        TStringList list;
        ZrPtr<IZrCache> cache = CacheOf(context);
        if (ZrPtr<IBelongSectors> belong = zrCacheGet<IBelongSectors>(cache.get(), "IBelongSectors"))
            belong->GetParentSectors(ACode, list);
        return list;
    };
    s.RelatedSymbols = [context](const std::string& ACode) {
        TStringList codes;
        ZrPtr<IZrCache> cache = CacheOf(context);
        if (ZrPtr<quotedata::IRelatedSymbol> related =
                zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol"))
            related->GetAllRelatedSymbol(ACode, codes);
        return codes;
    };
    // Checks that the id is registered before it runs the command. True means that the command was
    // handed over, not that it succeeded.
    s.RunCommand = [context](std::uint32_t AId, TZrParamInfo* AParams) {
        ZrPtr<IZrCommand> commands = context ? context->GetCommands() : nullptr;
        if (!commands || !commands->GetCommandByID(AId))
            return false;
        commands->DoCommand(AId, AParams);
        return true;
    };
    s.UserRole = [context] {
        ZrPtr<IZrUser> user = context ? context->GetUser() : nullptr;
        return user ? user->GetRole() : std::string();
    };
    s.StartTimer = P->StartTimer;
}

void ClearReportServices() {
    reports::TReportServices& s = reports::ReportServices();
    // The column chooser belongs to the report engine's window target.
    auto chooser = std::move(s.ShowColumnChooser);
    // The chooser has to be moved out before this assignment, which would otherwise destroy it
    // with the rest of the record.
    s = reports::TReportServices();
    s.ShowColumnChooser = std::move(chooser);
}

// Copies the shared managers and wraps the add-in's hooks in the signatures the special reports
// use. The smart pointers copied here keep their objects referenced until the record is reset.
void FillSpecialServices(const std::shared_ptr<THQModuleParts>& P) {
    special::TSpecialServices& s = special::SpecialServices();
    s.CloudDataMgr = P->CloudDataMgr;
    s.RecommendStockMgr = P->RecommendStockMgr;
    s.F7DataMgr = P->F7DataMgr;
    s.OrvaneManager = P->OrvaneManager;
    s.Comm = P->Comm;
    s.UrlMgr = P->UrlMgr;
    IZrContext* context = P->Context;
    s.ServerAddress = [context](const std::string& AAlias) {
        ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        std::string address = session ? session->GetQualifiedServerByAlias(AAlias) : std::string();
        // A search with rfind from position 0 can match only at the very start, so the prefix is
        // cut there and nowhere else. The comparison is case-sensitive, and any other scheme stays
        // in the address.
        if (address.rfind(kHttpPrefix, 0) == 0)
            address.erase(0, std::char_traits<char>::length(kHttpPrefix));
        // Tested after the prefix is cut, so an address made of the prefix alone is refused as
        // well. Unlike the other lookups this one throws, so callers must be ready for
        // EConfigurationError.
        if (address.empty())
            throw EConfigurationError("unknown server alias: " + AAlias);
        return address;
    };
    s.ContextSector = [context](const std::string& AName) -> ZrPtr<IZrSector> {
        ZrPtr<IZrCache> cache = CacheOf(context);
        return cache ? cache->GetSector(AName) : nullptr;
    };
    s.LatestTradeDate = [context]() -> std::int32_t {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<ITradeDate> dates = zrCacheGet<ITradeDate>(cache.get(), "ITradeDate");
        return dates ? dates->GetLatestDate() : 0;
    };
    // The closure takes its own reference to the root sector, while the context is held as a raw
    // pointer.
    ZrPtr<IZrSector> root = P->F7Root;
    // Replaces the content of the named sector, creating it under the root when the cache does not
    // know it. With neither a sector nor a root the codes are dropped.
    s.PublishSector = [context, root](const std::string& AName, const std::vector<std::string>& ACodes) {
        ZrPtr<IZrCache> cache = CacheOf(context);
        ZrPtr<IZrSector> sector = cache ? cache->GetSector(AName) : nullptr;
        if (!sector && root)
            root->AddSubSector(AName, sector);
        if (!sector)
            return;
        // The old elements go first, so that the sector ends up with the new list and not a union:
        // publishing B and C over A and B leaves B and C. An empty list empties the sector.
        sector->RemoveElements(sector->GetElements());
        sector->AddElements(ACodes);
    };
    // The wrapper is set only for a filled hook. Around an empty one it would look usable to a
    // caller that tests it, and then throw std::bad_function_call when run.
    if (P->OpenPage) {
        auto open = P->OpenPage;
        s.OpenPage = [open](const std::string& AUrl, int ALeft, int ATop, int AWidth, int AHeight) {
            open(AUrl, THQRect{ALeft, ATop, AWidth, AHeight});
        };
    }
    if (P->WorkArea) {
        auto area = P->WorkArea;
        // The work area is asked for at each call instead of being kept from the install.
        s.FrameMonitor = [area](int& ALeft, int& ATop, int& AWidth, int& AHeight) {
            const THQRect r = area();
            ALeft = r.Left;
            ATop = r.Top;
            AWidth = r.Width;
            AHeight = r.Height;
        };
    }
    s.Log = [](const std::string& ALogName, const std::string& AText) {
        // The text goes in as an argument of a fixed format, so a percent sign in it is not read
        // as a format directive.
        if (ZrPtr<ILogger> log = TZrLogMgr::GetInstance()->GetLogInterface(ALogName))
            log->AppLine("%s", {AText});
    };
    ::widgets::TColorMgrEx* colors = P->Colors;
    if (colors)
        s.Colors = [colors] {
            // The three colours are read at each call, so a change in the colour manager shows
            // without a new install.
            return special::TQuoteColors{colors->GetColor("PRICEUP"), colors->GetColor("PRICEDOWN"),
                                         colors->GetColor("PRICESAME")};
        };
    s.PostToMain = P->PostToMain;
}

}  // namespace

// The code is put in upper case before any lookup, so "abc1" and "ABC1" find the same item, and
// StockCode returns the upper-case form.
std::unique_ptr<content::IContentValues> MakeContentValues(const THQModuleParts& AParts, const std::string& ACode) {
    if (!AParts.Store)
        return nullptr;
    return std::make_unique<TContentValues>(AParts, platform::text::asciiUpper(ACode));
}

// Works in a fixed order: make sure the page exists, make it active, then send the command to its
// frame. It gives up quietly when a step leaves no page to work with.
void GotoQuotesPage(IZrContext* AContext, const std::string& ACode, const std::string& AView) {
    if (!AContext)
        return;
    if (!FindQuotesPage(AContext)) {
        ZrPtr<IZrCache> cache = AContext->GetCache();
        // The global command service is preferred for creating the page; running the page command
        // by its id is the fallback when that service is not registered.
        if (ZrPtr<IHQGlobalCommand> global = zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey))
            global->CreateHQForm();
        else
            RunCommand(AContext, cidQuotesPage);
    }
    // Looked up again because the page registers itself in the cache while it is made, and
    // creating it may have failed.
    ZrPtr<IHQFormPage> page = FindQuotesPage(AContext);
    if (!page)
        return;
    ZrPtr<IZrPage> pages = AContext->GetPages();
    ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    // The active page and the quotes page are reached through different interfaces, so their
    // window handles are compared. A page that is already active is not activated again.
    if (!active || active->GetPageHandle() != page->GetFormHandle())
        if (ZrPtr<IZrChildPage> child = zrQuery<IZrChildPage>(page); child && pages)
            pages->SetActivePage(child.get());
    // The frame's technical-analysis page of the code in the view.
    if (::widgets::IHQCommandFrame* frame = page->GetFrame())
        frame->DoHQCommand(kTechAnalyze, {ZrVariant(ACode), ZrVariant(AView)});
}

void InstallModuleServices(const THQModuleParts& AParts, const void* AOwner) {
    // The record is copied, so the caller's own may go away after the call. The objects behind its
    // raw pointers are not copied and must live until ClearModuleServices.
    auto parts = std::make_shared<THQModuleParts>(AParts);
    InstalledParts() = parts;
    InstalledOwner() = AOwner;
    content::TContentHost& host = content::ContentHost();
    // The values read the parts through the shared set, which outlives them.
    host.ValuesOf = [parts](const std::string& ACode) { return MakeContentValues(*parts, ACode); };
    // The raw marker value gets its text from the column format "SecurityPreName"; without a
    // usable format the marker is empty.
    host.MarkerText = [](const content::IContentValues& AValues, double ARaw) {
        return AValues.ColumnFormat("SecurityPreName", ARaw).value_or(std::string());
    };
    host.Loader = parts->ContentLoader;
    FillReportServices(parts);
    FillSpecialServices(parts);
    IZrContext* context = parts->Context;
    navigation::SetIndexCellOpener([context](const std::string& ACode) { GotoQuotesPage(context, ACode, "Minute"); });
}

void ClearModuleServices(const void* AOwner) {
    // The owner is null before the first install, so the owner test alone would let a null AOwner
    // through; the test of the parts covers that case and makes a second clear do nothing.
    if (!InstalledParts() || InstalledOwner() != AOwner)
        return;
    // Assigning default records destroys the closures, and with them the pointers and shared
    // references they captured.
    content::ContentHost() = content::TContentHost();
    ClearReportServices();
    special::SpecialServices() = special::TSpecialServices();
    navigation::SetIndexCellOpener(nullptr);
    // Drops the reference held here; the set itself is freed when the last closure holding it is
    // gone.
    InstalledParts().reset();
    InstalledOwner() = nullptr;
}

}  // namespace quotes::addin
