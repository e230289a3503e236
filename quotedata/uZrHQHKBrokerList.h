#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

// The Hong Kong broker list: broker numbers of the order queues mapped to the
// brokers' codes and names, read from "Go.Zelm/HKBrokersList.xml" under etc.
// Read once; the request service's owner keeps the one list. Main thread
// only.
namespace quotedata {

struct TZRHKBrokerInfoItem {
    std::string Id;  // the broker's code
    std::string EnglishFullName;
    std::string EnglishShortName;
    std::string ChineseFullName;
    std::string ChineseShortName;
    std::string Number;  // at most 255 characters
};

class TZrHKBrokerList {
public:
    // Loads "Go.Zelm/HKBrokersList.xml" under the etc folder; a missing file
    // gives an empty list.
    explicit TZrHKBrokerList(const std::filesystem::path& AEtcDir);

    std::int32_t Count() const {
        FThread.check();
        return static_cast<std::int32_t>(FBrokerList.size());
    }
    // The first entry of that broker number (letter case ignored); null when
    // none.
    const TZRHKBrokerInfoItem* GetBrokerByCode(std::string_view ANumber) const;

private:
    void LoadBrokerList(const std::filesystem::path& AEtcDir);

    std::vector<TZRHKBrokerInfoItem> FBrokerList;  // file order, duplicates kept
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
