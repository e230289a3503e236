/*
 * Stateless helpers for a chart: guarded rounding, date parsing and formatting, hit tests on
 * points and segments, label numbers, colours and bilingual captions. The rounding functions come
 * first because the geometry, number and colour code converts through them, which keeps NaN,
 * infinity and huge values out of integer casts. Two globals are shared: InitTemplateColors must
 * fill TemplateColors before PaletteColor gives useful colours, and OneColorMode decides whether
 * DisplayColor passes a colour through or turns it grey. The caption functions all end in one
 * bounds-checked table lookup, so the order of table entries is part of their contract.
 */
#include "Components/tzmchart/uZrChartCommon.h"

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>

namespace tzmchart {

std::array<gfx::Color, 23> TemplateColors{};
bool OneColorMode = false;

namespace {

constexpr const char* kTemplateColorsText =
    "10250553,3751068,4889220,9195883,11374137,3242446,12418378,4869574,5421724,10838395,13545034,4364031,14596781,"
    "11381470,11391942,255,65280,239424,32896,8421504,16711680,32768,128";

// Casting a double outside the int range is undefined in C++, so values are pinned to the limits
// first. NaN passes through std::clamp unchanged, which is why each caller tests isfinite
// beforehand.
double clampInt(double v) { return std::clamp(v, double(INT_MIN), double(INT_MAX)); }

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN and infinities give 0, and 1e12
// gives INT_MAX.
int Round(double v) {
    if (!std::isfinite(v))
        return 0;
    return int(clampInt(std::nearbyint(v)));  // the default rounding mode: halves to even
}

std::int64_t Round64(double v) {
    if (!std::isfinite(v))
        return 0;
    // The largest int64 has no exact double and would round up to 2^63, which no longer fits. The
    // limit of 9.2e18 stays just inside the range.
    return std::int64_t(std::clamp(std::nearbyint(v), -9.2e18, 9.2e18));
}

int Trunc(double v) { return std::isfinite(v) ? int(clampInt(std::trunc(v))) : 0; }
int Ceil(double v) { return std::isfinite(v) ? int(clampInt(std::ceil(v))) : 0; }
int Floor(double v) { return std::isfinite(v) ? int(clampInt(std::floor(v))) : 0; }

// Cuts the comma text from the front, one number per slot, and stops at the end of the text or of
// the array, whichever comes first. An item that does not parse leaves 0 in its slot, so later
// colours keep their positions.
void InitTemplateColors() {
    std::string_view t = kTemplateColorsText;
    std::size_t i = 0;
    while (!t.empty() && i < TemplateColors.size()) {
        const auto comma = t.find(',');
        const std::string_view item = t.substr(0, comma);
        gfx::Color c = 0;
        std::from_chars(item.data(), item.data() + item.size(), c);
        TemplateColors[i++] = c;
        // The last item has no comma after it; without this break, npos + 1 would wrap to 0 and
        // the same item would be read again.
        if (comma == std::string_view::npos)
            break;
        t.remove_prefix(comma + 1);
    }
}

// --- dates ------------------------------------------------------------------

double DashDateToDate(std::string_view text) {
    // The first two dashes split the text and the third part takes all the rest, so "2009-1-5-3"
    // yields "5-3" as the day and is refused below.
    const auto d1 = text.find('-');
    if (text.empty() || d1 == std::string_view::npos)
        return 0;
    const auto d2 = text.find('-', d1 + 1);
    if (d2 == std::string_view::npos)
        return 0;
    int parts[3];
    const std::string_view items[3] = {text.substr(0, d1), text.substr(d1 + 1, d2 - d1 - 1), text.substr(d2 + 1)};
    for (int i = 0; i < 3; ++i) {
        const auto r = std::from_chars(items[i].data(), items[i].data() + items[i].size(), parts[i]);
        // Each part must be consumed to its end: from_chars alone would accept "5x" as 5.
        if (items[i].empty() || r.ec != std::errc() || r.ptr != items[i].data() + items[i].size())
            return 0;
    }
    if (!core::format::IsValidDate(parts[0], parts[1], parts[2]))
        return 0;
    return core::format::EncodeDate(parts[0], parts[1], parts[2]);
}

namespace {

// The two settings objects are built once and then reused, but each call rewrites the separator of
// the one it returns. Use the reference before asking again for the same language.
const core::format::TFormatSettings& chartDateSettings(TLanguage language, char separator) {
    static core::format::TFormatSettings english = [] {
        auto f = core::format::TFormatSettings::Default();
        return f;
    }();
    static core::format::TFormatSettings chinese = [] {
        core::format::TFormatSettings f;
        const char* months[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                "七月", "八月", "九月", "十月", "十一月", "十二月"};
        const char* days[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
        for (int i = 0; i < 12; ++i)
            f.ShortMonthNames[i] = f.LongMonthNames[i] = months[i];
        for (int i = 0; i < 7; ++i)
            f.ShortDayNames[i] = f.LongDayNames[i] = days[i];
        return f;
    }();
    core::format::TFormatSettings& f = language == TLanguage::English ? english : chinese;
    f.DateSeparator = separator;
    return f;
}

// ISO 8601 week: weeks begin on Monday, week 1 holds the year's first Thursday.
int weekOfYear(double date) {
    const long days = long(std::floor(date));
    // 1899-12-30 was a Saturday: Monday = 0 ... Sunday = 6.
    const int dow = int(((days + 5) % 7 + 7) % 7);
    // The Thursday of the week decides which year the week belongs to. Friday 2021-01-01 has its
    // Thursday on 2020-12-31, 365 days after that year's January 1; 365 / 7 is 52, plus 1 gives
    // week 53.
    const double thursday = double(days - dow + 3);
    int y, m, d;
    core::format::DecodeDate(thursday, y, m, d);
    const double jan1 = core::format::EncodeDate(y, 1, 1);
    return int((thursday - jan1) / 7) + 1;
}

}  // namespace

// Formats first and then replaces the first "Q" and the first "W" in the finished text, so both
// letters are searched for in the output and not in the pattern. A slash anywhere in the pattern
// selects "/" as the date separator, otherwise "-" is used.
std::string FormatChartDate(std::string_view format, TLanguage language, double date) {
    const char sep = format.find('/') != std::string_view::npos ? '/' : '-';
    std::string text = core::format::FormatDateTime(format, date, chartDateSettings(language, sep));
    int y, m, d;
    core::format::DecodeDate(date, y, m, d);
    // Integer division maps months to quarters: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2
    // and month 12 gives 14 / 3 = 4.
    if (auto q = text.find('Q'); q != std::string::npos)
        text.replace(q, 1, std::to_string((m + 2) / 3));
    // English day names hold a "W" (Wed), so "ddd" alone is never a week.
    if (format != "ddd")
        if (auto w = text.find('W'); w != std::string::npos)
            text.replace(w, 1, std::to_string(weekOfYear(date)));
    return text;
}

// --- files ------------------------------------------------------------------

bool IsPictureFile(const std::string& path) {
    std::string lower = path;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes of non-ASCII paths can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find(".bmp") != std::string::npos)
        return true;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    unsigned char head[2] = {0, 0}, tail[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(head), 2))
        return false;
    in.seekg(-2, std::ios::end);
    if (!in.read(reinterpret_cast<char*>(tail), 2))
        return false;
    return head[0] == 0xFF && head[1] == 0xD8 && tail[0] == 0xFF && tail[1] == 0xD9;
}

// --- geometry ---------------------------------------------------------------

std::array<int, 4> SwapSegmentEnds(int x1, int y1, int x2, int y2) { return {x2, y2, x1, y1}; }

// The angle is in radians and the result stays unrounded. VectorAngle from this point to the
// centre gives the angle back, within 0 to 2 pi, apart from floating-point error.
RealPoint PolarPoint(gfx::Point centre, int radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Direction from point 2 to point 1, in radians, from 0 up to but not including 2 pi. atan covers
// only half a turn, so pi is added when dx is negative; dx of 0 is handled apart to avoid the
// division. Two equal points give 0.
double VectorAngle(int x1, int y1, int x2, int y2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    double a;
    if (dx != 0) {
        a = std::atan(dy / dx);
        if (dx < 0)
            a += M_PI;
    } else {
        a = dy > 0 ? M_PI / 2 : dy < 0 ? -M_PI / 2 : 0;
    }
    // An angle of 0 is lifted to 2 pi here and brought back to 0 by the next loop, so a full turn
    // and no turn end up as the same value.
    while (a <= 0)
        a += 2 * M_PI;
    while (a >= 2 * M_PI)
        a -= 2 * M_PI;
    return a;
}

// Tries the four whole-number corners around p against the four around q and keeps the pair whose
// direction differs from the reference by the amount closest to pi / 2. On a tie the pair tried
// first stays, because the comparison is strict.
std::pair<gfx::Point, gfx::Point> NearestCornerPair(RealPoint p, RealPoint q, double reference) {
    auto corners = [](RealPoint r) {
        const int tx = Trunc(r.x), ty = Trunc(r.y), cx = Ceil(r.x), cy = Ceil(r.y);
        return std::array<gfx::Point, 4>{gfx::Point{tx, ty}, gfx::Point{tx, cy}, gfx::Point{cx, ty},
                                         gfx::Point{cx, cy}};
    };
    double best = 100;
    std::pair<gfx::Point, gfx::Point> out{corners(p)[0], corners(q)[0]};
    for (const gfx::Point& a : corners(p))
        for (const gfx::Point& b : corners(q)) {
            double d = std::abs(std::abs(VectorAngle(a.x, a.y, b.x, b.y)) - std::abs(reference));
            d = std::abs(d - M_PI / 2);
            if (d < best) {
                best = d;
                out = {a, b};
            }
        }
    return out;
}

// Tests a square reaching 3 units each way, not a circle. The first match in list order wins, even
// if a later point is closer.
std::pair<bool, int> FindPointNear(const std::vector<gfx::Point>& pts, int x, int y) {
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (std::abs(x - pts[i].x) <= 3 && std::abs(y - pts[i].y) <= 3)
            return {true, int(i)};
    return {false, -1};
}

// Points are tried before segments, so a hit near a shared end reports the point's index. A
// segment hit returns true with -1, so callers must read the flag and not the index to know
// whether something was hit.
std::pair<bool, int> FindPointOrSegmentNear(const std::vector<gfx::Point>& pts, int x, int y) {
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (std::abs(x - pts[i].x) <= 2 && std::abs(y - pts[i].y) <= 2)
            return {true, int(i)};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        if (NearSegment({x, y}, pts[i], pts[i + 1]))
            return {true, -1};
    return {false, -1};
}

bool NearSegment(gfx::Point p, gfx::Point a, gfx::Point b) {
    // The segment's bounding box, widened by 5 on each side, rejects far points cheaply and also
    // limits hits beyond the ends.
    if (p.x < std::min(a.x, b.x) - 5 || p.x > std::max(a.x, b.x) + 5 || p.y < std::min(a.y, b.y) - 5 ||
        p.y > std::max(a.y, b.y) + 5)
        return false;
    // For a horizontal or vertical segment the widened box already hugs the line, so no distance
    // test is needed.
    if (a.x == b.x || a.y == b.y)
        return true;
    auto dist = [](gfx::Point u, gfx::Point v) { return std::hypot(double(u.x - v.x), double(u.y - v.y)); };
    // Compares the detour through p with the straight length. For a segment from (0,0) to (60,80),
    // length 100, the point (38,34) is 10 off the middle and its detour is about 101.98, so it
    // still hits. The tolerance across the line narrows toward the ends.
    return std::abs(dist(a, b) - (dist(p, a) + dist(p, b))) <= 2;
}

// Edges count as inside, and the corners may come in either order.
bool PointInRect(int x, int y, const gfx::Rect& r) {
    return std::min(r.left, r.right) <= x && x <= std::max(r.left, r.right) && std::min(r.top, r.bottom) <= y &&
           y <= std::max(r.top, r.bottom);
}

// Rectangles that only touch along an edge do not overlap. Unlike PointInRect, this needs left
// below right and top below bottom.
bool RectsOverlap(const gfx::Rect& a, const gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// --- numbers ----------------------------------------------------------------

double RoundLabelValue(int decimals, std::string_view reference, double value) {
    const double p = std::pow(10.0, decimals);
    double r = double(Round64(value * p)) / p;
    // A label equal to the one before it tells nothing: step to the next
    // value of the given precision instead.
    if (FloatToStr(r) == reference)
        r += 1.0 / p;
    return r;
}

double RoundToOneDigit(double x) {
    if (x > 1) {
        // The power of ten at or below x: for 347, log10 is about 2.54, so p is 100 and 3.47
        // rounds to 3, giving 300.
        const double p = std::pow(10.0, Trunc(std::log10(x)));
        return double(Round64(x / p)) * p;
    }
    if (x > 0 && x < 1) {
        const double p = std::pow(10.0, -Round(std::abs(std::log10(x))));
        return double(Round64(x / p)) * p;
    }
    // Zero, negative values and exactly 1 come back unchanged.
    return x;
}

// The power of ten that fits the distance between a and b. Equal values return early because
// log10(0) is minus infinity.
int Magnitude(double a, double b) {
    if (a == b)
        return 0;
    const double l = std::log10(std::abs(b - a));
    const double t = std::trunc(l);
    // A fraction of 0.69 puts the switch near 4.9 times a power of ten: a distance of 400 (2.60)
    // gives 2, while 600 (2.78) gives 3. Below 1 the fraction is never positive, so 0.05 (-1.30)
    // gives -1.
    return l - t <= 0.69 ? int(t) : Ceil(l);
}

std::int64_t RoundWhole(bool up, double value) {
    if (!std::isfinite(value))
        return 0;
    return std::int64_t(up ? std::ceil(value) : std::floor(value));
}

double StrToFloatDef0(std::string_view text) { return platform::text::parseDecimal(text).value_or(0); }

std::string FloatToStr(double v) { return core::format::FloatToStr(v); }

// --- colours ----------------------------------------------------------------

gfx::Color DisplayColor(gfx::Color c) {
    if (!OneColorMode)
        return c;
    const int g = Round(gfx::redOf(c) * 0.3 + gfx::greenOf(c) * 0.59 + gfx::blueOf(c) * 0.11) & 0xFF;
    // 65793 is 0x010101, so the multiplication copies the grey byte into all three channels: 76
    // (0x4C) becomes 0x4C4C4C.
    return gfx::Color(g) * 65793u;
}

gfx::Color PaletteColor(int index) {
    // Wraps any index into 0 to 22, negative ones included: 23 gives 0 and -1 gives 22.
    const int i = ((index % 23) + 23) % 23;
    return DisplayColor(TemplateColors[std::size_t(i)]);
}

// --- vocabulary ---------------------------------------------------------------

namespace {

struct Words {
    const char* zh;
    const char* en;
};

// The array size comes from the template argument, so adding a table row extends the valid range
// by itself.
template <std::size_t N>
std::string pick(const Words (&table)[N], int index, TLanguage language) {
    if (index < 0 || index >= int(N))
        return {};
    const Words& w = table[index];
    return language == TLanguage::English ? w.en : w.zh;
}

}  // namespace

std::string SetupMenuCaption(int kind, TLanguage language) {
    static const Words table[] = {
        {"Y轴设置", "Set Y-coordinate"}, {"X轴设置", "Set X-coordinate"}, {"无", "Null"},
        {"图例设置", "Set Legend"},      {"标题设置", "Set Title"},       {"曲线设置", "Set Series"},
        {"图表设置", "Set Chart"}};
    return pick(table, kind, language);
}

std::string ToolButtonHint(int button, int tag, TLanguage language) {
    // Per button: the hint at tag 0, then at tag 1.
    static const Words table[19][2] = {
        {{"指针", "Cursor"}, {"指针", "Cursor"}},
        {{"初始状态", "Initial State"}, {"初始状态", "Initial State"}},
        {{"线型图", "Linear Diagram"}, {"线型图", "Linear Diagram"}},
        {{"柱状图", "Column"}, {"柱状图", "Column"}},
        {{"多层柱状图", "Multilayer Column"}, {"多层柱状图", "Multilayer Column"}},
        {{"分散图", "Scatter Diagram"}, {"分散图", "Scatter Diagram"}},
        {{"面积图", "Area Chart"}, {"面积图", "Area Chart"}},
        {{"横柱", "Spreader"}, {"横柱", "Spreader"}},
        {{"分拆轴", "Split Axis"}, {"合并轴", "Merger axis"}},
        {{"多图", "Multiple Charts"}, {"单图", "Single chart"}},
        {{"显示高低点", "Display High-low Points"}, {"隐藏高低点", "Hide High-low Points"}},
        {{"显示旗标", "Display Flag"}, {"隐藏旗标", "Hide Flag"}},
        {{"对数坐标", "Logarithmic Coordinate"}, {"普通坐标", "Ordinary Coordinate"}},
        {{"显示图例", "Display Legend"}, {"隐藏图例", "Hide Legend"}},
        {{"显示水平栅格线", "Display Horizontal Grid Line"}, {"隐藏水平栅格线", "Hide Horizontal Grid Line"}},
        {{"单色模式", "Single Color Mode"}, {"彩色模式", "Color Mode"}},
        {{"删除", "Delete"}, {"删除", "Delete"}},
        {{"全屏", "Full Screen"}, {"全屏", "Full Screen"}},
        {{"还原", "Restore"}, {"还原", "Restore"}},
    };
    // The button must be checked here, because table[button] is evaluated before pick can test
    // anything; pick sees only the tag.
    if (button < 0 || button >= 19 || (tag != 0 && tag != 1))
        return {};
    return pick(table[button], tag, language);
}

std::string FeatureToolCaption(int tag, TLanguage language) {
    static const Words table[] = {{"删除", "Delete"},
                                  {"文字", "Letter"},
                                  {"文字箭头", "Letter Cursor"},
                                  {"画线", "Drawing"},
                                  {"箭头", "Cursor"},
                                  {"空矩形", "Empty Rectangle"},
                                  {"填充矩形", "Filled Rectangle"},
                                  {"空椭圆", "Empty Ellipse"},
                                  {"填充椭圆", "Filled Ellipse"},
                                  {"垂直区域", "Vertical Zone"},
                                  {"水平区域", "Horizontal Zone"},
                                  {"垂直直线", "Vertical Line"},
                                  {"水平直线", "Horizontal Line"}};
    return pick(table, tag, language);
}

std::string PointerMenuCaption(int tag, TLanguage language) {
    static const Words table[] = {{"选择", "Select"}, {"拖动", "Move"}, {"放大", "ZoomIn"}, {"手工标记", "Mark"}};
    return pick(table, tag, language);
}

std::string ExportMenuCaption(int tag, TLanguage language) {
    static const Words table[] = {{"保存到文件", "Save to file"},
                                  {"保存到剪贴板", "Save to clipboard"},
                                  {"-", "-"},
                                  {"图表设置", "Set Chart"},
                                  {"标题设置", "Set Title"}};
    return pick(table, tag, language);
}

std::string FeatureMenuCaption(int tag, TLanguage language) {
    static const Words table[] = {{"删除", "Delete"}, {"设置格式", "Set Feature"}};
    return pick(table, tag, language);
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so a three-byte Chinese character
// counts once.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Utf8Left(std::string_view s, std::size_t n) {
    std::size_t i = 0, count = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of character n + 1, so the cut never splits a multi-byte
            // character. A text with n characters or fewer is returned whole.
            if (count == n)
                break;
            ++count;
        }
        ++i;
    }
    return std::string(s.substr(0, i));
}

}  // namespace tzmchart
