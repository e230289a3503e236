/*
 * Paints a strip with price, change, percentage, code, name and exchange markers, and holds the
 * text rules that go with it. PaintStrip is the core: it places each part from the edges of the
 * parts before it, so its steps depend on their order, and it returns the boxes it used.
 * AlignDecimals and SplitName work out numbers and texts for it without drawing. LoadHints and
 * GetHintText form a separate path, from an XML file to the explanation of the markers. Nothing is
 * kept between calls.
 */
#include "quotes/content/NameStrip.h"

#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "widgets/UGraphicsUtil.h"

#include <pugixml.hpp>

#include <algorithm>

namespace quotes::content {

namespace text = platform::text;

// 1.25 with the text "1.25" gives "+1.25"; zero and negative values keep their text.
std::string SignedText(const std::string& formatted, double value) {
    // A column format that signs its rises ("[ROUNDUNITPLUS]") is not signed twice.
    return value > 0 && !formatted.starts_with('+') ? "+" + formatted : formatted;
}

namespace {

// The byte offsets of the UTF-8 characters of a text.
std::vector<std::size_t> CharStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them leaves
    // one offset per character. "A中" has four bytes and gives {0, 1}.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

}  // namespace

// Cuts between characters, never inside one: four characters of three bytes start at 0, 3, 6 and
// 9, so the cut falls at byte 6. An empty name has no middle start; the cut is then its length and
// both parts are empty.
std::pair<std::string, std::string> SplitName(const std::string& name) {
    const std::vector<std::size_t> starts = CharStarts(name);
    const std::size_t half = static_cast<std::size_t>(widgets::RoundEven(starts.size() / 2.0));
    const std::size_t cut = half < starts.size() ? starts[half] : name.size();
    return {name.substr(0, cut), name.substr(cut)};
}

// The shifts are distances to the left, zero or more, and at most one of them is not zero. Unless
// both texts have a decimal point, nothing moves and `aligned` stays false.
DecimalShift AlignDecimals(bool changeHasPoint, bool percentHasPoint, int changeInt, int changeFrac, int percentInt,
                           int percentFrac, bool isReturn) {
    DecimalShift d;
    if (!changeHasPoint || !percentHasPoint)
        return d;
    d.aligned = true;
    if (isReturn) {
        // Right-aligned: the shorter fraction moves left.
        if (changeFrac < percentFrac)
            d.change = percentFrac - changeFrac;
        else if (percentFrac < changeFrac)
            d.percent = changeFrac - percentFrac;
    } else {
        // Left-aligned: the wider integer part moves left.
        if (changeInt > percentInt)
            d.change = changeInt - percentInt;
        else if (percentInt > changeInt)
            d.percent = percentInt - changeInt;
    }
    return d;
}

std::vector<std::pair<std::string, std::string>> LoadHints(const std::filesystem::path& file) {
    std::vector<std::pair<std::string, std::string>> hints;
    pugi::xml_document doc;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        !platform::xml::loadXmlFile(doc, file, nullptr, pugi::parse_default))
        return hints;
    for (const pugi::xml_node& n : doc.document_element().children()) {
        // Element names do not matter; only the two attributes are read, in any letter case.
        if (n.type() != pugi::node_element)
            continue;
        std::string name, value;
        for (const pugi::xml_attribute& a : n.attributes()) {
            if (text::asciiEqualNoCase(a.name(), "NAME"))
                name = a.value();
            else if (text::asciiEqualNoCase(a.name(), "VALUE"))
                value = a.value();
        }
        // A hint needs both parts. The order of the file is kept, and GetHintText shows its lines
        // in that order.
        if (!name.empty() && !value.empty())
            hints.emplace_back(text::asciiUpper(name), text::asciiUpper(value));
    }
    return hints;
}

