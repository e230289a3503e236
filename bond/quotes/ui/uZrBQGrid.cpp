/*
 * Paints, colours, sorts and exports a quote grid, guided by the TBQColumnInfo that a column
 * carries in its Data. The constructor routes custom cell drawing to DrawBQCell, which chooses the
 * background, then the rights image or the text, and leaves the text to DrawBQCellText. The data
 * type in the info decides both how a cell is drawn and how CompareBQNodes orders it. Nodes and
 * columns hold raw pointers into FRights and FInfos, so these are emptied together with them.
 */
#include "bond/quotes/ui/uZrBQGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bond/quotes/uZrBQGlobal.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

namespace {

constexpr int kNoRightsImage = 6;
// Text measuring more than this gets a fixed cell width instead of one grown to fit.
constexpr int kWidestText = 300;

// The position of a node in the grid's visible list; -1 when hidden.
int visibleIndex(const widgets::TZrF9DataGrid& AGrid, const TZrF9DataGridNode* ANode) {
    const auto& list = AGrid.visibleList();
    const auto it = std::find(list.begin(), list.end(), ANode);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A number as the forms read one; nullopt for a text that is none.
std::optional<double> number(std::string_view AText) {
    std::string_view t = platform::text::trim(AText);
    // from_chars does not accept a leading plus, so "+1.25" is cut to "1.25" first.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed: "1.5%" stops at the percent sign and gives nullopt. "inf"
    // and "nan" do parse, and isfinite turns them away.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Must keep the same zero-padded form as the day cells written by the fill, because
// ColouredTextColor compares the two as text.
std::string todayText() {
    const std::chrono::year_month_day d = core::ServerToday();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return text;
}

}  // namespace

TZrBQGrid::TZrBQGrid() {
    // Held as a callable and asked at each colouring, so a grid left open follows the change of
    // day; an empty one turns the blue codes off.
    Today = todayText;
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn,
                                  gfx::Canvas& c, unsigned AState, const std::string& AText, gfx::Rect& ARect,
                                  bool& ADone) {
        DrawBQCell(c, ANode, AColumn, AState, AText, ARect);
        ADone = true;
    };
}

TZrBQGrid::~TZrBQGrid() = default;

// Copies the theme's colours into the grid's own fields, while DrawBQCell reads the theme again at
// each call. ADrawDataCellType decides whether cell text goes through ColouredTextColor.
void TZrBQGrid::InitGrid(int ADrawDataCellType) {
    FThread.check();
    const TZrBQGridTheme& theme = BQGridTheme();
    SetIsShowBand(true);
    SetIsShowHeader(true);
    Color = theme.FGridColor;
    FocusBackColor = theme.FGridCellSelected;
    FocusColor = theme.FGridCellWindText;
    LineColor = theme.FGridLineColor;
    FixedLineColor = theme.FGridFixedLineColor;
    FixedColor = theme.FGridHeaderCell;
    Margin = 3;
    Font = gfx::Font{"Tahoma", gfx::Font::heightFromPoints(8)};
    DrawDataCellType = ADrawDataCellType;
}

void TZrBQGrid::ClearAll() {
    // The sort column is dropped while its column still exists. The infos and rights go last,
    // after the columns and nodes that point to them.
    SetSortColumn(nullptr);
    Nodes().Clear();
    Bands().Clear();
    Columns().Clear();
    FInfos.clear();
    FRights.clear();
}

// Keeps bands, columns and their infos, so a refill needs no new declaration. The current node
// must be reset beforehand, as TFillScope does, since it would point to a deleted node.
void TZrBQGrid::ClearRows() {
    FThread.check();
    Nodes().Clear();
    FRights.clear();
}

int TZrBQGrid::VisibleColumnCount() const {
    int n = 0;
    auto& self = const_cast<TZrBQGrid&>(*this);
    for (int i = 0; i < self.Columns().ColumnCount(); ++i)
        n += self.Columns().GetColumn(i)->Visible();
    return n;
}

// Returns 0 both for a match on the first column and for no match, so callers here test for k > 0
// and cannot look up column 0 this way.
int TZrBQGrid::FindColumn(const std::string& AName) const {
    auto& self = const_cast<TZrBQGrid&>(*this);
    for (int i = 0; i < self.Columns().ColumnCount(); ++i)
        if (platform::text::asciiEqualNoCase(self.Columns().GetColumn(i)->Caption, AName))
            return i;
    return 0;
}

// The grid owns the info and the caller stores the raw pointer in a column's or band's Data.
// Holding it by unique_ptr keeps that address valid while FInfos grows; ClearAll ends it.
TBQColumnInfo* TZrBQGrid::NewColumnInfo(std::string AField, std::uint8_t AType) {
    FInfos.push_back(std::make_unique<TBQColumnInfo>(TBQColumnInfo{std::move(AField), AType}));
    return FInfos.back().get();
}

// The cast is unchecked, so Data may hold nothing but a TBQColumnInfo or null.
TBQColumnInfo* TZrBQGrid::InfoOf(const TZrF9DataGridColumn* AColumn) {
    return AColumn ? static_cast<TBQColumnInfo*>(AColumn->Data) : nullptr;
}

TBQColumnInfo* TZrBQGrid::InfoOf(const TZrBandItem* ABand) {
    return ABand ? static_cast<TBQColumnInfo*>(ABand->Data) : nullptr;
}

// ACol is the column's tag, not its position. A cell that already has a right is overwritten in
// place; otherwise the node keeps the address of the new element, so elements of FRights must not
// move while nodes live.
void TZrBQGrid::SetCellRight(TZrF9DataGridNode* ANode, int ACol, std::uint8_t ARight) {
    if (auto* right = static_cast<std::uint8_t*>(ANode->GetObject(ACol))) {
        *right = ARight;
        return;
    }
    FRights.push_back(ARight);
    ANode->SetObject(ACol, &FRights.back());
}

// Null when no right was ever set, which DrawBQCell treats like a permitted cell.
const std::uint8_t* TZrBQGrid::CellRight(const TZrF9DataGridNode* ANode, int ACol) {
    return static_cast<const std::uint8_t*>(ANode->GetObject(ACol));
}

// The four price captions take their colour from the row's change column, not from their own
// value: with a change of "-0.35" the latest price is green too. A change that is zero, blank or
// not a number keeps the theme's colour.
gfx::Color TZrBQGrid::ColouredTextColor(const TZrF9DataGridNode* ANode, const TZrF9DataGridColumn* AColumn) const {
    gfx::Color color = BQGridTheme().FGridCellWindText;
    const std::string& caption = AColumn->Caption;
    if (caption == "最新净价" || caption == "涨跌幅(%)" || caption == "收盘净价" || caption == "成交净价") {
        const int k = FindColumn("涨跌幅(%)");
        if (k > 0) {
            auto& self = const_cast<TZrBQGrid&>(*this);
            const double change = number(ANode->GetValue(self.Columns().GetColumn(k)->Tag())).value_or(0.0);
            if (change > 0)
                color = gfx::rgb(255, 0, 0);
            else if (change < 0)
                color = gfx::rgb(0, 128, 0);
        }
    }
    // A blue code: the bond traded today.
    if (caption == "代码" && (Name == "BestQuoteMainGrid" || Name == "BilateralQuoteMainGrid")) {
        const int k = FindColumn("日期");
        auto& self = const_cast<TZrBQGrid&>(*this);
        if (k > 0 && Today && ANode->GetValue(self.Columns().GetColumn(k)->Tag()) == Today())
            color = gfx::rgb(0, 0, 255);
    }
    return color;
}

// ARect is passed on to DrawBQCellText, which may enlarge it for the caller. The background is
// filled before that, over the original rectangle.
void TZrBQGrid::DrawBQCell(gfx::Canvas& c, TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, unsigned AState,
                           const std::string& AText, gfx::Rect& ARect) {
    FThread.check();
    if (!ANode || !AColumn)
        return;
    const TZrBQGridTheme& theme = BQGridTheme();
    const int columnIndex = Columns().IndexOf(AColumn);
    std::string text = AText;
    const int visible = visibleIndex(*this, ANode);
    if (columnIndex == 0) {
        // Serial numbers are worked out at paint time, so they follow the order on screen after a
        // sort. In a tree, nodes of level 1 are numbered by AbsoluteIndex and other levels keep
        // the text passed in.
        if (!IsTreeStyle())
            text = std::to_string(visible + 1);
        else if (ANode->Level() == 1)
            text = std::to_string(ANode->AbsoluteIndex() + 1);
    } else if (OnCellText)
        OnCellText(columnIndex, text);
    // Selection or focus wins over the striping, which alternates by column in a vertical grid and
    // by visible row otherwise. The parent colour of a tree's top level is applied last and
    // overrides even the selection.
    gfx::Color back;
    if (AState & (widgets::gdSelected | widgets::gdFocused))
        back = theme.FGridCellSelected;
    else if (IsVertical())
        back = AColumn == CurrentColumn() ? theme.FGridCellSelected
                                          : (columnIndex % 2 ? theme.FGridOddRowCell : theme.FGridEvenRowCell);
    else
        back = ANode == CurrentNode() ? theme.FGridCellSelected
                                      : (visible % 2 ? theme.FGridOddRowCell : theme.FGridEvenRowCell);
    if (IsTreeStyle() && ANode->Level() == 0)
        back = theme.FGridParentNodeColor;
    c.fillSolid(ARect, back);

    const std::uint8_t* right = CellRight(ANode, AColumn->Tag());
    // A right of 0 hides the value: the cell gets the centred image, or just its background when
    // there is no image list, and the text is never reached.
    if (right && *right == 0) {
        if (Images)
            Images->draw(c, kNoRightsImage, ARect.left + (ARect.width() - Images->width()) / 2,
                         ARect.top + (ARect.height() - Images->height()) / 2);
        return;
    }
    const TBQColumnInfo* info = InfoOf(AColumn);
    if (!info)
        return;
    const gfx::Color color = DrawDataCellType == kBQDrawColoured ? ColouredTextColor(ANode, AColumn) : gfx::Color{0};
    const gfx::BkMode oldMode = c.setBkMode(gfx::BkMode::Transparent);
    const auto draw = [&](gfx::Color ATextColor, int AAlignment) {
        const gfx::Color old = c.setTextColor(ATextColor);
        DrawBQCellText(c, ARect, AAlignment, text, Margin, 1);
        c.setTextColor(old);
    };
    // A type not listed here leaves the cell blank, so a new data type needs a case both here and
    // in CompareBQNodes.
    switch (info->DataType) {
        case 1:
        case 4:
        case 10:
            draw(color, 0);
            break;
        case 5:
            draw(theme.FGridCellInt, 2);
            break;
        case 8:
        case 9:
            draw(color, 2);
            break;
        default:
            break;
    }
    c.setBkMode(oldMode);
}

// Fields follow the bands and the columns within them, not the grid's column list. The columns
// vector runs parallel to the fields, so a record's values must be pushed in the same order.
exportwriters::TExportDataSet TZrBQGrid::CreateExportDataSet() {
    namespace ew = exportwriters;
    ew::TExportDataSet data;
    std::vector<TZrF9DataGridColumn*> columns;
    for (int b = 0; b < Bands().Count(); ++b) {
        const TZrBandItem& band = *Bands().GetBand(b);
        for (int j = 0; j < band.Count(); ++j) {
            // The band and column positions keep names unique when captions repeat: the second
            // column of the first band ends in "_0_1".
            data.AddField(band.GetColumn(j)->Caption + "_" + std::to_string(b) + "_" + std::to_string(j), ew::ftVariant,
                          100);
            columns.push_back(band.GetColumn(j));
        }
    }
    auto record = [&](TZrF9DataGridNode* ANode, std::int64_t ASerial) {
        std::vector<ew::TExportValue> values;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The serial is exported as a number computed from the row, since the node's stored
            // text may no longer match the order after a sort.
            if (c == 0 && columns[c]->Caption == "序号") {
                values.emplace_back(ASerial);
                continue;
            }
            const std::string text = ANode->GetValue(columns[c]->Tag());
            values.push_back(text.empty() ? ew::TExportValue() : ew::TExportValue(text));
        }
        data.AppendRecord(std::move(values));
    };
    for (int i = 0; i < VisibleNodeCount(); ++i) {
        TZrF9DataGridNode* node = GetVisibleNode(i);
        // In a tree a node without children takes its AbsoluteIndex plus one, in line with the
        // painted serial; other rows take their place in the visible list.
        record(node, IsTreeStyle() && node->SubNodeCount() == 0 ? node->AbsoluteIndex() + 1 : i + 1);
    }
    return data;
}

