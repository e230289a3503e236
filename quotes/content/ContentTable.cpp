/*
 * Builds a table of nested rows and cells from XML, lays it out in a rectangle, fills it from a
 * security and paints it. Rows and cells alternate: a PA element inside a cell is a row, and
 * inside a row it is a cell, starting from a copy of its parent's settings. Build creates the
 * tree, SetRect gives elements their rectangles and text cells their fonts, and OnDataUpdate
 * replaces the macros in the values. Paint and GetParamText only read what these have left behind,
 * so they need both to have run.
 */
#include "quotes/content/ContentTable.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/uColorMgrEx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace quotes::content {

namespace text = platform::text;

// The character set code comes first, then one code per set flag: bold and underlined without the
// Chinese set gives 6, 1, 4.
std::vector<int> TZrFontStyle::FontStyle() const {
    std::vector<int> codes{FIsChineseCharSet ? 5 : 6};
    if (FBold)
        codes.push_back(1);
    if (FItalic)
        codes.push_back(3);
    if (FUnderLine)
        codes.push_back(4);
    return codes;
}

namespace {

// Plain substring search: both the text and the word have to be in lower case already.
bool Has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

}  // namespace

// Adds a horizontal part (0 left, 1 centre, 2 right) to a vertical one (0 top, 4 centre, 8
// bottom), so "alRight,alVCenter" gives 6. These are the values of the DrawText alignment flags,
// which lets Paint pass them on unchanged. When words conflict, alright beats alleft, which beats
// alcenter, and altop beats both other vertical words.
int ParseAlign(std::string_view words) {
    const std::string w = text::asciiLower(words);
    int align = Has(w, "alright") ? 2 : Has(w, "alleft") ? 0 : Has(w, "alcenter") ? 1 : 0;
    if (!Has(w, "altop")) {
        if (Has(w, "albottom"))
            align += 8;
        else if (Has(w, "alvcenter"))
            align += 4;
    }
    return align;
}

// Gives the bits that PaintBorder tests: "left,bottom" is 1 + 8 = 9. The word "all" anywhere wins
// over single sides.
int ParseBorderType(std::string_view words) {
    const std::string w = text::asciiLower(words);
    if (Has(w, "all"))
        return 15;
    return (Has(w, "left") ? 1 : 0) + (Has(w, "right") ? 2 : 0) + (Has(w, "top") ? 4 : 0) + (Has(w, "bottom") ? 8 : 0);
}

// Returns the end coordinate of each part; a part starts where the one before it ended. Fixed
// parts keep their size and the others share the rest by weight, cut down to whole pixels. With
// disRemain the lost fractions are carried along and given back as single pixels. Four weights of
// 1 over a length of 10 give 2.5 each: ends 2, 4, 6, 8 without disRemain, and 2, 5, 7, 10 with it.
std::vector<int> SplitSpan(int start, int length, const std::vector<SpanPart>& parts, bool disRemain,
                           bool strictCarry) {
    int fixed = 0, weights = 0;
    // Kept apart from the sum of weights, because a weighted part of size 0 still counts as
    // weighted.
    bool anyWeighted = false;
    for (const SpanPart& p : parts) {
        if (p.fixed) {
            fixed += p.size;
        } else {
            weights += p.size;
            anyWeighted = true;
        }
    }
    const double ratio = weights == 0 ? 0.0 : static_cast<double>(length - fixed) / weights;
    std::vector<int> ends;
    int pos = start;
    double carry = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int end;
        if (parts[i].fixed) {
            end = pos + parts[i].size;
        } else {
            const double exact = parts[i].size * ratio;
            end = pos + static_cast<int>(std::trunc(exact));
            if (disRemain) {
                carry += exact - std::trunc(exact);
                // The modes differ when the carry is exactly 1. In the example of four parts over
                // 10, the strict one waits a part longer and gives 2, 4, 7, 10.
                if (strictCarry ? carry > 1 : carry >= 1) {
                    ++end;
                    carry -= 1;
                }
            }
        }
        // The last part, even a fixed one, is set to the end of the span, so no gap is left over.
        // A span of fixed parts alone is not stretched.
        if (disRemain && anyWeighted && i + 1 == parts.size())
            end = start + length;
        ends.push_back(end);
        pos = end;
    }
    return ends;
}

