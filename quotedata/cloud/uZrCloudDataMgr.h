#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"

namespace sqorra {
class ISqliteDataBase;
class ISqliteDataSet;
}  // namespace sqorra
namespace screener::broker {
class TPelmoReport;
}
namespace core {
class TZrHttpDownLoader;
class TURLMgr;
}  // namespace core
class IZrContext;

// The cloud store: reference tables downloaded from the data server as data
// broker reports into a local SQLite file, read back through views. Items,
// requests and their events live on the thread that made them (the host's
// main thread); imports run on threads of their own with their own
// connections and report back through the request's message target.
namespace quotedata::cloud {

// --- definitions -------------------------------------------------------------

// A command word and its parameters, in their order.
class TCloudRequestCmd {
public:
    std::string FCmd;
    void SetParam(const std::string& AName, const std::string& AValue);
    std::string GetParamValue(const std::string& AName) const;
    std::string GetParams() const;  // the names joined by ","
    // FCmd, a blank and name=[value] pairs separated by blanks. A value
    // holding "[" or "]" could end its pair early and smuggle in another
    // parameter, so such a value makes this throw EConvertError.
    std::string GetRequestCmd() const;
    // The same command with empty values.
    TCloudRequestCmd WithoutValues() const;

private:
    std::vector<std::pair<std::string, std::string>> m_dicParamOfValue;
};

struct TReportInfo {
    std::string FReportFileName;
    std::string FDropTableName;
    std::string FDropViewName;
};

struct TCloudRequestItem {
    std::string FTableName;
    std::string FConstraint;
    std::string FIndexs;
    bool FbAppend = false;
    std::string FCreateQuery;
    std::string FInsertQuery;
    std::string FFields;
    std::int32_t FnCount = 0;
    std::string FRequest;
};

struct TCloudViewRequest {
    std::string FViewName;
    std::string FRelateTables;
    std::string FContions;
    std::string FViewFileds;
    std::string FViewMapNames;
    std::string FCreateQuery;
};

// A report definition file read whole; false when it does not load.
struct TCloudReportDefinition {
    TCloudRequestItem Table;
    TCloudViewRequest View;
    TCloudRequestCmd Cmd;
};
bool LoadCloudReportDefinition(const std::filesystem::path& AFile, TCloudReportDefinition& ADefinition);

// A report cell as the text stored in the table.
std::string CloudColumnValueToText(const screener::broker::TPelmoReport& AReport, int ARow, int ACol);

// --- interfaces ----------------------------------------------------------------

// Reads a downloaded report for the import in a caller's own way.
class ICloudReportAnalysis {
public:
    virtual ~ICloudReportAnalysis() = default;
    virtual void AnalysisReport(screener::broker::TPelmoReport* AReport) = 0;
    virtual std::int32_t GetRowCount() = 0;
    virtual std::string GetValueText(std::int32_t ARow, std::int32_t ACol) = 0;
};

using TOnCloudDataUpdate = std::function<void(bool ARet, std::uint32_t AData, const std::string& AErrorInfo)>;
using TOnProgressEvent = std::function<void(std::int32_t AProgress, std::uint32_t AData)>;

class IRequestItem {
public:
    virtual ~IRequestItem() = default;
    virtual void SetRequestParam(const std::string& AParamName, const std::string& AParamValue) = 0;
    virtual std::int32_t Abort() = 0;
    virtual void FireRequest(std::uint32_t AData) = 0;
    virtual bool IsBlock() = 0;
    virtual std::shared_ptr<ICloudReportAnalysis> GetReportAnalysis() = 0;
    virtual void SetReportAnalysis(std::shared_ptr<ICloudReportAnalysis> AValue) = 0;
};

class ICloudDataRequest {
public:
    virtual ~ICloudDataRequest() = default;
    virtual TOnCloudDataUpdate GetOnCloudDataUpdate() = 0;
    virtual void SetOnCloudDataUpdate(TOnCloudDataUpdate AValue) = 0;
    virtual TOnProgressEvent GetOnProgressEvent() = 0;
    virtual void SetOnProgressEvent(TOnProgressEvent AValue) = 0;
    virtual std::shared_ptr<IRequestItem> GetRequestItem() = 0;
};

class ICloudReportItem {
public:
    virtual ~ICloudReportItem() = default;
    virtual std::shared_ptr<ICloudDataRequest> GetCloudDataRequest() = 0;
    virtual TCloudRequestItem GetCloudTableInfo() = 0;
};

class ICloudDataItem {
public:
    virtual ~ICloudDataItem() = default;
    virtual void PrepareData() = 0;
    virtual void PrepareData(const std::string& AQuery) = 0;
    // The same with the query's "$name" parameters bound, by position, to
    // these texts: values never become part of the statement.
    virtual void PrepareData(const std::string& AQuery, std::span<const std::string> AValues) = 0;
    virtual const std::vector<std::string>& ExecuteSQL(const std::string& AQuery) = 0;
    virtual std::int32_t GetRowCounts() = 0;
    virtual std::int32_t GetColCounts() = 0;
    virtual std::int32_t ValueAsInt(std::int32_t ARow, std::int32_t ACol) = 0;
    virtual std::int32_t ValueAsInt(const std::string& AIndexName, std::int32_t ARow) = 0;
    virtual double ValueAsDouble(std::int32_t ARow, std::int32_t ACol) = 0;
    virtual double ValueAsDouble(const std::string& AIndexName, std::int32_t ARow) = 0;
    virtual std::string ValueAsString(std::int32_t ARow, std::int32_t ACol) = 0;
    virtual std::string ValueAsString(const std::string& AIndexName, std::int32_t ARow) = 0;
};

class ICloudDataMgr {
public:
    virtual ~ICloudDataMgr() = default;
    virtual std::shared_ptr<ICloudReportItem> GetCloudReportItem(const std::string& AViewName) = 0;
    virtual std::shared_ptr<ICloudDataRequest> GetCloudDataRequest(const std::string& AViewName) = 0;
    virtual std::shared_ptr<ICloudDataItem> GetCloudDataItem(const std::string& AViewName) = 0;
};

// What a text that is no number reads as through ValueAsDouble.
inline constexpr double kCloudNotANumber = 0.00000001;

// --- the store -----------------------------------------------------------------

struct TCloudStoreSettings {
    std::filesystem::path EtcPath;       // holds HQ/CLOUD/
    std::filesystem::path UserDataPath;  // the user's folder; the file is data/HQ/cloud under it
    std::string ServerAddress;           // "host[:port]" of the data server; port 80 when none
    std::string Url;                     // the data service's path
    ZrPtr<core::IComm> Comm;             // the communication object downloads go through
    // The most bytes a download's report may inflate to.
    std::size_t MaxReportBytes = 256u * 1024u * 1024u;
    // The data items' log ("CloudDataItem"); no log when empty.
    std::function<void(const std::string&)> Log;
};

// Fills the data server (the session's alias "PelmoDATASERVER"; an alias
// the session does not know leaves it empty) and the service URL (the URL
// template "Celvis"; empty without one). Throws Exception
// "找不到cloud数据服务器!" when there is no context or session to ask.
void ReadCloudServer(IZrContext* AContext, const core::TURLMgr* AUrls, TCloudStoreSettings& ASettings);

// One import: the downloaded answer into the table, on a connection of its
// own, the DELETE of a non-append table and the inserts in one transaction.
// False, with the reason, when the answer holds no report or a statement
// fails; the table then keeps its old rows.
bool RunCloudImport(const std::filesystem::path& ADbFile, const TCloudRequestItem& ATable,
                    const std::shared_ptr<ICloudReportAnalysis>& AAnalysis, const std::string& AAnswer,
                    std::size_t AMaxReportBytes, std::string& AError);

class TCloudReportItem;
class TCloudDataRequest;

class TCloudDataMgr : public ICloudDataMgr, public std::enable_shared_from_this<TCloudDataMgr> {
public:
    // Throws Exception "sqlite create failed!" when the file cannot be opened.
    static std::shared_ptr<TCloudDataMgr> Create(const TCloudStoreSettings& ASettings);
    ~TCloudDataMgr() override;

