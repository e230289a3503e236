/*
 * Runs the process's single manager, which joins the user's stored columns, subscriptions and
 * favourites to the pages, the dialogs and the news reader. The constructor only wires these parts
 * together; Init then fills the lists, the field catalogue first because the user's columns point
 * into it. FInfoType decides which columns and subscriptions are in memory, and ShowFinanceInfo
 * reloads both when it changes. Edits go through a dialog of the UI interface, change the list in
 * memory and then write that whole list back. Page lookups first drop dead pages, then match on
 * the master page's handle.
 */
#include "news/uZrFinaInfoManager.h"

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/datetime/uZrTimeUtils.h"
#include "news/uZrFinaInfoConfig.h"
#include "news/uZrNewsReceiver.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace news {

namespace {

// Empty until InitInstance stores a fully initialised manager; Instance returns null before that
// and again after FreeInstance.
std::unique_ptr<TZrFinaInfoManager>& Singleton() {
    static std::unique_ptr<TZrFinaInfoManager> manager;
    return manager;
}

// InitInstance moves the UI out of this slot, so it serves one manager only. A manager made after
// FreeInstance gets the null UI unless SetUi was called again.
std::unique_ptr<IZrFinaInfoUi>& NextUi() {
    static std::unique_ptr<IZrFinaInfoUi> ui;
    return ui;
}

// Unlike the UI, the settings are copied when a manager is made, so they stay in force for later
// managers too.
TZrInfoReaderSettings& NextReaderSettings() {
    static TZrInfoReaderSettings settings;
    return settings;
}

// Answers each request as a user who cancels would: no page, no selection, no edit. The manager's
// methods take those answers as "nothing changed", so it runs without windows and saves nothing by
// itself.
class NullUi : public IZrFinaInfoUi {
public:
    std::unique_ptr<IZrFinaInfoPage> CreateFinanceInfoForm(TZrFinaUIType, ZrHandle) override { return nullptr; }
    void ShowRSSNews(ZrHandle) override {}
    void ShowETNNews(ZrHandle) override {}
    void ShowInfoContent(IZrFinaInfoPage&, const TZrRecordItem&, std::uint8_t, const std::string&,
                         const std::string&) override {}
    bool EditSubscribe(std::uint8_t, TZrFinaInfoCondition&, const TStringList&, TZrInfoColumnItem*) override {
        return false;
    }
    PZrFinaInfoCondition SelectSubscribe(const TZrFinaInfoConditions&) override { return nullptr; }
    bool EditAdvSearch(std::uint8_t, TZrFinaInfoCondition&, const TStringList&, TZrInfoColumnItem*) override {
        return false;
    }
    bool AdjustFields(const TZrFinaView&, std::vector<PZrFinaInfoField>&) override { return false; }
};

// The role category is cast straight to the UI kind, so the two numberings must stay equal.
TZrFinaUIType RoleKind() { return static_cast<TZrFinaUIType>(GetUserRoleCategory()); }

}  // namespace

std::unique_ptr<IZrFinaInfoUi> NewNullFinaInfoUi() { return std::make_unique<NullUi>(); }

TZrFinaInfoManager& TZrFinaInfoManager::InitInstance(IZrContext* AContext) {
    if (!Singleton()) {
        std::unique_ptr<IZrFinaInfoUi> ui = NextUi() ? std::move(NextUi()) : NewNullFinaInfoUi();
        auto made = std::make_unique<TZrFinaInfoManager>(AContext, std::move(ui), NextReaderSettings());
        // Init runs before the manager is stored. If it throws, the local pointer destroys the
        // half-loaded manager, the singleton stays empty and the next call starts afresh.
        made->Init();
        Singleton() = std::move(made);
    }
    return *Singleton();
}

TZrFinaInfoManager* TZrFinaInfoManager::Instance() { return Singleton().get(); }

void TZrFinaInfoManager::FreeInstance() {
    // The singleton is emptied before the destructor runs, so Instance already returns null while
    // the pages are being torn down. References handed out by InitInstance dangle from here on.
    std::unique_ptr<TZrFinaInfoManager> gone = std::move(Singleton());
    gone.reset();
}

