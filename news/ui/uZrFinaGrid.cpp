/*
 * Supplies the cell texts and the drawing of the title list. The constructor hooks DrawNodeCell
 * and DrawHeaderCell into the base grid's custom draw events. DrawNodeCell finds its record and
 * field through the Data pointers of node and column, asks OnGetStyle for the style, and then
 * picks icon or text, colours, font and position. Cells it cannot style go back to the grid's own
 * drawing.
 */
#include "news/ui/uZrFinaGrid.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

using widgets::TZrF9DataGridColumn;
using widgets::TZrF9DataGridNode;

// Serves both as the grid's own Margin and in DrawNodeCell, so cells drawn either way use the same
// value.
constexpr int kCellMargin = 3;
// The desktop's button face, which the theme names as system colour 15.
constexpr gfx::Color kButtonFace = 0xF0F0F0;

// A null style or an empty format falls back to "yyyy-mm-dd", so callers need no style to get a
// date.
std::string DateText(TDateTime AValue, const TZrFinaInfoStyle* AStyle) {
    const std::string pattern = AStyle && !AStyle->FFormat.empty() ? AStyle->FFormat : "yyyy-mm-dd";
    return core::format::FormatDateTime(pattern, AValue);
}

// Missing parts of a style are filled from the grid theme: an empty face name, or a size of 0 or
// less, takes the theme's value. The style flags are bits and may be combined.
gfx::Font StyleFont(const TZrFinaInfoStyle& AStyle) {
    gfx::Font f;
    f.face = AStyle.FFontName.empty() ? kFinaGridTheme.FFontName : AStyle.FFontName;
    f.height = gfx::Font::heightFromPoints(AStyle.FFontSize > 0 ? AStyle.FFontSize : kFinaGridTheme.FFontSize);
    f.weight = AStyle.FFontStyles & ffsBold ? 700 : 400;
    f.italic = AStyle.FFontStyles & ffsItalic;
    f.underline = AStyle.FFontStyles & ffsUnderline;
    f.strikeOut = AStyle.FFontStyles & ffsStrikeOut;
    return f;
}

}  // namespace

// The style matters only to the date fields and may be null. An id without a case here, such as 1
// or 19, gives an empty text, so a new field shows nothing until it gets a case.
std::string FinaCellText(const TZrFinaInfoField& AField, const TZrRecordItem& AItem, const TZrFinaInfoStyle* AStyle) {
    switch (AField.FID) {
        case 2:
        case 21:
            return DateText(AItem.FDateTime, AStyle);
        case 3:
            return AItem.FStockCode;
        case 4:
            return AItem.FStockName;
        case 5:
            return AItem.FCaption;
        case 6:
            return AItem.FSource;
        case 7:
            return AItem.FAuthor;
        case 8:
            return AItem.FCompany;
        case 9:
            return AItem.FViceCaption;
        case 10:
            return AItem.FImportant ? "是" : "否";
        case 11:
            return AItem.FIsFree ? "是" : "否";
        case 12:
            return DateText(AItem.FPublishDateTime, AStyle);
        case 13:
            return AItem.FLink;
        case 14:
            return AItem.FID;
        case 15:
            return AItem.FSubject;
        case 16:
            return AItem.FTable;
        case 17:
            return AItem.FTextID;
        case 18:
            return AItem.FTrade;
        case 20:
            return AItem.FStockType;
        case 29:
            return AItem.FZone;
        default:
            return {};
    }
}

// In a cell from x = 0 to 101, a text 40 wide with margin 3 starts at 3 on the left, at 101 - 3 -
// 40 = 58 on the right, and at 50 - 20 = 30 centred. A text wider than its cell can start outside
// it: 60 wide, centred in 0 to 40, starts at -10, so the caller has to clip.
gfx::Point GetTextPosition(const gfx::Rect& R, gfx::Size AText, TZrFinaInfoAlign AAlign, TZrFinaInfoVAlign AVAlign,
                           int AMargin) {
    gfx::Point p;
    switch (AAlign) {
        case fiaLeft:
            p.x = R.left + AMargin;
            break;
        case fiaRight:
            p.x = R.right - AMargin - AText.cx;
            break;
        case fiaCenter:
            p.x = (R.left + R.right) / 2 - AText.cx / 2;
            break;
    }
    switch (AVAlign) {
        case fivTop:
            p.y = R.top + AMargin;
            break;
        case fivBottom:
            p.y = R.bottom - AMargin - AText.cy;
            break;
        case fivMiddle:
            p.y = (R.top + R.bottom) / 2 - AText.cy / 2;
            break;
    }
    return p;
}

// The top bit marks a system colour, and its index is not looked at: 0x8000000F gives the button
// face, while 0x00FF0000 comes back unchanged.
gfx::Color ThemeColor(std::uint32_t AColor) { return AColor & 0x80000000u ? kButtonFace : AColor; }