// ARect is both input and result: it is resized to fit the text before drawing. AAlign and AVAlign
// use 1 for centre and 2 for right or bottom; other values mean left and top.
void DrawBQCellText(gfx::Canvas& c, gfx::Rect& ARect, int AAlign, const std::string& AText, int AMargin, int AVAlign) {
    const int w = c.textExtent(AText).cx;
    // With a margin of 3, a text 80 wide in a cell 70 wide has 64 to use, so the cell becomes 80 +
    // 6 + 10 = 96 wide. Above 300 the width is set to 302, whatever it was.
    if (w > kWidestText)
        ARect.right = ARect.left + kWidestText + 2;
    else if (ARect.width() - 2 * AMargin < w)
        ARect.right = ARect.left + w + 2 * AMargin + 10;
    std::uint32_t flags = gfx::DT_SINGLELINE | gfx::DT_EXPANDTABS | gfx::DT_WORDBREAK;
    if (AAlign == 1)
        flags |= gfx::DT_CENTER;
    else if (AAlign == 2)
        flags |= gfx::DT_RIGHT;
    if (AVAlign == 1)
        flags |= gfx::DT_VCENTER;
    else if (AVAlign == 2)
        flags |= gfx::DT_BOTTOM;
    gfx::Rect measure = ARect.inflate(-AMargin, -AMargin);
    // DT_CALCRECT measures without drawing and changes the rectangle it is given, hence the
    // separate copy.
    c.drawText(AText, measure, flags | gfx::DT_CALCRECT);
    const int h = measure.height();
    if (ARect.height() - 2 * AMargin < h)
        ARect.bottom = ARect.top + h + 2 * AMargin;
    gfx::Rect inner = ARect.inflate(-AMargin, -AMargin);
    c.drawText(AText, inner, flags);
}