void TZrFinaInfoManager::SetUi(std::unique_ptr<IZrFinaInfoUi> AUi) { NextUi() = std::move(AUi); }
void TZrFinaInfoManager::SetReaderSettings(TZrInfoReaderSettings ASettings) {
    NextReaderSettings() = std::move(ASettings);
}

// A null UI is replaced here, so FUi is never null and the methods below call it without a check.
// The context may be null; the user folder is then looked up with an empty user ID.
TZrFinaInfoManager::TZrFinaInfoManager(IZrContext* AContext, std::unique_ptr<IZrFinaInfoUi> AUi,
                                       TZrInfoReaderSettings AReaderSettings)
    : FContext(AContext), FUi(AUi ? std::move(AUi) : NewNullFinaInfoUi()) {
    FUserFolder = tools::GetUserPath(AContext ? AContext->GetUserID() : std::string());
    FInfoReader = std::make_unique<TZrInfoReader>(AContext, std::move(AReaderSettings));
}

TZrFinaInfoManager::~TZrFinaInfoManager() {
    // Pages go before the reader and the lists they show.
    while (!FFormList.empty())
        FFormList.pop_back();
}

// LoadView must come first: FCurrentView holds pointers to field records that FView owns, and
// LoadUserView picks them from it. An exception from any step leaves the later lists unloaded.
void TZrFinaInfoManager::Init() {
    TZrFinaInfoConfigReader::LoadView(FView);
    TZrFinaInfoConfigReader::LoadSources(FSourceList);
    TZrFinaInfoConfigReader::LoadDefaultIDs(FDefaultIDList);
    TZrFinaInfoConfigReader::LoadUserFavorites(FFavorites, FUserFolder);
    TZrFinaInfoConfigReader::LoadUserView(FView, FCurrentView, FInfoType, FUserFolder);
    LoadSubscribes();
}

// Numbers the subscriptions afresh on each load, since the counter is not reset. Three entries
// numbered 1 to 3 by Init come back as 4 to 6 or higher after a switch of type and back, so an
// identity kept from before finds nothing.
void TZrFinaInfoManager::LoadSubscribes() {
    TZrFinaInfoConfigReader::LoadUserSubscribes(FCurrentSubscribe, FInfoType, FUserFolder);
    for (const auto& c : FCurrentSubscribe)
        Identify(*c);
}

// Only the owning pointers move within the vector, so pointers to live pages stay valid; a pointer
// to a dropped page does not.
void TZrFinaInfoManager::DropDeadPages() {
    std::erase_if(FFormList, [](const auto& AEntry) { return !AEntry.second || !AEntry.second->Alive(); });
}

std::size_t TZrFinaInfoManager::PageCount() {
    DropDeadPages();
    return FFormList.size();
}

// Without a context the handle is 0, and such calls share the entry kept under 0. With ACreate
// false a missing page gives null and creates nothing.
IZrFinaInfoPage* TZrFinaInfoManager::PageOfActiveMaster(bool ACreate) {
    DropDeadPages();
    const ZrHandle handle = FContext ? FContext->GetMasterPageHandle() : 0;
    for (auto& [h, page] : FFormList)
        if (h == handle)
            return page.get();
    return ACreate ? CreateFinanceInfoForm(RoleKind()) : nullptr;
}

// Does not look for a page the master already has; PageOfActiveMaster does that before calling. A
// null page from the UI is not recorded, so the next request tries again. FFormList owns the page
// that is returned.
IZrFinaInfoPage* TZrFinaInfoManager::CreateFinanceInfoForm(TZrFinaUIType ARole) {
    const ZrHandle handle = FContext ? FContext->GetMasterPageHandle() : 0;
    std::unique_ptr<IZrFinaInfoPage> page = FUi->CreateFinanceInfoForm(ARole, handle);
    if (!page)
        return nullptr;
    FFormList.emplace_back(handle, std::move(page));
    return FFormList.back().second.get();
}

