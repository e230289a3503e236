/*
 * Feeds a report with research ratings from a cloud view and words its cells. RestartRank and the
 * timer ask for a download through DoRequest; the view's callback then reads the list of codes and
 * passes it to the report's listener. Cells and hints are read afterwards from that same view,
 * with the code and row index resolved to a view row. InitInstance has to run first, as it binds
 * the view and creates the timer.
 */
#include "quotes/special/CelvisReportServer.h"

#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "widgets/report/UGPReport.h"

#include <cmath>

namespace quotes::special {

using platform::text::asciiUpper;

namespace {

constexpr const char* kCelvisReportServerLogName = "sectormap";

// The store's null and what counts as no number.
bool IsEmptyNumber(double v) { return std::fabs(v) <= 1e-8 || std::fabs(v) >= 1.79769313486232E307; }

}  // namespace

// Takes the rating as text and accepts one digit from 1 to 5: "3" picks words[2], "看平". Empty
// text, "0" or a fraction such as "2.5" gives "无".
std::string RatingWord(const std::string& ARatingText) {
    static const char* const words[] = {"强烈看涨", "看涨", "看平", "看跌", "强烈看跌"};
    if (ARatingText.size() == 1 && ARatingText[0] >= '1' && ARatingText[0] <= '5')
        return words[ARatingText[0] - '1'];
    return "无";
}

std::string AttentionWord(double AValue) {
    // A count that is not whole has no word of its own.
    if (AValue != std::floor(AValue) || AValue < 1)
        return "无";
    // Tested before the cast below, so the index stays within 0 to 2: 3 picks words[2], while 4 or
    // a huge count ends here.
    if (AValue >= 4)
        return "三次以上";
    static const char* const words[] = {"首次关注", "二次关注", "三次关注"};
    return words[static_cast<int>(AValue) - 1];
}

// The timer goes first so that no tick can fire a request on an unbound view. The view's callback
// holds this, hence the unbinding.
TZrCelvisReportServer::~TZrCelvisReportServer() {
    m_tTimer.reset();
    m_view.Unbind();
}

void TZrCelvisReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrDynamicReportServer::InitInstance(AServices);
    FSpecial = SpecialServices();
    try {
        if (!FSpecial.ServerAddress)
            throw Exception("no server list");
        (void)FSpecial.ServerAddress("PELMODATASERVER");
    } catch (const std::exception&) {
        // The lookup is only a probe and its address is dropped. Throwing here leaves the steps
        // below undone: no view is bound and no timer created.
        throw Exception("找不到Celvis页面服务器!");
    }
    m_view.Bind(FSpecial.CloudDataMgr.get(), kViewName,
                [this](bool ARet, const std::string& AError) { OnCloudDataUpdate(ARet, AError); });
    // Created after the view is bound, because a tick goes straight to m_view.Fire().
    m_tTimer = std::make_unique<TSpecialTimer>(FServices.StartTimer, kRefreshMs, [this] { DoRequest(); });
}

// Does nothing unless the rank is open, and logs only when the view took the request. The answer
// arrives later in OnCloudDataUpdate.
void TZrCelvisReportServer::DoRequest() {
    FThread.check();
    if (FRankStatus != reports::rsOpen || !m_view.Fire())
        return;
    SpecialLog(FSpecial, kCelvisReportServerLogName, "Fire Requested!");
}

// Asks at once instead of waiting a whole interval, then lets the timer repeat it. There is no
// timer until InitInstance has succeeded.
void TZrCelvisReportServer::RestartRank() {
    DoRequest();
    if (m_tTimer)
        m_tTimer->SetEnabled(true);
}

void TZrCelvisReportServer::OnCloudDataUpdate(bool, const std::string&) {
    // A failed download still re-reads the local view.
    if (!FOnListUpdate || !m_view.Item())
        return;
    // Set before the listener runs, so a request made from inside it passes the status check in
    // DoRequest.
    FRankStatus = reports::rsOpen;
    const std::vector<std::string> list = m_view.ReadList(FServices.SecurityByCode);
    FOnListUpdate(list);
    SpecialLog(FSpecial, kCelvisReportServerLogName, platform::text::joinDelimited(list));
}

// Number and Text use the view's item without a test. DealSpecialField and GetDataVale return
// early when there is none, and a new caller must do the same.
double TZrCelvisReportServer::Number(const char* AName, int ARow) const {
    return m_view.Item()->ValueAsDouble(AName, ARow);
}

