#pragma once

// The model of the K-line's indicator tab container: four tabs (a custom
// set of indicators the user picks, and three fixed templates), the custom
// set kept as the layout text "CustomIndexList", and the rules that apply a
// set to the indicator panes of the K-line container. The widget reaches the
// panes through IIndexTabPanes; volume and amount panes are never touched.
// Main thread only, like the tab widget that owns it; the graphics frame
// checks the dispatch that reaches it (platform::ThreadAffinity).

#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace quotes::charts::lines {

// The indicator panes of one K-line container, in child order (the widget
// implements this over the container; tests use a double).
class IIndexTabPanes {
public:
    virtual ~IIndexTabPanes() = default;
    virtual int IndexGlyphCount() const = 0;
    virtual void SetIndexGlyphCount(int n) = 0;
    virtual int PaneCount() const = 0;
    virtual std::string PaneId(int i) const = 0;
    virtual int PaneIndexType(int i) const = 0;
    virtual bool PaneVisible(int i) const = 0;
    virtual void SetPaneVisible(int i, bool visible) = 0;
    // asSwitch: ChangeIndexType; otherwise the IndexType property.
    virtual void SetPaneIndexType(int i, int type, bool asSwitch) = 0;
    virtual void SetPaneLocked(int i, bool locked) = 0;
    // The focused indicator pane, or -1.
    virtual int FocusedPane() const = 0;
    virtual void Repaint() = 0;
};

struct TCustomIndexEntry {
    std::string key;  // the pane's id
    int IndexType = 0;
    bool Visible = false;
    friend bool operator==(const TCustomIndexEntry&, const TCustomIndexEntry&) = default;
};

struct TIndexMenuItem {
    int tag = 0;  // the indicator type it selects
    std::string caption;
};
struct TIndexSubMenu {
    std::string caption;
    int tag = 0;
    std::vector<TIndexMenuItem> items;
};

class TKLineIndexTabModel {
public:
    static constexpr int kWidgetType = 10100;

    void SetPanes(IIndexTabPanes* panes) { m_panes = panes; }

    // Tab ids in order (only the custom tab at level 1) and their captions.
    std::vector<int> TabIds() const;
    std::string TabCaption(int id) const;
    // The indicator types of a template tab (2-4).
    std::vector<int> TemplateTypes(int tab) const;
    std::vector<TIndexSubMenu> IndicatorMenu() const;

    // Initialisation: collect the set, tab 1 current and applied.
    void OnInitialize();
    // First show: the stored tab current, the set sorted and applied as settings.
    void OnFirstShow();
    // A tab change; false when nothing happened.
    bool OnSelPage(int id);
    // Clamps to 1..4; false when it is already the current tab.
    bool SwitchTemplate(int nType);
    void UpdateAllIndexStatus();
    // An indicator chosen in the menu (the item's tag).
    void ChooseIndicator(int tag);

    void CollectCustomSet();
    void SortCustomSet();
    void ApplySet(const std::vector<TCustomIndexEntry>& set, bool asSwitch);

    // The layout text; reading collects the set first while the custom tab
    // is applied.
    std::string CustomIndexList();
    // Entries short of three fields or with a type that is not a number are
    // skipped and logged.
    void SetCustomIndexList(std::string_view text);

    const std::vector<TCustomIndexEntry>& CustomSet() const { return m_lstCustomIndex; }
    int CurTabID() const { return m_nCurTab; }
    int KLineIndexType() const { return FKLineIndexType; }
    void SetKLineIndexType(int v) { FKLineIndexType = v; }
    int ShowCount() const { return FShowCount; }
    void SetShowCount(int v) { FShowCount = v; }
    bool IsIndex() const { return FIsIndex; }
    void SetIsIndex(bool v) { FIsIndex = v; }
    int MaxCusIndexCount() const { return FMaxCutIndexCount; }
    void SetMaxCusIndexCount(int v) { FMaxCutIndexCount = v; }
    bool IsLevel1() const { return FIsLevel1; }
    void SetIsLevel1(bool v) { FIsLevel1 = v; }

private:
    void ApplyCurrentTab(bool asSwitch);
    void LockAll(bool locked);
    int VisibleCount() const;

    IIndexTabPanes* m_panes = nullptr;
    int FKLineIndexType = 1;
    int FMaxCutIndexCount = 5;
    int FShowCount = 0;
    bool FIsIndex = false;
    bool FIsLevel1 = false;
    int m_nCurTab = 1;
    std::vector<TCustomIndexEntry> m_lstCustomIndex;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::lines
