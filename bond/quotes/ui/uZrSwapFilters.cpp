/*
 * Turns the ticks of the swap lists into row visibility, and reads the caption, reference rates
 * and scatter points back from the rows still shown. RebuildSwapList and FilterSwapByColumn only
 * hide rows, so choices on several columns add up, and ShowAllSwapRows must run before a new round
 * or rows hidden earlier stay hidden. The readers skip hidden rows and therefore belong after the
 * filters. Ticks are kept as comma-joined indexes into a list whose index 0 is kSwapAll.
 */
#include "bond/quotes/ui/uZrSwapFilters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Common.h"
#include "core/format/ZrFormat.h"
#include "screener/broker/PelmoReport.h"

namespace bond::quotes::ui {

namespace {

using base::ui::TZrB1Grid;

std::string Joined(const std::vector<std::string>& AParts) {
    std::string s;
    for (const std::string& p : AParts)
        s += (s.empty() ? "" : ",") + p;
    return s;
}

bool Has(const std::vector<std::string>& AList, const std::string& AText) {
    return std::find(AList.begin(), AList.end(), AText) != AList.end();
}

// The whole text must be the number: "3.5", an empty text and a value too large for long long all
// give false.
bool WholeNumber(std::string_view AText, long long& AValue) {
    const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
    return ec == std::errc() && end == AText.data() + AText.size() && !AText.empty();
}

std::string Cell(TZrB1Grid& AGrid, const TZrF9DataGridColumn* AColumn, const TZrF9DataGridNode* ANode) {
    return AGrid.GetCellDisplayStr(AColumn, ANode);
}

}  // namespace

// Keeps index 0 and the single ticks from standing together. With all on before, "0,2,3" becomes
// "2,3", as a single tick ends all; with all off before, "0,2" becomes "0". The second result says
// whether all is now off, in the sense of AAllWasOff. Index 0 has to come first in AIndexes,
// because only the start of the joined text is tested.
TSwapTicks NormalizeSwapTicks(const std::vector<std::string>& AIndexes, const std::vector<std::string>& ATexts,
                              bool AAllWasOff) {
    std::string s = Joined(AIndexes);
    const bool updating = std::any_of(ATexts.begin(), ATexts.end(),
                                      [](const std::string& t) { return t.find(kSwapUpdating) != std::string::npos; });
    if (!s.empty() && !AAllWasOff && s != "0" && s.rfind("0,", 0) == 0 && !updating)
        s.erase(0, 2);
    else if (AAllWasOff && (s == "0" || s.rfind("0,", 0) == 0))
        s = "0";
    // No ticks at all means all, and a list that still shows the updating text counts as all
    // whatever is ticked.
    if (s.empty() || updating)
        s = "0";
    const bool allOn = s == "0" || s.rfind("0,", 0) == 0;
    return {s, !allOn};
}

// Compares the last byte first and the number before it second: "7D" comes before "14D", which
// plain text order would reverse, and "6M" before "1Y" because M is below Y. Where either front
// part is no whole number, the plain text order decides.
int CompareTermText(const std::string& A, const std::string& B) {
    const auto plain = [&] { return A.compare(B); };
    if (A.empty() || B.empty())
        return plain();
    if (A.back() != B.back())
        return static_cast<unsigned char>(A.back()) < static_cast<unsigned char>(B.back()) ? -1 : 1;
    long long a = 0, b = 0;
    if (!WholeNumber(std::string_view(A).substr(0, A.size() - 1), a) ||
        !WholeNumber(std::string_view(B).substr(0, B.size() - 1), b))
        return plain();
    return a < b ? -1 : a > b ? 1 : 0;
}

// Collects the column's distinct texts for the list and hides the rows whose text is not ticked,
// in one pass. Rows already hidden still add their texts. No value comes back when the grid lacks
// the column, and then no row is touched.
std::optional<TSwapList> RebuildSwapList(TZrB1Grid& AGrid, const std::string& AColumn,
                                         const std::vector<std::string>& ATicked) {
    const TZrF9DataGridColumn* column = AGrid.GetColumn(AColumn);
    if (!column)
        return std::nullopt;
    const bool all = ATicked.empty() || (ATicked.size() == 1 && ATicked[0] == kSwapAll);
    std::vector<std::string> texts;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        const std::string text = Cell(AGrid, column, node);
        // An empty cell gives no list entry and its row keeps its visibility here.
        if (text.empty())
            continue;
        if (!Has(texts, text))
            texts.push_back(text);
        if (!all && !Has(ATicked, text))
            node->SetVisible(false);
    }
    if (AColumn == "term")
        std::sort(texts.begin(), texts.end(),
                  [](const std::string& a, const std::string& b) { return CompareTermText(a, b) < 0; });
    else
        std::sort(texts.begin(), texts.end());
    texts.insert(texts.begin(), kSwapAll);
    // Positions can shift when the rows change, so ticks are found again by text: with "1Y" ticked
    // and the list kSwapAll, "6M", "1Y" the result is "2". The search starts at 1 to leave out
    // kSwapAll.
    std::vector<std::string> ticked;
    if (!all)
        for (std::size_t i = 1; i < texts.size(); ++i)
            if (Has(ATicked, texts[i]))
                ticked.push_back(std::to_string(i));
    return TSwapList{texts, ticked.empty() ? "0" : Joined(ticked)};
}

