#include "quotes/addin/refdata/F7DataMgr.h"

#include <algorithm>

#include <pugixml.hpp>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/functions/uZrFunctions.h"
#include "core/log/uZrlog.h"
#include "core/sector/ZrMemorySector.h"
#include "core/url/UrlMgr.h"
#include "core/xml/XmlHelpers.h"
#include "outside/Sqorra/Sqorra.h"
#include "outside/tools/Tools.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace quotes::addin::refdata {

using platform::text::asciiLower;
using quotedata::IF7SectorItem;
using quotedata::IF7SectorListRequest;
using quotedata::IF7SectorRequest;

namespace {

constexpr const char* kSectorTable = "F7_SECTOR";

// Identifiers are quoted, so no configured or stored name can end the
// statement early.
std::string QuoteIdent(std::string_view AName) {
    std::string out = "\"";
    for (char c : AName) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

bool IsDecimalDigits(std::string_view AText) {
    return !AText.empty() && std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CreateTableText(const std::string& ATable, const TF7SectorInfo& AInfo) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + QuoteIdent(ATable) + " (";
    for (std::size_t i = 0; i < AInfo.IndexDic.size(); ++i)
        sql += (i ? ", " : "") + QuoteIdent(AInfo.IndexDic[i].AFieldName) + " TEXT";
    return sql + ");";
}

// Positional parameters: every column is bound on every row.
std::string InsertText(const std::string& ATable, const TF7SectorInfo& AInfo) {
    std::string sql = "INSERT INTO " + QuoteIdent(ATable) + " VALUES(";
    for (std::size_t i = 0; i < AInfo.IndexDic.size(); ++i)
        sql += (i ? ", ?" : "?") + std::to_string(i + 1);
    return sql + ");";
}

// The text of the item's child element of that name; empty when none.
std::string ChildText(pugi::xml_node AItem, const std::string& AName) {
    return AName.empty() ? std::string() : std::string(AItem.child(AName.c_str()).child_value());
}

template <class F>
void ForEachChildNamed(pugi::xml_node AParent, std::string_view ALowerName, F&& AVisit) {
    for (pugi::xml_node n : AParent.children())
        if (n.type() == pugi::node_element && asciiLower(n.name()) == ALowerName)
            AVisit(n);
}

}  // namespace

// --- configuration and answers -----------------------------------------------

TF7SectorConfig LoadF7SectorConfig(const std::filesystem::path& AFile, const TRefDataLog& ALog) {
    TF7SectorConfig config;
    pugi::xml_document doc;
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(AFile, ec))
        return config;
    if (!core::loadXmlFile(doc, AFile, &error)) {
        if (ALog)
            ALog("F7 sector configuration not read: " + error);
        return config;
    }
    quotedata::ForEachElement(doc.document_element(), [&](pugi::xml_node entry) {
        TF7SectorInfo info;
        info.SectorMap = entry.attribute("sectormap").value();
        info.SectorLocalType = entry.attribute("localtype").value();
        quotedata::ForEachElement(entry, [&](pugi::xml_node col) {
            info.IndexDic.push_back({col.attribute("name").value(), col.attribute("mapname").value()});
        });
        config[info.SectorMap] = std::move(info);
    });
    return config;
}

bool DecodeF7Answer(const std::string& ABody, std::string& AText, pugi::xml_document& ADoc, std::string& AError) {
    std::optional<std::string> bytes = platform::text::base64DecodeStrict(ABody);
    if (!bytes) {
        AError = "the answer is no Base64";
        return false;
    }
    AText = std::move(*bytes);
    // The server writes UTF-8 whatever the declaration says.
    const pugi::xml_parse_result r =
        ADoc.load_buffer(AText.data(), AText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r || !ADoc.document_element()) {
        AError = std::string("the answer is no XML: ") + r.description() + " at byte " + std::to_string(r.offset);
        return false;
    }
    return true;
}

// --- shared state ------------------------------------------------------------

