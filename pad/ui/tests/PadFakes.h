/*
 * Stands in for the main panel and for the surroundings a pad window asks about, so window code
 * can run without either. The panel appends a string per notification to one list, which lets a
 * test check the order across different methods. The site answers from public fields that a test
 * fills beforehand, and its group and cursor setters change those same fields, so later queries
 * see the effect.
 */
#pragma once

// Test doubles of the pad main panel and of a pad window's site: two
// monitors side by side, a page with nine link groups, calls recorded.

#include "pad/ui/PadWindowSite.h"

#include <QWidget>

#include <string>
#include <vector>

namespace pad::ui::test {

class FakePanel : public IPadMainPanel {
public:
    // Widget arguments are not recorded, and PanelRect() adds no entry, so asking for the geometry
    // does not disturb an expected list.
    std::vector<std::string> calls;
    gfx::Rect rect{100, 50, 400, 140};

    void ApplyGroupNumbers() override { calls.push_back("1044"); }
    void OpenPageByName(const std::string& name) override { calls.push_back("1125 " + name); }
    void CopyComponent(QWidget*) override { calls.push_back("1126"); }
    void ShortKeysChanged() override { calls.push_back("1127"); }
    void ToggleCaptions() override { calls.push_back("1128"); }
    void SaveView() override { calls.push_back("1131"); }
    void ComponentWindowDestroyed(QWidget*) override { calls.push_back("1133"); }
    void DotTyped() override { calls.push_back("."); }
    gfx::Rect PanelRect() override { return rect; }
    void ActivatePanel() override { calls.push_back("activate"); }
};

class FakeSite : public IPadWindowSite {
public:
    bool link = true;
    bool page = true;
    bool view = true;
    std::vector<gfx::Rect> monitors{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    // The first work area is 40 pixels shorter than its monitor, the second is equal to it.
    std::vector<gfx::Rect> work{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    std::vector<QWidget*> windows;
    std::vector<std::vector<std::string>> groups = std::vector<std::vector<std::string>>(9);
    std::vector<PadPageShortKey> pages;
    PadMenuData menu;
    gfx::Point cursor{10, 10};

    bool LinkWindow() override { return link; }
    std::vector<gfx::Rect> MonitorRects() override { return monitors; }
    std::vector<gfx::Rect> MonitorWorkRects() override { return work; }
    bool HasCurrentPage() override { return page; }
    std::vector<QWidget*> PageWindows() override { return windows; }
    int GroupCount() override { return int(groups.size()); }
    void RemoveFromGroup(int index, const std::string& name, const std::string& guid) override {
        auto& g = groups[std::size_t(index)];
        // Entries have the form name_guid: "FP0003" and "1" remove "FP0003_1". AddToGroup takes
        // the entry already joined.
        std::erase(g, name + "_" + guid);
    }
    void AddToGroup(int index, const std::string& entry) override { groups[std::size_t(index)].push_back(entry); }
    bool HasCurrentView() override { return view; }
    std::vector<PadPageShortKey> PageShortKeys() override { return pages; }
    PadMenuData MenuData() override { return menu; }
    gfx::Point CursorPos() override { return cursor; }
    void SetCursorPos(gfx::Point p) override { cursor = p; }
};

}  // namespace pad::ui::test