    std::shared_ptr<ICloudReportItem> GetCloudReportItem(const std::string& AViewName) override;
    std::shared_ptr<ICloudDataRequest> GetCloudDataRequest(const std::string& AViewName) override;
    std::shared_ptr<ICloudDataItem> GetCloudDataItem(const std::string& AViewName) override;
    void RemoveRequestItem(const std::string& AViewName);

    // Hands every request made after this the host's loop (see MsgTarget).
    void SetHostExecutor(platform::HostPostFn APost, void* AContext);

    // Imports run here; joined before the store closes.
    void StartImport(std::function<void()> AJob);
    const std::filesystem::path& DataBaseFile() const { return FDbFile; }
    const TCloudStoreSettings& Settings() const { return FSettings; }
    std::shared_ptr<sqorra::ISqliteDataBase> DataBase() const { return m_iDataBase; }
    std::string Host() const { return FHost; }
    std::int32_t Port() const { return FPort; }
    platform::HostPostFn HostPost() const { return FHostPost; }
    void* HostContext() const { return FHostContext; }

private:
    explicit TCloudDataMgr(const TCloudStoreSettings& ASettings);
    void LoadCloudFile();
    void DropTemporaryObjects();

    TCloudStoreSettings FSettings;
    std::filesystem::path FDbFile;
    std::string FHost;
    std::int32_t FPort = 80;
    std::shared_ptr<sqorra::ISqliteDataBase> m_iDataBase;
    std::map<std::string, TReportInfo> m_DicViewOfFile;
    std::map<std::string, std::weak_ptr<TCloudReportItem>> m_DicViewOfReq;
    platform::HostPostFn FHostPost = nullptr;
    void* FHostContext = nullptr;
    struct TImportThread {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::mutex FThreadsLock;
    std::vector<TImportThread> FThreads;
};

}  // namespace quotedata::cloud