struct TF7Store {
    IZrCache* Cache = nullptr;
    ZrPtr<IPlovanUser> PlovanUser;
    ZrPtr<IZrSession> Session;
    const core::TURLMgr* Urls = nullptr;
    ZrPtr<core::IComm> Comm;
    std::string Host;
    std::int32_t Port = 80;
    TF7SectorConfig Config;
    std::shared_ptr<sqorra::ISqliteDataBase> DataBase;
    ZrPtr<IZrSector> F7Root;
    TRefDataLog Log;
    platform::HostPostFn HostPost = nullptr;
    void* HostContext = nullptr;

    void AppLine(const std::string& AText) const {
        if (Log)
            Log(AText);
    }
    std::string UserType() const { return PlovanUser ? PlovanUser->GetLoginUserType() : std::string(); }
    std::string SessionValue() const {
        std::string oem = PlovanUser ? PlovanUser->GetOemSessionid() : std::string();
        if (!oem.empty())
            return oem;
        return Session ? Session->GetSessionID() : std::string();
    }
    std::string Url(const char* AName, const std::vector<std::string>& AValues) const {
        ZrPtr<core::IURLItem> item = Urls ? Urls->GetTheUrlItem(AName) : nullptr;
        if (!item)
            return {};
        item->setValues(AValues);
        return item->GetTheUrl();
    }
    const TF7SectorInfo* Entry(const std::string& AMap) const {
        auto it = Config.find(AMap);
        return it == Config.end() ? nullptr : &it->second;
    }
    // The one row of F7_SECTOR with that name; the name is a bound value, so
    // any name (quotes included) is only data.
    bool SectorRow(const std::string& AName, std::shared_ptr<sqorra::ISqliteDataSet>& ARows, int& ARow) const {
        if (!DataBase)
            return false;
        try {
            const std::string name[] = {AName};
            ARows = DataBase->Query(
                "SELECT * FROM " + QuoteIdent(kSectorTable) + " WHERE " + QuoteIdent("SECTORNAME") + " = $NAME;", name);
        } catch (const sqorra::ESqliteError& e) {
            AppLine(std::string("F7 sector table not read: ") + e.what());
            return false;
        }
        ARow = 0;
        return ARows->RowCount() == 1;
    }
    std::unique_ptr<core::TZrHttpDownLoader> NewLoader() const {
        auto loader = std::make_unique<core::TZrHttpDownLoader>(Comm);
        if (HostPost)
            loader->Window().setHostExecutor(HostPost, HostContext);
        return loader;
    }
};

namespace {

std::string Cell(const sqorra::ISqliteDataSet& ARows, int ARow, const char* AColumn) {
    const int col = ARows.ColumnIndex(AColumn);
    return col < 0 ? std::string() : ARows.Value(ARow, col);
}

// Inserts the rows in one transaction; on any error nothing is left changed.
bool ReplaceRows(sqorra::ISqliteDataBase& ADb, const std::string& ATable, const std::string& AInsert,
                 const std::vector<std::vector<std::string>>& ARows, std::string& AError) {
    try {
        ADb.BeginTransaction();
        try {
            ADb.ExecSQL("DELETE FROM " + QuoteIdent(ATable) + ";");
            std::unique_ptr<sqorra::ISqliteStatement> insert = ADb.Prepare(AInsert);
            for (const auto& row : ARows) {
                insert->Reset();
                for (std::size_t i = 0; i < row.size(); ++i)
                    insert->BindText(static_cast<int>(i + 1), row[i]);
                insert->Execute();
            }
            insert.reset();
            ADb.Commit();
        } catch (...) {
            ADb.Rollback();
            throw;
        }
    } catch (const sqorra::ESqliteError& e) {
        AError = e.what();
        return false;
    }
    return true;
}

}  // namespace

// --- the sector list ---------------------------------------------------------

TF7SectorListRequest::TF7SectorListRequest(std::shared_ptr<TF7Store> AStore, std::string AUrl)
    : FStore(std::move(AStore)), FUrl(std::move(AUrl)), m_httpLoader(FStore->NewLoader()) {
    m_httpLoader->SetParams(FStore->Host, FStore->Port, FUrl, "");
    m_httpLoader->OnDownLoaderEndEvent = [this](bool ok, const std::string& body, const std::string& err,
                                                std::uint32_t) { DownLoadEnd(ok, body, err); };
}

