/*
 * Makes the shared objects of the information pages on demand and frees them in reverse order.
 * Each getter keeps a typed plain pointer for later calls and puts the owning pointer into FList,
 * so the order of first use is also the order in FList.
 */
#include "news/ii/uZrIIInstanceManager.h"

#include <algorithm>

#include "core/contracts/ICache.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIITopic.h"
#include "platform/paths/Paths.h"

namespace news::ii {

// Each id is kept once, in the order of first opening.
void TZrIIReadedList::AddID(const std::string& AID) {
    if (!Contains(AID))
        FList.push_back(AID);
}

bool TZrIIReadedList::Contains(const std::string& AID) const {
    return std::find(FList.begin(), FList.end(), AID) != FList.end();
}

TZrIIInstanceManager::TZrIIInstanceManager(TZrIIInstanceSettings ASettings) : FSettings(std::move(ASettings)) {}

TZrIIInstanceManager::~TZrIIInstanceManager() {
    // The receiver goes before the topic tree its answers attach to, and so on.
    while (!FList.empty())
        FList.pop_back();
}

std::filesystem::path TZrIIInstanceManager::EtcFile(const char* AName) const {
    if (!FSettings.EtcFolder.empty())
        return FSettings.EtcFolder / AName;
    // When no copy is found, the path in etcDir() is returned all the same, and the loader gets a
    // path that may not exist.
    return platform::paths::findEtcFile(AName).value_or(platform::paths::etcDir() / AName);
}

TZrIIConfigManager& TZrIIInstanceManager::Config() {
    if (!FConfig) {
        std::shared_ptr<TZrIIConfigManager> c = TZrIIConfigManager::LoadFromFile(EtcFile("FinanceDisplays.xml"));
        FConfig = c.get();
        // shared_ptr<void> remembers the deleter of the original type, so objects of different
        // types can share one list.
        FList.push_back(std::move(c));
    }
    return *FConfig;
}

TZrIITopicManager& TZrIIInstanceManager::Topics() {
    if (!FTopics) {
        std::shared_ptr<TZrIITopicManager> t = TZrIITopicManager::LoadFromFile(EtcFile("FinanceTree.xml"));
        FTopics = t.get();
        FList.push_back(std::move(t));
    }
    return *FTopics;
}

TZrIIReceiver& TZrIIInstanceManager::Receiver() {
    if (!FReceiver) {
        // The tree has to be in FList before the receiver, which keeps a plain pointer to it. Made
        // afterwards, it would be freed first.
        TZrIITopicManager& tree = Topics();
        auto r = std::make_shared<TZrIIReceiver>(FSettings.Cache, FSettings.Main, FSettings.Pull);
        r->Tree = &tree;
        FReceiver = r.get();
        FList.push_back(std::move(r));
    }
    return *FReceiver;
}

TZrIIReadedList& TZrIIInstanceManager::ReadedList() {
    if (!FReaded) {
        auto l = std::make_shared<TZrIIReadedList>();
        FReaded = l.get();
        FList.push_back(std::move(l));
    }
    return *FReaded;
}

}  // namespace news::ii
