#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quotedata/cloud/uZrCloudDataMgr.h"

// The report items, requests and data items of the cloud store.
namespace quotedata::cloud {

class TCloudReportItem : public ICloudReportItem, public std::enable_shared_from_this<TCloudReportItem> {
public:
    TCloudReportItem(std::string AKey, TCloudReportDefinition ADefinition, std::weak_ptr<TCloudDataMgr> AMgr);
    ~TCloudReportItem() override;
    void SetParams(const std::string& AHost, std::int32_t APort, const std::string& AUrl);

    std::shared_ptr<ICloudDataRequest> GetCloudDataRequest() override;
    TCloudRequestItem GetCloudTableInfo() override { return FTableInfo; }

    const TCloudRequestCmd& ReportCmd() const { return FReportCmd; }
    std::weak_ptr<TCloudDataMgr> Mgr() const { return m_CloudDataMgr; }

private:
    std::string FKey;
    std::string FHost;
    std::int32_t FPort = 80;
    std::string FUrl;
    std::weak_ptr<TCloudDataMgr> m_CloudDataMgr;
    TCloudRequestItem FTableInfo;
    TCloudViewRequest FViewInfo;
    TCloudRequestCmd FReportCmd;
};

class TRequestItem;

// Lives on the thread that made it; its window must be pumped there (or
// handed the host's loop through the store).
class TCloudDataRequest : public ICloudDataRequest {
public:
    TCloudDataRequest(std::shared_ptr<TCloudReportItem> AItem, const std::string& AHost, std::int32_t APort,
                      const std::string& AUrl);
    ~TCloudDataRequest() override;

    TOnCloudDataUpdate GetOnCloudDataUpdate() override { return FOnCloudDataUpdate; }
    void SetOnCloudDataUpdate(TOnCloudDataUpdate AValue) override { FOnCloudDataUpdate = std::move(AValue); }
    TOnProgressEvent GetOnProgressEvent() override { return FOnProgressEvent; }
    void SetOnProgressEvent(TOnProgressEvent AValue) override { FOnProgressEvent = std::move(AValue); }
    std::shared_ptr<IRequestItem> GetRequestItem() override;
    // Has no effect, as the store hands the server to the report item.
    void SetParams(const std::string&, std::int32_t, const std::string&) {}

    platform::MsgTarget& Window() { return *FWindowHandle; }
    std::size_t PendingItems() const { return m_dicIDOfRequestItem.size(); }

    // Called by the request items on this thread.
    void DownLoadEnd(std::int32_t AItemID, bool ARet, const std::string& AStream, std::uint32_t AData,
                     const std::string& AErrorInfo);
    void Progress(std::int32_t AProgress, std::uint32_t AData);
    void Failed(std::int32_t AItemID, std::uint32_t AData, const std::string& AErrorInfo);

private:
    void Finish(std::int32_t AItemID, bool ARet, std::uint32_t AData, const std::string& AErrorInfo);

    // Declared first, so it outlives the items whose downloaders post into it.
    std::unique_ptr<platform::MsgTarget> FWindowHandle;
    std::shared_ptr<TCloudReportItem> m_iCloudReportItem;
    std::string FHost;
    std::int32_t FPort;
    std::string FUrl;
    TCloudRequestCmd m_RequestCmdObj;
    std::map<std::int32_t, std::shared_ptr<TRequestItem>> m_dicIDOfRequestItem;
    std::int32_t m_nID = 0;
    TOnCloudDataUpdate FOnCloudDataUpdate;
    TOnProgressEvent FOnProgressEvent;
};

class TRequestItem : public IRequestItem {
public:
    TRequestItem(TCloudDataRequest* ARequest, std::int32_t AID, const TCloudRequestCmd& ACmd, const std::string& AHost,
                 std::int32_t APort, const std::string& AUrl, ZrPtr<core::IComm> AComm);
    ~TRequestItem() override;

    void SetRequestParam(const std::string& AParamName, const std::string& AParamValue) override;
    std::int32_t Abort() override;
    void FireRequest(std::uint32_t AData) override;
    // Downloads never block the caller.
    bool IsBlock() override { return false; }
    std::shared_ptr<ICloudReportAnalysis> GetReportAnalysis() override { return FReportAnalysis; }
    void SetReportAnalysis(std::shared_ptr<ICloudReportAnalysis> AValue) override {
        FReportAnalysis = std::move(AValue);
    }
    // Stops calling back into the request (before the request goes).
    void Detach();
    std::int32_t ID() const { return FID; }

private:
    TCloudDataRequest* FRequest;
    std::string FHost;
    std::int32_t FPort;
    std::string FUrl;
    std::int32_t FID;
    std::uint32_t FRequestDataID = 0;
    std::map<std::uint32_t, std::uint32_t> m_dicIDofRequestData;  // download id -> caller value
    TCloudRequestCmd m_RequestCmdObj;
    std::unique_ptr<core::TZrHttpDownLoader> m_httpLoader;
    std::shared_ptr<ICloudReportAnalysis> FReportAnalysis;
};

class TCloudDataItem : public ICloudDataItem {
public:
    TCloudDataItem(std::string AViewName, std::shared_ptr<sqorra::ISqliteDataBase> ADataBase,
                   std::function<void(const std::string&)> ALog);

    void PrepareData() override;
    void PrepareData(const std::string& AQuery) override;
    void PrepareData(const std::string& AQuery, std::span<const std::string> AValues) override;
    const std::vector<std::string>& ExecuteSQL(const std::string& AQuery) override;
    std::int32_t GetRowCounts() override;
    std::int32_t GetColCounts() override;
    std::int32_t ValueAsInt(std::int32_t ARow, std::int32_t ACol) override;
    std::int32_t ValueAsInt(const std::string& AIndexName, std::int32_t ARow) override;
    double ValueAsDouble(std::int32_t ARow, std::int32_t ACol) override;
    double ValueAsDouble(const std::string& AIndexName, std::int32_t ARow) override;
    std::string ValueAsString(std::int32_t ARow, std::int32_t ACol) override;
    std::string ValueAsString(const std::string& AIndexName, std::int32_t ARow) override;

private:
    const std::string* Cell(std::int32_t ARow, std::int32_t ACol) const;
    void Log(const std::string& AText) const;

    std::string FViewName;
    std::shared_ptr<sqorra::ISqliteDataBase> m_iDataBase;
    std::shared_ptr<sqorra::ISqliteDataSet> FIDataSet;
    std::vector<std::string> m_lstSQLResult;
    std::function<void(const std::string&)> m_iAppLog;
};

}  // namespace quotedata::cloud