TF7SectorListRequest::~TF7SectorListRequest() {
    FOnDataUpdate = nullptr;
    m_httpLoader.reset();  // answers still to come are dropped with it
}

void TF7SectorListRequest::SetOnUpdateSector(quotedata::TOnUpdateSector AOnUpdateSector) {
    FOnDataUpdate = std::move(AOnUpdateSector);
}

quotedata::TOnUpdateSector TF7SectorListRequest::GetOnUpdateSector() { return FOnDataUpdate; }

void TF7SectorListRequest::FireRequest(std::uint32_t AData) {
    FThread.check();
    if (!FStore->Comm) {
        FStore->AppLine("SectorList not sent: no communication object");
        return;
    }
    m_httpLoader->FireRequest(AData);
    FStore->AppLine("Send SectorList success!");
}

void TF7SectorListRequest::DownLoadEnd(bool ABRet, const std::string& ABody, const std::string& AErrInfo) {
    FThread.check();
    if (!ABRet) {
        FStore->AppLine("SectorList Request Failed! ErrorInfo: " + AErrInfo);
        return;
    }
    std::string text, error;
    pugi::xml_document doc;
    if (!DecodeF7Answer(ABody, text, doc, error)) {
        FStore->AppLine("SectorList answer dropped: " + error);
        return;
    }
    FStore->AppLine("SectorList Data: " + text);
    const TF7SectorInfo* entry = FStore->Entry(kSectorTable);
    if (!FStore->DataBase || !entry) {
        FStore->AppLine("SectorList answer dropped: no sector database or configuration");
        return;
    }
    std::vector<std::vector<std::string>> rows;
    ForEachChildNamed(doc.document_element(), "sectoritem", [&](pugi::xml_node item) {
        std::string sectorId, sectorType;
        std::vector<std::string> row;
        for (const TF7SectorFieldInfo& col : entry->IndexDic) {
            std::string value = ChildText(item, col.AMapName);
            if (col.AMapName == "SectorID") {
                sectorId = value;
            } else if (col.AMapName == "SectorType") {
                sectorType = value;
            } else if (col.AMapName == "SectorTable") {
                // The id names a table: only decimal digits may do that.
                if (!IsDecimalDigits(sectorId)) {
                    FStore->AppLine("SectorItem skipped: sector id \"" + sectorId + "\" is no decimal number");
                    return;
                }
                value = "F7_TABLE" + sectorId;
            } else if (col.AMapName == "SectorMap") {
                if (!IsDecimalDigits(sectorType)) {
                    FStore->AppLine("SectorItem skipped: sector type \"" + sectorType + "\" is no decimal number");
                    return;
                }
                value = "F7_" + sectorType;
            }
            row.push_back(std::move(value));
        }
        rows.push_back(std::move(row));
    });
    if (!ReplaceRows(*FStore->DataBase, kSectorTable, InsertText(kSectorTable, *entry), rows, error)) {
        FStore->AppLine("SectorList not stored: " + error);
        return;
    }
    try {
        m_iDataSet = FStore->DataBase->Query("SELECT * FROM " + QuoteIdent(kSectorTable) + ";");
    } catch (const sqorra::ESqliteError& e) {
        FStore->AppLine(std::string("F7 sector table not read: ") + e.what());
        return;
    }
    if (!FStore->F7Root || m_iDataSet->RowCount() == 0)
        return;
    FStore->F7Root->RemoveAllSubSectors();
    for (int r = 0; r < m_iDataSet->RowCount(); ++r) {
        const TF7SectorInfo* map = FStore->Entry(Cell(*m_iDataSet, r, "SECTORMAP"));
        if (!map)
            continue;
        ZrPtr<IZrSector> added;
        FStore->F7Root->AddSubSector(Cell(*m_iDataSet, r, "SECTORNAME"), IntOrZero(map->SectorLocalType), added);
    }
    if (FOnDataUpdate)
        FOnDataUpdate(true);
}

