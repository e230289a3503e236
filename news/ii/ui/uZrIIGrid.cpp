/*
 * The grid shows the items of its model and paints them itself. When the model reports a change,
 * SyncRows rebuilds all nodes, and each node's Data points to the model's item. The base grid then
 * calls the two draw handlers set in the constructor, which combine that item with the
 * TZrIIColumnInfo that BuildColumns left in the column's Data. Both are plain pointers, so the
 * model's items and the column list must outlive the nodes and columns that refer to them.
 */
#include "news/ii/ui/uZrIIGrid.h"

#include <cmath>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "news/ii/uZrIITheme.h"

namespace news::ii {

namespace {

constexpr int kMargin = 3;

// Text placement in a cell: 0 left/top, 1 right/bottom, 2 centre.
gfx::Point CalcTextPos(gfx::Canvas& c, const gfx::Rect& r, const std::string& text, int margin, int vertical,
                       int horizontal) {
    // In a cell from 0 to 100 with margin 3, a text 40 wide starts at 3 (left), 57 (right) or 30
    // (centre). Centring ignores the margin, and a text wider than the cell then begins left of
    // it.
    const gfx::Size s = c.textExtent(text);
    int x = r.left + margin, y = r.top + margin;
    if (horizontal == 1)
        x = r.right - margin - s.cx;
    else if (horizontal == 2)
        x = (r.left + r.right) / 2 - s.cx / 2;
    if (vertical == 1)
        y = r.bottom - margin - s.cy;
    else if (vertical == 2)
        y = (r.top + r.bottom) / 2 - s.cy / 2;
    return {x, y};
}

int horizontalOf(TZrIIAlignment a) { return a == taRightJustify ? 1 : a == news::ii::taCenter ? 2 : 0; }

void drawClipped(gfx::Canvas& c, const gfx::Rect& r, const std::string& text, int horizontal) {
    const gfx::Point p = CalcTextPos(c, r, text, kMargin, 2, horizontal);
    // The clip cuts a long text at the cell's edges; restoring the state keeps it from also
    // cutting the cells painted next.
    const gfx::CanvasState saved = c.saveState();
    c.intersectClipRect(r);
    c.textOut(p.x, p.y, text);
    c.restoreState(saved);
}

// A small self-drawn mark (flag, read mark, attachment) in a 16 x 16 box.
void drawMark(gfx::Canvas& c, const gfx::Rect& box, gfx::Color colour) {
    // The mark fills 10 x 12 pixels of the box, so neighbouring marks keep a gap of 6.
    c.fillRect({box.left + 3, box.top + 2, box.left + 13, box.top + 14}, gfx::Brush::solid(colour));
}

}  // namespace

std::vector<gfx::Rect> IIAttachmentIconRects(const gfx::Rect& ACell, int ACount) {
    std::vector<gfx::Rect> out;
    // Centred in height: a cell from 10 to 40 puts the boxes at 17 to 33. They run rightwards from
    // the cell's left edge, and a count of zero gives an empty list.
    const int top = (ACell.top + ACell.bottom - 16) / 2;
    for (int i = 0; i < ACount; ++i)
        out.push_back({ACell.left + 16 * i, top, ACell.left + 16 * i + 16, top + 16});
    return out;
}

std::string IIGridDateText(TDateTime AValue, TDateTime ANow) {
    try {
        // The whole part of a TDateTime is the day and the fraction the time: 45000.25 and 45000.9
        // share a day, so the first shows as 06:00. In the formats "nn" is minutes, since "mm" is
        // the month.
        if (std::floor(AValue) == std::floor(ANow))
            return core::format::FormatDateTime("hh:nn", AValue);
        return core::format::FormatDateTime("mm-dd hh:nn", AValue);
    } catch (const Exception&) {
        // A value that cannot be formatted leaves the cell blank instead of throwing in the middle
        // of painting.
        return {};
    }
}

// AConfig may be null; FontColorOf then leaves out its keyword test.
TZrIIGrid::TZrIIGrid(const TZrIIConfigManager* AConfig) : FConfig(AConfig) {
    UpdateColor();
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridNode* node,
                                  widgets::TZrF9DataGridColumn* column, gfx::Canvas& c, unsigned, const std::string&,
                                  gfx::Rect& r, bool& handled) { DrawNodeCell(node, column, c, r, handled); };
    OnCustomDrawHeaderCell = [this](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*, gfx::Canvas& c, unsigned,
                                    const std::string& caption, gfx::Rect& r,
                                    bool& handled) { DrawHeaderCell(c, caption, r, handled); };
    SetIsShowBand(false);
    SetIsShowHeader(true);
    SetIsGridAutoWidth(false);
    SetIsGridAutoHeight(false);
    SetIsFullFillClient(true);
    IsCellAutoWidth = false;
    // Whole rows only: a client height of 440 with a row height of 20 gives 440 / 22 = 20. Below
    // one row the result is 0, which is why TfrmIIPlainPage puts its own function here.
    FModel.CalcPageCount = [this] { return ClientHeight() / (IIGridTheme.FDefaultRowHeight + 2); };
    // Whoever replaces OnChanged must still call this handler, or the rows no longer follow the
    // model.
    FModel.OnChanged = [this] { SyncRows(); };
    Init();
}

