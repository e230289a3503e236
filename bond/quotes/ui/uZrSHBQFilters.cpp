/*
 * Builds the command parameters of the fixed-income grids and reworks their rows after a fill: the
 * date row is taken off, date texts are rewritten, filter lists are gathered and rows are shown or
 * hidden. The filter is purely a matter of node visibility, so rows stay in the grid and can come
 * back with the next choice. Columns are looked up by name, and a grid that lacks one is handled
 * without an error.
 */
#include "bond/quotes/ui/uZrSHBQFilters.h"

#include <algorithm>

#include "bond/base/uZrB1Common.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

namespace {

using base::ui::TZrB1Grid;

std::string Trimmed(const std::string& AText) { return std::string(platform::text::trim(AText)); }

// A choice that passes every row.
bool All(const std::string& AChoice) { return AChoice.empty() || AChoice == "全部"; }

// A column the grid lacks reads as empty text, so a real choice on it matches no row.
std::string Text(const TZrB1Grid& AGrid, const std::string& AColumn, const TZrF9DataGridNode* ANode) {
    const TZrF9DataGridColumn* column = AGrid.GetColumn(AColumn);
    return column ? AGrid.GetCellDisplayStr(column, ANode) : std::string();
}

}  // namespace

// Each piece starts with a blank so that it can follow other command text. HisDeal with S and E
// gives " bondType=全部 couponType=全部 startDate=S endDate=E ". Market gets nothing, QuoteDeal only
// the two fixed filters, and the dates are ignored except for the two history kinds.
std::string SHBQCommandParams(TSHBQKind AKind, const std::string& AStart, const std::string& AEnd) {
    if (AKind == TSHBQKind::Market)
        return {};
    const bool party = AKind == TSHBQKind::QuoteToday || AKind == TSHBQKind::HisQuote;
    std::string params = " bondType=全部 couponType=全部";
    if (party)
        params += " bidPart=全部";
    switch (AKind) {
        case TSHBQKind::QuoteToday:
            return params +
                   " columns=zelmCode,bondName,Coupon,remainYear,buyCompany,buyTime,buyVolume,buyNetPrice,buyYtm,"
                   "buyDuration,buyConvexity,latestDealTime,latestDealFaceAmount,latestDealNet,latestYtm,netDiff,"
                   "ytmDiff,sellDuration,sellConvexity,sellYtm,sellNetPrice,sellVolume,sellTime,sellCompany,bondType,"
                   "couponType ";
        case TSHBQKind::HisQuote:
            return params + " startDate=" + AStart + " endDate=" + AEnd +
                   " columns=date,zelmCode,bondName,coupon,remainYear,buyCompany,buyTime,buyVolume,buyNetPrice,buyYtm,"
                   "buyDuration,buyConvexity,netDiff,ytmDiff,sellDuration,sellConvexity,sellYtm,sellNetPrice,"
                   "sellVolume,sellTime,sellCompany,bondType,couponType";
        case TSHBQKind::HisDeal:
            return params + " startDate=" + AStart + " endDate=" + AEnd + " ";
        default:
            return params;
    }
}

std::vector<std::string> SHBQFilterItems(TZrB1Grid& AGrid, const std::vector<std::string>& AColumns) {
    std::vector<std::string> items;
    std::vector<const TZrF9DataGridColumn*> columns;
    for (const std::string& name : AColumns)
        if (const TZrF9DataGridColumn* c = AGrid.GetColumn(name))
            columns.push_back(c);
    // Hidden rows are read too, so the choices do not shrink when a filter is on.
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        for (const TZrF9DataGridColumn* c : columns) {
            const std::string text = Trimmed(AGrid.GetCellDisplayStr(c, AGrid.Nodes().GetNode(i)));
            if (!text.empty() && std::find(items.begin(), items.end(), text) == items.end())
                items.push_back(text);
        }
    // The lists are sorted; " 全部" sorts first by its blank.
    items.push_back(kSHBQAll);
    std::sort(items.begin(), items.end());
    return items;
}

