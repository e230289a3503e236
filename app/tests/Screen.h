#pragma once

// The program's text dump of its screen (app/ScreenDump.h), read back: a
// tree of windows, widgets, graphics objects, items and texts, with the
// questions the end-to-end tests ask of it.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace apptest {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct ScreenEntry {
    std::string kind;  // window, widget, object, item, text
    std::string cls;   // class of a window, widget or object
    std::uint32_t id = 0;
    ScreenRect rect;
    std::string text;                           // a widget's text, an item's or a text's characters
    std::string title;                          // a window's
    std::set<std::string> flags;                // active, focus, current, disabled, submenu
    std::map<std::string, std::string> values;  // any other key=value
    int parent = -1;
    std::vector<int> children;

    bool has(const std::string& AFlag) const { return flags.count(AFlag) != 0; }
};

class Screen {
public:
    Screen() = default;
    // Throws std::runtime_error on a line it cannot read.
    explicit Screen(std::string_view ADump);

    const std::vector<ScreenEntry>& entries() const { return FEntries; }
    bool empty() const { return FEntries.empty(); }
    const std::string& raw() const { return FRaw; }

    // Entries of a kind whose class ends with AClass ("TGPKLine" matches
    // "widgets::TGPKLine" but not "TGPKLineIndex").
    std::vector<const ScreenEntry*> all(std::string_view AKind, std::string_view AClass = {}) const;
    const ScreenEntry* first(std::string_view AKind, std::string_view AClass = {}) const;
    const ScreenEntry* object(std::string_view AClass) const { return first("object", AClass); }
    // The active window.
    const ScreenEntry* activeWindow() const;
    // A visible top-level window whose class ends with AClass.
    const ScreenEntry* window(std::string_view AClass) const { return first("window", AClass); }

    // The texts below an entry, in reading order (texts of graphics objects
    // and surfaces; widgets' own texts and items are not among them).
    std::vector<std::string> texts(const ScreenEntry& AEntry) const;
    // The text entries below an entry, in reading order.
    std::vector<const ScreenEntry*> textEntries(const ScreenEntry& AEntry) const;
    // Items (menu entries, tabs, list rows) directly below an entry.
    std::vector<std::string> items(const ScreenEntry& AEntry) const;
    // Whether any text, widget text, item or title anywhere holds ANeedle.
    bool shows(std::string_view ANeedle) const;
    // Whether a text below the entry holds ANeedle.
    bool shows(const ScreenEntry& AEntry, std::string_view ANeedle) const;
    // The painted text cell that holds exactly AText below AEntry (or anywhere).
    const ScreenEntry* textCell(std::string_view AText, const ScreenEntry* AEntry = nullptr) const;

private:
    void below(int AIndex, const std::function<void(const ScreenEntry&)>& AVisit) const;

    std::string FRaw;
    std::vector<ScreenEntry> FEntries;
};

// A chart's title ("code[name]"), empty without the chart or a title.
std::string ChartTitle(const Screen& AScreen, const ScreenEntry* AChart);

}  // namespace apptest
