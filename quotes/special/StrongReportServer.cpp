/*
 * Turns pushed lists of quote records into a report list and its cell numbers. RequestList and
 * SetTimeRange each keep their part of the question, and a request goes out once sector, column
 * and range are all known. The answer comes back through the observer into OnStrongStocks, which
 * replaces the kept values and then tells the listeners which codes and fields to read.
 * GetNumberValue answers from those kept values by dictionary id, so it has nothing to give before
 * the first list. InitInstance has to come before any request, because it makes the observer.
 */
#include "quotes/special/StrongReportServer.h"

#include "hqcalc/PackageValues.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"

namespace quotes::special {

using platform::text::asciiUpper;

namespace {

// Text is parsed as a decimal and reads 0 when it is none; the other kinds of value go through
// ItemNumber.
double AsDouble(const hqcalc::TZrItemValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v))
        return platform::text::parseDecimal(*s).value_or(0);
    return hqcalc::ItemNumber(v);
}

}  // namespace

TZrStrongReportServer::~TZrStrongReportServer() {
    // The callback captures this, and the reference-counted observer can outlive the server if
    // something else holds it, so the callback is cleared here. The pointer is null when
    // InitInstance never ran.
    if (m_hqObServer)
        m_hqObServer->OnSetStrongStocks = nullptr;
}

void TZrStrongReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrDynamicReportServerBase::InitInstance(AServices);
    m_hqObServer = zrMake<quotedata::TZrHQQuoteOBServer>();
    m_hqObServer->OnSetStrongStocks = [this](const hqcalc::TTavroQuoteDataDynArray& AList) { OnStrongStocks(AList); };
}

// The sort direction is ignored; only the column takes part in the request.
void TZrStrongReportServer::RequestList(const std::string& AListName, const TZrReportFieldInfo& AFieldInfo,
                                        reports::TZrSortDirection) {
    FThread.check();
    // Sector and column are kept before the checks, so a call that comes before the range is known
    // can be repeated later by SetTimeRange.
    m_strSectorName = AListName;
    m_FieldInfo = AFieldInfo;
    if (AListName.empty() || !m_range || !FServices.Dictionary || !FServices.RequestData)
        return;
    const std::int32_t id = FServices.Dictionary->GetIDByName(AFieldInfo.MapName);
    // A column the dictionary does not know is not asked for.
    if (id <= 0)
        return;
    FServices.RequestData->Request_GetStrongStocks(m_hqObServer.get(), m_strSectorName, id, m_range->Start,
                                                   m_range->End);
}

void TZrStrongReportServer::SetTimeRange(const TStrongTimeRange& ARange) {
    FThread.check();
    m_range = ARange;
    // The kept sector and column go back in by reference, so RequestList assigns each of them to
    // itself; their types have to bear that. Before a column is known the range is only stored.
    if (m_FieldInfo)
        RequestList(m_strSectorName, *m_FieldInfo, hqcalc::sdDesc);
}

void TZrStrongReportServer::OnStrongStocks(const hqcalc::TTavroQuoteDataDynArray& AList) {
    // Without the report's fields or either listener the whole list is dropped, and the values of
    // the list before it stay.
    if (!FReportInfo || !FOnListUpdate || !FOnDataUpdate)
        return;
    // A new list replaces the old values as a whole, so a code that has left the list no longer
    // answers.
    m_diStrongData.emplace();
    std::vector<std::string> codes;
    for (const hqcalc::TTavroQuoteData& record : AList) {
        std::map<std::int32_t, double>& values = (*m_diStrongData)[record.FZelmCode];
        // When a code comes twice in one list, the values of its last record win, while the
        // published list names it twice.
        values.clear();
        // Items and values pair up by index as far as the shorter array goes: three items with two
        // values give two entries.
        for (std::size_t i = 0; i < record.FItemArray.size() && i < record.FValueArray.size(); ++i)
            values[record.FItemArray[i]] = AsDouble(record.FValueArray[i]);
        codes.push_back(record.FZelmCode);
    }
    // The values are in place before this call, so a listener that reads cells at once finds the
    // new ones.
    FOnListUpdate(codes);
    std::vector<std::string> names;
    // Local fields are not announced, as this list brings no new value for them.
    for (const auto& field : FReportInfo->FieldInfos)
        if (field && !field->IsLocal)
            names.push_back(field->Name);
    reports::TZrReportUpdateList update;
    for (const std::string& code : codes)
        update[code] = names;
    FOnDataUpdate(update);
}

bool TZrStrongReportServer::GetNumberValue(const std::string& AStockCode, const std::string& AName, double& AValue,
                                           const TZrReportFieldInfo& AFieldInfo) {
    AValue = 0;
    if (!m_diStrongData)
        return false;
    const std::string upper = asciiUpper(AName);
    // This name gives 0 for whatever code is asked, needing no dictionary entry, but only after a
    // first list has arrived.
    if (upper == "{$ZERO}")
        return true;
    // The base's formats ask by format name; the column names the item.
    const std::string dictName = upper == "PREVCLOSE" ? std::string("PrevClose") : AFieldInfo.MapName;
    if (dictName.empty() || !FServices.Dictionary)
        return false;
    auto entry = m_diStrongData->find(AStockCode);
    if (entry == m_diStrongData->end())
        return false;
    const std::int32_t id = FServices.Dictionary->GetIDByName(dictName);
    if (id <= 0)
        return false;
    auto value = entry->second.find(id);
    if (value == entry->second.end())
        return false;
    // Kept values are unscaled and the column's divisor applies on each read: a kept 250000 with a
    // divisor of 10000 reads 25.
    AValue = value->second / AFieldInfo.DivNum();
    return true;
}

bool TZrStrongReportServer::GetStringValue(const std::string&, const std::string&, std::string& AText,
                                           const TZrReportFieldInfo&) {
    // This server has no texts of its own: the text is emptied and the answer is false for each
    // column.
    AText.clear();
    return false;
}

}  // namespace quotes::special
