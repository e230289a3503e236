/*
 * Decides which moving-average lines show, and with what type and period, from a parameter set or
 * a custom text list. Free functions parse the text and write onto the fixed array of lines; the
 * settings class holds that array with the flags and limit that gate a group change.
 */
#include "quotes/charts/MALines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace quotes::charts {

std::uint32_t MapMAType(int v) { return v >= 0 && v <= 3 ? 1130u + static_cast<std::uint32_t>(v) : 0u; }

namespace {

// Outer spaces are dropped and the whole rest must be one number: " 12 " reads as 12, while "12a",
// "+5" and a value too big for long long fail.
bool ReadInt(std::string_view s, long long& out) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Empty entries are kept so that position still means line number: "1130,5;;1131,20" gives
// (1130,5), (0,0), (1131,20).
std::vector<CustomizeMAInfo> ParseCustomizeMA(std::string_view text) {
    std::vector<CustomizeMAInfo> infos;
    if (text.empty())
        return infos;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = text.find(';', pos);
        const std::string_view entry = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        CustomizeMAInfo info;
        const std::size_t comma = entry.find(',');
        long long type = 0, period = 0;
        // Both numbers are read and range-checked before either is stored, so an entry is never
        // half filled and the casts below lose nothing.
        if (comma != std::string_view::npos && ReadInt(entry.substr(0, comma), type) &&
            ReadInt(entry.substr(comma + 1), period) && type >= 0 && type <= UINT32_MAX && period >= INT32_MIN &&
            period <= INT32_MAX) {
            info.MAType = static_cast<std::uint32_t>(type);
            info.MAParam = static_cast<std::int32_t>(period);
        }
        infos.push_back(info);
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return infos;
}

// Hidden lines get their type and period too, so ShowMALines only has to change visibility.
void ApplyMASet(TMALines& lines, const indicators::TMACfgParam& set, bool showMA, int maxNumber) {
    for (int i = 0; i < kMALineCount; ++i) {
        const indicators::TMAParamItem& item = set.Data[static_cast<std::size_t>(i)];
        TMALine& l = lines[static_cast<std::size_t>(i)];
        l.MAType = set.MAType;
        l.Period = item.Value;
        l.Visible = showMA && item.Visible && i < maxNumber;
    }
}

void ShowMALines(TMALines& lines, const indicators::TMACfgParam& set, bool show, int maxNumber) {
    for (int i = 0; i < kMALineCount; ++i)
        if (set.Data[static_cast<std::size_t>(i)].Visible)
            lines[static_cast<std::size_t>(i)].Visible = show && i < maxNumber;
}

// Zero is accepted. The lines themselves change only when a set is next applied.
bool TMASettings::SetMaxNumber(int v) {
    if (v < 0)
        return false;
    m_maxNumber = v;
    return true;
}

bool TMASettings::ApplyGroup(const indicators::TMACfgMgr* cfg) {
    indicators::TMACfgParam set;
    if (m_custom || !cfg || !cfg->GetParam(m_group, set))
        return false;
    ApplyMASet(m_lines, set, m_show, m_maxNumber);
    return true;
}

bool TMASettings::ApplyGroupType(const indicators::TMACfgMgr* cfg, std::uint32_t maType) {
    indicators::TMACfgParam set;
    if (m_custom || !cfg || !cfg->GetParam(m_group, set))
        return false;
    // Replaced in the local set only, so a later ApplyGroup brings the group's own type back.
    set.MAType = maType;
    ApplyMASet(m_lines, set, m_show, m_maxNumber);
    return true;
}

void ApplyCustomizeMA(TMALines& lines, const std::vector<CustomizeMAInfo>& infos) {
    const std::size_t n = std::min(infos.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Entries past the eighth are dropped; a line without an entry keeps its old type and
        // period while hidden.
        if (i < n) {
            lines[i] = {true, infos[i].MAType, infos[i].MAParam};
        } else {
            lines[i].Visible = false;
        }
    }
}

}  // namespace quotes::charts
