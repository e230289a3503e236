/*
 * Turns the rows of a named cloud view into list codes, cell texts and hints. InitCloudInfo binds
 * the view and makes the timer; a ranking restart or a timer tick then fires a download, whose
 * completion re-reads the view and passes the codes to FOnListUpdate. That same read fills the
 * code-to-row map through which cells and hints find their row, so both depend on the latest list.
 */
#include "quotes/special/CloudReportServer.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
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

}  // namespace

// "A,5.2;B,3" becomes "A   持有5.20%\nB   持有3.00%\n". A piece without a comma is taken as a bare
// percentage with an empty name.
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
            // A closing semicolon adds no line, whereas an empty piece between two semicolons
            // does.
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
    // 20240315 splits into 2024, 3 and 15 and gives "2024-03-15"; 20241301 yields month 13 and
    // falls back to "1900-01-01".
    const int y = static_cast<int>(n / 10000), m = static_cast<int>(n / 100 % 100), d = static_cast<int>(n % 100);
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return "1900-01-01";
    return std::to_string(y) + "-" + two(m) + "-" + two(d);
}

TZrCloudReportServer::~TZrCloudReportServer() {
    // The timer's tick and the view's completion both call into this object, so both are cut off
    // before its members go.
    m_tTimer.reset();
    m_view.Unbind();
}

void TZrCloudReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrOrvaneReportServer::InitInstance(AServices);
    // With the map empty, RowOf answers with the caller's own row index until the next list is
    // read.
    m_view.ClearRows();
}

void TZrCloudReportServer::InitCloudInfo(const std::string& AViewName, std::uint32_t AInterval) {
    FThread.check();
    SetViewName(AViewName);
    SetReqInterval(AInterval);
    // FViewName has to be set by now, as it selects the view. Binding again lets the earlier view
    // go, so the call may be repeated with another name.
    m_view.Bind(FSpecial.CloudDataMgr.get(), FViewName,
                [this](bool ARet, const std::string& AError) { OnCloudDataUpdate(ARet, AError); });
    // The default is only a starting value; RestartRank puts FReqInterval in its place once the
    // view has a request.
    m_tTimer = std::make_unique<TSpecialTimer>(FServices.StartTimer, kDefaultIntervalMs, [this] { DoRequest(); });
}

void TZrCloudReportServer::DoRequest() {
    FThread.check();
    // The status is tested before Fire, so a tick on a closed list starts no download and writes
    // no log line.
    if (FRankStatus != reports::rsOpen || !m_view.Fire())
        return;
    SpecialLog(FSpecial, kLogName, FViewName + ": Data Request Sended!!");
}

void TZrCloudReportServer::RestartRank() {
    if (FRankStatus == reports::rsOpen && m_view.HasRequest()) {
        DoRequest();
        if (m_tTimer) {
            m_tTimer->SetInterval(FReqInterval);
            m_tTimer->SetEnabled(true);
        }
    }
    // This also enables the timer for a list that is closed or has no request item. DoRequest
    // turns those ticks away until both conditions are met.
    if (FReqInterval != 0 && m_tTimer)
        m_tTimer->SetEnabled(true);
}

void TZrCloudReportServer::OnCloudDataUpdate(bool ARet, const std::string& AErrorInfo) {
    // A failure is only logged. The list is still read and delivered from what the view's item
    // holds.
    if (!ARet)
        SpecialLog(FSpecial, kLogName, FViewName + ": Data DownLoad Failed!!, Error Info: " + AErrorInfo);
    if (!FOnListUpdate || !m_view.Item())
        return;
    FRankStatus = reports::rsOpen;
    const std::vector<std::string> list = m_view.ReadList(FServices.SecurityByCode);
    SpecialLog(FSpecial, kLogName, FViewName + ": " + platform::text::joinDelimited(list));
    FOnListUpdate(list);
}

bool TZrCloudReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                            const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrOrvaneReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (!m_view.Item())
        return false;
    const int row = m_view.RowOf(AStockCode, ARowIndex);
    const std::string map = asciiUpper(AFieldInfo.MapName);
    // The prefix takes 6 characters and at least one must follow: "cloud:nowhold" is upper-cased
    // and gives column "NOWHOLD", while "CLOUD:" alone is left unhandled.
    if (map.size() <= 6 || map.compare(0, 6, "CLOUD:") != 0)
        return false;
    const std::string column = map.substr(6);
    const std::string name = asciiUpper(AFieldInfo.Name);
    std::string shown, data;
    if (IsPercentColumn(name)) {
        const double v = m_view.Item()->ValueAsDouble(column, row);
        const TQuoteColors colors = SpecialColors(FSpecial);
        if (std::fabs(v) <= kCloudZero) {
            shown = "0.00%";
            data = "0.00";
            AItem.crText = colors.Level;
        } else if (std::fabs(v) >= kCloudNull) {
            shown = data = "-";
            AItem.crText = colors.Level;
        } else {
            // The data text carries no percent sign because the column compare parses it as a
            // number: 3.5 is stored as "3.50" and shown as "3.50%" in the rise colour. Zero and
            // null were taken out above, so the sign alone decides the colour here.
            data = Fixed2(v);
            shown = data + "%";
            AItem.crText = v > 0 ? colors.Rise : colors.Fall;
        }
    } else if (name == "UPDATEDATE") {
        const std::string text = m_view.Item()->ValueAsString(column, row);
        shown = CloudDateText(TextToNumber(text));
        data = shown;
    } else if (AFieldInfo.DataType == quotedata::reports::rpSingle) {
        const double v = m_view.Item()->ValueAsDouble(column, row);
        shown = data = std::fabs(v) >= kCloudNull ? std::string("-") : Fixed2(v);
    } else {
        shown = data = m_view.Item()->ValueAsString(column, row);
    }
    AItem.strText = shown;
    AItem.strData = data;
    return true;
}

reports::TZrReportValue TZrCloudReportServer::GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                                          std::int32_t, int ARowIndex, int) {
    if (!m_view.Item() || AIndexName != "HINT")
        return {};
    const int row = m_view.RowOf(AStockCode, ARowIndex);
    // The hint depends on the bound view, matched by its exact name. Other views return an empty
    // value, which the hover handler turns into empty hint text.
    if (FViewName == "VALUEDISCOVERY")
        return m_view.Item()->ValueAsString("ORGANIZATION", row) + "  " +
               m_view.Item()->ValueAsString("RESEARCHER", row) + "  " + m_view.Item()->ValueAsString("CELVIS", row);
    if (FViewName == "STRONGHOLDER")
        return "【" + m_view.Item()->ValueAsString("STRONGHOLDER", row) + "】\n" +
               HolderLines(m_view.Item()->ValueAsString("HINT", row));
    return {};
}

}  // namespace quotes::special
