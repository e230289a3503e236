/*
 * Decides which indicators the K-line's panes show for the current tab. Tab 1 uses a custom set
 * collected from the panes, tabs 2 to 4 use fixed lists of types; both end in ApplySet, which
 * hands entries to the panes by position and passes over volume panes. The set is collected before
 * the custom tab is left, so that a template cannot overwrite it, and it is written to and read
 * from the layout as text. FKLineIndexType is the tab that was applied and m_nCurTab the one shown
 * as current. Without panes, collecting and applying do nothing.
 */
#include "quotes/charts/lines/IndexTabModel.h"

#include "quotedata/uZrHQUtils.h"
#include "quotes/charts/IndexPixelData.h"

#include <algorithm>
#include <charconv>

namespace quotes::charts::lines {

namespace {

// Empty fields are kept, so "a||b" gives three parts and an empty text gives one empty part. The
// parts are views into s and must not outlive it.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos)
            return out;
        start = p + 1;
    }
}

}  // namespace

std::vector<int> TKLineIndexTabModel::TabIds() const {
    return FIsLevel1 ? std::vector<int>{1} : std::vector<int>{1, 2, 3, 4};
}

std::string TKLineIndexTabModel::TabCaption(int id) const {
    switch (id) {
        case 1:
            return m_nCurTab == 1 ? "指标▲" : "指标";
        case 2:
            return "主力指标";
        case 3:
            return "估值指标";
        case 4:
            return "趋势指标";
        default:
            return {};
    }
}

// An index gets other lists than a single security: tab 2 drops type 30 and tab 3 adds 35. Any
// other id gives an empty list, which ApplySet would turn into hiding all panes but the volume
// ones.
std::vector<int> TKLineIndexTabModel::TemplateTypes(int tab) const {
    switch (tab) {
        case 2:
            return FIsIndex ? std::vector<int>{29} : std::vector<int>{29, 30};
        case 3:
            return FIsIndex ? std::vector<int>{31, 32, 35} : std::vector<int>{31, 32};
        case 4:
            return {33};
        default:
            return {};
    }
}

std::vector<TIndexSubMenu> TKLineIndexTabModel::IndicatorMenu() const {
    static constexpr const char* tech[] = {"B3612", "BIAS", "BOLL",   "BRAR", "CCI",  "CHAIKIN", "CR",  "DMA", "DMI",
                                           "EMV",   "KDJ",  "MACD",   "MASS", "MTM",  "OBV",     "OSC", "PSY", "ROC",
                                           "RSI",   "SAR",  "SLOWKD", "TAPI", "TRIX", "TWR",     "VR",  "W&R", "WVAD"};
    std::vector<TIndexSubMenu> menu;
    TIndexSubMenu t{"技术指标  ", 1001, {}};
    // The tag is the position plus 2, so B3612 is 2 and WVAD is 28, just below the 29 of the next
    // group. The order of the names is thus part of their meaning: inserting one in the middle
    // would shift the types of those after it.
    for (int i = 0; i < 27; ++i)
        t.items.push_back({i + 2, tech[i]});
    menu.push_back(std::move(t));
    menu.push_back({"主力指标", 1002, {{29, "资金流向"}, {30, "资金博弈"}}});
    TIndexSubMenu v{"估值指标", 1003, {{31, "市盈率"}, {32, "市净率"}}};
    if (FIsIndex)
        v.items.push_back({35, "AH溢价"});
    menu.push_back(std::move(v));
    menu.push_back({"趋势指标", 1004, {{33, "趋势"}}});
    return menu;
}

int TKLineIndexTabModel::VisibleCount() const {
    return static_cast<int>(std::count_if(m_lstCustomIndex.begin(), m_lstCustomIndex.end(),
                                          [](const TCustomIndexEntry& e) { return e.Visible; }));
}

