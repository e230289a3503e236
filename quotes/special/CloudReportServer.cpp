#include "quotes/special/CloudReportServer.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotes/data/cloud/uZrCloudDataMgr.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::special {

using platform::text::asciiUpper;

namespace {

constexpr const char* kLogName = "CloudReportLog";

bool IsPercentColumn(const std::string& AName) {
    for (const char* n : {"ADDRANGE", "LASTHOLD", "NOWHOLD", "TONOW", "TONOW1", "TONOW2", "TONOW3"})
        if (AName == n)
            return true;
    return false;
}

std::string CommaText(const std::vector<std::string>& AList) {
    std::string s;
    for (const std::string& c : AList) {
        if (!s.empty())
            s += ',';
        s += c;
    }
    return s;
}

}  // namespace

std::string HolderLines(const std::string& AText) {
    std::string out;
    auto line = [&](const std::string& piece) {
        const std::size_t comma = piece.find(',');
        const std::string name = comma == std::string::npos ? std::string() : piece.substr(0, comma);
        const std::string percent = comma == std::string::npos ? piece : piece.substr(comma + 1);
        out += name + "   持有" + Fixed2(TextToNumber(percent)) + "%\n";
    };
    std::size_t start = 0;
    for (;;) {
        const std::size_t semi = AText.find(';', start);
        if (semi == std::string::npos) {
            if (start < AText.size())
                line(AText.substr(start));
            break;
        }
        line(AText.substr(start, semi - start));
        start = semi + 1;
    }
    return out;
}

std::string CloudDateText(double AValue) {
    const double whole = std::trunc(AValue);
    if (whole == 0)
        return "0";
    if (whole < 18491231 || whole > 21991231)
        return "1900-01-01";
    const auto n = static_cast<std::int64_t>(whole);
    const int y = static_cast<int>(n / 10000), m = static_cast<int>(n / 100 % 100), d = static_cast<int>(n % 100);
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return "1900-01-01";
    return std::to_string(y) + "-" + two(m) + "-" + two(d);
}

TZrCloudReportServer::~TZrCloudReportServer() {
    *m_alive = false;
    if (m_ICloudDataRequest) {
        m_ICloudDataRequest->SetOnCloudDataUpdate(nullptr);
        m_ICloudDataRequest->SetOnProgressEvent(nullptr);
    }
}

void TZrCloudReportServer::InitInstance(const TReportServices& AServices) {
    TZrOrvaneReportServer::InitInstance(AServices);
    m_dicCodeOfRow.clear();
}

void TZrCloudReportServer::InitCloudInfo(const std::string& AViewName, std::uint32_t AInterval) {
    SetViewName(AViewName);
    SetReqInterval(AInterval);
    if (FSpecial.CloudDataMgr) {
        m_ICloudDataItem = FSpecial.CloudDataMgr->GetCloudDataItem(FViewName);
        m_ICloudDataRequest = FSpecial.CloudDataMgr->GetCloudDataRequest(FViewName);
    }
    if (m_ICloudDataRequest) {
        std::weak_ptr<bool> alive = m_alive;
        m_ICloudDataRequest->SetOnCloudDataUpdate([this, alive](bool ARet, std::uint32_t, const std::string& AError) {
            if (auto a = alive.lock(); a && *a)
                OnCloudDataUpdate(ARet, AError);
        });
    }
    m_tTimer = std::make_unique<TSpecialTimer>(FServices.StartTimer, kDefaultIntervalMs, [this] { DoRequest(); });
}

void TZrCloudReportServer::DoRequest() {
    if (FRankStatus != reports::rsOpen || !m_ICloudDataRequest)
        return;
    if (auto item = m_ICloudDataRequest->GetRequestItem())
        item->FireRequest(0);
    SpecialLog(FSpecial, kLogName, FViewName + ": Data Request Sended!!");
}