// --- one sector's members ----------------------------------------------------

TF7SectorRequest::TF7SectorRequest(std::shared_ptr<TF7Store> AStore, std::string AUrl, std::string ASectorName,
                                   std::string ASectorTable, const TF7SectorInfo* ASectorInfo)
    : FStore(std::move(AStore)),
      FUrl(std::move(AUrl)),
      FSectorName(std::move(ASectorName)),
      FSectorTable(std::move(ASectorTable)),
      m_pSectorInfo(ASectorInfo),
      FSQLInsert(InsertText(FSectorTable, *ASectorInfo)),
      m_httpLoader(FStore->NewLoader()) {
    m_httpLoader->SetParams(FStore->Host, FStore->Port, FUrl, "");
    m_httpLoader->OnDownLoaderEndEvent = [this](bool ok, const std::string& body, const std::string& err,
                                                std::uint32_t data) { DownLoadEnd(ok, body, err, data); };
}

TF7SectorRequest::~TF7SectorRequest() {
    FOnDataUpdate = nullptr;
    m_httpLoader.reset();
}

void TF7SectorRequest::SetOnDataUpdate(quotedata::TOnDataUpdate AOnDateUpdate) {
    FOnDataUpdate = std::move(AOnDateUpdate);
}

void TF7SectorRequest::FireRequest(std::uint32_t AData) {
    FThread.check();
    if (!FStore->Comm) {
        FStore->AppLine(FSectorName + " StockList not sent: no communication object");
        return;
    }
    m_httpLoader->FireRequest(AData);
    FStore->AppLine("Send " + FSectorName + " Sector StockList!");
}

void TF7SectorRequest::Report(bool ABRet, const std::string& AErrorInfo, std::uint32_t AData) {
    if (FOnDataUpdate)
        FOnDataUpdate(ABRet, AErrorInfo, AData);
}

void TF7SectorRequest::DownLoadEnd(bool ABRet, const std::string& ABody, const std::string& AErrInfo,
                                   std::uint32_t AData) {
    FThread.check();
    if (!ABRet) {
        FStore->AppLine("DownLoad " + FSectorName + " Stocks Failed! Error info: " + AErrInfo);
        Report(false, AErrInfo, AData);
        return;
    }
    std::string text, error;
    pugi::xml_document doc;
    if (!DecodeF7Answer(ABody, text, doc, error)) {
        FStore->AppLine(FSectorName + " StockList dropped: " + error);
        Report(false, error, AData);
        return;
    }
    FStore->AppLine(FSectorName + " StockList: " + text);
    std::vector<std::vector<std::string>> rows;
    ForEachChildNamed(doc.document_element(), "stockitem", [&](pugi::xml_node item) {
        std::vector<std::string> row;
        for (const TF7SectorFieldInfo& col : m_pSectorInfo->IndexDic)
            row.push_back(ChildText(item, col.AMapName));
        rows.push_back(std::move(row));
    });
    if (!ReplaceRows(*FStore->DataBase, FSectorTable, FSQLInsert, rows, error)) {
        FStore->AppLine(FSectorName + " StockList not stored: " + error);
        Report(false, error, AData);
        return;
    }
    // Only the F7 sector of that name takes the members, never a user's
    // watch list that happens to share the name.
    ZrPtr<IZrSector> sector = FStore->F7Root ? FStore->F7Root->GetSubSectorByName(FSectorName) : nullptr;
    if (!sector)
        return;
    sector->RemoveElements(sector->GetElements());
    TStringList codes;
    try {
        auto members =
            FStore->DataBase->Query("SELECT " + QuoteIdent("ZELMCODE") + " FROM " + QuoteIdent(FSectorTable) + ";");
        for (int r = 0; r < members->RowCount(); ++r) {
            const std::string& code = members->Value(r, 0);
            if (FStore->Cache && FStore->Cache->GetSecurity(code))
                codes.push_back(code);
        }
    } catch (const sqorra::ESqliteError& e) {
        FStore->AppLine(FSectorName + " members not read: " + e.what());
    }
    sector->AddElements(codes);
    Report(true, {}, AData);
}