// Bar for a fraction x of the width, at most fontHeight high. A height to spare puts it at the
// bottom for flag 8 and in the middle otherwise.
std::optional<gfx::Rect> BlockBar(const gfx::Rect& r, double x, int fontHeight, int align) {
    // Written as a negated range so that a NaN is turned away as well.
    if (!(x > 0 && x <= 1))
        return std::nullopt;
    gfx::Rect bar = r;
    if (r.height() > fontHeight) {
        bar.top = (align & 8) ? r.bottom - fontHeight : r.top + widgets::RoundEven((r.height() - fontHeight) / 2.0);
        bar.bottom = bar.top + fontHeight;
    }
    // The empty part is cut down to whole pixels, which rounds the bar up: half of a width of 101
    // leaves 101 - 50 = 51, and a tiny fraction still shows one pixel.
    const int width = r.width() - static_cast<int>(std::trunc((1 - x) * r.width()));
    if (align & 2)
        bar.left = r.right - width;
    else
        bar.right = r.left + width;
    return bar;
}

// The upright counterpart: fontHeight is now the bar's width and x its share of the height. Flag 2
// puts it at the right, any other alignment in the middle.
std::optional<gfx::Rect> VBlockBar(const gfx::Rect& r, double x, int fontHeight, int align) {
    if (!(x > 0 && x <= 1))
        return std::nullopt;
    gfx::Rect bar = r;
    bar.left = (align & 2) ? r.right - fontHeight : r.left + widgets::RoundEven((r.width() - fontHeight) / 2.0);
    bar.right = bar.left + fontHeight;
    const int height = r.height() - static_cast<int>(std::trunc((1 - x) * r.height()));
    if (align & 4) {
        bar.top = r.top + widgets::RoundEven((r.height() - height) / 2.0);
        bar.bottom = bar.top + height;
    } else {
        // Without flag 4 the bar grows from the bottom: for a rectangle from 20 to 100 and x =
        // 0.25 it spans 80 to 100.
        bar.top = r.bottom - height;
    }
    return bar;
}

// Steps through the keys as a ring. A current key that is not in the list leads to the first one,
// and an empty list gives the current key back. The search stops at the first match, so the keys
// have to be distinct for the steps to reach all of them.
std::string NextKey(const std::vector<std::string>& keys, const std::string& current, bool down) {
    if (keys.empty())
        return current;
    const auto it = std::find(keys.begin(), keys.end(), current);
    if (it == keys.end())
        return keys.front();
    const std::size_t n = keys.size();
    const std::size_t i = static_cast<std::size_t>(it - keys.begin());
    // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with three keys,
    // going up from 0 gives (0 + 3 - 1) % 3 = 2.
    return keys[down ? (i + 1) % n : (i + n - 1) % n];
}

// ---- reading -------------------------------------------------------------------------------------

namespace {

// An attribute by name in any case; an empty one counts as absent.
std::optional<std::string> Find(const pugi::xml_node& n, std::string_view name) {
    // If names differ only in case, the first one with a value wins.
    for (const pugi::xml_attribute& a : n.attributes())
        if (text::asciiEqualNoCase(a.name(), name) && *a.value())
            return std::string(a.value());
    return std::nullopt;
}

int IntOr(const std::optional<std::string>& v, int def) { return v ? text::parseInt32(*v).value_or(def) : def; }

bool BoolOr(const std::optional<std::string>& v, bool def) { return v ? text::parseBoolText(*v).value_or(def) : def; }

// Every text below the element, in document order.
void DeepText(const pugi::xml_node& n, std::string& out) {
    for (const pugi::xml_node& c : n.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            DeepText(c, out);
    }
}

// Reads one tree. It only borrows the fonts and the colour manager, which must outlive the
// reading. The manager may be null, and hasCm may be passed as true only when it is not, since
// ApplyElement uses it without a further check.
struct Reader {
    const TZrFontStyles& fonts;
    const widgets::TColorMgrEx* cm;

