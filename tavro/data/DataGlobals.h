#pragma once

#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

#include <memory>
#include <mutex>

// The process-wide objects of the security data, each made on first use and
// destroyed when the library unloads. One owner holds them all, so a library
// that links this code has exactly one set.
namespace tavro {

class CLocalStoreManager;
class DataItemApi;

// The market clocks. Nothing reads them yet; the object exists so that its
// owner and lifetime are fixed.
class CHQWorldClock {};

// The indicator parameter set the data items compute with.
class CHQIndicaParam {
public:
    hqcalc::TZrIndicaParams& params() { return params_; }

private:
    hqcalc::TZrIndicaParams params_;
};

// The indicator calculator, over the process-wide parameter set.
class CHQIndicaCalc {
public:
    explicit CHQIndicaCalc(CHQIndicaParam& param) { engine_.SetIndicaParam(&param.params()); }
    hqcalc::TZrStaticIndicaCalcEngine& engine() { return engine_; }

private:
    hqcalc::TZrStaticIndicaCalcEngine engine_;
};

// Owner of the process-wide objects (thread-safe creation).
class CTavroDataGlobals {
public:
    static CTavroDataGlobals& Instance();

    CHQWorldClock& WorldClock();
    CHQIndicaParam& IndicaParam();
    CHQIndicaCalc& IndicaCalc();
    CLocalStoreManager& LocalStoreManager();
    DataItemApi& DataItems();

    ~CTavroDataGlobals();

private:
    CTavroDataGlobals();

    std::recursive_mutex mutex_;
    std::unique_ptr<CHQWorldClock> worldClock_;
    std::unique_ptr<CHQIndicaParam> indicaParam_;
    std::unique_ptr<CHQIndicaCalc> indicaCalc_;
    std::unique_ptr<CLocalStoreManager> localStore_;
    // Last: its items refer to the objects above, so it goes first.
    std::unique_ptr<DataItemApi> dataItems_;
};

CHQWorldClock* GetWorldClock();
CHQIndicaParam* GetIndicaParam();
CHQIndicaCalc* GetIndicaCalc();
CLocalStoreManager* GetLocalStoreManager();
DataItemApi* GetDataItemApi();

}  // namespace tavro
