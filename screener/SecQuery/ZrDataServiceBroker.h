#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "screener/SecQuery/ZrDataService.h"

class IZrContext;

// The matrix data service's client: builds requests from the indicator
// catalogue, calls the service over SOAP and reads the answer's table. Holds
// no lock: the data client calls it under its own. Each request makes its
// own SOAP object, so the thread that asks may change from call to call.
namespace screener::secquery {

class TQEFunctionManager;
class TQEPlan;

class TZrDataServiceBroker {
public:
    // The context whose session and settings requests use; by default the
    // data-cube add-in's.
    using ContextSource = std::function<ZrPtr<IZrContext>()>;
    // The catalogue: the given one, else the program's (taken when first needed).
    explicit TZrDataServiceBroker(TQEFunctionManager* ACatalogue = nullptr, ContextSource AContext = {});

    // Each gives the answer's table, or null for any failure (logged).
    std::unique_ptr<TQEDataTable> GetData(std::string_view AFuncID, std::string_view AParamValues);
    // One item per condition, with the condition's parameter values.
    std::unique_ptr<TQEDataTable> GetData(const TQEPlan& APlan);
    // Each text a function id, ";" and its parameter text.
    std::unique_ptr<TQEDataTable> GetData(const std::vector<std::string>& AFuncStrList);
    std::unique_ptr<TQEDataTable> GetData(std::string_view AFuncID, std::string_view AParamValues,
                                          const std::vector<std::string>& AZelmCodes);

    // A URL naming "InternationalService" sends code-list requests to
    // GetInternationalData.
    std::string URL;
    // The matrix service's connection limit; the whole call keeps the
    // transport's own (30 s).
    std::chrono::milliseconds ConnectTimeout{3000};

    // The item for a function of the catalogue and its parameter text;
    // throws for a function the catalogue lacks or too few values.
    DataItemDef MakeDataItemDef(std::string_view AFuncID, std::string_view AParamValues);
    static DataRequest NewDataRequest() { return {}; }

private:
    TQEFunctionManager& Catalogue();
    std::unique_ptr<TQEDataTable> ExecuteMarketDataRequest(const DataRequest& ARequest);
    std::unique_ptr<TQEDataTable> ExecuteCodeRequest(const DataRequest& ARequest);
    std::unique_ptr<TQEDataTable> Execute(std::string_view AOperation, const DataRequest& ARequest);

    TQEFunctionManager* catalogue_;
    ContextSource context_;
};

}  // namespace screener::secquery