    // Run for the table alone; rows and cells get these colours through the copy that ReadChildren
    // makes.
    void Defaults(TZrContentElement& e, bool withColours) const {
        if (withColours && cm) {
            e.FBgColor = cm->GetColor("BACKGD");
            e.FBorderColor = cm->GetColor("BORDER");
            e.FFontStyle.FColor = cm->GetColor("TEXT");
        }
    }

    // Changes only what the element states, so a missing or empty attribute leaves the inherited
    // setting in place.
    void ApplyElement(const pugi::xml_node& n, TZrContentElement& e, bool isRow, bool hasCm) const {
        if (auto v = Find(n, "caption"))
            e.FCaption = *v;
        // Must come before the other font attributes. A known name replaces the whole font style,
        // and those below then refine it: a bold style of height 12 with fontheight 14 ends up
        // bold and 14 high.
        if (auto v = Find(n, "fontname")) {
            e.FFontStyle.FName = *v;
            if (const TZrFontStyle* s = fonts.Find(*v)) {
                // The lookup ignores case, so the name as written in the element is put back over
                // the style's own spelling.
                const std::string name = e.FFontStyle.FName;
                e.FFontStyle = *s;
                e.FFontStyle.FName = name;
            }
        }
        if (auto v = Find(n, "fontheight"))
            e.FFontStyle.FHeight = IntOr(v, 10);
        if (auto v = Find(n, "fontfamily"))
            e.FFontStyle.FFamily = *v;
        if (auto v = Find(n, "fontcolor"); v && hasCm)
            e.FFontStyle.FColor = cm->GetColor(*v);
        if (auto v = Find(n, "fontischinesecharset"))
            e.FFontStyle.FIsChineseCharSet = BoolOr(v, false);
        if (auto v = Find(n, "fontbold"))
            e.FFontStyle.FBold = BoolOr(v, false);
        if (auto v = Find(n, "fontitalic"))
            e.FFontStyle.FItalic = BoolOr(v, false);
        if (auto v = Find(n, "fontunderline"))
            e.FFontStyle.FUnderLine = BoolOr(v, false);
        if (auto v = Find(n, "align"))
            e.FAlign = ParseAlign(*v);
        if (auto v = Find(n, "bgcolor"); v && hasCm)
            e.FBgColor = cm->GetColor(*v);
        if (auto v = Find(n, "bordercolor"); v && hasCm)
            e.FBorderColor = cm->GetColor(*v);
        if (auto v = Find(n, "bordertype"))
            e.FBorderType = ParseBorderType(*v);
        // A row's width and a cell's height keep what was inherited.
        if (auto v = Find(n, "height"); v && isRow) {
            // Both 0 and text that does not parse become 20. SetRect uses this design height as a
            // weight and as a divisor for the font rate.
            const int h = IntOr(v, 20);
            e.FHeight = h == 0 ? 20 : h;
        }
        if (auto v = Find(n, "width"); v && !isRow) {
            const int w = IntOr(v, 20);
            e.FWidth = w == 0 ? 20 : w;
        }
        if (auto v = Find(n, "isfix"))
            e.FIsFix = BoolOr(v, false);
        if (auto v = Find(n, "leftpadding"))
            e.FLeftPadding = IntOr(v, 2);
        if (auto v = Find(n, "toppadding"))
            e.FTopPadding = IntOr(v, 2);
        if (auto v = Find(n, "rightpadding"))
            e.FRightPadding = IntOr(v, 2);
        if (auto v = Find(n, "bottompadding"))
            e.FBottomPadding = IntOr(v, 2);
        if (auto v = Find(n, "showzero"))
            e.FShowZero = BoolOr(v, true);
        if (auto v = Find(n, "shownull"))
            e.FShowNull = BoolOr(v, false);
        if (auto v = Find(n, "isconfigcolor"))
            e.FIsConfigColor = BoolOr(v, false);
        if (auto v = Find(n, "disremain"))
            e.FDisRemain = BoolOr(v, false);
    }

    // The position in the list is the enum value, so the list must keep the enum's order. A new
    // name also needs the loop's limit raised. Unknown names become ctOther.
    static TZrContentCellType CellType(const std::string& name) {
        static const char* names[] = {"ctRows", "ctText", "ctGuid", "ctBlock", "ctVBlock", "ctGradient"};
        for (int i = 0; i < 6; ++i)
            if (text::asciiEqualNoCase(name, names[i]))
                return static_cast<TZrContentCellType>(i);
        return ctOther;
    }