TZrIIGrid::~TZrIIGrid() {
    // Called first, while the rows and the model can still be used.
    if (OnDestroy)
        OnDestroy(this);
    // FModel is a member and is destroyed before the base grid, so the nodes pointing to its items
    // are dropped here.
    Nodes().Clear();
}

void TZrIIGrid::Init() {
    Nodes().Clear();
    FModel.Init();
    Bands().Clear();
    Columns().Clear();
    // This column gets no TZrIIColumnInfo, so for a row with an item DrawNodeCell paints only the
    // background and leaves handled as it was.
    widgets::TZrF9DataGridColumn* c = Columns().AddColumn("标题");
    c->WidthType = widgets::wtPercent;
    c->SetSize(100);
    Bands().Add()->AddColumn(c);
}

void TZrIIGrid::BuildColumns(const TZrIIColumnList& AColumnLst) {
    LockUpdate();
    Nodes().Clear();
    Bands().Clear();
    Columns().Clear();
    widgets::TZrBandItem* band = Bands().Add();
    for (const auto& [id, info] : AColumnLst) {
        widgets::TZrF9DataGridColumn* c = Columns().AddColumn(info->FDisplayName);
        // Two enumerations share these names; whatever is not a pixel width becomes a percentage.
        c->WidthType = info->FWidthType == wtPixel ? widgets::wtPixel : widgets::wtPercent;
        c->SetSize(info->FWidth);
        // The cast only fits the type of Data; DrawNodeCell reads it back as const. The column
        // does not own the info.
        c->Data = const_cast<TZrIIColumnInfo*>(info);
        band->AddColumn(c);
    }
    UnlockUpdate();
    // The nodes were cleared above but the model kept its items, so the rows come back under the
    // new columns.
    SyncRows();
}

// Copies the theme into the grid's own fields, so a changed theme shows there only after another
// call. Row heights are taken from the theme in SyncRows, not here.
void TZrIIGrid::UpdateColor() {
    Color = IIGridTheme.FColor;
    Font = gfx::Font{IIGridTheme.FFontName, -IIGridTheme.FFontSize};
    FontColor = IIGridTheme.FFontColor;
    FocusBackColor = IIGridTheme.FSelectColor;
    FocusColor = IIGridTheme.FSelectFontColor;
    LineColor = IIGridTheme.FLineColor;
    FixedLineColor = IIGridTheme.FFixedLineColor;
    HeaderBGColor = IIGridTheme.FHeaderBGColor;
    HeaderFontColor = IIGridTheme.FHeaderColor;
    // Still unset when the constructor calls this.
    if (onInvalidate)
        onInvalidate(-1, -1);
}

void TZrIIGrid::RollingTimer() { FModel.RollingTick(); }

void TZrIIGrid::SyncRows() {
    LockUpdate();
    Nodes().Clear();
    widgets::TZrF9DataGridNode* current = nullptr;
    int row = 0;
    for (const auto& item : FModel.InfoList()) {
        widgets::TZrF9DataGridNode* n = Nodes().AddNode();
        n->SetSize(IIGridTheme.FDefaultRowHeight);
        n->Data = item.get();
        // The item's link back to its node is renewed on each rebuild, because the former nodes
        // are gone.
        item->FNode = n;
        // Counted from 0: a CurrentRow of 2 selects the third item. A value outside the list
        // leaves no current node.
        if (row++ == FModel.CurrentRow)
            current = n;
    }
    UnlockUpdate();
    SetCurrentNode(current);
    if (onInvalidate)
        onInvalidate(-1, -1);
}

const TZrIINewsInfo* TZrIIGrid::ItemAt(int AVisibleRow) const {
    if (AVisibleRow < 0 || AVisibleRow >= VisibleNodeCount())
        return nullptr;
    return static_cast<const TZrIINewsInfo*>(GetVisibleNode(AVisibleRow)->Data);
}