void TZrFinaInfoManager::ShowFinanceInfo(std::uint8_t AType) {
    // Showing the same type again keeps the lists in memory, so subscription pointers and
    // identities stay valid. For a new type both lists are loaded before the page is told, because
    // the page can read them from the manager.
    if (AType != FInfoType) {
        FInfoType = AType;
        LoadSubscribes();
        TZrFinaInfoConfigReader::LoadUserView(FView, FCurrentView, FInfoType, FUserFolder);
    }
    IZrFinaInfoPage* page = PageOfActiveMaster(true);
    if (!page)
        return;
    page->ShowInfoType(AType);
    if (const ZrPtr<IZrPage> pages = FContext->GetPages(); pages && page->ChildPage())
        pages->SetActivePage(page->ChildPage());
    page->PostRebuild();
}

void TZrFinaInfoManager::ShowRSSNews() { FUi->ShowRSSNews(FContext ? FContext->GetMasterPageHandle() : 0); }
void TZrFinaInfoManager::ShowETNNews() { FUi->ShowETNNews(FContext ? FContext->GetMasterPageHandle() : 0); }

// Uses the first live page, not the active master's, and makes one only when there is none. For
// type 1 the file is the item's own FSnapShot; for type 2 the reader is asked for it, through the
// item turned back into a Title.
void TZrFinaInfoManager::ShowInfoContent(const TZrRecordItem& AItem, std::uint8_t AType, bool AIsMHT) {
    DropDeadPages();
    IZrFinaInfoPage* page = FFormList.empty() ? CreateFinanceInfoForm(RoleKind()) : FFormList.front().second.get();
    const std::string file =
        IsSnapshotInfoType(AType) ? AItem.FSnapShot : FInfoReader->GetInfoContentFile(RecordToTitle(AItem), AIsMHT);
    if (page)
        FUi->ShowInfoContent(*page, AItem, AType, GetStockCodeByZelmCode(AItem.FStockCode), file);
}

// Mirrors RecordToTitle field by field. A field added to one must be added to the other, or it is
// lost when ShowInfoContent hands a listed item back to the reader. FURL, FSnapShot and
// FMarvekDate are not set here; the stream form of ConvertData fills them.
std::unique_ptr<TZrRecordItem> TZrFinaInfoManager::GetRecordItem(const Title& t) {
    auto item = std::make_unique<TZrRecordItem>();
    item->FID = t.ID;
    item->FCaption = t.Caption;
    item->FViceCaption = t.ViceCaption;
    item->FSource = t.Source;
    item->FAuthor = t.Author;
    item->FCompany = t.Company;
    item->FLink = t.Link;
    item->FSubject = t.Subject;
    item->FTable = t.Table;
    item->FTextID = t.TextID;
    item->FStockType = t.StockType;
    item->FStockCode = t.StockCode;
    item->FStockName = t.StockName;
    item->FStockCompany = t.StockCompany;
    item->FKeyword = t.Keyword;
    item->FInstitute = t.Institute;
    item->FTrade = t.Trade;
    item->FZone = t.Zone;
    item->FImportant = t.Important;
    item->FIsFree = t.isFree;
    item->FDateTime = t.DateTime;
    item->FPublishDateTime = t.PublishDateTime;
    return item;
}

Title TZrFinaInfoManager::RecordToTitle(const TZrRecordItem& i) {
    Title t;
    t.ID = i.FID;
    t.Caption = i.FCaption;
    t.ViceCaption = i.FViceCaption;
    t.Source = i.FSource;
    t.Author = i.FAuthor;
    t.Company = i.FCompany;
    t.Link = i.FLink;
    t.Subject = i.FSubject;
    t.Table = i.FTable;
    t.TextID = i.FTextID;
    t.StockType = i.FStockType;
    t.StockCode = i.FStockCode;
    t.StockName = i.FStockName;
    t.StockCompany = i.FStockCompany;
    t.Keyword = i.FKeyword;
    t.Institute = i.FInstitute;
    t.Trade = i.FTrade;
    t.Zone = i.FZone;
    t.Important = i.FImportant;
    t.isFree = i.FIsFree;
    t.DateTime = i.FDateTime;
    t.PublishDateTime = i.FPublishDateTime;
    return t;
}