    // The order matters: attributes come before children because children copy them, and the value
    // comes last because a PA child may have turned the cell into ctRows and SetValue depends on
    // the type.
    void ParseCell(const pugi::xml_node& n, TZrContentCell& cell, bool hasCm, int depth) const {
        if (auto v = Find(n, "celltype"))
            cell.FCellType = CellType(*v);
        ApplyElement(n, cell, false, hasCm);
        ReadChildren(n, cell, hasCm, depth, true);
        if (cell.FCellType != ctRows) {
            std::string all;
            DeepText(n, all);
            std::size_t skip = 0;
            // DeepText also gathers the parameters' text, which is cut off here by length. A
            // parameter "abc" followed by "{$X}" gives "abc{$X}", and skipping 3 leaves "{$X}".
            // The cut is made at the front, so parameters have to stand before the cell's own
            // text.
            for (const TZrContentCell& p : cell.FParamCellList)
                skip += p.FValue.size();
            cell.SetValue(skip < all.size() ? all.substr(skip) : std::string());
        }
    }

    // Text directly inside a row is not read; a row holds cells and parameters.
    void ParseRow(const pugi::xml_node& n, TZrContentRow& row, bool hasCm, int depth) const {
        ApplyElement(n, row, true, hasCm);
        ReadChildren(n, row, hasCm, depth, false);
    }

    // Attributes of the element must already be applied, as each PA child starts from a copy of
    // it. Beyond the depth limit an element keeps its own attributes but its children are left
    // out.
    template <class Element>
    void ReadChildren(const pugi::xml_node& n, Element& e, bool hasCm, int depth, bool isCell) const {
        if (depth > 64)  // a document nested this deep is not a table
            return;
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() != pugi::node_element)
                continue;
            if (text::asciiEqualNoCase(c.name(), "PA")) {
                if constexpr (std::is_same_v<Element, TZrContentCell>) {
                    // A PA child makes the cell a holder of rows, whatever its celltype says.
                    e.FCellType = ctRows;
                    TZrContentRow row;
                    // Copies just the common settings, such as font, colours, padding and size.
                    // Caption and parameters describe the parent alone and are cleared again,
                    // otherwise GetParamText would find them in the inner elements too.
                    static_cast<TZrContentElement&>(row) = e;
                    row.FCaption.clear();
                    row.FParamCellList.clear();
                    row.FManualFontSizeRate = 0;
                    ParseRow(c, row, hasCm, depth + 1);
                    e.m_liRowList.push_back(std::move(row));
                } else {
                    TZrContentCell cell;
                    static_cast<TZrContentElement&>(cell) = e;
                    cell.FCaption.clear();
                    cell.FParamCellList.clear();
                    cell.FManualFontSizeRate = 1.0;
                    ParseCell(c, cell, hasCm, depth + 1);
                    e.m_liCellList.push_back(std::move(cell));
                }
            } else {
                // A parameter cell: default settings, no colour names.
                TZrContentCell param;
                // With false here, colour names are ignored in the parameter and in what is nested
                // in it, even if a manager is present.
                ParseCell(c, param, false, depth + 1);
                e.FParamCellList.push_back(std::move(param));
            }
        }
        (void)isCell;
    }
};

}  // namespace

// The first style of a name wins over later ones. The pointer leads into the vector and may dangle
// once another style is added, so callers should copy what they need.
const TZrFontStyle* TZrFontStyles::Find(std::string_view name) const {
    for (const TZrFontStyle& s : styles)
        if (text::asciiEqualNoCase(s.FName, name))
            return &s;
    return nullptr;
}

// Appends to the styles already present, so loading again does not replace an earlier style of the
// same key.
void TZrFontStyles::Load(const pugi::xml_node& root, const widgets::TColorMgrEx* cm) {
    for (const pugi::xml_node& n : root.children())
        Add(n, cm);
}

