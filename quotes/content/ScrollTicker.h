#pragma once

// The scrolling quote ticker's model: groups of constant texts and quote
// fields per security, their file, the value texts and the scrolling
// layout. The widget measures, paints and feeds the timer and the mouse.

#include "platform/gfx/Geometry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quotes::content {

enum TScrollTextItemType { ST_CONST = 0, ST_VARIABLE = 1 };

struct TScrollTextItem {
    TScrollTextItemType ItemType = ST_CONST;
    std::string ItemValue;
    std::string DisValue;
    gfx::Rect Rect;
};

struct TScrollTextGroup {
    std::string ZelmCode;
    std::vector<TScrollTextItem> Items;
};

using ScrollGroups = std::map<std::string, TScrollTextGroup>;

// Reads a ticker file into `set`; with `orders` the codes are appended to
// it in file order (each once). False when the file does not load.
bool LoadScrollGroups(const std::filesystem::path& file, ScrollGroups& set, std::vector<std::string>* orders);
// Writes the groups of `orders` as UTF-8; the old file stays until the new
// one is complete. Nothing is written for no codes.
bool SaveScrollGroups(const std::filesystem::path& file, const std::vector<std::string>& orders,
                      const ScrollGroups& set);

// The text of a field item: the column format's text with a "+" for a
// rising change and parentheses round the percentage ("(+x)" when rising);
// without a format the plain value.
std::string TickerValueText(const std::string& field, double v, const std::optional<std::string>& formatted);

class ScrollTickerModel {
public:
    static constexpr int kStepMs = 30;
    // An item's text size; the model adds the blank and 6 pixels.
    using Measure = std::function<gfx::Size(const TScrollTextItem&)>;

    ScrollGroups m_lstDefItems, m_lstUserItems;
    bool FDefItems = false;
    std::vector<std::string> m_lstOrders;
    int m_ItemHeight = 20;
    bool m_FirstPaint = true;
    bool m_SizeChangeFromTimer = false;
    int m_TotalWidth = 0;
    int m_RectWidth = 0;
    int m_ChangeWidth = 0;
    int m_ScrollStep = -1;
    std::string m_AddedKey;
    bool m_bAdded = false;
    bool m_StartScroll = false;
    int m_NeedTurnWidth = 0;

    ScrollGroups& Shown() { return FDefItems ? m_lstDefItems : m_lstUserItems; }

    // A group of name, price, change and percentage for a code; false when
    // the shown set has it.
    bool AddAGroup(const std::string& code);
    void RemoveGroup(const std::string& code);
    // A click offers the two default groups only to a user who has none;
    // an existing set never changes by a click. True when groups were added.
    bool OnClick();
    // The mouse on the text band stops the line, anywhere else starts it.
    void OnMouseMove(gfx::Point p, const gfx::Rect& widget);

    // Places the items in R (client coordinates; `width` the widget's).
    void LayoutTicker(const gfx::Rect& R, const Measure& measure);
    // A resize, or a timer step when `fromTimer`.
    void OnSizeChange(const gfx::Rect& R, bool fromTimer, const Measure& measure);

private:
    gfx::Rect MeasureBox(const TScrollTextItem& item, int left, int right, int top, const Measure& measure) const;
};

}  // namespace quotes::content