void TZrFinaInfoManager::ConvertData(const ArrayOfTitle& ATitles) {
    TZrRecordItems items;
    for (const Title& t : ATitles)
        items.push_back(GetRecordItem(t));
    // The move destroys the previous items, so pointers into the old list must not be used
    // afterwards.
    FCurrentData = std::move(items);
}

void TZrFinaInfoManager::ConvertData(TZrRecordItems AItems) { FCurrentData = std::move(AItems); }

// An empty stream leaves the listed items alone, whereas an answer that decodes to no titles
// empties the list.
void TZrFinaInfoManager::ConvertData(std::string_view AStream) {
    if (AStream.empty())
        return;
    TZrRecordItems items;
    for (TZrMarvekTitle& t : DecodeTitlesAnswer(AStream)) {
        auto item = std::make_unique<TZrRecordItem>();
        // The date must be parsed before the next line moves its text out of t.
        item->FDateTime = StrToDateEx(t.Date);
        item->FMarvekDate = std::move(t.Date);
        item->FCaption = std::move(t.Caption);
        item->FCompany = std::move(t.Company);
        item->FAuthor = std::move(t.Author);
        item->FSource = std::move(t.Source);
        item->FURL = std::move(t.Address);
        item->FSnapShot = std::move(t.Snapshot);
        item->FImportant = t.Important;
        items.push_back(std::move(item));
    }
    FCurrentData = std::move(items);
}

// Falls back to the code it was given when the context, the cache or the security is missing. An
// empty code comes back empty without a cache lookup.
std::string TZrFinaInfoManager::GetStockCodeByZelmCode(const std::string& ACode) const {
    const ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    const ZrPtr<IZrSecurity> security = cache && !ACode.empty() ? cache->GetSecurity(ACode) : nullptr;
    return security ? security->GetStockCode() : ACode;
}

void TZrFinaInfoManager::AddFavorite(const TZrRecordItem* AItem) {
    if (!AItem)
        return;
    for (const auto& f : FFavorites)
        if (platform::text::asciiEqualNoCase(f->FCaption, AItem->FCaption))
            return;
    // Favourites need their own copy, because the item passed in may belong to FCurrentData, which
    // the next ConvertData replaces.
    auto copy = std::make_unique<TZrRecordItem>();
    CopyRecordItem(AItem, copy.get());
    FFavorites.push_back(std::move(copy));
    TZrFinaInfoConfigWriter::SaveUserFavorites(FFavorites, FUserFolder);
}

// Matches by caption rather than address, so an item from the news list can remove its favourite
// copy.
void TZrFinaInfoManager::RemoveFavorite(const TZrRecordItem* AItem) {
    if (!AItem)
        return;
    for (auto it = FFavorites.begin(); it != FFavorites.end(); ++it)
        if (platform::text::asciiEqualNoCase((*it)->FCaption, AItem->FCaption)) {
            // AItem may be this very record, so it must not be read after the erase; the loop also
            // has to end here because the iterator is no longer valid.
            FFavorites.erase(it);
            TZrFinaInfoConfigWriter::SaveUserFavorites(FFavorites, FUserFolder);
            return;
        }
}

// Only types 1 and 2 have editable subscriptions; other types and a cancelled dialog give null.
// The list owns the returned record.
PZrFinaInfoCondition TZrFinaInfoManager::AddSubscribe() {
    if (FInfoType != 1 && FInfoType != 2)
        return nullptr;
    std::unique_ptr<TZrFinaInfoCondition> c = NewInfoCondition();
    // Suggests a name from the count: with two subscriptions it is "用户订阅3". Entries are told apart
    // by FIdentity, not by name.
    c->FName = "用户订阅" + std::to_string(FCurrentSubscribe.size() + 1);
    if (!FUi->EditSubscribe(FInfoType, *c, FSourceList, FInfoReader->GetRootColumn(FInfoType)))
        return nullptr;
    // Numbered only once the dialog is accepted, so a cancelled one uses up no identity.
    Identify(*c);
    FCurrentSubscribe.push_back(std::move(c));
    TZrFinaInfoConfigWriter::SaveUserSubscribes(FCurrentSubscribe, FInfoType, FUserFolder);
    return FCurrentSubscribe.back().get();
}