void TZrFontStyles::Add(const pugi::xml_node& n, const widgets::TColorMgrEx* cm) {
    {
        if (n.type() != pugi::node_element)
            return;
        // The qualified name is needed because the member Find hides the free function here.
        const auto key = ::quotes::content::Find(n, "key");
        // An element without a usable key is skipped, as no fontname could refer to it.
        if (!key || text::trim(*key).empty())
            return;
        TZrFontStyle s;
        // Set first, so that an element's own color can override it. Without a manager the colour
        // stays at the struct's default.
        if (cm)
            s.FColor = cm->GetColor("TEXT");
        s.FName = *key;
        s.FHeight = IntOr(::quotes::content::Find(n, "height"), 10);
        if (auto v = ::quotes::content::Find(n, "family"))
            s.FFamily = *v;
        if (auto v = ::quotes::content::Find(n, "color"); v && cm)
            s.FColor = cm->GetColor(*v);
        s.FIsChineseCharSet = BoolOr(::quotes::content::Find(n, "ischinesecharset"), false);
        s.FBold = BoolOr(::quotes::content::Find(n, "bold"), false);
        s.FItalic = BoolOr(::quotes::content::Find(n, "italic"), false);
        s.FUnderLine = BoolOr(::quotes::content::Find(n, "underline"), false);
        styles.push_back(std::move(s));
    }
}

// Needs the cell type to be set. A ctText value is final and becomes the shown text at once; for
// the other types the macro names are collected and FText waits for OnDataUpdate.
void TZrContentCell::SetValue(const std::string& v) {
    FValue = v;
    FGuidList.clear();
    if (FCellType == ctText) {
        FText = v;
        return;
    }
    std::vector<std::string> exps;
    ParseMacros(v, FGuidList, exps);
}

std::unique_ptr<TZrContentTable> TZrContentTable::Build(const pugi::xml_node& node, const TZrFontStyles& fonts,
                                                        const widgets::TColorMgrEx* cm) {
    auto table = std::make_unique<TZrContentTable>();
    // Set before parsing, so that a table without PA children is still treated as a holder of rows
    // unless celltype says otherwise.
    table->FCellType = ctRows;
    Reader reader{fonts, cm};
    reader.Defaults(*table, true);
    if (auto key = Find(node, "key"))
        table->FKey = *key;
    reader.ParseCell(node, *table, cm != nullptr, 0);
    return table;
}

// ---- layout ---------------------------------------------------------------------------------------

void TZrContentCell::SetRect(const gfx::Rect& r, bool autoFontSize, bool manualFontSize, double manualRate) {
    // Kept for painting and for finding parameters. A ctRows cell passes the rectangle on to its
    // rows, which do the same for their cells, down to those that show something.
    m_rcElement = r;
    if (FCellType == ctRows) {
        std::vector<SpanPart> parts;
        for (const TZrContentRow& row : m_liRowList)
            parts.push_back({row.FHeight, row.FIsFix});
        // Row heights act as weights unless the row is fixed, so designs of 20 and 40 in a height
        // of 120 become 40 and 80.
        const std::vector<int> ends = SplitSpan(r.top, r.height(), parts, FDisRemain, false);
        int top = r.top;
        for (std::size_t i = 0; i < m_liRowList.size(); ++i) {
            m_liRowList[i].SetRect({r.left, top, r.right, ends[i]}, autoFontSize, manualFontSize, manualRate);
            top = ends[i];
        }
        return;
    }
    // The font grows by the smaller of the two ratios so that it suits both directions: a design
    // 20 high and 100 wide in a rectangle 40 by 150 gives min(2, 1.5) = 1.5. Without automatic
    // sizing, or without a positive design size, the rate is 1.
    m_dAutoFontSizeRate = 1.0;
    if (autoFontSize && FHeight > 0 && FWidth > 0)
        m_dAutoFontSizeRate =
            std::min(static_cast<double>(r.height()) / FHeight, static_cast<double>(r.width()) / FWidth);
    FManualFontSizeRate = manualRate;
    // Comes last because it multiplies by the automatic rate set above.
    SetManualFontSizeRate(manualRate, manualFontSize);
}

