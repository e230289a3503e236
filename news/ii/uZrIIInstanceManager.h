#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrInterface.h"
#include "news/ii/uZrIIPullDataReceiver.h"
#include "platform/msgwin/MsgTarget.h"

// The owner of the information pages' singletons: the configuration, the
// topic tree, the receiver and the read list, each made on first use and
// freed together, the last made first. One object, owned by the pages'
// global manager (tests own one); main thread.
namespace news::ii {

class TZrIIConfigManager;
class TZrIITopicManager;
class TZrIIReceiver;

// The ids of the items the user opened in this run; memory only.
class TZrIIReadedList {
public:
    void AddID(const std::string& AID);
    bool Contains(const std::string& AID) const;
    const std::vector<std::string>& List() const { return FList; }

private:
    std::vector<std::string> FList;
};

struct TZrIIInstanceSettings {
    // Where FinanceDisplays.xml and FinanceTree.xml are looked up; empty:
    // the user's etc copy first, then the installation's.
    std::filesystem::path EtcFolder;
    ZrPtr<IZrCache> Cache;
    platform::MsgTarget::Handle Main;
    TZrIIPullSettings Pull;
};

class TZrIIInstanceManager {
public:
    explicit TZrIIInstanceManager(TZrIIInstanceSettings ASettings);
    ~TZrIIInstanceManager();
    TZrIIInstanceManager(const TZrIIInstanceManager&) = delete;
    TZrIIInstanceManager& operator=(const TZrIIInstanceManager&) = delete;

    TZrIIConfigManager& Config();
    TZrIITopicManager& Topics();
    TZrIIReceiver& Receiver();
    TZrIIReadedList& ReadedList();

private:
    std::filesystem::path EtcFile(const char* AName) const;

    TZrIIInstanceSettings FSettings;
    TZrIIConfigManager* FConfig = nullptr;
    TZrIITopicManager* FTopics = nullptr;
    TZrIIReceiver* FReceiver = nullptr;
    TZrIIReadedList* FReaded = nullptr;
    // In the order made; freed from the back.
    std::vector<std::shared_ptr<void>> FList;
};

}  // namespace news::ii