// With a null AItem the user picks one, and the choice goes back to the caller through the
// reference, even if the edit is then cancelled. The record is edited in place and keeps its
// identity.
bool TZrFinaInfoManager::ModifySubscribe(PZrFinaInfoCondition& AItem) {
    if (!AItem)
        AItem = FCurrentSubscribe.empty() ? nullptr : FUi->SelectSubscribe(FCurrentSubscribe);
    if (!AItem || (FInfoType != 1 && FInfoType != 2))
        return false;
    if (!FUi->EditSubscribe(FInfoType, *AItem, FSourceList, FInfoReader->GetRootColumn(FInfoType)))
        return false;
    TZrFinaInfoConfigWriter::SaveUserSubscribes(FCurrentSubscribe, FInfoType, FUserFolder);
    return true;
}

void TZrFinaInfoManager::RemoveSubscribe(PZrFinaInfoCondition AItem) {
    if (!AItem)
        AItem = FCurrentSubscribe.empty() ? nullptr : FUi->SelectSubscribe(FCurrentSubscribe);
    // Compares addresses, so a record outside the current list removes and saves nothing; a
    // cancelled selection leaves AItem null and the loop does not start.
    for (auto it = FCurrentSubscribe.begin(); AItem && it != FCurrentSubscribe.end(); ++it)
        if (it->get() == AItem) {
            FCurrentSubscribe.erase(it);
            TZrFinaInfoConfigWriter::SaveUserSubscribes(FCurrentSubscribe, FInfoType, FUserFolder);
            return;
        }
}

// The condition stays the caller's: it is neither added to the subscriptions nor saved.
bool TZrFinaInfoManager::EditAdvSearchCondition(TZrFinaInfoCondition& ACondition) {
    if (FInfoType != 1 && FInfoType != 2)
        return false;
    return FUi->EditAdvSearch(FInfoType, ACondition, FSourceList, FInfoReader->GetRootColumn(FInfoType));
}

// The dialog works directly on FCurrentView, and the result is stored for the current type only.
bool TZrFinaInfoManager::AdjustCurrentFields() {
    if (!FUi->AdjustFields(FView, FCurrentView))
        return false;
    TZrFinaInfoConfigWriter::SaveUserView(FCurrentView, FInfoType, FUserFolder);
    return true;
}

std::string TZrFinaInfoManager::GetDefaultNodeID() const {
    const auto it = FDefaultIDList.find(FDefaultNodeName);
    return it == FDefaultIDList.end() ? std::string() : it->second;
}

PZrFinaInfoField TZrFinaInfoManager::CurrentField(std::int32_t AIndex) const {
    // The range test precedes the cast, so -1 gives null instead of wrapping to a huge index.
    return AIndex >= 0 && AIndex < CurrentFieldCount() ? FCurrentView[static_cast<std::size_t>(AIndex)] : nullptr;
}

PZrFinaInfoCondition TZrFinaInfoManager::CurrentSubscribe(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < CurrentSubscribeCount() ? FCurrentSubscribe[static_cast<std::size_t>(AIndex)].get()
                                                           : nullptr;
}

// Lets a holder keep a number instead of a pointer that a reload would leave dangling. Numbering
// starts at 1, so 0 means "no subscription" and never matches.
PZrFinaInfoCondition TZrFinaInfoManager::FindSubscribe(std::uint64_t AIdentity) const {
    for (const auto& c : FCurrentSubscribe)
        if (AIdentity != 0 && c->FIdentity == AIdentity)
            return c.get();
    return nullptr;
}

PZrRecordItem TZrFinaInfoManager::Favorite(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < FavoriteCount() ? FFavorites[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

}  // namespace news
