#pragma once

// The fund net values of the cloud dataset "FUNDSTORE" as the K-line fund
// overlay reads them: the locally held range and rows from the dataset's
// SQLite table, new dates through the dataset's request. Main thread only: the
// store keeps a platform::ThreadAffinity and checks it at each call.

#include <memory>

#include "platform/thread/ThreadAffinity.h"
#include "quotes/addin/adapter/UHQNetAdapter.h"

namespace quotedata::cloud {
class ICloudDataMgr;
class ICloudDataRequest;
}  // namespace quotedata::cloud

namespace quotes::addin {

inline constexpr const char* kFundStoreDataset = "FUNDSTORE";

class TCloudFundStore final : public IFundNetValueStore {
public:
    explicit TCloudFundStore(std::shared_ptr<quotedata::cloud::ICloudDataMgr> AMgr);
    // Clears the completion handler it set on the dataset's request.
    ~TCloudFundStore() override;

    // Nullopt when the table is empty or cannot be read.
    std::optional<std::pair<std::int32_t, std::int32_t>> LocalRange() override;
    // ADone runs once the answer is stored (not after a failed download).
    void Request(const std::string& AStart, const std::string& AEnd, std::function<void()> ADone) override;
    // A percent that is no number reads as NaN.
    std::vector<std::pair<std::int32_t, double>> Rows() override;

private:
    std::shared_ptr<quotedata::cloud::ICloudDataMgr> FMgr;
    std::shared_ptr<quotedata::cloud::ICloudDataRequest> m_ICloudDataRequestFFS;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
