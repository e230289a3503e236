#include "screener/SecQuery/QEDataClient.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEMatrixTypes.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/broker/PelmoResponse.h"

namespace screener::secquery {

using namespace screener::broker;

std::atomic<bool> TJPDataManager::CleanAllDataRequested{false};

namespace {

void Log(const std::string& AText) {
    try {
        AppLog::AppLine("SecQuery: " + AText);
    } catch (const std::exception&) {
        // A log that cannot be written loses the line, never the request.
    }
}

ZrPtr<IZrCommPool> ContextPool() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    if (!addIn || !addIn->GetContext())
        return nullptr;
    return addIn->GetContext()->GetCommPool();
}

DataType PelmoDataTypeToDataType(TPelmoDataType AType) {
    switch (AType) {
        case qdtBool:
            return ptBoolean;
        case qdtString:
            return ptText;
        case qdtByte:
            return ptYQ;
        case qdtSmallInt:
            return ptInt16;
        case qdtWord:
        case qdtChar8Date:
            return ptDateTime;
        case qdtInteger:
            return ptInt32;
        case qdtDWord:
            return ptUInt32;
        case qdtInt64:
            return ptInt64;
        case qdtFloat:
            return ptSingle;
        case qdtDouble:
            return ptDouble;
        case qdtMemo:
        case qdtMemoURL:
        case qdtCustom:
            return ptBoolean;
        default:
            throw Exception("PelmoDataTypeToDataType Invalid DataType " + std::to_string(static_cast<int>(AType)) +
                            " !");
    }
}

Variant CellOf(const TPelmoValue& AValue, TPelmoDataType AType) {
    if (PelmoIsText(AType)) {
        if (AValue.empty())
            return Variant(u"");
        return Variant::FromUtf8(platform::text::cp936ToUtf8(platform::text::untilNul(AValue)));
    }
    if (AValue.size() < PelmoFixedSize(AType))
        return Variant::Null();
    switch (AType) {
        case qdtBool:
            return Variant(PelmoRead<std::uint8_t>(AValue) != 0);
        case qdtByte: {
            const auto v = PelmoRead<std::uint8_t>(AValue);
            return v == 255 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case qdtSmallInt: {
            const auto v = PelmoRead<std::int16_t>(AValue);
            return v == 32767 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case qdtWord:
        case qdtChar8Date: {
            const auto v = PelmoRead<std::uint16_t>(AValue);
            return v == 65535 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case qdtInteger: {
            const auto v = PelmoRead<std::int32_t>(AValue);
            return v == 2147483647 ? Variant::Null() : Variant(static_cast<int>(v));
        }
        case qdtDWord: {
            const auto v = PelmoRead<std::uint32_t>(AValue);
            return v == 4294967295u ? Variant::Null() : Variant(static_cast<long long>(v));
        }
        case qdtInt64: {
            const auto v = PelmoRead<std::int64_t>(AValue);
            return v == std::numeric_limits<std::int64_t>::max() ? Variant::Null() : Variant(static_cast<long long>(v));
        }
        case qdtFloat: {
            const auto v = PelmoRead<float>(AValue);
            return IsNullSingle(v) ? Variant::Null() : Variant::Single(v);
        }
        case qdtDouble: {
            const auto v = PelmoRead<double>(AValue);
            return IsNullDouble(v) ? Variant::Null() : Variant(v);
        }
        default:
            return Variant::Null();
    }
}

}  // namespace

TJPDataManager::TJPDataManager(PoolSource APool, std::unique_ptr<TZrDataServiceBroker> ABroker)
    : pool_(APool ? std::move(APool) : PoolSource(&ContextPool)),
      broker_(ABroker ? std::move(ABroker) : std::make_unique<TZrDataServiceBroker>()) {}

void TJPDataManager::SetURL(std::string AURL) {
    std::lock_guard<std::mutex> g(lock_);
    broker_->URL = std::move(AURL);
}

TQEDataTablePtr TJPDataManager::FindCachedTable(const std::string& AKey) {
    std::lock_guard<std::mutex> g(lock_);
    if (CleanAllDataRequested.exchange(false)) {
        keyList_.clear();
        return nullptr;
    }
    for (const auto& [key, table] : keyList_)
        if (platform::text::asciiEqualNoCase(key, AKey))
            return table;
    return nullptr;
}

TQEDataTablePtr TJPDataManager::RequestFromDataService(std::string_view AFuncID, std::string_view AParamValues) {
    std::lock_guard<std::mutex> g(lock_);
    // The broker turns every failure into null (and logs it).
    if (!zelmCodes_.empty())
        return broker_->GetData(AFuncID, AParamValues, zelmCodes_);
    return broker_->GetData(AFuncID, AParamValues);
}

TQEDataTablePtr TJPDataManager::JPGetData(std::string_view AFuncID, std::string_view AParamValues) {
    if (BeforeDownData)
        BeforeDownData();
    const std::string key = std::string(AFuncID) + "=" + std::string(AParamValues);
    if (TQEDataTablePtr cached = FindCachedTable(key))
        return cached;
    if (TQEDataTablePtr table = RequestFromDataService(AFuncID, AParamValues)) {
        if (!AFuncID.empty()) {
            std::lock_guard<std::mutex> g(lock_);
            keyList_.emplace_back(key, table);
        }
        return table;
    }
    if (AfterDownData)
        AfterDownData();
    return nullptr;
}

TQEDataTablePtr TJPDataManager::GetData2(std::string_view AFuncID, std::string_view AParamValues, std::string_view) {
    if (TQEDataTablePtr cached = FindCachedTable(std::string(AFuncID) + "=" + std::string(AParamValues)))
        return cached;
    return RequestFromDataService(AFuncID, AParamValues);
}

void TJPDataManager::LoadData(std::string_view, std::string_view AFuncID, std::string_view AParamValues) {
    (void)RequestFromDataService(AFuncID, AParamValues);
}

TQEDataTablePtr TJPDataManager::GetMultiFuncData(const std::vector<std::string>& AFuncStrList) {
    std::lock_guard<std::mutex> g(lock_);
    return broker_->GetData(AFuncStrList);
}

void TJPDataManager::PreloadSystemData(const TQEPlan& APlan) {
    // Walked from the last condition, so of repeated ids the last one stays.
    std::vector<std::string> ids;
    std::vector<const TQECondition*> kept;
    for (std::int32_t i = APlan.ConditionCount() - 1; i >= 0; --i) {
        const TQECondition& condition = APlan.Conditions(i);
        std::string id = GetUniqueID(condition);
        if (id.empty() || std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        ids.insert(ids.begin(), std::move(id));
        kept.insert(kept.begin(), &condition);
    }
    if (kept.empty())
        return;
    TQEPlan copy;
    copy.IsGroup = false;
    copy.SetFunctionManager(APlan.GetFunctionManager());
    for (const TQECondition* condition : kept)
        copy.AddCondition().Assign(*condition);
    std::lock_guard<std::mutex> g(lock_);
    const std::unique_ptr<TQEDataTable> table = broker_->GetData(copy);
    if (!table)
        return;
    // Split: column 0 holds the codes, column i + 1 condition i's values;
    // each condition's table keeps the codes and its value column, named by
    // its function.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::int32_t column = static_cast<std::int32_t>(i) + 1;
        if (column >= table->ColCount() || items_.Exists(ids[i]))
            continue;
        auto part = std::make_shared<TQEDataTable>();
        part->Columns().Add(table->Columns().GetColumn(0)->Name, table->Columns().GetColumn(0)->_Type);
        part->Columns().Add(ids[i].substr(0, ids[i].find(": ")), table->Columns().GetColumn(column)->_Type);
        for (std::int32_t r = 0; r < table->RowCount(); ++r) {
            const TQEDataRow& source = *table->Rows().GetRow(r);
            TQEDataRow& row = part->Rows().Add();
            row.SetValue(0, source.GetValue(0));
            row.SetValue(1, source.GetValue(column));
        }
        auto item = std::make_unique<TQEDataHashItem>();
        item->Name = ids[i];
        item->Data = std::move(part);
        items_.Add(std::move(item));
    }
}

std::shared_ptr<TJPDataManager> TJPDataManager::InitInstance(bool AReCreate, PoolSource APool,
                                                             std::unique_ptr<TZrDataServiceBroker> ABroker) {
    static std::mutex guard;
    static std::shared_ptr<TJPDataManager> instance;
    std::lock_guard<std::mutex> g(guard);
    if (!instance || AReCreate)
        instance = std::make_shared<TJPDataManager>(std::move(APool), std::move(ABroker));
    return instance;
}

std::string TJPDataManager::GetUniqueID(std::string_view AFuncID, std::string_view AParamValues) {
    return std::string(AFuncID) + ": " + std::string(AParamValues);
}

std::string TJPDataManager::GetUniqueID(const TQECondition& ACondition) const {
    TQEFunctionManager* catalogue = ACondition.GetFunctionManager();
    TQEFunctionDefine* define = catalogue->RootGroup().FindNodeByNotIsLink(ACondition.FunctionName, false);
    if (!define)
        return {};
    std::string params;
    for (std::size_t i = 0; i < ACondition.FunctionParams.size(); ++i)
        params += (i ? ";" : "") + ACondition.FunctionParams[i].ValueText;
    const std::string id = GetUniqueID(define->Name(), params);
    std::lock_guard<std::mutex> g(lock_);
    return items_.Exists(id) ? std::string() : id;
}

TQEDataTablePtr TJPDataManager::GetDataTableFromCache(std::string_view AFuncID, std::string_view AParamValues) const {
    std::lock_guard<std::mutex> g(lock_);
    if (auto* item = static_cast<TQEDataHashItem*>(items_.Find(GetUniqueID(AFuncID, AParamValues))))
        return item->Data;
    return nullptr;
}

void TJPDataManager::ClearData() {
    std::lock_guard<std::mutex> g(lock_);
    items_.Clear();
}

Variant TJPDataManager::GetDataFromCache(std::string_view AZelmCode, std::string_view AFuncID,
                                         std::string_view AParamValues) const {
    const TQEDataTablePtr table = GetDataTableFromCache(AFuncID, AParamValues);
    if (!table)
        return Variant::Null();
    const Variant v = table->GetValue(AZelmCode, AFuncID);
    return v.isNull() ? Variant(0) : v;
}

std::vector<std::string> TJPDataManager::ZelmCodes() const {
    std::lock_guard<std::mutex> g(lock_);
    return zelmCodes_;
}

void TJPDataManager::SetZelmCodes(std::vector<std::string> ACodes) {
    std::lock_guard<std::mutex> g(lock_);
    zelmCodes_ = std::move(ACodes);
}

std::string TJPDataManager::BuildMatrixRequestText(std::string_view AFuncID, std::string_view AParamValues,
                                                   const std::vector<std::string>& ACodes) {
    std::string text =
        "x\t..matrix2ex functions=[" + std::string(AFuncID) + "(" + std::string(AParamValues) + ")] zelmcode=";
    for (std::size_t i = 0; i < ACodes.size(); ++i)
        text += (i ? "," : "") + ACodes[i];
    std::string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        joined += text[i];
    }
    std::string body = platform::text::utf8ToCp936(platform::text::trimControlsAndBlanks(joined));
    body += '\0';
    return body;
}

std::unique_ptr<TQEDataTable> TJPDataManager::DecodeMatrixResponse(std::string_view AAnswer, std::string_view AFuncID) {
    TPelmoResponse response;
    response.Deserialize(AAnswer);
    if (response.ResponseHeader.IsSuccess == 0)
        throw Exception("Request Data Error:" + response.Information);
    if (!response.Report)
        throw Exception("Request Data Error: A Empry Report");
    const TPelmoReport& report = *response.Report;
    auto table = std::make_unique<TQEDataTable>();
    std::vector<TPelmoDataType> types;
    for (std::size_t c = 0; c < report.Columns.size(); ++c) {
        const TPelmoDataType type = report.Columns[c]->DataType;
        table->Columns().Add(c == 2 ? std::string(AFuncID) : std::to_string(c), PelmoDataTypeToDataType(type));
        types.push_back(type);
    }
    const int rows = report.RecCount();
    for (int r = 0; r < rows; ++r) {
        TQEDataRow& row = table->Rows().Add();
        for (std::size_t c = 0; c < report.Columns.size(); ++c) {
            const bool visible =
                report.FIndicaRights.empty() || (c < report.FIndicaRights.size() && report.FIndicaRights[c] != 0);
            const TPelmoValues& values = report.Columns[c]->DataValues;
            if (!visible) {
                if (PelmoIsText(types[c]))
                    row.SetValue(static_cast<std::int32_t>(c), Variant(u""));
                continue;
            }
            if (static_cast<std::size_t>(r) < values.size())
                row.SetValue(static_cast<std::int32_t>(c), CellOf(values[static_cast<std::size_t>(r)], types[c]));
        }
    }
    return table;
}

void TJPDataManager::Notice(const std::string& AText) {
    Log(AText);
    if (OnNotice)
        OnNotice(AText);
}

TQEDataTablePtr TJPDataManager::RequestPelmoMatrix(std::string_view AFuncID, std::string_view AParamValues) {
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "SecQuery";
    req->FServerAlias = "PELMODATASERVER";
    req->FMid.clear();
    req->FDataType = dtSnapshot;
    req->FIsPost = true;
    req->FAction = "/Pelmo/DataBroker.aspx?groupname=matrix";
    req->FCompressed = false;
    req->FLocalFile.clear();
    req->FPostStream = BuildMatrixRequestText(AFuncID, AParamValues, ZelmCodes());
    req->FEncrypted = false;
    std::string answer;
    try {
        const ZrPtr<IZrCommPool> pool = pool_();
        if (!pool)
            throw Exception("no communication pool");
        TZrResponseStatus status = rsSuccess;
        pool->HTTPPost(req.get(), {}, status, answer, nullptr);
        if (status != rsSuccess)
            throw Exception("the data broker could not be reached (status " + std::to_string(status) + ")");
    } catch (const std::exception& e) {
        // Told to the page and the log, never by a dialog on this thread.
        Notice(std::string("错误信息：") + e.what());
        return nullptr;
    }
    if (answer.empty())
        return nullptr;
    try {
        TQEDataTablePtr table = DecodeMatrixResponse(answer, AFuncID);
        auto item = std::make_unique<TQEDataHashItem>();
        item->Name = GetUniqueID(AFuncID, AParamValues);
        item->Data = table;
        std::lock_guard<std::mutex> g(lock_);
        items_.Add(std::move(item));
        return table;
    } catch (const std::exception& e) {
        Log(std::string("data broker answer for ") + std::string(AFuncID) + " not read: " + e.what());
        return nullptr;
    }
}

TQEDataTablePtr TJPDataManager::GetTWData(std::string_view AFuncID, std::string_view AParamValues, std::string_view) {
    if (TQEDataTablePtr cached = GetDataTableFromCache(AFuncID, AParamValues))
        return cached;
    return RequestPelmoMatrix(AFuncID, AParamValues);
}

}  // namespace screener::secquery
