/*
 * Runs the widget side of a cloud-view list. The server stays closed from initialisation until the
 * first show, when it receives the view name and interval, is opened and starts ranking. Each list
 * that comes back is published as a sector before the base class handles it. Sorting and hovering
 * both work on what the server left in the grid: cell data text for the compares, row codes and
 * lParam for the hints.
 */
#include "quotes/special/CloudReport.h"

#include "quotes/special/CloudReportServer.h"
#include "quotes/special/SpecialListWidgets.h"
#include "widgets/frame/GraphicsFrame.h"

#include <variant>

#include <charconv>
#include <cmath>

namespace quotes::special {

namespace {

int Sign(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

// A column past the row's last cell reads as empty text, so rows of unequal length can still be
// compared.
const std::string& DataOf(const ::widgets::tagGridRow& ARow, std::uint32_t ACol) {
    static const std::string none;
    return ACol < static_cast<std::uint32_t>(ARow.vctItem.Count())
               ? ARow.vctItem.GetItemPtr(static_cast<int>(ACol))->strData
               : none;
}

// A count that is not an integer sorts as 0.
std::int64_t CountOf(const std::string& AText) {
    std::int64_t v = 0;
    // The parse must use up the whole text: "12" gives 12, but "12.5" stops at the point and gives
    // 0.
    const auto r = std::from_chars(AText.data(), AText.data() + AText.size(), v);
    return r.ec == std::errc() && r.ptr == AText.data() + AText.size() ? v : 0;
}

}  // namespace

::widgets::TSortCompare CloudColumnCompare(const reports::TZrReportFieldInfo& AFieldInfo) {
    // The names are tested before the data type, so a count column declared rpSingle still sorts
    // as an integer.
    if (AFieldInfo.Name == "SAMECOUNT" || AFieldInfo.Name == "STOCKCOUNT")
        return [](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t col) {
            const std::int64_t a = CountOf(DataOf(l, col)), b = CountOf(DataOf(r, col));
            return a == b ? 0 : (a > b ? 1 : -1);
        };
    if (AFieldInfo.DataType == quotedata::reports::rpSingle)
        return [](const ::widgets::tagGridRow& l, const ::widgets::tagGridRow& r, std::uint32_t col) {
            const double d = TextToNumber(DataOf(l, col)) - TextToNumber(DataOf(r, col));
            return std::fabs(d) <= kCloudZero || std::fabs(d) >= kCloudNull ? 0 : Sign(d);
        };
    return nullptr;
}

TGPCloudReport::TGPCloudReport() { FDataServerName = "TZrCloudReportServer"; }

void TGPCloudReport::OnInitialize() {
    FThread.check();
    TGPRefreshListReport::OnInitialize();
    // While the status is closed the server's DoRequest returns early, so nothing is downloaded
    // for a list that has not been shown.
    if (auto* server = Server())
        server->SetRankStatus(reports::rsClose);
}

void TGPCloudReport::CreateReportControl() {
    if (m_ctlReport)
        return;
    TGPRefreshListReport::CreateReportControl();
    if (m_ctlReport)
        m_ctlReport->OnMouseHover = [this](int nCol, int nRow, ::widgets::PGridItem pItem) {
            OnCloudHover(nCol, nRow, pItem);
        };
}

void TGPCloudReport::OnCloudHover(int nColOrder, int nRow, ::widgets::PGridItem pItem) {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !ReportInfo() || !pItem || nRow < 0 || !Server())
        return;
    const std::string name = ReportColumnName(*this, nColOrder);
    if (name != "STRONGHOLDER" && !(name == "CELVIS" && ViewName == "VALUEDISCOVERY")) {
        frame->SetShowHint(false);
        return;
    }
    const ::widgets::PGridRow row = m_ctlReport->GetRow(nRow);
    // The server looks the row up by code first; lParam, or the visible row when the grid has no
    // row object, serves only as its fallback.
    const reports::TZrReportValue hint = Server()->GetDataVale(RowCode(nRow), "HINT", 0, row ? row->lParam : nRow, 1);
    const auto* text = std::get_if<std::string>(&hint);
    frame->SetHintText(text ? *text : std::string());
    frame->SetShowHint(true);
}

void TGPCloudReport::BuildColumns() {
    TGPRefreshListReport::BuildColumns();
    if (!FReportInfo || !m_ctlReport)
        return;
    // Column i is paired with field i, up to the shorter of the two. A field without a compare of
    // its own keeps the grid's default.
    for (int i = 0; i < m_ctlReport->ColumnCount() && i < static_cast<int>(FReportInfo->FieldInfos.size()); ++i)
        if (::widgets::PGridColumn col = m_ctlReport->GetColByID(i))
            if (auto compare = CloudColumnCompare(*FReportInfo->FieldInfos[static_cast<std::size_t>(i)]))
                col->SortProc = std::move(compare);
}

void TGPCloudReport::OnFirstShow() {
    FThread.check();
    TGPRefreshListReport::OnFirstShow();
    auto* server = dynamic_cast<TZrCloudReportServer*>(Server());
    if (!server)
        return;
    // This must come first, because it binds the view and makes the timer that RestartRank uses. A
    // negative Interval is raised to 0 before the cast, since -1 would become 4294967295 ms.
    server->InitCloudInfo(ViewName, static_cast<std::uint32_t>(std::max(Interval, 0)));
    server->SetRankStatus(reports::rsOpen);
    server->RestartRank();
}

void TGPCloudReport::OnRefreshList(const std::vector<std::string>& AZelmCodeList) {
    // Every list replaces the members of the published sector.
    const TSpecialServices& services = SpecialServices();
    if (services.PublishSector && !SectorName().empty())
        services.PublishSector(SectorName(), AZelmCodeList);
    TGPRefreshListReport::OnRefreshList(AZelmCodeList);
}

}  // namespace quotes::special