std::string TZrCelvisReportServer::Text(const std::string& AName, int ARow) const {
    return m_view.Item()->ValueAsString(AName, ARow);
}

// Compares one price from each forecast: the low end, or the high end where the low is empty. With
// only a high of 12 now and a low of 10 before, 12 is compared with 10 and the result is Raised.
// If either forecast has neither end, there is no direction.
TZrCelvisReportServer::TDirection TZrCelvisReportServer::PriceDirection(int ARow) const {
    const double low = Number("LOWESTTARGETPRICE", ARow), high = Number("HIGHESTTARGETPRICE", ARow);
    const double lastLow = Number("LASTLOWESTTARGETPRICE", ARow), lastHigh = Number("LASTHIGHESTTARGETPRICE", ARow);
    if ((IsEmptyNumber(low) && IsEmptyNumber(high)) || (IsEmptyNumber(lastLow) && IsEmptyNumber(lastHigh)))
        return TDirection::None;
    const double now = IsEmptyNumber(low) ? high : low;
    const double before = IsEmptyNumber(lastLow) ? lastHigh : lastLow;
    return now > before ? TDirection::Raised : TDirection::Lowered;
}

// Needs both figures; an EPS of zero counts as empty in IsEmptyNumber and so gives no direction.
TZrCelvisReportServer::TDirection TZrCelvisReportServer::EpsDirection(int ARow) const {
    const double latest = Number("LATESTEPS", ARow), last = Number("LASTEPS", ARow);
    if (IsEmptyNumber(latest) || IsEmptyNumber(last))
        return TDirection::None;
    return latest > last ? TDirection::Raised : TDirection::Lowered;
}

// Two ends are joined by "~", and a single one stands alone. Empty text means neither is known,
// which HintOf uses to leave out the price line.
std::string TZrCelvisReportServer::TargetPriceText(int ARow) const {
    const double low = Number("LOWESTTARGETPRICE", ARow), high = Number("HIGHESTTARGETPRICE", ARow);
    if (IsEmptyNumber(low))
        return IsEmptyNumber(high) ? std::string() : ShortDecimal(high);
    std::string text = ShortDecimal(low);
    if (!IsEmptyNumber(high))
        text += "~" + ShortDecimal(high);
    return text;
}

// The base class gets the first chance at the field. True means AItem has been filled; false
// leaves the field to the caller. strText is what the cell words, while strData often holds a
// different, plainer value.
bool TZrCelvisReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                             const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrDynamicReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (!m_view.Item())
        return false;
    const int row = m_view.RowOf(AStockCode, ARowIndex);
    // Only the field's name is matched without regard to case; MapName goes to the view as it is.
    const std::string name = asciiUpper(AFieldInfo.Name);
    const TQuoteColors colors = SpecialColors(FSpecial);
    // Appends to the text it is given and colours the item. With TDirection::None both stay as
    // they were.
    auto arrow = [&](TDirection d, std::string& text) {
        if (d == TDirection::Raised) {
            text += " ↑";
            AItem.crText = colors.Rise;
        } else if (d == TDirection::Lowered) {
            text += " ↓";
            AItem.crText = colors.Fall;
        }
    };
    if (name == "REPORTID" || name == "ORGANIZATION") {
        AItem.strText = AItem.strData = Text(AFieldInfo.MapName, row);
    } else if (name == "NEWTIME") {
        // Takes month and day from text that starts with year, month and day as digits: "20240315"
        // becomes "03-15". Text shorter than eight characters leaves just "-", and the length test
        // keeps substr from throwing.
        const std::string t = Text(AFieldInfo.MapName, row);
        AItem.strText = AItem.strData =
            (t.size() >= 8 ? t.substr(4, 2) : std::string()) + "-" + (t.size() >= 8 ? t.substr(6, 2) : std::string());
    } else if (name == "RESEARCHER") {
        const double rank = Number("ORDEROFCAST", row);
        AItem.strText = Text("RESEARCHER", row);
        // The data starts with 10 less the rank, so rank 1 gives 9 before the name and a missing
        // rank gives 10.
        AItem.strData = ShortDecimal(10 - (IsEmptyNumber(rank) ? 0 : rank)) + AItem.strText;
    } else if (name == "ATTENTIONRATE") {
        double v = Number(AFieldInfo.MapName.c_str(), row);
        if (std::fabs(v) <= 1e-8)
            v = 0;
        AItem.strText = AttentionWord(v);
        // The data is the count plus 100: no attention gives 100, three times gives 103.
        AItem.strData = ShortDecimal(v + 100);
    } else if (name == "RATING") {
        double v = Number("STANDARDRATING", row);
        if (std::fabs(v) <= 1e-8)
            v = 0;
        AItem.strText = RatingWord(ShortDecimal(v));
        AItem.strData = ShortDecimal(v);
    } else if (name == "EPS") {
        const double latest = Number("LATESTEPS", row);
        if (IsEmptyNumber(latest)) {
            AItem.strText = "无";
            AItem.strData.clear();
        } else {
            // Stored before the arrow is added, so the data stays a bare number.
            AItem.strData = ShortDecimal(latest);
            std::string text = AItem.strData;
            arrow(EpsDirection(row), text);
            AItem.strText = text;
        }
    } else if (name == "TARGETPRICE") {
        const double low = Number("LOWESTTARGETPRICE", row), high = Number("HIGHESTTARGETPRICE", row);
        std::string text;
        if (IsEmptyNumber(low) && IsEmptyNumber(high)) {
            text = "无";
            AItem.strData = "100";
        } else {
            // The same choice of end as in PriceDirection. A price of 10 is stored as 110, and a
            // row without prices gets 100, as if its price were 0.
            const double key = IsEmptyNumber(low) ? high : low;
            text = TargetPriceText(row);
            AItem.strData = ShortDecimal(key + 100);
        }
        // Also reached with "无", which stays without an arrow because PriceDirection finds no
        // current price.
        arrow(PriceDirection(row), text);
        AItem.strText = text;
    } else {
        return false;
    }
    return true;
}

