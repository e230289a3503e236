/*
 * Turns a cell's text with {$name} macros into the string to display. SetText must run first: it
 * expands the line-break codes and has ParseMacros record the macros in two parallel lists.
 * CalcText then asks ValueText for each name and puts the result in place of the macro through
 * ReplaceNoCase. ValueText picks between fixed names, the zero rules, the cell's own format and
 * the column's format, in that order.
 */
#include "quotes/content/ContentText.h"

#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

#include <cctype>
#include <cmath>
#include <mutex>
#include <set>

namespace quotes::content {

namespace text = platform::text;

// Appends to both lists in pairs, so equal indexes belong together: "{$PRICE}" adds "PRICE" to
// vars and the whole "{$PRICE}" to exps. A macro that is never closed ends the scan. The lists are
// not cleared here; SetText does that.
void ParseMacros(std::string_view s, std::vector<std::string>& vars, std::vector<std::string>& exps) {
    for (;;) {
        const std::size_t open = s.find("{$");
        if (open == std::string_view::npos)
            return;
        s = s.substr(open);
        const std::size_t close = s.find('}');
        if (close == std::string_view::npos)
            return;
        exps.emplace_back(s.substr(0, close + 1));
        vars.emplace_back(s.substr(2, close - 2));
        s = s.substr(close + 1);
    }
}

// Gives the name in the first macro, "{$now}" becoming "now"; text without a complete macro comes
// back unchanged.
std::string GetMacroName(std::string_view s) {
    const std::size_t open = s.find("{$");
    if (open == std::string_view::npos)
        return std::string(s);
    const std::size_t close = s.find('}', open + 2);
    if (close == std::string_view::npos)
        return std::string(s);
    return std::string(s.substr(open + 2, close - open - 2));
}

std::string ReplaceNoCase(std::string_view s, std::string_view what, std::string_view with) {
    if (what.empty())
        return std::string(s);
    // The search runs on upper-case copies while the output is cut from s, so the text around a
    // match keeps its case. This relies on ASCII upper-casing leaving every position where it was.
    const std::string upper = text::asciiUpper(s);
    const std::string key = text::asciiUpper(what);
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, from)) {
        out.append(s.substr(from, at - from)).append(with);
        from = at + key.size();
    }
    out.append(s.substr(from));
    return out;
}

// v counts years from 2000. With v = 23 in 2025, 2024 is later than the report year 2023, so "0"
// gives "23A" and "1" gives "24E"; with v = 24 they give "24A" and "25E". Any other param gives an
// empty string.
std::string GetPEYear(std::string_view param, double v, int currentYear) {
    const double report = 2000 + v;
    std::string label;
    if (param == "0")
        label = std::to_string(currentYear - 1 > report ? currentYear - 2 : currentYear - 1) + "A";
    else if (param == "1")
        label = std::to_string(currentYear - 1 > report ? currentYear - 1 : currentYear) + "E";
    else
        return {};
    return label.size() > 3 ? label.substr(label.size() - 3) : label;
}

namespace {

// The number of conversions of a format text and whether the only one is a
// floating one ("%%" is a plain percent sign).
bool HasOneFloatConversion(std::string_view f) {
    int count = 0;
    bool isFloat = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%')
            continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (j < f.size() && f[j] == '-')
            ++j;
        while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
            ++j;
        if (j < f.size() && f[j] == '.') {
            ++j;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
                ++j;
        }
        // A percent sign with no type letter after it makes the whole format unusable.
        if (j >= f.size())
            return false;
        const char type = text::asciiLower(f[j]);
        ++count;
        // Overwritten at each conversion, which is harmless because the result also needs a count
        // of 1: "%.2f%%" passes, while "%d" and "%f %f" do not.
        isFloat = type == 'e' || type == 'f' || type == 'g' || type == 'n' || type == 'm';
        i = j;
    }
    return count == 1 && isFloat;
}

// The set is shared by all callers and guarded by the lock, so each distinct format is traced once
// per run, not at every repaint or data update.
void LogBadFormatOnce(std::string_view f) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> seen;
    std::lock_guard guard(lock);
    if (seen.insert(std::string(f)).second)
        core::ZrTrace("[Content] format text not used (one floating conversion expected): " + std::string(f));
}

}  // namespace