// Each marker's meaning depends on its letter and its place, so the key joins the letter with its
// position counted from 1: the N in ".N" looks up "N2", followed by the stock type. A marker
// without a hint adds no line.
MarkerHint GetHintText(const std::string& markers, const std::string& stockType,
                       const std::vector<std::pair<std::string, std::string>>& hints, int rowHintHeight) {
    MarkerHint hint{"交易所信息提示:\r", 0};
    // Returns the index of the first hint with this key, or -1; indexes rather than texts are kept
    // so that they can be sorted.
    const auto find = [&](const std::string& key) -> int {
        for (std::size_t i = 0; i < hints.size(); ++i)
            if (text::asciiEqualNoCase(hints[i].first, key))
                return static_cast<int>(i);
        return -1;
    };
    std::vector<int> found;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const char c = markers[i];
        // A dot is an empty place: it gives no hint but still counts towards the position of the
        // letters after it.
        if (c == '.')
            continue;
        const std::string letterPos = std::string(1, c) + std::to_string(i + 1);
        int index;
        if (c == 'N' || c == 'X' || c == 'W') {
            index = find(letterPos + stockType);
            // These three letters fall back to the key ending in "G" when the stock type has no
            // hint of its own; V below has no such fallback.
            if (index < 0)
                index = find(letterPos + "G");
        } else if (c == 'V') {
            index = find(letterPos + stockType);
        } else {
            index = find(letterPos);
        }
        if (index >= 0)
            found.push_back(index);
    }
    // Lines follow the hint file, not the markers: indexes 4 and 1 are shown as 1, then 4.
    std::sort(found.begin(), found.end());
    for (int i : found) {
        const auto& [name, value] = hints[static_cast<std::size_t>(i)];
        hint.text += "[" + name.substr(0, 1) + "] : " + value + "\r";
        // The height grows by the row height plus 10 for each line; the heading is not counted.
        hint.height += rowHintHeight + 10;
    }
    return hint;
}

}  // namespace quotes::content

// ---- painting ------------------------------------------------------------------------------------

