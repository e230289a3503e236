#pragma once

// The cloud data manager as the special-report benchmarks feed it: one
// request whose completion the benchmark fires itself, and one data item
// of the benchmark's own kind.

#include "quotes/data/cloud/uZrCloudDataMgr.h"

#include <memory>
#include <string>

namespace bench {

class CloudRequestItem : public quotes::data::cloud::IRequestItem {
public:
    void SetRequestParam(const std::string&, const std::string&) override {}
    std::int32_t Abort() override { return 0; }
    void FireRequest(std::uint32_t) override {}
    bool IsBlock() override { return false; }
    std::shared_ptr<quotes::data::cloud::ICloudReportAnalysis> GetReportAnalysis() override { return nullptr; }
    void SetReportAnalysis(std::shared_ptr<quotes::data::cloud::ICloudReportAnalysis>) override {}
};

class CloudRequest : public quotes::data::cloud::ICloudDataRequest {
public:
    quotes::data::cloud::TOnCloudDataUpdate GetOnCloudDataUpdate() override { return on; }
    void SetOnCloudDataUpdate(quotes::data::cloud::TOnCloudDataUpdate v) override { on = std::move(v); }
    quotes::data::cloud::TOnProgressEvent GetOnProgressEvent() override { return {}; }
    void SetOnProgressEvent(quotes::data::cloud::TOnProgressEvent) override {}
    std::shared_ptr<quotes::data::cloud::IRequestItem> GetRequestItem() override { return item; }
    quotes::data::cloud::TOnCloudDataUpdate on;
    std::shared_ptr<CloudRequestItem> item = std::make_shared<CloudRequestItem>();
};

template <class DataItem>
class CloudMgr : public quotes::data::cloud::ICloudDataMgr {
public:
    std::shared_ptr<quotes::data::cloud::ICloudReportItem> GetCloudReportItem(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<quotes::data::cloud::ICloudDataRequest> GetCloudDataRequest(const std::string&) override {
        return request;
    }
    std::shared_ptr<quotes::data::cloud::ICloudDataItem> GetCloudDataItem(const std::string&) override { return item; }
    std::shared_ptr<DataItem> item = std::make_shared<DataItem>();
    std::shared_ptr<CloudRequest> request = std::make_shared<CloudRequest>();
};

}  // namespace bench