// Rebuilds the set from what the panes show now, leaving out volume panes. It must run while the
// custom tab is applied, or a template's indicators would become the custom set.
void TKLineIndexTabModel::CollectCustomSet() {
    if (!m_panes)
        return;
    FShowCount = m_panes->IndexGlyphCount();
    m_lstCustomIndex.clear();
    for (int i = 0; i < m_panes->PaneCount(); ++i) {
        if (IsVolumeKind(m_panes->PaneIndexType(i)))
            continue;
        m_lstCustomIndex.push_back({m_panes->PaneId(i), m_panes->PaneIndexType(i), m_panes->PaneVisible(i)});
    }
    // When fewer entries are visible than the glyph count asks for, hidden ones are turned visible
    // from the front. With a count of 3 and visible, hidden, hidden, visible, one is missing and
    // the second entry is turned on. Only the set changes; the panes follow when it is applied.
    int missing = FShowCount - VisibleCount();
    for (TCustomIndexEntry& e : m_lstCustomIndex) {
        if (missing <= 0)
            break;
        if (!e.Visible) {
            e.Visible = true;
            --missing;
        }
    }
}

void TKLineIndexTabModel::SortCustomSet() {
    // Visible entries move to the front and both groups keep their order, so the first hidden
    // entry sits at index VisibleCount().
    std::stable_partition(m_lstCustomIndex.begin(), m_lstCustomIndex.end(),
                          [](const TCustomIndexEntry& e) { return e.Visible; });
}

void TKLineIndexTabModel::ApplySet(const std::vector<TCustomIndexEntry>& set, bool asSwitch) {
    FThread.check();
    if (!m_panes)
        return;
    m_panes->SetIndexGlyphCount(
        static_cast<int>(std::count_if(set.begin(), set.end(), [](const TCustomIndexEntry& e) { return e.Visible; })));
    // k counts only the panes that take an entry, so a volume pane shifts nothing: with panes
    // volume, A, B and types 29, 30, A gets 29 and B gets 30. Entries are matched by position, not
    // by key, and panes beyond the end of the set are hidden.
    std::size_t k = 0;
    for (int i = 0; i < m_panes->PaneCount(); ++i) {
        if (IsVolumeKind(m_panes->PaneIndexType(i)))
            continue;
        if (k < set.size()) {
            m_panes->SetPaneVisible(i, set[k].Visible);
            m_panes->SetPaneIndexType(i, set[k].IndexType, asSwitch);
        } else {
            m_panes->SetPaneVisible(i, false);
        }
        ++k;
    }
    m_panes->Repaint();
}

void TKLineIndexTabModel::LockAll(bool locked) {
    if (!m_panes)
        return;
    for (int i = 0; i < m_panes->PaneCount(); ++i)
        m_panes->SetPaneLocked(i, locked);
}

void TKLineIndexTabModel::ApplyCurrentTab(bool asSwitch) {
    FThread.check();
    // Locks come off before the set is applied and go back on only after a template, so the custom
    // tab leaves its panes open to changes.
    LockAll(false);
    if (FKLineIndexType == 1) {
        ApplySet(m_lstCustomIndex, asSwitch);
        return;
    }
    std::vector<TCustomIndexEntry> set;
    for (int t : TemplateTypes(FKLineIndexType))
        set.push_back({{}, t, true});
    ApplySet(set, asSwitch);
    LockAll(true);
}

void TKLineIndexTabModel::OnInitialize() {
    FThread.check();
    // Without panes this returns early, so a set already read from the layout is kept.
    CollectCustomSet();
    m_nCurTab = 1;
    FKLineIndexType = 1;
}

void TKLineIndexTabModel::OnFirstShow() {
    FThread.check();
    if (FKLineIndexType != -1) {
        // At level 1 only the custom tab exists, so a stored 3 becomes 1; otherwise it stays 3,
        // and 0 becomes 1.
        m_nCurTab = std::clamp(FKLineIndexType, 1, FIsLevel1 ? 1 : 4);
        FKLineIndexType = m_nCurTab;
    }
    SortCustomSet();
    ApplyCurrentTab(false);
}