// --- sector items ------------------------------------------------------------

TF7SectorItem::TF7SectorItem(std::shared_ptr<sqorra::ISqliteDataBase> ADataBase, std::string ATableName,
                             TRefDataLog ALog)
    : m_iDataBase(std::move(ADataBase)),
      FTableName(std::move(ATableName)),
      FsQuery("SELECT * FROM " + QuoteIdent(FTableName) + ";"),
      FLog(std::move(ALog)) {}

void TF7SectorItem::PrepareData() {
    m_iDataSet.reset();
    m_dicCodeOfRow.clear();
    try {
        m_iDataSet = m_iDataBase->Query(FsQuery);
    } catch (const sqorra::ESqliteError& e) {
        if (FLog)
            FLog("F7 sector " + FTableName + " not read: " + e.what());
        return;
    }
    const int col = m_iDataSet->ColumnIndex("ZELMCODE");
    if (col >= 0)
        for (int r = 0; r < m_iDataSet->RowCount(); ++r)
            m_dicCodeOfRow[m_iDataSet->Value(r, col)] = r;  // a code met twice keeps its last row
}

std::int32_t TF7SectorItem::GetElementCount() { return m_iDataSet ? m_iDataSet->RowCount() : 0; }

std::string TF7SectorItem::GetElementByIndex(std::int32_t AIndex, const std::string& AIndexName) {
    if (!m_iDataSet || AIndex < 0 || AIndex >= m_iDataSet->RowCount())
        return {};
    const int col = m_iDataSet->ColumnIndex(AIndexName);
    return col < 0 ? std::string() : m_iDataSet->Value(AIndex, col);
}

std::string TF7SectorItem::GetElementByZelmCode(const std::string& AZelmCode, const std::string& AIndexName) {
    auto it = m_dicCodeOfRow.find(AZelmCode);
    return it == m_dicCodeOfRow.end() ? std::string() : GetElementByIndex(it->second, AIndexName);
}

// --- the manager -------------------------------------------------------------

TF7Services TF7Services::FromContext(IZrContext* AContext, const core::TURLMgr* AUrls) {
    TF7Services s;
    s.Urls = AUrls;
    if (!AContext)
        return s;
    ZrPtr<IZrCache> cache = AContext->GetCache();
    s.Cache = cache.get();
    s.Session = AContext->GetSession();
    s.SystemSectorRoot = cache ? cache->GetSystemSectorRoot() : nullptr;
    return s;
}

ZrPtr<TF7DataMgr> TF7DataMgr::Create(const TF7Services& AServices) {
    auto store = std::make_shared<TF7Store>();
    store->Cache = AServices.Cache;
    store->Session = AServices.Session;
    store->Urls = AServices.Urls;
    store->Comm = AServices.Comm ? AServices.Comm : zrCacheGet<core::IComm>(AServices.Cache, "vasko");
    store->HostPost = AServices.HostPost;
    store->HostContext = AServices.HostContext;
    if (AServices.Log) {
        store->Log = AServices.Log;
    } else {
        store->Log = [](const std::string& AText) {
            if (ZrPtr<ILogger> log = TZrLogMgr::GetInstance()->GetLogInterface("F7_SECTOR"))
                log->AppLine("%s", {AText});
        };
    }
    store->PlovanUser = zrCacheGet<IPlovanUser>(AServices.Cache, "IPlovanUser");
    ZrPtr<TF7DataMgr> mgr(new TF7DataMgr(store));
    if (!store->PlovanUser)
        return mgr;

    std::string server;
    try {
        if (!store->Session)
            throw Exception("no session");
        server = store->Session->GetQualifiedServerByAlias("f7Server");
    } catch (const std::exception&) {
        throw Exception("找不到F7页面服务器!");
    }
    core::TZrFunctions::SplitServerPort(server, store->Host, store->Port);
    mgr->FUrl = store->Url("F7_SECTORLIST", {store->UserType(), store->SessionValue()});

    if (AServices.SystemSectorRoot) {
        store->F7Root = AServices.SystemSectorRoot->GetSubSectorByName(kSectorTable);
        if (!store->F7Root)
            AServices.SystemSectorRoot->AddSubSector(kSectorTable, store->F7Root);
    }
    if (!store->F7Root)
        store->F7Root = zrMake<core::TZrMemorySector>(kSectorTable, kSectorTable, 0);

    store->Config = LoadF7SectorConfig(
        AServices.ConfigFile.empty() ? tools::ResolveEtcFile("HQ/F7SectorConfig.xml") : AServices.ConfigFile,
        store->Log);
    std::shared_ptr<sqorra::ISqliteDataBase> db;
    if (!sqorra::OpenDB(":memory:", db)) {
        store->AppLine("F7 sector database not opened");
        return mgr;
    }
    if (const TF7SectorInfo* entry = store->Entry(kSectorTable)) {
        try {
            db->ExecSQL(CreateTableText(kSectorTable, *entry));
        } catch (const sqorra::ESqliteError& e) {
            store->AppLine(std::string("F7 sector table not created: ") + e.what());
        }
    }
    store->DataBase = std::move(db);
    return mgr;
}