// In {" 全部", "A", "B"} a remembered "B" gives 2 and a vanished "C" gives 0, which is " 全部" in a
// list from SHBQFilterItems.
int SHBQReselect(const std::vector<std::string>& AItems, const std::string& ARemembered) {
    const auto at = std::find(AItems.begin(), AItems.end(), ARemembered);
    return at == AItems.end() ? 0 : int(at - AItems.begin());
}

void FilterSHBQGrid(TZrB1Grid& AGrid, const TSHBQFilter& AFilter) {
    // Trimming turns the list's " 全部" into the "全部" that All and the party test compare with.
    const std::string code = Trimmed(AFilter.Code), type = Trimmed(AFilter.BondType),
                      coupon = Trimmed(AFilter.CouponType), party = Trimmed(AFilter.Party);
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        bool shown = All(code) || code == Text(AGrid, "zelmcode", node);
        shown = shown && (All(type) || type == Text(AGrid, "bondtype", node));
        shown = shown && (All(coupon) || coupon == Text(AGrid, "couponType", node));
        // All is not used here: an empty party is compared like any other text and matches a row
        // where either side's cell is empty.
        if (AFilter.HasParty && party != "全部")
            shown = shown && (party == Text(AGrid, "buyCompany", node) || party == Text(AGrid, "sellCompany", node));
        // Set for shown and hidden rows alike, so each run replaces the result of the last one and
        // no reset is needed first.
        node->SetVisible(shown);
    }
    AGrid.Update();
}

// To be called once per fill: a second call would take the first data row for the date row and
// remove it.
void TakeSHBQDateRow(TZrB1Grid& AGrid, const std::string& AToday) {
    std::string caption = AToday;
    if (AGrid.Nodes().Count() > 0 && AGrid.Columns().ColumnCount() > 1) {
        // The caption is read before the node is removed, as the text comes from that node.
        caption = AGrid.GetCellDisplayStr(AGrid.Columns().GetColumn(1), AGrid.Nodes().GetNode(0));
        AGrid.Nodes().RemoveNodeAt(0);
    }
    if (AGrid.Bands().Count() > 0)
        AGrid.Bands().GetBand(0)->Caption = caption;
    AGrid.Update();
}

void FormatSHBQDateColumn(TZrB1Grid& AGrid, const std::string& AColumnName) {
    const TZrF9DataGridColumn* column = AGrid.GetColumn(AColumnName);
    if (!column)
        return;
    const int at = AGrid.Columns().IndexOf(column);
    if (at + 1 >= AGrid.Columns().ColumnCount())
        return;
    // The right neighbour's Tag is the value index that SetValue writes to. The last column has no
    // neighbour, hence the return above.
    const int target = AGrid.Columns().GetColumn(at + 1)->Tag();
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        // The try is inside the loop, so one unreadable date costs its own row and the rest are
        // still written.
        try {
            const TDateTime date = base::B1StrToDate(AGrid.GetCellDisplayStr(column, node));
            node->SetValue(target, core::format::FormatDateTime("yyyy-mm-dd", date));
        } catch (const std::exception&) {
            // A date that does not exist keeps its row's text.
        }
    }
}

void ShowSHBQColumns(TZrB1Grid& AGrid, const std::vector<std::string>& AColumns, bool AVisible,
                     const std::function<int(const std::string&)>& AWidth) {
    for (const std::string& name : AColumns)
        if (TZrF9DataGridColumn* column = AGrid.GetColumn(name)) {
            column->SetVisible(AVisible);
            // A caption of 50 pixels gives 85, since 74 is below the minimum; one of 70 gives 94.
            // Without AWidth the width is 85.
            column->WidthType = widgets::wtPixel;
            column->SetWidth(std::max(85, (AWidth ? AWidth(column->Caption) : 0) + 24));
        }
    AGrid.Update();
}

}  // namespace bond::quotes::ui
