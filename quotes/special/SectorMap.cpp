/*
 * Turns a sector name into a download and the stored result into colour bands. RequestHis takes
 * the start from the store and the end from the latest trade date, then attaches a fresh analysis
 * and fires the request. The analysis lays the report out as one row per member and day, and
 * carries the smoothed value on from the stored one. TSectorMapDataItem reads rows back and also
 * mixes a live figure into a band for today. A store item answers for the statement prepared last,
 * so PrepareData and the reads that depend on it must stay together.
 */
#include "quotes/special/SectorMap.h"

#include "core/contracts/ISession.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "screener/broker/PelmoReport.h"

#include <cmath>

namespace quotes::special {

namespace {

constexpr const char* kTable = "SECTORMAP";

// Empty text gives an empty list, not one empty code. Empty parts in between are kept, so "a,,b"
// gives three entries and positions still match the text.
std::vector<std::string> SplitComma(const std::string& AText) {
    std::vector<std::string> out;
    if (AText.empty())
        return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = AText.find(',', start);
        out.push_back(AText.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

std::string JoinComma(const std::vector<std::string>& AList) {
    std::string s;
    for (const std::string& c : AList)
        s += (s.empty() ? "" : ",") + c;
    return s;
}

}  // namespace

// The first limit not below the value decides: 0.039 is band 4, 0.04 is band 5, and anything above
// 0.53 is band 8. The limits must stay in ascending order for this scan to work.
int SectorMapBand(double v) {
    static const double limits[] = {-0.391, -0.205, -0.077, 0.039, 0.159, 0.302, 0.53};
    for (int i = 0; i < 7; ++i)
        if (v <= limits[i])
            return i + 1;
    return 8;
}

// The values a query binds, in the order of its parameters.
std::vector<std::string> Values(std::initializer_list<std::string> AValues) { return AValues; }

// ---- analysis ----

TSectorMapAnalysis::TSectorMapAnalysis(std::shared_ptr<quotedata::cloud::ICloudDataItem> AStore)
    : m_store(std::move(AStore)) {}

// Must run before the store asks for values, since NextEma continues from the list filled here. If
// the first member has no stored rows, the list stays empty and members start from their first
// downloaded value.
void TSectorMapAnalysis::SetData(const std::string& AData) {
    FData = AData;
    m_lstZelmCode = SplitComma(AData);
    if (m_lstZelmCode.empty() || !m_store)
        return;
    m_lstPrevEMA.clear();
    m_store->PrepareData("select * from SECTORMAP_VIEW where STOCKCODE=$CODE", Values({m_lstZelmCode[0]}));
    if (m_store->GetRowCounts() <= 0)
        return;
    for (const std::string& code : m_lstZelmCode) {
        m_store->PrepareData("select STOCKCODE,max(DATE),EMA from SECTORMAP_VIEW where STOCKCODE=$CODE",
                             Values({code}));
        // Stopping, rather than skipping the member, keeps list index and member index equal. The
        // members from here on have no entry, and NextEma starts them afresh.
        if (m_store->GetRowCounts() != 1)
            break;
        m_lstPrevEMA.push_back(m_store->ValueAsDouble("EMA", 0));
    }
}

// The date column is not a member, so 5 records with 3 columns give 5 * 2 = 10 rows. A null report
// or one with just the date gives none. The pointer is kept, so the report must outlive the
// GetValueText calls.
void TSectorMapAnalysis::AnalysisReport(screener::broker::TPelmoReport* AReport) {
    FReport = AReport;
    FRowCount = 0;
    if (AReport && AReport->Columns.size() > 1)
        FRowCount = AReport->RecCount() * static_cast<std::int32_t>(AReport->Columns.size() - 1);
}

// Carries one running value per member across days: a previous 0.2 and a new 1.3 give (9 * 0.2 + 2
// * 1.3) / 11 = 0.4, which becomes the previous value for the next day.
double TSectorMapAnalysis::NextEma(std::size_t AMember, double AValue) {
    // Stored values cover an unbroken run from member 0, so with rows asked in order this adds one
    // entry at a time.
    if (AMember >= m_lstPrevEMA.size()) {
        // No previous EMA: the member's first value starts it.
        m_lstPrevEMA.resize(AMember + 1, AValue);
        m_lstPrevEMA[AMember] = AValue;
        return AValue;
    }
    m_lstPrevEMA[AMember] = SectorMapEma(m_lstPrevEMA[AMember], AValue);
    return m_lstPrevEMA[AMember];
}

std::string TSectorMapAnalysis::GetValueText(std::int32_t ARow, std::int32_t ACol) {
    if (!FReport || FReport->Columns.size() < 2 || ARow < 0 || ARow >= FRowCount)
        return {};
    const auto n = static_cast<std::int32_t>(FReport->Columns.size() - 1);
    // Members vary fastest: with n = 2, row 5 is member 1 on day 2. Its value sits in report
    // column member + 1, as column 0 holds the date.
    const std::int32_t member = ARow % n, day = ARow / n;
    switch (ACol) {
        case 0:
            return static_cast<std::size_t>(member) < m_lstZelmCode.size()
                       ? m_lstZelmCode[static_cast<std::size_t>(member)]
                       : std::string();
        case 1:
            return quotedata::cloud::CloudColumnValueToText(*FReport, day, 0);
        case 2:
            return quotedata::cloud::CloudColumnValueToText(*FReport, day, member + 1);
        case 3: {
            const double x = TextToNumber(quotedata::cloud::CloudColumnValueToText(*FReport, day, member + 1));
            return ShortDecimal(NextEma(static_cast<std::size_t>(member), x));
        }
        default:
            return {};
    }
}

// ---- request ----

TSectorMapRequest::TSectorMapRequest(quotedata::IGlobalRealTimeData* AStore, const TSpecialServices& AServices)
    : m_iGlobalRealTimeData(AStore), FServices(AServices) {
    if (FServices.CloudDataMgr) {
        m_ICloudDataRequest = FServices.CloudDataMgr->GetCloudDataRequest(kTable);
        m_ICloudDataItem = FServices.CloudDataMgr->GetCloudDataItem(kTable);
    }
    if (m_ICloudDataRequest) {
        // The request object is shared and can outlive this one, so its handlers test the weak
        // pointer before touching any member through this. They read the outer callbacks when
        // called, so those can be set or replaced after construction.
        std::weak_ptr<bool> alive = m_alive;
        m_ICloudDataRequest->SetOnCloudDataUpdate(
            [this, alive](bool ARet, std::uint32_t AData, const std::string& AError) {
                if (alive.lock() && FOnCloudDataUpdate)
                    FOnCloudDataUpdate(ARet, AData, AError);
            });
        m_ICloudDataRequest->SetOnProgressEvent([this, alive](std::int32_t AProgress, std::uint32_t AData) {
            if (alive.lock() && FOnProgressNotify)
                FOnProgressNotify(AProgress, AData);
        });
    }
}

TSectorMapRequest::~TSectorMapRequest() {
    // Expires the handlers' weak pointers first, so a handler that still runs from here on does
    // nothing.
    m_alive.reset();
    if (m_ICloudDataRequest) {
        m_ICloudDataRequest->SetOnCloudDataUpdate(nullptr);
        m_ICloudDataRequest->SetOnProgressEvent(nullptr);
    }
}

std::string TSectorMapRequest::LastStoredDate(const std::string& ACode) {
    std::string date = FFirstTradeDate;
    if (!m_ICloudDataItem)
        return date;
    // The plain query tests for rows first, because a max() select without grouping returns one
    // row even when nothing matches. Asking it alone could replace the first date with an empty
    // maximum.
    m_ICloudDataItem->PrepareData("SELECT STOCKCODE, DATE, EMA FROM SECTORMAP_VIEW WHERE STOCKCODE=$CODE",
                                  Values({ACode}));
    if (m_ICloudDataItem->GetRowCounts() <= 0)
        return date;
    m_ICloudDataItem->PrepareData("SELECT STOCKCODE, max(DATE), EMA FROM SECTORMAP_VIEW WHERE STOCKCODE=$CODE",
                                  Values({ACode}));
    if (m_ICloudDataItem->GetRowCounts() == 1)
        date = m_ICloudDataItem->ValueAsString("max(DATE)", 0);
    return date;
}

std::string TSectorMapRequest::LatestTradeDate() {
    // The calendar date is the fallback; a live value that is not null overwrites it.
    std::int64_t date = FServices.LatestTradeDate ? FServices.LatestTradeDate() : 0;
    if (m_iGlobalRealTimeData)
        if (ZrPtr<quotedata::IRealTimeItem> item = m_iGlobalRealTimeData->GetRealTimeItem("000001.SH"))
            if (!item->IsNullByName("TradeDate"))
                date = static_cast<std::int64_t>(std::trunc(item->GetDoubleDataByName("TradeDate")));
    return std::to_string(date);
}

void TSectorMapRequest::RequestHis(const std::string& ASectorName, std::uint32_t AData,
                                   const std::string& AKnownTradeDate) {
    if (!m_ICloudDataRequest)
        return;
    std::shared_ptr<quotedata::cloud::IRequestItem> item = m_ICloudDataRequest->GetRequestItem();
    ZrPtr<IZrSector> sector = FServices.ContextSector ? FServices.ContextSector(ASectorName) : nullptr;
    if (!sector || !item) {
        // Reported, so the map stops waiting and shows its error.
        if (FOnCloudDataUpdate)
            FOnCloudDataUpdate(false, AData, "no sector named " + ASectorName);
        return;
    }
    const TStringList members = sector->GetElements();
    // The first member stands for the whole sector: its last stored date becomes the start for all
    // members.
    const std::string start = members.empty() ? FFirstTradeDate : LastStoredDate(members.front());
    // A sector with nothing stored must not be held back by an earlier request. If the last
    // request date is 20240510 and the start is 20100101, the date falls back to 20100101 and the
    // full download fires.
    if (FLastRequestDate.empty() || start == FFirstTradeDate)
        FLastRequestDate = start;
    std::string end = LatestTradeDate();
    if (end == "0")
        end = AKnownTradeDate;
    if (end.empty() || end == "0") {
        if (FOnCloudDataUpdate)
            FOnCloudDataUpdate(false, AData, "the latest trade date is not known yet");
        return;
    }
    // Dates are yyyymmdd text of equal length, so comparing strings compares days. The end date is
    // recorded before firing, so a repeat call for a sector with stored rows reports success
    // without a second download.
    if (FLastRequestDate < end) {
        FLastRequestDate = end;
        const std::string codes = JoinComma(members);
        item->SetRequestParam("startDate", start);
        item->SetRequestParam("endDate", end);
        item->SetRequestParam("zelmCodes", codes);
        m_analysis = std::make_shared<TSectorMapAnalysis>(m_ICloudDataItem);
        item->SetReportAnalysis(m_analysis);
        // The codes and previous smoothed values must be in place before FireRequest. The same
        // joined text goes into the request and the analysis, which ties report columns to member
        // positions.
        m_analysis->SetData(codes);
        item->FireRequest(101);
    } else if (FOnCloudDataUpdate) {
        FOnCloudDataUpdate(true, AData, std::string());
    }
}

// ---- data item ----

TSectorMapDataItem::TSectorMapDataItem(quotedata::IGlobalRealTimeData* AStore, const TSpecialServices& AServices)
    : m_iGlobalRealTimeData(AStore) {
    if (AServices.CloudDataMgr)
        m_ICloudDataItem = AServices.CloudDataMgr->GetCloudDataItem(kTable);
}

void TSectorMapDataItem::PrepareData(const std::string& ACode, const std::string& AStartDate,
                                     const std::string& AEndDate) {
    if (!m_ICloudDataItem)
        return;
    m_ICloudDataItem->PrepareData(
        "SELECT * FROM SECTORMAP_VIEW WHERE (STOCKCODE=$CODE) AND (DATE>=$START) AND (DATE<=$END) ORDER BY DATE ASC",
        Values({ACode, AStartDate, AEndDate}));
}

std::int32_t TSectorMapDataItem::GetCount() { return m_ICloudDataItem ? m_ICloudDataItem->GetRowCounts() : 0; }

std::string TSectorMapDataItem::ValueAsString(std::int32_t ACol, std::int32_t ARow) {
    // The store call takes the row first, the reverse of this method's order.
    return m_ICloudDataItem ? m_ICloudDataItem->ValueAsString(ARow, ACol) : std::string();
}

std::string TSectorMapDataItem::ValueAsString(const std::string& AName, std::int32_t ARow) {
    return m_ICloudDataItem ? m_ICloudDataItem->ValueAsString(AName, ARow) : std::string();
}

int TSectorMapDataItem::GetColorMap(std::int32_t ARow) {
    // Without a store the value counts as 0, which is band 4.
    return m_ICloudDataItem ? SectorMapBand(m_ICloudDataItem->ValueAsDouble("EMA", ARow)) : SectorMapBand(0);
}

// A value found is cached for the life of this object, while a failed lookup is tried again. A
// lookup that misses the cache runs its own statement on the shared store item, so rows from
// PrepareData must be read before it or prepared again.
double TSectorMapDataItem::LastChange(const std::string& ACode) {
    auto it = m_dicCodeOfLastChange.find(ACode);
    if (it != m_dicCodeOfLastChange.end())
        return it->second;
    if (!m_ICloudDataItem)
        return 0;
    m_ICloudDataItem->PrepareData("select max(DATE),INCREASERATION from SECTORMAP WHERE (STOCKCODE=$CODE)",
                                  Values({ACode}));
    if (m_ICloudDataItem->GetRowCounts() != 1)
        return 0;
    const double v = m_ICloudDataItem->ValueAsDouble("INCREASERATION", 0);
    m_dicCodeOfLastChange[ACode] = v;
    return v;
}

int TSectorMapDataItem::GetLatestColorMap(const std::string& ACode) {
    if (!m_iGlobalRealTimeData)
        return 0;
    ZrPtr<quotedata::IRealTimeItem> item = m_iGlobalRealTimeData->GetRealTimeItem(ACode);
    if (!item || item->IsNullByName("IndCompareRange"))
        return 0;
    // Weighs today against the stored change as 2 to 9. A live 0.01 becomes 1, and with a stored
    // 0.2 the result is (2 + 1.8) / 11 = 0.345, band 7.
    const double today = item->GetDoubleDataByName("IndCompareRange") * 100;
    return SectorMapBand((2 * today + 9 * LastChange(ACode)) / 11);
}

}  // namespace quotes::special
