/*
 * Reads comma lists into the six value-axis settings and formats the labels of an axis. Each list
 * setter goes through applySix, which splits the text, parses the first six items and writes to
 * AxisData only once all six have parsed; the setter then keeps the raw text for its getter.
 * GetFloatStr is independent of the lists and takes its decimals from the axis span or from the
 * number style of the axis.
 */
#include "Components/tzmchart/uZrAllAxis.h"

#include "core/format/ZrFormat.h"
#include "msgframe/uAnsiStrings.h"
#include "platform/text/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tzmchart {

std::vector<std::string> SplitCommaText(std::string_view s) {
    msgframe::TAnsiStringList list;
    list.SetCommaText(s);
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.Get(i));
    return out;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
    msgframe::TAnsiStringList list;
    for (const std::string& it : items)
        list.Add(it);
    return list.CommaText();
}

namespace {

// An item without its blanks and a leading "+", neither of which
// std::from_chars takes.
std::string_view numberText(const std::string& s) {
    // " +12 " becomes "12"; a second plus would stay and make the parse fail.
    std::string_view t = platform::text::trim(s, " ");
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    return t;
}

template <class T>
std::optional<T> parseNumber(const std::string& s) {
    const std::string_view t = numberText(s);
    T v{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole item must be consumed: "12abc" stops early and is refused, as are an empty item
    // and a value out of range.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        return std::nullopt;
    // std::from_chars accepts "inf" and "nan" for a double, so they have to be stopped here before
    // they become an axis bound.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v))
            return std::nullopt;
    return v;
}

std::optional<long long> parseInt(const std::string& s) { return parseNumber<long long>(s); }
std::optional<double> parseReal(const std::string& s) { return parseNumber<double>(s); }

// Validates all six items with `parse`, then applies them in order.
template <class Parse, class Apply>
bool applySix(TAllAxis& all, const std::string& text, Parse parse, Apply apply) {
    const auto items = SplitCommaText(text);
    // Items past the sixth are ignored without being parsed.
    if (items.size() < 6)
        return false;
    using V = typename decltype(parse(items[0]))::value_type;
    std::array<V, 6> values;
    for (std::size_t i = 0; i < 6; ++i) {
        auto v = parse(items[i]);
        if (!v)
            return false;
        values[i] = *v;
    }
    // Items 0 to 2 go to the left axis and 3 to 5 to the right one: item 4 lands in
    // AxisData[1][1], right-center.
    for (std::size_t i = 0; i < 6; ++i)
        apply(all.AxisData[i / 3][i % 3], values[i]);
    return true;
}

// Has a value for any text, so a list of names or units fails only when it is too short; the
// optional is there because applySix takes its value type from the parser's result.
std::optional<std::string> asText(const std::string& s) { return s; }

}  // namespace

bool TAllAxis::SetAxisName(const std::string& s) {
    if (!applySix(*this, s, asText, [](TAxisLeft& a, const std::string& v) { a.Name = v; }))
        return false;
    FAxisName = s;
    return true;
}

bool TAllAxis::SetAxisUnitString(const std::string& s) {
    if (!applySix(*this, s, asText, [](TAxisLeft& a, const std::string& v) { a.UnitStr = v; }))
        return false;
    FAxisUnitString = s;
    return true;
}

bool TAllAxis::SetAxisAutoBoundString(const std::string& s) {
    // Any non-zero integer switches the flag on, while "true" or "1.0" refuses the whole list.
    if (!applySix(*this, s, parseInt, [](TAxisLeft& a, long long v) { a.AutoBound = v != 0; }))
        return false;
    FAxisAutoBoundString = s;
    return true;
}

bool TAllAxis::SetAxisLogString(const std::string& s) {
    if (!applySix(*this, s, parseInt, [](TAxisLeft& a, long long v) { a.Log = v != 0; }))
        return false;
    FAxisLogString = s;
    return true;
}

bool TAllAxis::SetAxisMaxyString(const std::string& s) {
    if (!applySix(*this, s, parseReal, [](TAxisLeft& a, double v) { a.Maxy = v; }))
        return false;
    FAxisMaxyString = s;
    return true;
}

bool TAllAxis::SetAxisMinyString(const std::string& s) {
    if (!applySix(*this, s, parseReal, [](TAxisLeft& a, double v) { a.Miny = v; }))
        return false;
    FAxisMinyString = s;
    return true;
}

std::string GetFloatStr(const TAxisLeft& ax, double widthy, double y, int dot, int plotHeight) {
    double w = std::abs(widthy);
    // The logarithm of a zero span is not finite, so a span of 1 stands in.
    if (w == 0 || !std::isfinite(w))
        w = 1;
    const double l = std::log10(w);
    int b;
    if (l > 0) {
        b = Trunc(l);
        if (y < 10 && std::abs(plotHeight) < 10)
            --b;
    } else {
        b = -Ceil(std::abs(l));
    }
    // b is the span's order of magnitude: a span of 50 gives 1 and needs no decimals, 5 gives 0
    // and one decimal, 0.05 gives -2 and three. The argument dot can raise this number but not
    // lower it.
    const int c = std::max(0, 1 - b);
    int decimals = std::max(c, dot);
    bool thousands = false;
    if (ax.NumberStyle == TNumberStyle::nsNumber || ax.NumberStyle == TNumberStyle::nsPercent) {
        // These two styles drop the computed decimals, dot included, in favour of DecimalCount,
        // with a negative count read as 0.
        decimals = std::max(0, ax.DecimalCount);
        thousands = ax.NumberStyle == TNumberStyle::nsNumber && ax.KiloBit;
    }
    // A percent axis holds fractions: 0.256 with one decimal reads "25.6%".
    if (ax.NumberStyle == TNumberStyle::nsPercent)
        y *= 100;
    std::string text = thousands ? core::format::FormatNumber(y, decimals) : core::format::FormatFixed(y, decimals);
    if (ax.NumberStyle == TNumberStyle::nsNumber)
        text = ax.Mark + text;
    else if (ax.NumberStyle == TNumberStyle::nsPercent)
        text += "%";
    return text;
}

}  // namespace tzmchart