// Sorts by the cells' text, read according to the column's type. A direction of 0, a column
// without info or an unlisted type compares as equal.
int CompareBQNodes(const TZrBQGrid& AGrid, const TZrF9DataGridColumn* AColumn, int ADirection,
                   const TZrF9DataGridNode* ANode1, const TZrF9DataGridNode* ANode2) {
    (void)AGrid;
    const TBQColumnInfo* info = TZrBQGrid::InfoOf(AColumn);
    if (ADirection == 0 || !info)
        return 0;
    const std::string a = ANode1->GetValue(AColumn->Tag());
    const std::string b = ANode2->GetValue(AColumn->Tag());
    int r = 0;
    switch (info->DataType) {
        case 8:
        case 9: {
            // Text that is no number, such as "-", counts as just below zero, so it sorts between
            // the negative values and 0 instead of being mixed with real zeros.
            constexpr double kNotANumber = -0.000000001;
            const double v1 = number(a).value_or(kNotANumber), v2 = number(b).value_or(kNotANumber);
            r = v2 > v1 ? 1 : v2 < v1 ? -1 : 0;
            break;
        }
        case 1:
        case 4:
        case 10: {
            const std::string ua = platform::text::asciiUpper(a), ub = platform::text::asciiUpper(b);
            r = ub < ua ? -1 : ub > ua ? 1 : 0;
            break;
        }
        default:
            return 0;
    }
    // r is positive when the second value is larger. For 1 and 2, r is 1, so direction 1 returns
    // -1 and sorts ascending; other non-zero directions return 1 and sort descending.
    return ADirection == 1 ? -r : r;
}

}  // namespace bond::quotes::ui