std::string FormatValue(std::string_view f, double v) {
    if (HasOneFloatConversion(f)) {
        try {
            return core::format::Format(f, {v});
        } catch (const std::exception&) {
            // Falls through to the plain value, with the format logged once.
        }
    }
    LogBadFormatOnce(f);
    return core::format::FloatToStr(v);
}

// The style word is compared as a whole, so at most one of bold, underline and italic is set; any
// other word gives a plain font of weight 400.
gfx::Font StyleFont(const std::string& face, int points, std::string_view styleWord, int dpi) {
    const std::string word = text::asciiUpper(styleWord);
    gfx::Font f;
    f.face = face;
    f.height = gfx::Font::heightFromPoints(points, dpi);
    f.weight = word == "BOLD" ? 700 : 400;
    f.underline = word == "UNDERLINE";
    f.italic = word == "ITALIC";
    f.charset = 0;
    return f;
}

// Only "true", in any case, switches a flag on; "1" or "yes" counts as false. The default applies
// to an empty attribute alone.
bool ReadFlag(std::string_view attr, bool emptyDefault) {
    if (attr.empty())
        return emptyDefault;
    return text::asciiEqualNoCase(attr, "true");
}

namespace {

std::string ReplaceExact(std::string s, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains the pattern
    // cannot loop forever.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

}  // namespace

void TGPContentText::SetText(std::string_view s) {
    // Expanded before parsing, so that FExpList holds the macros exactly as they stand in FText,
    // where CalcText will look for them.
    FText = ReplaceExact(ReplaceExact(std::string(s), "#13", "\r"), "#10", "\n");
    FVarList.clear();
    FExpList.clear();
    ParseMacros(FText, FVarList, FExpList);
}

std::string TGPContentText::ValueText(const std::string& name, const IContentValues& sec) const {
    const std::string key = text::asciiUpper(name);
    if (key == "SCODE")
        return sec.StockCode();
    if (key == "SNAME")
        return sec.StockName();
    // Without an item or intraday data the value counts as 0 and so falls under the zero rules
    // below.
    const double v = sec.HasItem() && sec.HasIntraday() ? sec.Number(name) : 0.0;
    if (key == "MANAGEMENTCOMPANY")
        return sec.FundCompany(static_cast<int>(std::lround(v)));
    // The zero rules come before any format, so a zero is shown as nothing or as "-" whatever
    // FFormatText says.
    if (v == 0 && !FShowZero)
        return {};
    if (v == 0 && FShowZero && FZeroIsNull)
        return "-";
    if (!FFormatText.empty()) {
        // Looks for a function in the form "[GetPEYear:0]", split at the first colon into name and
        // parameter. Text in brackets with another name, or without a colon, is passed on whole to
        // FormatValue.
        const std::size_t open = FFormatText.find('[');
        const std::size_t close = open == std::string::npos ? open : FFormatText.find(']', open);
        std::string func, param;
        if (close != std::string::npos) {
            const std::string inner = FFormatText.substr(open + 1, close - open - 1);
            const std::size_t colon = inner.find(':');
            if (colon != std::string::npos) {
                func = inner.substr(0, colon);
                param = inner.substr(colon + 1);
            }
        }
        if (text::asciiUpper(func) == "GETPEYEAR")
            return GetPEYear(param, v, sec.CurrentYear());
        return FormatValue(FFormatText, v);
    }
    if (std::optional<std::string> formatted = sec.ColumnFormat(name, v))
        return *formatted;
    return core::format::FloatToStr(v);
}

std::string TGPContentText::CalcText(const IContentValues* sec) const {
    std::string result = FText;
    if (FVarList.empty() || FExpList.empty() || !sec)
        return result;
    // A macro used twice is listed twice; the first pass already replaces both places, and the
    // second normally finds nothing left.
    for (std::size_t i = 0; i < FVarList.size() && i < FExpList.size(); ++i)
        result = ReplaceNoCase(result, FExpList[i], ValueText(FVarList[i], *sec));
    return result;
}

}  // namespace quotes::content
