#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/contracts/ISession.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IF7DataMgr.h"
#include "quotes/addin/refdata/RefDataReader.h"

class IZrCache;
class IZrContext;

namespace core {
class TURLMgr;
class TZrHttpDownLoader;
}  // namespace core
namespace pugi {
class xml_document;
}
namespace sqorra {
class ISqliteDataBase;
class ISqliteDataSet;
}  // namespace sqorra

// The F7 sector data centre: the sector list and each sector's members come
// from the F7 page server as Base64 of UTF-8 XML, go into an in-memory
// database laid out by "HQ\F7SectorConfig.xml", and are mirrored into the
// F7 sectors below the system sector "F7_SECTOR". Main thread only: the
// manager and its requests keep a platform::ThreadAffinity and check it at
// their entry points; the downloads run elsewhere and deliver through the
// host executor.
namespace quotes::addin::refdata {

struct TF7SectorFieldInfo {
    std::string AFieldName;  // the column
    std::string AMapName;    // the answer's element
};

struct TF7SectorInfo {
    std::string SectorMap;
    std::string SectorLocalType;
    std::vector<TF7SectorFieldInfo> IndexDic;
};

// The configuration by SectorMap; "F7_SECTOR" lays out the sector table.
using TF7SectorConfig = std::map<std::string, TF7SectorInfo>;

// Reads the configuration; a missing or broken file gives none (logged).
TF7SectorConfig LoadF7SectorConfig(const std::filesystem::path& AFile, const TRefDataLog& ALog);

// Decodes a server answer: ASCII Base64 (line breaks allowed) of UTF-8 XML.
// False, with the reason, for anything else; ADoc is then unusable.
bool DecodeF7Answer(const std::string& ABody, std::string& AText, pugi::xml_document& ADoc, std::string& AError);

// What the manager takes from its host.
struct TF7Services {
    IZrCache* Cache = nullptr;  // holds the manager, so it is not held back
    ZrPtr<IZrSession> Session;
    const core::TURLMgr* Urls = nullptr;  // "F7_SECTORLIST", "F7_STOCKLIST"
    ZrPtr<core::IComm> Comm;              // null: the cache's "vasko"
    // The root of the system sectors; the manager adds "F7_SECTOR" below it.
    // Without one the manager keeps an "F7_SECTOR" root of its own.
    ZrPtr<IZrSector> SystemSectorRoot;
    std::filesystem::path ConfigFile;  // empty: etc "HQ\F7SectorConfig.xml"
    TRefDataLog Log;                   // empty: the module log "F7_SECTOR"
    platform::HostPostFn HostPost = nullptr;
    void* HostContext = nullptr;

    static TF7Services FromContext(IZrContext* AContext, const core::TURLMgr* AUrls);
};

// What the manager and its requests share; requests keep it alive.
struct TF7Store;

class TF7SectorListRequest : public TZrRefCounted, public quotedata::IF7SectorListRequest {
public:
    TF7SectorListRequest(std::shared_ptr<TF7Store> AStore, std::string AUrl);
    ~TF7SectorListRequest() override;

    void SetOnUpdateSector(quotedata::TOnUpdateSector AOnUpdateSector) override;
    quotedata::TOnUpdateSector GetOnUpdateSector() override;
    void FireRequest(std::uint32_t AData) override;

    // The answer's handling, as the downloader delivers it.
    void DownLoadEnd(bool ABRet, const std::string& ABody, const std::string& AErrInfo);

private:
    std::shared_ptr<TF7Store> FStore;
    std::string FUrl;
    quotedata::TOnUpdateSector FOnDataUpdate;
    std::unique_ptr<core::TZrHttpDownLoader> m_httpLoader;
    std::shared_ptr<sqorra::ISqliteDataSet> m_iDataSet;
    platform::ThreadAffinity FThread;
};

class TF7SectorRequest : public TZrRefCounted, public quotedata::IF7SectorRequest {
public:
    TF7SectorRequest(std::shared_ptr<TF7Store> AStore, std::string AUrl, std::string ASectorName,
                     std::string ASectorTable, const TF7SectorInfo* ASectorInfo);
    ~TF7SectorRequest() override;

    void SetOnDataUpdate(quotedata::TOnDataUpdate AOnDateUpdate) override;
    void FireRequest(std::uint32_t AData) override;

    void DownLoadEnd(bool ABRet, const std::string& ABody, const std::string& AErrInfo, std::uint32_t AData);

private:
    void Report(bool ABRet, const std::string& AErrorInfo, std::uint32_t AData);

    std::shared_ptr<TF7Store> FStore;
    std::string FUrl;
    std::string FSectorName;
    std::string FSectorTable;
    const TF7SectorInfo* m_pSectorInfo;  // owned by the store's configuration
    std::string FSQLInsert;
    quotedata::TOnDataUpdate FOnDataUpdate;
    std::unique_ptr<core::TZrHttpDownLoader> m_httpLoader;
    platform::ThreadAffinity FThread;
};

class TF7SectorItem : public TZrRefCounted, public quotedata::IF7SectorItem {
public:
    TF7SectorItem(std::shared_ptr<sqorra::ISqliteDataBase> ADataBase, std::string ATableName, TRefDataLog ALog);

    void PrepareData() override;
    std::int32_t GetElementCount() override;
    std::string GetElementByIndex(std::int32_t AIndex, const std::string& AIndexName) override;
    std::string GetElementByZelmCode(const std::string& AZelmCode, const std::string& AIndexName) override;

private:
    std::shared_ptr<sqorra::ISqliteDataBase> m_iDataBase;
    std::string FTableName;
    std::string FsQuery;
    TRefDataLog FLog;
    std::shared_ptr<sqorra::ISqliteDataSet> m_iDataSet;
    std::unordered_map<std::string, std::int32_t> m_dicCodeOfRow;
};

class TF7DataMgr : public TZrRefCounted, public quotedata::IF7DataMgr {
public:
    // Throws Exception "找不到F7页面服务器!" when the session cannot be asked
    // for the F7 server. Without "IPlovanUser" in the cache the manager stays
    // inert: no database, no sectors.
    static ZrPtr<TF7DataMgr> Create(const TF7Services& AServices);
    ~TF7DataMgr() override;

    ZrPtr<quotedata::IF7SectorItem> GetSectorItem(const std::string& ASectorName) override;
    ZrPtr<quotedata::IF7SectorRequest> GetSectorRequest(const std::string& ASectorName) override;
    ZrPtr<quotedata::IF7SectorListRequest> GetSectorListRequest() override;

    bool HasDataBase() const;
    std::string Host() const;
    std::int32_t Port() const;
    std::string Url() const { return FUrl; }
    // The sector "F7_SECTOR" the F7 sectors live under (null when inert).
    ZrPtr<IZrSector> F7Root() const;
    // The in-memory database (null when inert); main thread only.
    std::shared_ptr<sqorra::ISqliteDataBase> DataBase() const;

private:
    explicit TF7DataMgr(std::shared_ptr<TF7Store> AStore);

    std::shared_ptr<TF7Store> FStore;
    std::string FUrl;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin::refdata