void TZrCloudReportServer::RestartRank() {
    if (FRankStatus == reports::rsOpen && m_ICloudDataRequest) {
        DoRequest();
        if (m_tTimer) {
            m_tTimer->SetInterval(FReqInterval);
            m_tTimer->SetEnabled(true);
        }
    }
    if (FReqInterval != 0 && m_tTimer)
        m_tTimer->SetEnabled(true);
}

void TZrCloudReportServer::OnCloudDataUpdate(bool ARet, const std::string& AErrorInfo) {
    if (!ARet)
        SpecialLog(FSpecial, kLogName, FViewName + ": Data DownLoad Failed!!, Error Info: " + AErrorInfo);
    if (!FOnListUpdate || !m_ICloudDataItem)
        return;
    m_ICloudDataItem->PrepareData();
    FRankStatus = reports::rsOpen;
    m_dicCodeOfRow.clear();
    std::vector<std::string> list;
    const std::int32_t rows = m_ICloudDataItem->GetRowCounts();
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::string code = m_ICloudDataItem->ValueAsString("STOCKCODE", row);
        if (!FServices.SecurityByCode || !FServices.SecurityByCode(code))
            continue;
        list.push_back(code);
        m_dicCodeOfRow.emplace(code, row);
    }
    SpecialLog(FSpecial, kLogName, FViewName + ": " + CommaText(list));
    FOnListUpdate(list);
}

int TZrCloudReportServer::RowOf(const std::string& ACode, int ARowIndex) const {
    auto it = m_dicCodeOfRow.find(ACode);
    return it == m_dicCodeOfRow.end() ? ARowIndex : it->second;
}

bool TZrCloudReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                            const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrOrvaneReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (!m_ICloudDataItem)
        return false;
    const int row = RowOf(AStockCode, ARowIndex);
    const std::string map = asciiUpper(AFieldInfo.MapName);
    if (map.size() <= 6 || map.compare(0, 6, "CLOUD:") != 0)
        return false;
    const std::string column = map.substr(6);
    const std::string name = asciiUpper(AFieldInfo.Name);
    std::string shown, data;
    if (IsPercentColumn(name)) {
        const double v = m_ICloudDataItem->ValueAsDouble(column, row);
        const TQuoteColors colors = SpecialColors(FSpecial);
        if (std::fabs(v) <= kCloudZero) {
            shown = "0.00%";
            data = "0.00";
            AItem.crText = colors.Level;
        } else if (std::fabs(v) >= kCloudNull) {
            shown = data = "-";
            AItem.crText = colors.Level;
        } else {
            data = Fixed2(v);
            shown = data + "%";
            AItem.crText = v > 0 ? colors.Rise : colors.Fall;
        }
    } else if (name == "UPDATEDATE") {
        const std::string text = m_ICloudDataItem->ValueAsString(column, row);
        shown = CloudDateText(TextToNumber(text));
        data = shown;
    } else if (AFieldInfo.DataType == data::reports::rpSingle) {
        const double v = m_ICloudDataItem->ValueAsDouble(column, row);
        shown = data = std::fabs(v) >= kCloudNull ? std::string("-") : Fixed2(v);
    } else {
        shown = data = m_ICloudDataItem->ValueAsString(column, row);
    }
    AItem.strText = shown;
    AItem.strData = data;
    return true;
}

reports::TZrReportValue TZrCloudReportServer::GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                                          std::int32_t, int ARowIndex, int) {
    if (!m_ICloudDataItem || AIndexName != "HINT")
        return {};
    const int row = RowOf(AStockCode, ARowIndex);
    if (FViewName == "VALUEDISCOVERY")
        return m_ICloudDataItem->ValueAsString("ORGANIZATION", row) + "  " +
               m_ICloudDataItem->ValueAsString("RESEARCHER", row) + "  " +
               m_ICloudDataItem->ValueAsString("CELVIS", row);
    if (FViewName == "STRONGHOLDER")
        return "【" + m_ICloudDataItem->ValueAsString("STRONGHOLDER", row) + "】\n" +
               HolderLines(m_ICloudDataItem->ValueAsString("HINT", row));
    return {};
}

}  // namespace quotes::special