gfx::Color TZrIIGrid::FontColorOf(const TZrIINewsInfo& AItem) const {
    // The order of the tests is the priority: a keyword hit beats the read colour, which beats the
    // rolling colours. An empty keyword is skipped because find would match it in every tag code.
    if (FConfig)
        for (const std::string& k : FConfig->Keywords)
            if (!k.empty() && AItem.FTagCode.find(k) != std::string::npos)
                return IIGridTheme.FImportantFontColor;
    if (AItem.FReaded)
        return IIGridTheme.FReadedFontColor;
    // A state of 10 takes the first rolling colour and 7 the fourth; any other value means the
    // normal font colour.
    switch (AItem.FRollingState) {
        case 10:
            return IIGridTheme.FRolling1;
        case 9:
            return IIGridTheme.FRolling2;
        case 8:
            return IIGridTheme.FRolling3;
        case 7:
            return IIGridTheme.FRolling4;
        default:
            return FontColor;
    }
}

void TZrIIGrid::DrawNodeCell(widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn* AColumn, gfx::Canvas& c,
                             gfx::Rect& r, bool& handled) {
    if (!ANode)
        return;
    auto* item = static_cast<TZrIINewsInfo*>(ANode->Data);
    // A row without an item is painted as empty background and counts as drawn.
    if (!item) {
        c.fillRect(r, gfx::Brush::solid(Color));
        handled = true;
        return;
    }
    c.setTextColor(FontColorOf(*item));
    gfx::Font f = Font;
    f.weight = 700;
    c.setFont(f);
    c.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect fill = r;
    // Without vertical lines the fill grows by a pixel on both sides, so a cell from 100 to 180
    // fills 99 to 181 and no seam shows between columns.
    if (!IsShowVerticalLine) {
        --fill.left;
        ++fill.right;
    }
    const bool focused = ANode == CurrentNode();
    c.fillRect(fill, gfx::Brush::solid(focused ? FocusBackColor : Color));
    const auto* info = AColumn ? static_cast<const TZrIIColumnInfo*>(AColumn->Data) : nullptr;
    // Without column info the background, font and text colour are set, but handled is left alone.
    if (!info)
        return;
    std::string text;
    switch (info->FDrawType) {
        case gdFlag:
            GetIINewsFieldText(*item, info->FCommandID, info->FFormat, text, FConfig);
            if (text == "1") {
                const int left = (r.left + r.right - 16) / 2, top = (r.top + r.bottom - 16) / 2;
                drawMark(c, {left, top, left + 16, top + 16}, IIGridTheme.FImportantFontColor);
            }
            break;
        case gdZelmCode:
            drawClipped(c, r, item->FZelmCodeName, horizontalOf(info->FAlign));
            break;
        case gdIndustry:
            drawClipped(c, r, item->FIndustryCode, horizontalOf(info->FAlign));
            break;
        case gdDate:
            drawClipped(c, r, IIGridDateText(item->FNewsDate, FModel.Now()), 2);
            break;
        case gdRead:
            if (item->FReaded) {
                const int left = (r.left + r.right - 16) / 2, top = (r.top + r.bottom - 16) / 2;
                drawMark(c, {left, top, left + 16, top + 16}, IIGridTheme.FReadedFontColor);
            }
            break;
        case gdAttechment:
            GetIINewsFieldText(*item, info->FCommandID, info->FFormat, text, FConfig);
            // One mark per comma-separated entry: "a,b,c" has two commas and gets three. The test
            // on text matters because a list without commas, even an empty one, would count as
            // one.
            if (!text.empty())
                for (const gfx::Rect& box : IIAttachmentIconRects(r, CountCommas(item->FAttechmentURL) + 1))
                    drawMark(c, box, IIGridTheme.FHeaderBGColor);
            break;
        case gdDefaultDate:
            // The format comes from the column's settings; one that makes the formatter throw
            // gives an empty cell.
            try {
                text = core::format::FormatDateTime(info->FFormat, item->FNewsDate);
            } catch (const Exception&) {
                text.clear();
            }
            drawClipped(c, r, text, 2);
            break;
        case gdShortZelmcode:
            drawClipped(c, r, item->FZelmCode, 2);
            break;
        default:
            GetIINewsFieldText(*item, info->FCommandID, info->FFormat, text, FConfig);
            drawClipped(c, r, text, horizontalOf(info->FAlign));
            break;
    }
    handled = true;
}

void TZrIIGrid::DrawHeaderCell(gfx::Canvas& c, const std::string& ACaption, gfx::Rect& r, bool& handled) {
    if (IsGradientHeader)
        c.gradientFill(r, IIGridTheme.FGradientStart, IIGridTheme.FGradientStop, false);
    else
        c.fillRect(r, gfx::Brush::solid(HeaderBGColor));
    gfx::Font f = Font;
    f.weight = 700;
    c.setFont(f);
    c.setTextColor(HeaderFontColor);
    c.setBkMode(gfx::BkMode::Transparent);
    // Centred both ways, so the margin of 1 has no effect here; the caption is then drawn one
    // pixel lower.
    const gfx::Point p = CalcTextPos(c, r, ACaption, 1, 2, 2);
    c.textOut(p.x, p.y + 1, ACaption);
    handled = true;
}

}  // namespace news::ii