// Also works alone to change the font size without a new layout, as it reuses the automatic rate
// from the last SetRect. Parameter cells are not reached.
void TZrContentCell::SetManualFontSizeRate(double rate, bool manualFontSize) {
    if (FCellType == ctRows) {
        for (TZrContentRow& row : m_liRowList) {
            row.FManualFontSizeRate = rate;
            for (TZrContentCell& c : row.m_liCellList)
                c.SetManualFontSizeRate(rate, manualFontSize);
        }
        return;
    }
    FManualFontSizeRate = rate;
    const double design = FFontStyle.FHeight;
    // A design height of 10 with an automatic rate of 1.5 and a manual rate of 1.2 gives 18, or 15
    // when manual sizing is off.
    const int h = manualFontSize ? widgets::RoundEven(m_dAutoFontSizeRate * design * rate)
                                 : widgets::RoundEven(design * m_dAutoFontSizeRate);
    m_nFontHeight = std::max(2, h);
    m_fntText.face = FFontStyle.FFamily;
    // A negative height, as in a Windows LOGFONT, asks for the character height instead of the
    // cell height.
    m_fntText.height = -m_nFontHeight;
    m_fntText.weight = FFontStyle.FBold ? 700 : 400;
    m_fntText.italic = FFontStyle.FItalic;
    m_fntText.underline = FFontStyle.FUnderLine;
    m_fntText.charset = FFontStyle.FIsChineseCharSet ? gfx::GB2312_CHARSET : gfx::ANSI_CHARSET;
}

void TZrContentRow::SetRect(const gfx::Rect& r, bool autoFontSize, bool manualFontSize, double manualRate) {
    m_rcElement = r;
    FManualFontSizeRate = manualRate;
    std::vector<SpanPart> parts;
    for (const TZrContentCell& c : m_liCellList)
        parts.push_back({c.FWidth, c.FIsFix});
    // Widths use the strict carry and row heights the other mode, so equal numbers can split
    // differently across and down.
    const std::vector<int> ends = SplitSpan(r.left, r.width(), parts, FDisRemain, true);
    int left = r.left;
    for (std::size_t i = 0; i < m_liCellList.size(); ++i) {
        m_liCellList[i].SetRect({left, r.top, ends[i], r.bottom}, autoFontSize, manualFontSize, manualRate);
        left = ends[i];
    }
}

// ---- data ----------------------------------------------------------------------------------------

namespace {

// Declared ahead because the two functions call each other.
void CollectDataCells(TZrContentCell& c, std::vector<TZrContentCell*>& out);

void CollectParams(std::vector<TZrContentCell>& params, std::vector<TZrContentCell*>& out) {
    for (TZrContentCell& p : params)
        CollectDataCells(p, out);
}

// Inner cells and parameters come before the cell itself. Cells of rows have no value of their own
// and ctText is fixed, so neither is collected.
void CollectDataCells(TZrContentCell& c, std::vector<TZrContentCell*>& out) {
    for (TZrContentRow& row : c.m_liRowList) {
        for (TZrContentCell& cell : row.m_liCellList)
            CollectDataCells(cell, out);
        CollectParams(row.FParamCellList, out);
    }
    CollectParams(c.FParamCellList, out);
    if (c.FCellType != ctRows && c.FCellType != ctText)
        out.push_back(&c);
}

}  // namespace

// The pointers lead into the tree's vectors and hold as long as no row, cell or parameter is added
// or removed.
std::vector<TZrContentCell*> TZrContentTable::DataCells() {
    std::vector<TZrContentCell*> out;
    CollectDataCells(*this, out);
    return out;
}