namespace quotes::content {

gfx::Font StripFont(int height, bool bold) {
    gfx::Font f;
    f.face = "Arial";
    f.height = height;
    f.weight = bold ? 700 : 400;
    f.charset = gfx::ANSI_CHARSET;
    return f;
}

namespace {

constexpr int kTopFix = 3, kLeftFix = 5, kRightFix = 4, kBottomFix = 0;

// DrawText's single-line width plus 4; 0 for no text.
int CalcColWidth(gfx::Canvas& dc, const std::string& s, const gfx::Font& f) {
    // An empty text takes no room at all, not even the extra 4.
    if (s.empty())
        return 0;
    const gfx::Font previous = dc.setFont(f);
    const int w = dc.textExtent(s).cx;
    dc.setFont(previous);
    return w + 4;
}

// The bare width without the extra 4, for lining up decimal points and sizing the marker box.
int TextWidth(gfx::Canvas& dc, const std::string& s, const gfx::Font& f) {
    const gfx::Font previous = dc.setFont(f);
    const int w = s.empty() ? 0 : dc.textExtent(s).cx;
    dc.setFont(previous);
    return w;
}

void Draw(gfx::Canvas& dc, const std::string& s, const gfx::Rect& box, std::uint32_t align, const gfx::Font& f,
          gfx::Color color) {
    // Font and colour are put back afterwards, so one part's settings do not reach the next.
    const gfx::Font previousFont = dc.setFont(f);
    const gfx::Color previous = dc.setTextColor(color);
    widgets::DrawAlignedText(dc, s, box, align | gfx::DT_VCENTER, true);
    dc.setTextColor(previous);
    dc.setFont(previousFont);
}

std::string Trimmed(const std::string& s) { return std::string(text::trim(s)); }

}  // namespace

// With isReturn the strip has two rows: name and code above, price and values below. Otherwise
// everything shares the full height. The order is price, values, code, name, markers, as each box
// needs the edges of earlier ones.
StripLayout PaintStrip(gfx::Canvas& dc, const gfx::Rect& R, bool isReturn, const StripTexts& in, const StripColors& c) {
    const gfx::Font nameFont = StripFont(24, true), longNameFont = StripFont(14, true), codeFont = StripFont(24, true),
                    priceFont = StripFont(37, true), changeFont = StripFont(20, true),
                    percentFont = StripFont(20, true), markerFont = StripFont(18, false);
    const std::string price = Trimmed(in.price), change = Trimmed(in.change), percent = Trimmed(in.percent),
                      name = Trimmed(in.name), code = Trimmed(in.code), markers = Trimmed(in.markers);
    StripLayout out;
    dc.setBkMode(gfx::BkMode::Transparent);
    const int colHeight = isReturn ? R.height() / 2 : R.height();
    const gfx::Rect priceRow = isReturn ? gfx::Rect{R.left, R.top + colHeight, R.right, R.bottom} : R;

    out.price = {R.left + kLeftFix, priceRow.top, R.left + kLeftFix + CalcColWidth(dc, price, priceFont),
                 priceRow.bottom};
    Draw(dc, price, out.price, gfx::DT_LEFT, priceFont, c.price);
    // An empty price has width 0, so the values then start 25 from the left edge of R.
    const int colStart = out.price.right + 20;

    // Decimal points in one column when both texts have one.
    const std::size_t cp = change.find('.'), pp = percent.find('.');
    // The integer part includes the point itself. Both texts are measured in percentFont, which
    // works because changeFont has the same size and weight; if the two differed, the points would
    // no longer meet.
    const auto part = [&](const std::string& s, std::size_t at, bool intPart) {
        if (at == std::string::npos)
            return 0;
        return TextWidth(dc, intPart ? s.substr(0, at + 1) : s.substr(at + 1), percentFont);
    };
    const DecimalShift shift =
        AlignDecimals(cp != std::string::npos, pp != std::string::npos, part(change, cp, true), part(change, cp, false),
                      part(percent, pp, true), part(percent, pp, false), isReturn);
    out.deltaByDoc = shift.aligned;

    const int percentWidth = CalcColWidth(dc, percent, percentFont);
    const int percentTop = R.bottom - 20 - kBottomFix;
    int nameLimit = colStart;
    if (isReturn) {
        out.percent = {colStart, percentTop, R.right - kRightFix, R.bottom - kBottomFix};
    } else {
        out.percent = {colStart, percentTop, colStart + percentWidth, R.bottom - kBottomFix};
        // In one row the name may reach as far left as this edge, which is taken before the
        // decimal shift moves the box.
        nameLimit = out.percent.right;
    }
    const int changeTop = R.top + kTopFix + (isReturn ? colHeight : 0);
    const int changeWidth = CalcColWidth(dc, change, changeFont);
    out.change = isReturn ? gfx::Rect{colStart, changeTop, R.right - kRightFix, changeTop + 16}
                          : gfx::Rect{colStart, changeTop, colStart + changeWidth, changeTop + 16};
    // The shifts count to the left, hence the minus signs.
    out.change = out.change.offset(-shift.change, 0);
    out.percent = out.percent.offset(-shift.percent, 0);
    const std::uint32_t valueAlign = isReturn ? gfx::DT_RIGHT : gfx::DT_LEFT;
    Draw(dc, percent, out.percent, valueAlign, percentFont, c.percent);
    Draw(dc, change, out.change, valueAlign, changeFont, c.change);

    const int codeWidth = CalcColWidth(dc, code, codeFont);
    // The code sits at the right margin; in one row the name box ends where the code box begins,
    // so the code is measured first.
    out.code = {R.right - kRightFix - codeWidth, R.top, R.right - kRightFix, R.top + colHeight};
    Draw(dc, code, out.code, gfx::DT_RIGHT, codeFont, c.code);

    const int start = isReturn ? R.left + kLeftFix : nameLimit;
    // In one row without a price the name gets a fixed 120 instead of the measured room.
    const int available = !isReturn && price.empty() ? 120 : out.code.left - start;
    const int nameWidth = CalcColWidth(dc, name, nameFont);
    const int longWidth = CalcColWidth(dc, name, longNameFont);
    int width;
    // The large font is tried first, then the small one, then two lines. With 100 available, a
    // name 150 wide in large and 90 in small gets type 2; at 110 in small it gets type 3 and a box
    // of 100.
    if (available <= 0 || nameWidth <= available) {
        out.paintType = 1;
        width = nameWidth;
    } else if (longWidth <= available) {
        out.paintType = 2;
        width = longWidth;
    } else {
        out.paintType = 3;
        width = available;
    }
    out.name = isReturn ? gfx::Rect{start, R.top, start + width, R.top + colHeight}
                        : gfx::Rect{out.code.left - width, R.top, out.code.left, R.top + colHeight};
    gfx::Rect lastLine = out.name;
    if (out.paintType == 3) {
        const auto [first, second] = SplitName(name);
        const gfx::Rect one{out.name.left, R.top, out.name.right, R.top + 18};
        const gfx::Rect two{out.name.left, R.top + 18, out.name.right, R.top + 36};
        Draw(dc, first, one, gfx::DT_CENTER, longNameFont, c.name);
        Draw(dc, second, two, gfx::DT_CENTER, longNameFont, c.name);
        // The markers take their height from this box, so beside a split name they stand next to
        // its second line.
        lastLine = two;
    } else {
        Draw(dc, name, out.name, gfx::DT_CENTER, out.paintType == 1 ? nameFont : longNameFont, c.name);
    }

    if (HasMarkers(markers)) {
        // Measured in the larger name font but drawn in markerFont, so the box is wider than the
        // text, which is centred in it.
        const int w = TextWidth(dc, markers, nameFont);
        out.markers = {out.name.left - 15 - w, lastLine.top, out.name.left - 15, lastLine.bottom};
        Draw(dc, markers, out.markers, gfx::DT_CENTER, markerFont, c.marker);
        const gfx::Pen previous = dc.setPen(gfx::Pen::solid(c.marker));
        // The underline runs 5 past the box; as the box ends 15 before the name, 10 stay free
        // between line and name.
        dc.moveTo({out.markers.left, out.markers.bottom - 10});
        dc.lineTo({out.markers.right + 5, out.markers.bottom - 10});
        dc.setPen(previous);
    }
    return out;
}

}  // namespace quotes::content
