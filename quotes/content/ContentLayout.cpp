/*
 * Turns a layout element into rows of cells of styled texts, and those into positions a painter
 * can use. The constructor reads the tree, and Clone copies what was read without the results of
 * measuring. The later steps build on one another: GetColorFromCache resolves the style colours,
 * OnDataUpdate picks from them and measures the captions, and OnSizeChanged places cells by those
 * measurements. OnDataUpdate and OnSizeChanged both write the cells' FSize and FTextWidth, so a
 * data update has to be followed by a new layout pass. Rows then copies the result into the
 * widgets' own row type.
 */
#include "quotes/content/ContentLayout.h"

#include "core/base/ZrTrace.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/uColorMgrEx.h"

#include <pugixml.hpp>

#include <algorithm>

namespace quotes::content {

namespace text = platform::text;

namespace {

constexpr gfx::Color kWhite = 0xFFFFFF;

// The default stands in for a missing attribute only: one that is present but empty gives an empty
// string.
std::string Attr(const pugi::xml_node& n, const char* name, const char* def = "") {
    const pugi::xml_attribute a = n.attribute(name);
    return a ? a.value() : def;
}

// Falls back to the default twice: when the attribute is missing and when its text does not parse
// as an integer.
int IntAttr(const pugi::xml_node& n, const char* name, int def) {
    const pugi::xml_attribute a = n.attribute(name);
    if (!a)
        return def;
    return text::parseInt32(a.value()).value_or(def);
}

bool BoolAttr(const pugi::xml_node& n, const char* name) {
    const pugi::xml_attribute a = n.attribute(name);
    return a && text::parseBoolText(a.value()).value_or(false);
}

std::string ElementText(const pugi::xml_node& n) { return n.text().get(); }

gfx::Color Resolve(const widgets::TColorMgrEx& cm, const std::string& name) {
    return name.empty() ? kWhite : cm.GetColor(name);
}

// The three colours are stored as names here and stay white until GetColorFromCache resolves them.
// The font is built at once, from the three font attributes and the dpi.
TGPContentStyle ReadStyle(const pugi::xml_node& n, int dpi) {
    TGPContentStyle s;
    s.SetText(ElementText(n));
    s.FFontText = Attr(n, "font", "宋体");
    s.FFontSize = text::parseInt32(Attr(n, "fontsize", "11")).value_or(11);
    s.FFontStyle = Attr(n, "style", "normal");
    s.FScriptText = Attr(n, "script", "normal");
    s.FColorTextGT = std::string(text::trim(Attr(n, "gtcolor")));
    s.FColorTextLT = std::string(text::trim(Attr(n, "ltcolor")));
    s.FColorTextEQ = std::string(text::trim(Attr(n, "eqcolor")));
    const std::string compare = Attr(n, "compareto");
    // The compared field is requested like any other macro.
    ParseMacros(compare, s.FVarList, s.FExpList);
    s.FCompareText = GetMacroName(compare);
    s.FFormatText = Attr(n, "format");
    s.FShowZero = ReadFlag(Attr(n, "showzero"), true);
    s.FZeroIsNull = ReadFlag(Attr(n, "zeroisnull"), false);
    s.FFont = StyleFont(s.FFontText, s.FFontSize, s.FFontStyle, dpi);
    return s;
}

TGPContentCell ReadCell(const pugi::xml_node& n, const widgets::TColorMgrEx* cm, int dpi) {
    TGPContentCell c;
    c.FDataType = Attr(n, "type", "text");
    c.FWidth = IntAttr(n, "width", 0);
    c.FAlign = Attr(n, "align", "left");
    c.FBkgndColorName = Attr(n, "BkgndColor");
    // Without a colour manager a named background still gets a brush, colour 0. Without a name the
    // optional stays empty, which Rows reports as HasBrush false.
    if (!c.FBkgndColorName.empty())
        c.FBrushBkgnd = cm ? cm->GetColor(c.FBkgndColorName) : 0;
    for (const pugi::xml_node& child : n.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // Child names are matched in any letter case. STYLE elements add up in document order,
        // while a later HINT replaces an earlier one; other elements are skipped.
        const std::string name = text::asciiUpper(child.name());
        if (name == "STYLE") {
            c.FStyles.push_back(ReadStyle(child, dpi));
        } else if (name == "HINT") {
            TGPContentText hint;
            hint.SetText(ElementText(child));
            c.FHint = std::move(hint);
        }
    }
    return c;
}

}  // namespace

gfx::Color TGPContentStyle::GetCompareColor(const IContentValues* sec) const {
    // A compare text of "0", no security or a security without an item all count as the value 0
    // and so give the EQ colour.
    const double c = FCompareText == "0" || !sec || !sec->HasItem() ? 0.0 : sec->Number(FCompareText);
    return c > 0 ? FColorGT : c == 0 ? FColorEQ : FColorLT;
}

void TGPContentStyle::GetColorFromCache(const widgets::TColorMgrEx& cm) {
    FColorGT = Resolve(cm, FColorTextGT);
    FColorEQ = Resolve(cm, FColorTextEQ);
    FColorLT = Resolve(cm, FColorTextLT);
}

// Texts, font and colour names are kept, but the colours go back to white, so GetColorFromCache
// has to run on the copy before its first data update.
TGPContentStyle TGPContentStyle::Clone() const {
    TGPContentStyle s = *this;
    s.FColorGT = s.FColorEQ = s.FColorLT = s.FColor = kWhite;
    return s;
}

// The styles stand side by side: widths add up and the tallest sets the height. Captions of 30x12
// and 20x16 give a cell of 50x16.
void TGPContentCell::OnDataUpdate(const IContentValues* sec, gfx::Canvas& measure) {
    FSize = {0, 0};
    FTextWidth = 0;
    for (TGPContentStyle& s : FStyles) {
        // The caption has to be filled before it is measured below.
        s.OnDataUpdate(sec);
        s.FColor = s.GetCompareColor(sec);
        const gfx::Font previous = measure.setFont(s.FFont);
        // An empty caption takes no width but keeps the height of a space, so a cell without data
        // does not collapse its row.
        s.FSize = s.FCaption.empty() ? gfx::Size{0, measure.textExtent(" ").cy} : measure.textExtent(s.FCaption);
        measure.setFont(previous);
        FSize.cy = std::max(FSize.cy, s.FSize.cy);
        FTextWidth += s.FSize.cx;
    }
    FSize.cx = FTextWidth;
    if (FHint)
        FHint->OnDataUpdate(sec);
}

// The first pass has to see all cells before the second can share out what the "text" cells leave.
// With a total of 300, a "text" cell of 100 and two others of weights 1 and 3, the others get 50
// and 150. FHeight is compared with its earlier value, so it grows with taller captions and does
// not shrink with lower ones.
void TGPContentRow::OnSizeChanged(int totalWidth) {
    int fixed = 0, weights = 0;
    for (TGPContentCell& c : FCells) {
        FHeight = std::max(FHeight, c.FSize.cy);
        if (c.FDataType == "text") {
            c.FSize.cx = c.FWidth;
            fixed += c.FWidth;
        } else {
            weights += c.FWidth;
        }
    }
    for (TGPContentCell& c : FCells)
        if (c.FDataType != "text")
            c.FSize.cx =
                weights == 0 ? 0 : widgets::RoundEven(static_cast<double>(c.FWidth) / weights * (totalWidth - fixed));
}

// A null element leaves the member defaults. Type and zelmcode are read before the check for
// VirtualLayout, so a layout without one still reports them, with no rows.
TGPContentLayout::TGPContentLayout(const pugi::xml_node& element, const widgets::TColorMgrEx* cm, int dpi) {
    if (!element)
        return;
    FContentType = Attr(element, "type", "relateRequst");
    FZelmcode = Attr(element, "zelmcode");
    const pugi::xml_node virt = element.child("VirtualLayout");
    if (!virt) {
        core::ZrTrace(std::string("[Content] layout without VirtualLayout: ") + element.name());
        return;
    }
    FLeft = IntAttr(virt, "lindent", 0);
    FRight = IntAttr(virt, "rindent", 0);
    FTop = IntAttr(virt, "tindent", 0);
    FBottom = IntAttr(virt, "bindent", 0);
    FPadding = IntAttr(virt, "colindent", 0);
    FTopBorder = BoolAttr(virt, "topborder");
    FBottomBorder = BoolAttr(virt, "bottomborder");
    FLeftBorder = BoolAttr(virt, "leftborder");
    FRightBorder = BoolAttr(virt, "rightborder");
    CalcBorderType();
    // Element names are not looked at here: an element child is a row, and an element inside it is
    // a cell.
    for (const pugi::xml_node& row : virt.children()) {
        if (row.type() != pugi::node_element)
            continue;
        TGPContentRow r;
        for (const pugi::xml_node& cell : row.children())
            if (cell.type() == pugi::node_element)
                r.FCells.push_back(ReadCell(cell, cm, dpi));
        FRows.push_back(std::move(r));
    }
}

// The flags are joined as bits, so left and top give 1 | 4 = 5. It has to run again after a border
// flag changes.
void TGPContentLayout::CalcBorderType() {
    FBorderType = (FLeftBorder ? 1 : 0) | (FRightBorder ? 2 : 0) | (FTopBorder ? 4 : 0) | (FBottomBorder ? 8 : 0);
}

// Members are copied by hand, leaving out positions, sizes and the view. A new member that the
// constructor reads must be added here too, or clones lose it.
std::unique_ptr<widgets::IContentLayout> TGPContentLayout::Clone() const {
    auto copy = std::make_unique<TGPContentLayout>();
    copy->FContentType = FContentType;
    copy->FZelmcode = FZelmcode;
    copy->FLeft = FLeft, copy->FRight = FRight, copy->FTop = FTop, copy->FBottom = FBottom;
    copy->FPadding = FPadding;
    copy->FTopBorder = FTopBorder, copy->FBottomBorder = FBottomBorder;
    copy->FLeftBorder = FLeftBorder, copy->FRightBorder = FRightBorder;
    copy->CalcBorderType();
    for (const TGPContentRow& row : FRows) {
        TGPContentRow r;  // the height starts again at 0
        for (const TGPContentCell& cell : row.FCells) {
            TGPContentCell c;
            c.FDataType = cell.FDataType;
            c.FWidth = cell.FWidth;
            c.FAlign = cell.FAlign;
            c.FBkgndColorName = cell.FBkgndColorName;
            // The brush is copied as resolved, because GetColorFromCache touches style colours and
            // not backgrounds.
            c.FBrushBkgnd = cell.FBrushBkgnd;
            c.FHint = cell.FHint;
            for (const TGPContentStyle& s : cell.FStyles)
                c.FStyles.push_back(s.Clone());
            r.FCells.push_back(std::move(c));
        }
        copy->FRows.push_back(std::move(r));
    }
    return copy;
}

// The new colours show after the next OnDataUpdate, since that is where FColor is chosen among
// them.
void TGPContentLayout::GetColorFromCache(const widgets::TColorMgrEx& cm) {
    for (TGPContentRow& row : FRows)
        for (TGPContentCell& cell : row.FCells)
            for (TGPContentStyle& s : cell.FStyles)
                s.GetColorFromCache(cm);
}

// Has to run before OnSizeChanged, which takes row heights and text widths from the measurements
// made here.
void TGPContentLayout::OnDataUpdate(const IContentValues* sec, gfx::Canvas& measure) {
    for (TGPContentRow& row : FRows)
        for (TGPContentCell& cell : row.FCells)
            cell.OnDataUpdate(sec, measure);
}

// Only the width of the rectangle is used; positions count from the layout's own origin, not from
// r.left or r.top.
void TGPContentLayout::OnSizeChanged(const gfx::Rect& r) {
    int rowTop = 0;
    for (TGPContentRow& row : FRows) {
        const int n = static_cast<int>(row.FCells.size());
        // Neighbouring cells have twice FPadding between them, and n cells have n - 1 such gaps,
        // which come off the width to be shared.
        row.OnSizeChanged(r.width() - FLeft - FRight - (n - 1) * FPadding * 2);
        int x = FLeft;
        for (TGPContentCell& c : row.FCells) {
            const int width = c.FSize.cx;
            c.FTop = rowTop + FTop;
            c.FBottom = c.FTop + row.FHeight;
            // With FLeft 4, FPadding 2 and a width of 50, the first cell spans 6 to 56 and the
            // next starts at 60.
            c.FLeft = x + FPadding;
            c.FRight = c.FLeft + width;
            x = c.FRight + FPadding;
            // The first style's caption doubles as the number behind "draw" and "gradient" cells.
            const std::string first = c.FStyles.empty() ? std::string() : c.FStyles.front().FCaption;
            if (c.FDataType == "draw") {
                // A caption that is no number draws no bar.
                const std::optional<double> v = first.empty() ? std::nullopt : platform::text::parseDecimal(first);
                // FTextWidth now holds the bar's length instead of the measured text: caption 0.5
                // in a cell 200 wide gives 90.
                c.FTextWidth = v ? widgets::RoundEven(*v * width * 0.9) : 0;
            } else if (c.FDataType == "gradient") {
                // The marker stands at the caption's percentage (0..100), not at random.
                const std::optional<double> v = first.empty() ? std::nullopt : platform::text::parseDecimal(first);
                c.FHasMarker = v.has_value();
                // Here FTextWidth is the marker's offset, scaled to the width less 16: caption 50
                // in a cell 116 wide gives 50. Numbers outside 0 to 100 are held at the ends.
                c.FTextWidth = v ? widgets::RoundEven(std::clamp(*v, 0.0, 100.0) * (width - 16) / 100.0) : 0;
            }
            if (c.FAlign == "right") {
                c.FOutputStart = c.FRight - c.FTextWidth;
                c.FOutputEnd = c.FRight;
            } else if (c.FAlign == "center") {
                // A cell from 10 to 110 with a text 40 wide puts the output at 40 to 80. A text
                // wider than the cell starts left of FLeft.
                c.FOutputStart = c.FLeft + widgets::RoundEven((width - c.FTextWidth) / 2.0);
                c.FOutputEnd = c.FOutputStart + c.FTextWidth;
            } else {
                c.FOutputStart = c.FLeft;
                c.FOutputEnd = c.FLeft + c.FTextWidth;
            }
        }
        // A row without cells leaves rowTop unchanged and takes up no height.
        if (!row.FCells.empty())
            rowTop = row.FCells.back().FBottom;
    }
}

// The view is rebuilt on each call, so the reference and pointers into it hold current content
// only until the next call. Being const does not make it fit for calls from several threads at
// once, since m_view is rewritten.
const std::vector<widgets::TContentRow>& TGPContentLayout::Rows() const {
    m_view.clear();
    for (const TGPContentRow& row : FRows) {
        widgets::TContentRow r;
        r.Height = row.FHeight;
        for (const TGPContentCell& c : row.FCells) {
            widgets::TContentCell v;
            v.DataType = c.FDataType;
            v.Left = c.FLeft, v.Top = c.FTop, v.Right = c.FRight, v.Bottom = c.FBottom;
            v.OutputStart = c.FOutputStart, v.OutputEnd = c.FOutputEnd;
            v.TextWidth = c.FTextWidth;
            v.TextHeight = c.FSize.cy;
            v.HasBrush = c.FBrushBkgnd.has_value();
            v.Brush = c.FBrushBkgnd.value_or(0);
            // The braces fill the style by position, so their order must follow the order declared
            // in the widgets' type.
            for (const TGPContentStyle& s : c.FStyles)
                v.Styles.push_back({s.FCaption, s.FScriptText, s.FVarList, s.FFont, s.FColor, s.FColorEQ, s.FSize});
            if (c.FHint) {
                v.HintCaption = c.FHint->FCaption;
                v.HintVars = c.FHint->FVarList;
            }
            r.Cells.push_back(std::move(v));
        }
        m_view.push_back(std::move(r));
    }
    return m_view;
}

}  // namespace quotes::content