bool TKLineIndexTabModel::OnSelPage(int id) {
    FThread.check();
    // Compares with the applied tab and not with m_nCurTab, which SwitchTemplate has already
    // changed when it calls this.
    if (FKLineIndexType >= 0 && FKLineIndexType == id)
        return false;
    // Leaving the custom tab keeps what its panes show for the return.
    if (FKLineIndexType == 1)
        CollectCustomSet();
    FKLineIndexType = id;
    m_nCurTab = id;
    ApplyCurrentTab(true);
    return true;
}

bool TKLineIndexTabModel::SwitchTemplate(int nType) {
    FThread.check();
    // Out-of-range requests go to the nearest tab: 0 becomes 1 and 9 becomes 4.
    nType = std::clamp(nType, 1, 4);
    if (nType == m_nCurTab)
        return false;
    m_nCurTab = nType;
    OnSelPage(nType);
    return true;
}

void TKLineIndexTabModel::UpdateAllIndexStatus() {
    FThread.check();
    if (FKLineIndexType == 1)
        CollectCustomSet();
}

// Expects the custom tab to be applied, as it starts by collecting the set. Below the maximum it
// turns on a hidden entry; at the maximum it replaces the focused pane's indicator or, failing
// that, the last permitted entry.
void TKLineIndexTabModel::ChooseIndicator(int tag) {
    CollectCustomSet();
    const int v = VisibleCount();
    if (v < FMaxCutIndexCount) {
        // Sorting puts the first hidden entry at index v: with 2 visible of 4, entry 2 takes the
        // new type and becomes visible. If no entry is hidden, the set is applied unchanged.
        SortCustomSet();
        if (static_cast<std::size_t>(v) < m_lstCustomIndex.size())
            m_lstCustomIndex[v] = {m_lstCustomIndex[v].key, tag, true};
    } else {
        const int focused = m_panes ? m_panes->FocusedPane() : -1;
        if (focused >= 0 && m_panes->PaneVisible(focused)) {
            m_panes->SetPaneIndexType(focused, tag, true);
            m_panes->Repaint();
            // The pane was changed directly, so the set is collected again to match it and needs
            // no further applying.
            CollectCustomSet();
            return;
        }
        const int at = FMaxCutIndexCount - 1;
        if (at >= 0 && static_cast<std::size_t>(at) < m_lstCustomIndex.size())
            m_lstCustomIndex[at] = {m_lstCustomIndex[at].key, tag, true};
    }
    ApplySet(m_lstCustomIndex, true);
}

std::string TKLineIndexTabModel::CustomIndexList() {
    // On a template tab the panes show the template, so the set kept when the custom tab was left
    // is written instead. An entry reads like "12:29:True", and entries are joined by "|".
    if (FKLineIndexType == 1)
        CollectCustomSet();
    std::string out;
    for (const TCustomIndexEntry& e : m_lstCustomIndex) {
        if (!out.empty())
            out += '|';
        out += e.key + ":" + std::to_string(e.IndexType) + ":" + (e.Visible ? "True" : "False");
    }
    return out;
}

void TKLineIndexTabModel::SetCustomIndexList(std::string_view text) {
    FThread.check();
    m_lstCustomIndex.clear();
    // Splitting an empty text would give one empty part, which would be logged as a bad entry. The
    // set simply stays empty.
    if (text.empty())
        return;
    for (std::string_view part : Split(text, '|')) {
        const std::vector<std::string_view> f = Split(part, ':');
        int type = 0;
        const auto [end, ec] = f.size() >= 3 ? std::from_chars(f[1].data(), f[1].data() + f[1].size(), type)
                                             : std::from_chars_result{nullptr, std::errc::invalid_argument};
        // The number must fill its whole field, so "12x" is refused although its start parses. The
        // field count is tested first because f[1] may not exist. A bad entry is dropped alone and
        // the others are kept.
        if (f.size() < 3 || ec != std::errc() || end != f[1].data() + f[1].size()) {
            quotedata::LogQuoteError("CustomIndexList entry skipped: " + std::string(part));
            continue;
        }
        // Only the exact text "True" makes an entry visible; any other third field means hidden.
        m_lstCustomIndex.push_back({std::string(f[0]), type, f[2] == "True"});
    }
}

}  // namespace quotes::charts::lines