TF7DataMgr::TF7DataMgr(std::shared_ptr<TF7Store> AStore) : FStore(std::move(AStore)) {}

TF7DataMgr::~TF7DataMgr() = default;

bool TF7DataMgr::HasDataBase() const { return static_cast<bool>(FStore->DataBase); }
std::string TF7DataMgr::Host() const { return FStore->Host; }
std::int32_t TF7DataMgr::Port() const { return FStore->Port; }
ZrPtr<IZrSector> TF7DataMgr::F7Root() const { return FStore->F7Root; }
std::shared_ptr<sqorra::ISqliteDataBase> TF7DataMgr::DataBase() const {
    FThread.check();
    return FStore->DataBase;
}

ZrPtr<IF7SectorItem> TF7DataMgr::GetSectorItem(const std::string& ASectorName) {
    FThread.check();
    std::shared_ptr<sqorra::ISqliteDataSet> rows;
    int row = 0;
    if (!FStore->SectorRow(ASectorName, rows, row))
        return nullptr;
    ZrPtr<TF7SectorItem> item(new TF7SectorItem(FStore->DataBase, Cell(*rows, row, "SECTORTABLE"), FStore->Log));
    item->PrepareData();
    return item;
}

ZrPtr<IF7SectorRequest> TF7DataMgr::GetSectorRequest(const std::string& ASectorName) {
    FThread.check();
    std::shared_ptr<sqorra::ISqliteDataSet> rows;
    int row = 0;
    if (!FStore->SectorRow(ASectorName, rows, row))
        return nullptr;
    const std::string type = Cell(*rows, row, "SECTORTYPE");
    const std::string map = Cell(*rows, row, "SECTORMAP");
    const std::string id = Cell(*rows, row, "SECTORID");
    const std::string table = Cell(*rows, row, "SECTORTABLE");
    const TF7SectorInfo* entry = FStore->Entry(map);
    if (!entry || table.empty()) {
        FStore->AppLine("No F7 configuration for sector " + ASectorName + " (" + map + ")");
        return nullptr;
    }
    try {
        FStore->DataBase->ExecSQL(CreateTableText(table, *entry));
    } catch (const sqorra::ESqliteError& e) {
        FStore->AppLine("F7 sector table " + table + " not created: " + e.what());
        return nullptr;
    }
    const std::string url = FStore->Url("F7_STOCKLIST", {FStore->UserType(), id, type, FStore->SessionValue()});
    return ZrPtr<IF7SectorRequest>(new TF7SectorRequest(FStore, url, ASectorName, table, entry));
}

ZrPtr<IF7SectorListRequest> TF7DataMgr::GetSectorListRequest() {
    FThread.check();
    return ZrPtr<IF7SectorListRequest>(new TF7SectorListRequest(FStore, FUrl));
}

}  // namespace quotes::addin::refdata