// Builds the hint line by line. The heading needs a security found for the code, and the price and
// EPS lines appear only when there is a number; their direction word is empty when there is
// nothing to compare.
std::string TZrCelvisReportServer::HintOf(const std::string& ACode, int ARow) const {
    std::string hint;
    if (FServices.SecurityByCode)
        if (ZrPtr<IZrSecurity> sec = FServices.SecurityByCode(ACode))
            hint += "【" + sec->GetStockCode() + "】  " + sec->GetStockName() + "\n";
    double rating = Number("STANDARDRATING", ARow);
    if (std::fabs(rating) <= 1e-8)
        rating = 0;
    hint += Text("RATEDIRECTION", ARow) + "投资评级为 \"" + RatingWord(ShortDecimal(rating)) + "\"\n";
    auto word = [](TDirection d) { return d == TDirection::Raised ? "上调" : d == TDirection::Lowered ? "下调" : ""; };
    const std::string price = TargetPriceText(ARow);
    if (!price.empty())
        hint += std::string(word(PriceDirection(ARow))) + "目标价为 \"" + price + "\"\n";
    const double eps = Number("LATESTEPS", ARow);
    if (!IsEmptyNumber(eps))
        hint += std::string(word(EpsDirection(ARow))) + "预测EPS为 \"" + ShortDecimal(eps) + "\"\n";
    double rank = Number("ORDEROFCAST", ARow);
    if (std::fabs(rank) <= 1e-8)
        rank = 0;
    hint += "——" + Text("RESEARCHER", ARow) + "," + Text("YEAR", ARow) + "年新财富" + Text("INDUSTRY", ARow) +
            "行业第" + ShortDecimal(rank) + "名";
    return hint;
}

// AColIndex picks the type in which the value is read, not a column: 0 a double, 1 text, 2 an
// integer. Any other index, or a view without an item, gives an empty value.
reports::TZrReportValue TZrCelvisReportServer::GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                                           std::int32_t, int ARowIndex, int AColIndex) {
    if (!m_view.Item())
        return {};
    const int row = m_view.RowOf(AStockCode, ARowIndex);
    // Checked ahead of the switch, so a hint comes back as text whatever AColIndex says. The name
    // must be in capitals here.
    if (AIndexName == "HINT")
        return HintOf(AStockCode, row);
    switch (AColIndex) {
        case 0:
            return m_view.Item()->ValueAsDouble(AIndexName, row);
        case 1:
            return m_view.Item()->ValueAsString(AIndexName, row);
        case 2:
            return static_cast<double>(m_view.Item()->ValueAsInt(AIndexName, row));
        default:
            return {};
    }
}

}  // namespace quotes::special