// Without a security the texts of the last update stay as they are.
void TZrContentTable::OnDataUpdate(const IContentValues* sec) {
    if (!sec)
        return;
    for (TZrContentCell* cell : DataCells()) {
        // Starts from the template again, not from the last text, in which the macros are already
        // replaced.
        std::string result = cell->FValue;
        for (const std::string& name : cell->FGuidList) {
            const std::string key = text::asciiUpper(name);
            std::string value;
            if (key == "STOCKCODE") {
                value = sec->StockCode();
            } else if (key == "STOCKNAME") {
                value = sec->StockName();
            } else {
                // Without intraday data or an item the value counts as 0 and falls under the rules
                // for zero below.
                const double v = sec->HasIntraday() && sec->HasItem() ? sec->Number(name) : 0.0;
                const std::optional<std::string> formatted = sec->ColumnFormat(name, v);
                // FShowZero is asked first: a 0 shows nothing if it is off, "-" if it is on and
                // FShowNull is set, and otherwise the column's format or the plain number.
                if (v == 0 && !cell->FShowZero)
                    value.clear();
                else if (v == 0 && cell->FShowNull)
                    value = "-";
                else if (formatted)
                    value = *formatted;
                else
                    value = core::format::FloatToStr(v);
                // The column's colour overwrites the cell's font colour and stays until another
                // replaces it. With several macros, the last one that has a colour decides.
                if (!cell->FIsConfigColor)
                    if (const std::optional<gfx::Color> c = sec->ColumnColor(name, v))
                        cell->FFontStyle.FColor = *c;
            }
            // One macro is replaced per pass: "{$A}/{$B}" with 10.50 and 11.00 becomes
            // "10.50/{$B}" and then "10.50/11.00".
            result = ReplaceNoCase(result, "{$" + name + "}", value);
        }
        cell->FText = result;
    }
}

namespace {

const TZrContentCell* FindParamHolder(const TZrContentCell& c, gfx::Point p, std::string_view name);

// Parameters get no rectangle of their own, so the point is tested against the element that holds
// them.
const TZrContentCell* FindParam(const std::vector<TZrContentCell>& params, const gfx::Rect& rc, gfx::Point p,
                                std::string_view name) {
    if (!rc.contains(p))
        return nullptr;
    for (const TZrContentCell& param : params)
        if (text::asciiEqualNoCase(param.FCaption, name))
            return &param;
    return nullptr;
}

// Inner elements before outer ones, as they were completed when read.
const TZrContentCell* FindParamHolder(const TZrContentCell& c, gfx::Point p, std::string_view name) {
    // Goes depth first, so the innermost element under the point that has the parameter wins. If
    // it has none of that name, the search carries on outwards to the row and the cell around it.
    for (const TZrContentRow& row : c.m_liRowList) {
        for (const TZrContentCell& cell : row.m_liCellList)
            if (const TZrContentCell* hit = FindParamHolder(cell, p, name))
                return hit;
        if (const TZrContentCell* hit = FindParam(row.FParamCellList, row.m_rcElement, p, name))
            return hit;
    }
    return FindParam(c.FParamCellList, c.m_rcElement, p, name);
}

}  // namespace

// An empty result can mean that no parameter was found or that its text is empty.
std::string TZrContentTable::GetParamText(gfx::Point p, std::string_view name) const {
    const TZrContentCell* hit = FindParamHolder(*this, p, name);
    return hit ? hit->FText : std::string();
}

// ---- painting ------------------------------------------------------------------------------------

namespace {

void PaintBorder(gfx::Canvas& dc, const TZrContentElement& e) {
    if (e.FBorderType == 0)
        return;
    const gfx::Rect& r = e.m_rcElement;
    const gfx::Pen previous = dc.setPen(gfx::Pen::solid(e.FBorderColor));
    const auto line = [&](gfx::Point a, gfx::Point b) {
        dc.moveTo(a);
        dc.lineTo(b);
    };
    if (e.FBorderType & 1)
        line({r.left, r.top}, {r.left, r.bottom});
    // The right and bottom edges lie just outside the rectangle, so these two lines are drawn one
    // pixel further in.
    if (e.FBorderType & 2)
        line({r.right - 1, r.top}, {r.right - 1, r.bottom});
    if (e.FBorderType & 4)
        line({r.left, r.top}, {r.right, r.top});
    if (e.FBorderType & 8)
        line({r.left, r.bottom - 1}, {r.right, r.bottom - 1});
    dc.setPen(previous);
}

void PaintBackground(gfx::Canvas& dc, const TZrContentElement& e) {
    // Colour 0 means no background and lets the parent's show through, so a black background is
    // not painted.
    if (e.FBgColor != 0)
        dc.fillRect(e.m_rcElement, gfx::Brush::solid(e.FBgColor));
}

}  // namespace

