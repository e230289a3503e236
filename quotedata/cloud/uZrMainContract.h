#pragma once

#include "core/contracts/ZrInterface.h"

#include <functional>
#include <memory>
#include <string>

namespace quotedata::cloud {

class ICloudDataMgr;
class ICloudDataRequest;
class ICloudDataItem;

// Counted, so that the widgets that show the code take it from the shared
// cache ("IMainContract") without knowing who made it.
class ZR_INTERFACE IMainContract : public virtual IZrUnknown {
public:
    virtual std::string GetZelmCode() = 0;
    virtual std::string GetStockCode() = 0;
    virtual std::string GetEndDate() = 0;
};

// The current main futures contract (codes ".CFE") from the cloud store's
// view "MAINCONTRACT": the local row while its end date has not passed,
// else a fresh download. Lives on the main thread.
class TMainContract : public TZrRefCounted, public IMainContract {
public:
    // ATodayYmd gives the server's date as "yyyymmdd". Without a store the
    // object stays empty.
    TMainContract(ICloudDataMgr* AMgr, std::function<std::string()> ATodayYmd);
    ~TMainContract() override;

    std::string GetZelmCode() override { return FZelmCode.empty() ? std::string() : FZelmCode + ".CFE"; }
    std::string GetStockCode() override { return FZelmCode; }
    std::string GetEndDate() override { return FEndDate; }

private:
    void OnCloudDataUpdate(bool ARet);
    void Download();

    std::string FZelmCode;
    std::string FEndDate;
    std::shared_ptr<ICloudDataRequest> m_iCloudDataRequest;
    std::shared_ptr<ICloudDataItem> m_iCloudDataItem;
};

}  // namespace quotedata::cloud