void FilterSwapByColumn(TZrB1Grid& AGrid, const std::string& AColumn, const std::vector<std::string>& ATicked) {
    const TZrF9DataGridColumn* column = AGrid.GetColumn(AColumn);
    if (!column || ATicked.empty() || (ATicked.size() == 1 && ATicked[0] == kSwapAll))
        return;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        // A row another column's filter has hidden is left alone; this filter can only narrow what
        // is shown.
        if (!node->Visible())
            continue;
        std::string text = Cell(AGrid, column, node);
        // An empty cell is compared as one blank, so its row stays only if " " is among the ticks.
        if (text.empty())
            text = " ";
        if (!Has(ATicked, text))
            node->SetVisible(false);
    }
}

void ShowAllSwapRows(TZrB1Grid& AGrid) {
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        AGrid.Nodes().GetNode(i)->SetVisible(true);
}

void SwapCaptionFromFirstDate(TZrB1Grid& AGrid) {
    const TZrF9DataGridColumn* date = AGrid.GetColumn("date");
    if (!date || AGrid.Bands().Count() == 0)
        return;
    // The first shown row gives the caption; when no row is shown, band 0 keeps the one it has.
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i); node->Visible()) {
            AGrid.Bands().GetBand(0)->Caption = Cell(AGrid, date, node);
            return;
        }
}

// Distinct non-empty rates of the shown rows, in the order in which they first appear and not
// sorted.
std::vector<std::string> SwapReferenceRates(TZrB1Grid& AGrid) {
    std::vector<std::string> rates;
    const TZrF9DataGridColumn* column = AGrid.GetColumn("referenceRate");
    if (!column)
        return rates;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i)
        if (TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i); node->Visible()) {
            const std::string text = Cell(AGrid, column, node);
            if (!text.empty() && !Has(rates, text))
                rates.push_back(text);
        }
    return rates;
}

// Joins with commas and leaves out empty texts and those IsSafeB1ListItem turns down; they are
// dropped, not altered, so the result may hold fewer items than ATexts.
std::string SwapListText(const std::vector<std::string>& ATexts) {
    std::string out;
    for (const std::string& t : ATexts)
        if (!t.empty() && base::IsSafeB1ListItem(t))
            out += (out.empty() ? "" : ",") + t;
    return out;
}

// Groups the shown rows of one reference rate by quoting party. An empty vector for None means
// nothing to draw, while no value means that a needed column is missing; "term" is optional and
// only feeds the point's text.
std::optional<std::vector<TSwapParty>> SwapScatter(TZrB1Grid& AGrid, const std::string& AIRKind,
                                                   TSwapScatterType AType) {
    if (AType == TSwapScatterType::None)
        return std::vector<TSwapParty>{};
    const TZrF9DataGridColumn* rate = AGrid.GetColumn("referenceRate");
    const TZrF9DataGridColumn* term = AGrid.GetColumn("doubleTerm");
    const TZrF9DataGridColumn* bid = AGrid.GetColumn("Bid");
    const TZrF9DataGridColumn* ask = AGrid.GetColumn("Ask");
    const TZrF9DataGridColumn* party = AGrid.GetColumn("bidPart");
    if (!rate || !term || !bid || !ask || !party)
        return std::nullopt;
    const TZrF9DataGridColumn* termText = AGrid.GetColumn("term");
    std::vector<TSwapParty> parties;
    for (int i = 0; i < AGrid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = AGrid.Nodes().GetNode(i);
        if (!node->Visible() || Cell(AGrid, rate, node) != AIRKind)
            continue;
        const std::string name = Cell(AGrid, party, node);
        if (name.empty())
            continue;
        auto it = std::find_if(parties.begin(), parties.end(), [&](const TSwapParty& p) { return p.Name == name; });
        // The slot is taken from the size before the push, so the first party gets 0 and the
        // fifteenth 0 again. The iterator is set anew because push_back may move the vector's
        // storage.
        if (it == parties.end()) {
            // The k-th party keeps slot k, whether or not it has bids.
            parties.push_back({name, int(parties.size() % 14), {}, {}});
            it = parties.end() - 1;
        }
        const double x = AGrid.GetCellAsFloat(term, node);
        const auto add = [&](const TZrF9DataGridColumn* AColumn, std::vector<TSwapPoint>& APoints) {
            const double y = AGrid.GetCellAsFloat(AColumn, node);
            // A point needs both coordinates; a null in either drops this point only, and the
            // party keeps its entry.
            if (screener::broker::IsNullDouble(x) || screener::broker::IsNullDouble(y))
                return;
            APoints.push_back({x, y, AIRKind, name, termText ? Cell(AGrid, termText, node) : std::string()});
        };
        // Each side is left out only for the opposite type, so a type that is neither Bid nor Ask
        // fills both lists.
        if (AType != TSwapScatterType::Ask)
            add(bid, it->Bids);
        if (AType != TSwapScatterType::Bid)
            add(ask, it->Asks);
    }
    return parties;
}

gfx::Color SwapPartyColor(int ASlot) {
    static constexpr std::array<gfx::Color, 14> kPalette = {0x663399, 0x800000, 0x8080FF, 0xCC6600, 0xFFCC00,
                                                            0xFF9999, 0xFF00FF, 0x808000, 0x000080, 0xFFFF00,
                                                            0x800080, 0x008080, 0x008000, 0x808080};
    // The double modulo keeps the index within 0 to 13 for negative slots too: -1 gives 13, and 14
    // gives 0.
    return kPalette[std::size_t(((ASlot % 14) + 14) % 14)];
}

std::string SwapPointHint(const TSwapPoint& APoint) {
    const std::string value = core::format::FormatFixed(APoint.Y, 4);
    return "参考利率: " + APoint.Rate + "\r\n报 价 方: " + APoint.Party + "\r\n期    限: " + APoint.Term +
           "\r\n利 率 值: " + value;
}

}  // namespace bond::quotes::ui
