/*
 * Gives the measured code a cloud manager that answers from memory: whatever name is asked,
 * CloudMgr returns the same request and the same data item. The handler that code stores on the
 * request stays in the public field on. FireRequest does nothing, so data counts as arrived only
 * when the benchmark calls on, with item filled beforehand.
 */
#pragma once

// The cloud data manager as the special-report benchmarks feed it: one
// request whose completion the benchmark fires itself, and one data item
// of the benchmark's own kind.

#include "quotedata/cloud/uZrCloudDataMgr.h"

#include <memory>
#include <string>

namespace bench {

class CloudRequestItem : public quotedata::cloud::IRequestItem {
public:
    void SetRequestParam(const std::string&, const std::string&) override {}
    std::int32_t Abort() override { return 0; }
    void FireRequest(std::uint32_t) override {}
    bool IsBlock() override { return false; }
    std::shared_ptr<quotedata::cloud::ICloudReportAnalysis> GetReportAnalysis() override { return nullptr; }
    void SetReportAnalysis(std::shared_ptr<quotedata::cloud::ICloudReportAnalysis>) override {}
};

class CloudRequest : public quotedata::cloud::ICloudDataRequest {
public:
    quotedata::cloud::TOnCloudDataUpdate GetOnCloudDataUpdate() override { return on; }
    // Keeps one handler: a later call replaces the earlier one, and until the first call on is
    // empty, so invoking it would throw std::bad_function_call if the type is a std::function.
    void SetOnCloudDataUpdate(quotedata::cloud::TOnCloudDataUpdate v) override { on = std::move(v); }
    quotedata::cloud::TOnProgressEvent GetOnProgressEvent() override { return {}; }
    void SetOnProgressEvent(quotedata::cloud::TOnProgressEvent) override {}
    std::shared_ptr<quotedata::cloud::IRequestItem> GetRequestItem() override { return item; }
    quotedata::cloud::TOnCloudDataUpdate on;
    std::shared_ptr<CloudRequestItem> item = std::make_shared<CloudRequestItem>();
};

template <class DataItem>
class CloudMgr : public quotedata::cloud::ICloudDataMgr {
public:
    std::shared_ptr<quotedata::cloud::ICloudReportItem> GetCloudReportItem(const std::string&) override {
        return nullptr;
    }
    std::shared_ptr<quotedata::cloud::ICloudDataRequest> GetCloudDataRequest(const std::string&) override {
        return request;
    }
    std::shared_ptr<quotedata::cloud::ICloudDataItem> GetCloudDataItem(const std::string&) override { return item; }
    // Made with the manager, so DataItem needs a default constructor and must derive from
    // ICloudDataItem for the conversion above.
    std::shared_ptr<DataItem> item = std::make_shared<DataItem>();
    std::shared_ptr<CloudRequest> request = std::make_shared<CloudRequest>();
};

}  // namespace bench
