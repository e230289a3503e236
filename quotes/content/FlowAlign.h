#pragma once

// The flow-align line: labelled groups of constant texts and quote fields,
// placed left to right, wrapped and justified; the group and style files
// and the font proportion.

#include "platform/gfx/Geometry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quotes::content {

enum TFlowItemType { IT_CONST = 0, IT_VARIABLE = 1, IT_NONE = 2 };

struct TFlowItem {
    TFlowItemType ItemType = IT_NONE;
    std::string Style;
    std::string ItemValue;
    std::string DisValue;
    gfx::Rect Rect;
};

struct TFlowGroup {
    std::vector<TFlowItem> AGroup;
    int State = 0;  // 0: the group starts a line
};

struct TFlowItemStyle {
    std::string Name, DisName, BackGroundBrush;
    int FontHeight = 0, FontWidth = 0, FontBaseHeight = 0;
    std::string FontFamily, FontParams;
};

// The font manager's codes of a "FONTPARAMS" text ("FS_BOLD" 1 ... 8;
// unknown words 0).
std::vector<int> ParseFontParams(std::string_view text);

// The groups of an item file; a missing or broken file gives none.
std::vector<TFlowGroup> LoadFlowGroups(const std::filesystem::path& file);
// Writes the groups as UTF-8; the old file stays until the new one is
// complete. False when the folder or the file cannot be written.
bool SaveFlowGroups(const std::filesystem::path& file, const std::vector<TFlowGroup>& groups);
// Adds the styles of a style file; a known name keeps its first style.
void LoadFlowStyles(const std::filesystem::path& file, std::map<std::string, TFlowItemStyle>& styles);

// "TradeDate" values lose the century and show slashes.
std::string TradeDateText(std::string_view text);

// The flow layout's outcome.
struct FlowLayout {
    int itemHeight = 0;  // grows only
    int minWidth = 0;    // the widest item
    int lines = 0;
    int gap = 0;
};

// Places the items of the groups in R: `measure` gives an item's text
// size (with its trailing blank). Updates Rect and State of every item and
// group; `state` carries the item height across calls.
void LayoutItems(std::vector<TFlowGroup>& groups, const gfx::Rect& R,
                 const std::function<gfx::Size(const TFlowItem&)>& measure, int rowSpace, FlowLayout& state);

// Ctrl+wheel: up raises the proportion by a step; down lowers it only while
// the result stays at least one step.
double WheelPortion(double portion, double step, bool up);

// The user's own groups: a new field group (false when a user item already
// has the field) and the removal of the first group holding a field.
bool AddFlowIndex(std::vector<TFlowGroup>& groups, const std::string& disName, const std::string& name);
bool RemoveFlowIndex(std::vector<TFlowGroup>& groups, const std::string& name);

}  // namespace quotes::content
