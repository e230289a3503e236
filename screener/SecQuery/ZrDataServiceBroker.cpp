#include "screener/SecQuery/ZrDataServiceBroker.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/log/AppLogs.h"
#include "core/soap/ZrHTTPRIO.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::secquery {

namespace {

ZrPtr<IZrContext> AddInContext() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

std::vector<std::string> SplitParams(std::string_view AText) {
    std::vector<std::string> values;
    if (AText.empty())
        return values;
    std::size_t start = 0;
    for (;;) {
        const auto semi = AText.find(';', start);
        values.emplace_back(AText.substr(start, semi == std::string_view::npos ? semi : semi - start));
        if (semi == std::string_view::npos)
            return values;
        start = semi + 1;
    }
}

void LogFailure(std::string_view AOperation, const std::string& AWhy) {
    try {
        AppLog::AppLine("SecQuery: matrix " + std::string(AOperation) + " failed: " + AWhy);
    } catch (const std::exception&) {
        // A log that cannot be written loses the line, never the answer.
    }
}

}  // namespace

TZrDataServiceBroker::TZrDataServiceBroker(TQEFunctionManager* ACatalogue, ContextSource AContext)
    : catalogue_(ACatalogue), context_(AContext ? std::move(AContext) : ContextSource(&AddInContext)) {}

TQEFunctionManager& TZrDataServiceBroker::Catalogue() {
    if (!catalogue_)
        catalogue_ = TQEFunctionManager::CreateInstance();
    return *catalogue_;
}

DataItemDef TZrDataServiceBroker::MakeDataItemDef(std::string_view AFuncID, std::string_view AParamValues) {
    TQEFunctionManager& catalogue = Catalogue();
    catalogue.Lock();
    struct Unlock {
        TQEFunctionManager& c;
        ~Unlock() { c.Unlock(); }
    } unlock{catalogue};
    TQEFunctionDefine* define = catalogue.RootGroup().FindNodeByNotIsLink(AFuncID, false);
    if (!define)
        throw Exception("FunctionTableItem is null - " + std::string(AFuncID));
    DataItemDef item;
    item.Name = std::string(AFuncID);
    item._DataType = FuncTypeToDataType(define->ResultType);
    const TQEParamDefines& params = define->ParamDefines();
    if (params.Count() == 0)
        return item;
    const std::vector<std::string> values = SplitParams(AParamValues);
    for (std::int32_t i = 0; i < params.Count(); ++i) {
        if (static_cast<std::size_t>(i) >= values.size())
            throw Exception("List index out of bounds (" + std::to_string(i) + ")");
        item.Params.push_back({params[i].Name, FuncTypeToDataType(params[i].ParamType), values[i], true});
    }
    return item;
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::GetData(std::string_view AFuncID, std::string_view AParamValues) {
    try {
        DataRequest request = NewDataRequest();
        if (AFuncID.find("ES.") != std::string_view::npos)
            request._Type = TimeSeries;
        request.Items.push_back(MakeDataItemDef(AFuncID, AParamValues));
        return ExecuteMarketDataRequest(request);
    } catch (const std::exception& e) {
        LogFailure("request for " + std::string(AFuncID), e.what());
        return nullptr;
    }
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::GetData(const TQEPlan& APlan) {
    try {
        DataRequest request = NewDataRequest();
        for (std::int32_t i = 0; i < APlan.ConditionCount(); ++i) {
            const TQECondition& condition = APlan.Conditions(i);
            // The tables are cached under the conditions' parameter values,
            // so those are the values asked for.
            std::string params;
            for (std::size_t p = 0; p < condition.FunctionParams.size(); ++p)
                params += (p ? ";" : "") + condition.FunctionParams[p].ValueText;
            request.Items.push_back(MakeDataItemDef(condition.FunctionName, params));
        }
        return ExecuteMarketDataRequest(request);
    } catch (const std::exception& e) {
        LogFailure("plan request", e.what());
        return nullptr;
    }
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::GetData(const std::vector<std::string>& AFuncStrList) {
    try {
        DataRequest request = NewDataRequest();
        for (const std::string& text : AFuncStrList) {
            const auto semi = text.find(';');
            if (semi == std::string::npos)
                request.Items.push_back(MakeDataItemDef(text, {}));
            else
                request.Items.push_back(
                    MakeDataItemDef(std::string_view(text).substr(0, semi), std::string_view(text).substr(semi + 1)));
        }
        return ExecuteMarketDataRequest(request);
    } catch (const std::exception& e) {
        LogFailure("multi-function request", e.what());
        return nullptr;
    }
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::GetData(std::string_view AFuncID, std::string_view AParamValues,
                                                            const std::vector<std::string>& AZelmCodes) {
    try {
        DataRequest request = NewDataRequest();
        if (AFuncID.find("ES.") != std::string_view::npos)
            request._Type = TimeSeries;
        request.Items.push_back(MakeDataItemDef(AFuncID, AParamValues));
        std::string codes;
        for (std::size_t i = 0; i < AZelmCodes.size(); ++i)
            codes += (i ? "," : "") + AZelmCodes[i];
        request.ZelmCodes = {codes};
        return ExecuteCodeRequest(request);
    } catch (const std::exception& e) {
        LogFailure("request for " + std::string(AFuncID), e.what());
        return nullptr;
    }
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::ExecuteMarketDataRequest(const DataRequest& ARequest) {
    return Execute("GetMarketData", ARequest);
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::ExecuteCodeRequest(const DataRequest& ARequest) {
    return Execute(URL.find("InternationalService") != std::string::npos ? "GetInternationalData" : "GetMarketData",
                   ARequest);
}

std::unique_ptr<TQEDataTable> TZrDataServiceBroker::Execute(std::string_view AOperation, const DataRequest& ARequest) {
    try {
        std::unique_ptr<TZrDataReq> req = NewDataReq();
        req->FAction = "/MatrixDataService/DataService.asmx";
        req->FServerAlias = "MATRIXSERVER";
        req->FMid = "MATRIX";
        const ZrPtr<IZrContext> context = context_();
        std::unique_ptr<core::TZrHTTPRIO> rio = core::TZrHTTPRIOHelper::CreateHTTPRIO(context.get(), req.get(), false);
        rio->ConnectTimeout = ConnectTimeout;
        pugi::xml_document answer;
        const pugi::xml_node result = rio->Call(std::string(kMatrixNamespace) + std::string(AOperation),
                                                DataRequestXml(AOperation, ARequest), answer);
        const DataResponse response = ReadDataResponse(result);
        if (response.Status != Success)
            return nullptr;
        if (!response.MetaData)
            throw EReadError("matrix answer has no schema");
        return screener::TZrBinarySerializer::DeSerialize(*response.MetaData, response.Data, response.OptionalData);
    } catch (const std::exception& e) {
        LogFailure(AOperation, e.what());
        return nullptr;
    }
}

}  // namespace screener::secquery