// The border comes after the cells, whose backgrounds would otherwise cover it.
void TZrContentRow::Paint(gfx::Canvas& dc, const widgets::TColorMgrEx* cm) const {
    PaintBackground(dc, *this);
    for (const TZrContentCell& c : m_liCellList)
        c.Paint(dc, cm);
    PaintBorder(dc, *this);
}

void TZrContentCell::Paint(gfx::Canvas& dc, const widgets::TColorMgrEx* cm) const {
    PaintBackground(dc, *this);
    if (FCellType == ctRows) {
        for (const TZrContentRow& row : m_liRowList)
            row.Paint(dc, cm);
        PaintBorder(dc, *this);
        return;
    }
    // Padding moves the content only; background and border use the full rectangle.
    gfx::Rect r{m_rcElement.left + FLeftPadding, m_rcElement.top + FTopPadding, m_rcElement.right - FRightPadding,
                m_rcElement.bottom - FBottomPadding};
    // Text that is not a number becomes 0, for which neither a bar nor a marker is drawn.
    const double x = platform::text::parseDecimal(FText).value_or(0.0);
    const gfx::Font previousFont = dc.setFont(m_fntText);
    const gfx::BkMode previousMode = dc.setBkMode(gfx::BkMode::Transparent);
    switch (FCellType) {
        case ctText:
        case ctGuid: {
            const gfx::Color previous = dc.setTextColor(FFontStyle.FColor);
            // FAlign already holds the DT_ bits. The single-line flag is needed for vertical
            // centring and bottom alignment to work, and DT_NOPREFIX makes an ampersand show as
            // itself.
            dc.drawText(FText, r, static_cast<std::uint32_t>(FAlign) | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
            dc.setTextColor(previous);
            break;
        }
        case ctBlock:
            if (const auto bar = BlockBar(r, x, m_nFontHeight, FAlign))
                dc.fillRect(*bar, gfx::Brush::solid(FFontStyle.FColor));
            break;
        case ctVBlock:
            if (const auto bar = VBlockBar(r, x, m_nFontHeight, FAlign))
                dc.fillRect(*bar, gfx::Brush::solid(FFontStyle.FColor));
            break;
        case ctGradient: {
            // A fraction of 1.0 passes the range check, so there is a result to dereference: the
            // full width, at most a font height high.
            gfx::Rect strip = *BlockBar(r, 1.0, m_nFontHeight, FAlign);
            if (cm && strip.width() > 0) {
                const gfx::Color up = cm->GetColor("MINUTEINDEX_UP1");
                const gfx::Color same = cm->GetColor("MINUTEINDEX_SAME1");
                const gfx::Color down = cm->GetColor("MINUTEINDEX_DOWN1");
                // Stops at the middle of the weights 2, 4 and 2 (1/8, 4/8, 7/8).
                const int w = strip.width();
                // With left 0 and a width of 80 the stops are 10, 40 and 70: plain up to 10, two
                // gradients meeting at 40, plain again from 70.
                const int a = strip.left + w / 8, b = strip.left + w / 2, c = strip.left + w * 7 / 8;
                dc.fillRect({strip.left, strip.top, a, strip.bottom}, gfx::Brush::solid(up));
                dc.gradientFill({a, strip.top, b, strip.bottom}, up, same, true);
                dc.gradientFill({b, strip.top, c, strip.bottom}, same, down, true);
                dc.fillRect({c, strip.top, strip.right, strip.bottom}, gfx::Brush::solid(down));
            }
            if (x > 0 && x <= 1) {
                const gfx::Color previous = dc.setTextColor(0);
                // Half the font height is taken off to centre the sign on its place: x = 0.5 in a
                // strip 80 wide with a font of 12 puts it 40 - 6 = 34 from the left.
                dc.textOut(strip.left + widgets::RoundEven(x * strip.width()) - widgets::RoundEven(m_nFontHeight / 2.0),
                           strip.top, "◆");
                dc.setTextColor(previous);
            }
            break;
        }
        // Cells of type ctOther end up here and show just their background and border.
        default:
            break;
    }
    dc.setBkMode(previousMode);
    dc.setFont(previousFont);
    PaintBorder(dc, *this);
}

}  // namespace quotes::content
