/*
 * Builds a command by appending checked pairs to one string. A refused pair leaves the text as it
 * was but sets FRefused for good, so a caller can add several pairs and ask AnyRefused once at the
 * end.
 */
#include "bond/base/uZrB1CommandText.h"

#include "core/format/ZrFormat.h"

namespace bond::base {

bool IsSafeB1CommandValue(std::string_view AValue) {
    for (const char c : AValue) {
        // Where char is signed, the bytes of Chinese text would compare as negative, fall below
        // 0x20 and be refused without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == ' ' || c == '=' || c == '"' || c == '\'' || c == '[' || c == ']')
            return false;
    }
    return true;
}

bool IsSafeB1ListItem(std::string_view AValue) {
    return IsSafeB1CommandValue(AValue) && AValue.find_first_of(",;") == std::string_view::npos;
}

TZrB1CommandText TZrB1CommandText::Report(std::string_view AReportName) {
    return TZrB1CommandText("report name=" + std::string(AReportName));
}

bool TZrB1CommandText::Add(std::string_view AKey, std::string_view AValue) {
    if (!IsSafeB1CommandValue(AValue) || !IsSafeB1CommandValue(AKey) || AKey.empty()) {
        FRefused = true;
        return false;
    }
    FText += ' ';
    FText += AKey;
    FText += '=';
    FText += AValue;
    return true;
}

void TZrB1CommandText::AddNumber(std::string_view AKey, double AValue) { Add(AKey, core::format::FloatToStr(AValue)); }

void TZrB1CommandText::AddNumber(std::string_view AKey, long long AValue) { Add(AKey, std::to_string(AValue)); }

}  // namespace bond::base
