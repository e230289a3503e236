/*
 * Keeps one interface language id for the whole process and builds the matching date settings
 * afresh on each call, so a switch shows in the next caption while settings already handed out
 * stay as they are.
 */
#include "core/format/UILanguage.h"

#include <atomic>

namespace core::format {

namespace {

// Read by every thread that builds a caption; only the UI switches it.
std::atomic<int> g_language{kLanguageChinese};

// Short and long names are the same text, so "mmm" and "mmmm" print alike. The days start with
// Sunday, matching the weekday index of FormatDateTime.
TFormatSettings chineseSettings() {
    TFormatSettings s = TFormatSettings::Default();
    static const char* const months[12] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                           "七月", "八月", "九月", "十月", "十一月", "十二月"};
    static const char* const days[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    for (int i = 0; i < 12; ++i)
        s.ShortMonthNames[i] = s.LongMonthNames[i] = months[i];
    for (int i = 0; i < 7; ++i)
        s.ShortDayNames[i] = s.LongDayNames[i] = days[i];
    return s;
}

}  // namespace

// Relaxed order is enough because the id guards no other data.
int UILanguageID() { return g_language.load(std::memory_order_relaxed); }

bool IsChineseUILanguage() { return UILanguageID() == kLanguageChinese; }

void SwitchUILanguage(int AId) { g_language.store(AId, std::memory_order_relaxed); }

TFormatSettings UIFormatSettings() {
    if (IsChineseUILanguage())
        return chineseSettings();
    TFormatSettings s = TFormatSettings::Default();
    s.DateSeparator = '/';
    return s;
}

}  // namespace core::format