TZrFinaGird::TZrFinaGird() {
    Margin = kCellMargin;
    SetMaxColWidth(400);
    SetIsShowHeader(true);
    SetIsVertical(false);
    SetIsGridAutoWidth(false);
    SetIsGridAutoHeight(false);
    SetOptions(widgets::go(widgets::goFixedVertLine) | widgets::go(widgets::goFixedHorzLine) |
               widgets::go(widgets::goHorzLine) | widgets::go(widgets::goDrawFocusSelected) |
               widgets::go(widgets::goRowSizing) | widgets::go(widgets::goColSizing) |
               widgets::go(widgets::goRowSelect));
    SetIsFullFillClient(true);
    FixedLineColor = ThemeColor(kFinaGridTheme.FFixedLineColor);
    LineColor = ThemeColor(kFinaGridTheme.FLineColor);
    Color = ThemeColor(kFinaGridTheme.FGridColor);
    Font = gfx::Font{kFinaGridTheme.FFontName, gfx::Font::heightFromPoints(kFinaGridTheme.FFontSize)};
    // The handlers hold this grid's address, so they must not be used after it is gone.
    OnCustomDrawNodeCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode* n, TZrF9DataGridColumn* col,
                                  gfx::Canvas& c, unsigned state, const std::string& text, gfx::Rect& r,
                                  bool& done) { DrawNodeCell(n, col, c, state, text, r, done); };
    OnCustomDrawHeaderCell = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, gfx::Canvas& c, unsigned,
                                    const std::string& text, gfx::Rect& r,
                                    bool& done) { DrawHeaderCell(c, text, r, done); };
}

// The cast is not checked at run time: whoever fills the rows must put a TZrRecordItem in Data and
// keep it alive as long as the node shows it.
const TZrRecordItem* TZrFinaGird::RecordOf(const TZrF9DataGridNode* ANode) {
    return ANode ? static_cast<const TZrRecordItem*>(ANode->Data) : nullptr;
}

// The same rule holds for columns, whose Data must be a TZrFinaInfoField. Null has a meaning of
// its own: DrawNodeCell draws such a column as the serial number.
const TZrFinaInfoField* TZrFinaGird::FieldOf(const TZrF9DataGridColumn* AColumn) {
    return AColumn ? static_cast<const TZrFinaInfoField*>(AColumn->Data) : nullptr;
}

void TZrFinaGird::DrawNodeCell(TZrF9DataGridNode* ANode, TZrF9DataGridColumn* AColumn, gfx::Canvas& c, unsigned AState,
                               const std::string& AText, gfx::Rect& R, bool& AHandled) {
    FThread.check();
    const TZrFinaInfoField* field = FieldOf(AColumn);
    const TZrRecordItem* item = RecordOf(ANode);
    const int position = ANode ? ANode->_Index() : 0;
    const bool selected = AState & (widgets::gdSelected | widgets::gdFocused);
    const gfx::ImageList* icon = nullptr;
    int iconIndex = -1;
    std::string text;
    TZrFinaInfoAlign align = fiaCenter;
    TZrFinaInfoVAlign valign = fivMiddle;
    gfx::Color back, fore;
    gfx::Font font = c.font();
    if (field) {
        // No record, no OnGetStyle handler or no style for the field all give null. The return
        // below comes before AHandled is set, which is what leaves the cell to the grid.
        const PZrFinaInfoStyle style = item && OnGetStyle ? OnGetStyle(field->FID) : nullptr;
        if (!style)
            return;  // the grid's own drawing
        text = AText;
        if (platform::text::asciiEqualNoCase(field->FName, "link")) {
            // The address itself is never drawn. With no link, no handler or no icon for the
            // extension, the cell shows only its background.
            text.clear();
            if (!item->FLink.empty() && OnGetIcon) {
                icon = OnGetIcon(AttachmentExtension(item->FLink));
                iconIndex = 0;
            }
        } else if (platform::text::asciiEqualNoCase(field->FName, "important")) {
            text.clear();
            if (item->FImportant) {
                icon = Images;
                iconIndex = kImportantImage;
            }
        }
        // Positions count from 0, so the first row takes the even colour and the second the odd
        // one. Selection or focus overrides both.
        back = selected            ? ThemeColor(kFinaGridTheme.FSelectColor)
               : position % 2 == 1 ? ThemeColor(kFinaGridTheme.FOddRowColor)
                                   : ThemeColor(kFinaGridTheme.FEvenRowColor);
        font = StyleFont(*style);
        fore = selected ? ThemeColor(kFinaGridTheme.FSelectFontColor) : style->FColor;
        align = style->FAlign;
        valign = style->FVAlign;
    } else {
        // Position 0 is shown as "1". The number follows the row's present position, not anything
        // stored in the record.
        text = std::to_string(position + 1);
        back = ThemeColor(kFinaGridTheme.FFixedColor);
        fore = kFinaGridTheme.FFontColor;
    }
    // Set before the two early returns below, so a cell with just an icon or just a background
    // still counts as drawn.
    AHandled = true;
    c.fillSolid(R, back);
    if (icon) {
        icon->draw(c, iconIndex, R.left + 1, R.top + 1);
        return;
    }
    if (text.empty())
        return;
    // The font is selected before textExtent measures the text; measured in another font,
    // right-aligned and centred texts would be misplaced.
    gfx::ScopedFont scopedFont(c, font);
    c.setTextColor(fore);
    c.setBkMode(gfx::BkMode::Transparent);
    const gfx::Point at = GetTextPosition(R, c.textExtent(text), align, valign, kCellMargin);
    // Keeps a text longer than its cell from running into the neighbouring cells.
    gfx::ScopedClip clip(c, R);
    c.textOut(at.x, at.y, text);
}

// Prepares the header only: it fills the background and leaves a bold font selected, without
// drawing the caption or touching the handled flag. A scoped font would be undone before the
// caption is drawn.
void TZrFinaGird::DrawHeaderCell(gfx::Canvas& c, const std::string&, gfx::Rect& R, bool&) {
    FThread.check();
    c.fillSolid(R, kButtonFace);
    gfx::Font bold = c.font();
    bold.weight = 700;
    c.setFont(bold);
}

}  // namespace news::ui
