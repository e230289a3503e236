#include "tavro/data/DataGlobals.h"

#include "platform/time/Clock.h"
#include "tavro/data/DataItemApi.h"
#include "tavro/data/LocalStore.h"

namespace tavro {

CTavroDataGlobals::CTavroDataGlobals() = default;

CTavroDataGlobals::~CTavroDataGlobals() {
    // Items first: they refer to the indicator objects and the local store.
    dataItems_.reset();
    localStore_.reset();
    indicaCalc_.reset();
    indicaParam_.reset();
    worldClock_.reset();
}

CTavroDataGlobals& CTavroDataGlobals::Instance() {
    static CTavroDataGlobals globals;
    return globals;
}

CHQWorldClock& CTavroDataGlobals::WorldClock() {
    std::lock_guard lock(mutex_);
    if (!worldClock_)
        worldClock_ = std::make_unique<CHQWorldClock>();
    return *worldClock_;
}

CHQIndicaParam& CTavroDataGlobals::IndicaParam() {
    std::lock_guard lock(mutex_);
    if (!indicaParam_)
        indicaParam_ = std::make_unique<CHQIndicaParam>();
    return *indicaParam_;
}

CHQIndicaCalc& CTavroDataGlobals::IndicaCalc() {
    std::lock_guard lock(mutex_);
    if (!indicaCalc_)
        indicaCalc_ = std::make_unique<CHQIndicaCalc>(IndicaParam());
    return *indicaCalc_;
}

CLocalStoreManager& CTavroDataGlobals::LocalStoreManager() {
    std::lock_guard lock(mutex_);
    if (!localStore_)
        localStore_ = std::make_unique<CLocalStoreManager>(platform::systemClock());
    return *localStore_;
}

DataItemApi& CTavroDataGlobals::DataItems() {
    std::lock_guard lock(mutex_);
    if (!dataItems_)
        dataItems_ = std::make_unique<DataItemApi>(&IndicaParam(), &IndicaCalc(), &LocalStoreManager());
    return *dataItems_;
}

CHQWorldClock* GetWorldClock() { return &CTavroDataGlobals::Instance().WorldClock(); }
CHQIndicaParam* GetIndicaParam() { return &CTavroDataGlobals::Instance().IndicaParam(); }
CHQIndicaCalc* GetIndicaCalc() { return &CTavroDataGlobals::Instance().IndicaCalc(); }
CLocalStoreManager* GetLocalStoreManager() { return &CTavroDataGlobals::Instance().LocalStoreManager(); }
DataItemApi* GetDataItemApi() { return &CTavroDataGlobals::Instance().DataItems(); }

}  // namespace tavro
