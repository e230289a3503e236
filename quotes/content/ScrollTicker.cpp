/*
 * Reads and writes the ticker's groups as XML, formats its values and computes where each item
 * stands on the moving line. The set maps codes to groups, while m_lstOrders gives their sequence,
 * so adding and removing change both. Layout first places the items side by side, then on later
 * calls moves the first item and chains the others behind it. Added groups leave flags that the
 * next running layout uses up. The model draws nothing and gets text sizes through a callback.
 */
#include "quotes/content/ScrollTicker.h"

#include "core/base/ZrTrace.h"
#include "core/format/ZrFormat.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace quotes::content {

namespace text = platform::text;

// Adds to `set` and `orders` without clearing them, and leaves both alone when the file is missing
// or does not load. A group without a "zelmcode" attribute gets the empty string as its code.
bool LoadScrollGroups(const std::filesystem::path& file, ScrollGroups& set, std::vector<std::string>* orders) {
    pugi::xml_document doc;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        !platform::xml::loadXmlFile(doc, file, nullptr, pugi::parse_default))
        return false;
    for (const pugi::xml_node& g : doc.document_element().children("Group")) {
        TScrollTextGroup group;
        group.ZelmCode = g.attribute("zelmcode").value();
        for (const pugi::xml_node& i : g.children()) {
            // Comments and bare text between the items are nodes as well; any element counts as an
            // item, whatever its tag.
            if (i.type() != pugi::node_element)
                continue;
            TScrollTextItem item;
            std::string type;
            for (const pugi::xml_attribute& a : i.attributes())
                if (text::asciiEqualNoCase(a.name(), "type"))
                    type = a.value();
            // Only "VARIABLE" names a field; anything else is shown as it stands.
            item.ItemType = text::asciiEqualNoCase(type, "VARIABLE") ? ST_VARIABLE : ST_CONST;
            item.ItemValue = i.text().get();
            group.Items.push_back(std::move(item));
        }
        if (orders && std::find(orders->begin(), orders->end(), group.ZelmCode) == orders->end())
            orders->push_back(group.ZelmCode);
        // Codes are the set's keys: a repeated one keeps its first group.
        set.emplace(group.ZelmCode, std::move(group));
    }
    return true;
}

bool SaveScrollGroups(const std::filesystem::path& file, const std::vector<std::string>& orders,
                      const ScrollGroups& set) {
    // With no codes to write, a file already there stays as it is.
    if (orders.empty())
        return false;
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Groups");
    for (const std::string& code : orders) {
        pugi::xml_node group = root.append_child("Group");
        group.append_attribute("zelmcode") = code.c_str();
        const auto it = set.find(code);
        // A code without a group in the set is still written, as a Group with no items, and so
        // keeps its place in the order.
        if (it == set.end())
            continue;
        for (const TScrollTextItem& i : it->second.Items) {
            pugi::xml_node item = group.append_child("Item");
            item.append_attribute("type") = i.ItemType == ST_CONST ? "const" : "variable";
            item.text().set(i.ItemValue.c_str());
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // Failures to create the folder or write the file end here as a trace and false, which matters
    // because the ticker widget saves from its destructor.
    try {
        std::filesystem::create_directories(file.parent_path());
        platform::file::writeFileAtomic(file, {out.str()});
        return true;
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[ScrollText] not saved: ") + e.what());
        return false;
    }
}

// A "Change" of 0.12 formatted as "0.12" gives "+0.12"; a "ChangeRangeByPercent" of 1.5 formatted
// as "1.50" gives "(+1.50)", and 0 as "0.00" gives "(0.00)". Without a format the bare number is
// returned, with neither plus sign nor brackets.
std::string TickerValueText(const std::string& field, double v, const std::optional<std::string>& formatted) {
    if (!formatted)
        return core::format::FloatToStr(v);
    if (text::asciiEqualNoCase(field, "Change"))
        return v > 0 ? "+" + *formatted : *formatted;
    if (text::asciiEqualNoCase(field, "ChangeRangeByPercent"))
        return (v > 0 ? "(+" : "(") + *formatted + ")";
    return *formatted;
}

bool ScrollTickerModel::AddAGroup(const std::string& code) {
    ScrollGroups& set = Shown();
    if (set.count(code))
        return false;
    m_lstOrders.push_back(code);
    TScrollTextGroup group{code, {}};
    for (const char* field : {"StockName", "NewPrice", "Change", "ChangeRangeByPercent"})
        group.Items.push_back({ST_VARIABLE, field, {}, {}});
    set.emplace(code, std::move(group));
    m_SizeChangeFromTimer = false;
    // Makes the next running layout sum m_TotalWidth afresh; m_AddedKey tells it which group's
    // items still need measuring.
    m_bAdded = true;
    m_AddedKey = code;
    return true;
}

void ScrollTickerModel::RemoveGroup(const std::string& code) {
    ScrollGroups& set = Shown();
    if (!set.erase(code))
        return;
    m_lstOrders.erase(std::remove(m_lstOrders.begin(), m_lstOrders.end(), code), m_lstOrders.end());
}

bool ScrollTickerModel::OnClick() {
    if (!m_lstUserItems.empty())
        return false;
    bool added = AddAGroup("601988.SH");
    // The call stands left of `||` so that the second code is added even when the first one was.
    added = AddAGroup("601989.SH") || added;
    return added;
}

void ScrollTickerModel::OnMouseMove(gfx::Point p, const gfx::Rect& widget) {
    // Only the line itself pauses the ticker, not the space below it: with an item height of 20, a
    // mouse at y 19 stops it and one at y 20 lets it run.
    const bool onBand = widget.contains(p) && p.y < widget.top + m_ItemHeight;
    m_StartScroll = !onBand;
}

gfx::Rect ScrollTickerModel::MeasureBox(const TScrollTextItem& item, int left, int right, int top,
                                        const Measure& measure) const {
    (void)right;
    const gfx::Size size = measure(item);
    // Text 40 wide placed at left 1 gives a box from 1 to 47; the height is the line's, not the
    // text's.
    return {left, top, left + size.cx + 6, top + m_ItemHeight};
}

void ScrollTickerModel::LayoutTicker(const gfx::Rect& R, const Measure& measure) {
    ScrollGroups& set = Shown();
    if (set.empty())
        return;
    if (m_FirstPaint) {
        m_TotalWidth = 0;
        int left = 1;
        for (const std::string& code : m_lstOrders) {
            const auto it = set.find(code);
            if (it == set.end())
                continue;
            for (TScrollTextItem& item : it->second.Items) {
                item.Rect = MeasureBox(item, left, R.right, R.top + 1, measure);
                m_TotalWidth += item.Rect.width();
                left = item.Rect.right;
            }
        }
        m_FirstPaint = false;
    }
    // Tested after the first placement, so a line under the mouse still gets its boxes. A pending
    // m_bAdded and m_AddedKey wait until the line runs again.
    if (!m_StartScroll)
        return;
    if (m_bAdded)
        m_TotalWidth = 0;
    TScrollTextItem* first = nullptr;
    for (const std::string& code : m_lstOrders) {
        const auto it = set.find(code);
        if (it != set.end() && !it->second.Items.empty()) {
            first = &it->second.Items.front();
            break;
        }
    }
    if (!first)
        return;
    const int width = R.width();
    // The line turns round once its first item is more than m_NeedTurnWidth left of the origin.
    // With 500 and a strip 300 wide, a left edge of -500 stays but -501 becomes 300; the other
    // items follow, as they are placed from the first.
    if (first->Rect.left < -m_NeedTurnWidth) {
        const int w = first->Rect.width();
        first->Rect.left = width;
        first->Rect.right = width + w;
    }
    if (!m_SizeChangeFromTimer)
        first->Rect = first->Rect.offset(m_ChangeWidth, 0);
    int x = first->Rect.left;
    for (const std::string& code : m_lstOrders) {
        const auto it = set.find(code);
        if (it == set.end())
            continue;
        const bool isAdded = !m_AddedKey.empty() && code == m_AddedKey;
        for (TScrollTextItem& item : it->second.Items) {
            int w = item.Rect.width();
            if (isAdded)
                w = MeasureBox(item, 1, width, R.top + 1, measure).width();
            if (m_bAdded)
                m_TotalWidth += w;
            // `x` is the shifted right edge of the item before, so the step enters at each item:
            // from x 10 with a step of -1, widths of 40 and 30 give 9 to 49 and 48 to 78.
            item.Rect = {x + m_ScrollStep, R.top + 1, x + m_ScrollStep + w, R.top + 1 + m_ItemHeight};
            x = item.Rect.right;
        }
        if (isAdded)
            m_AddedKey.clear();
    }
    m_bAdded = false;
}

void ScrollTickerModel::OnSizeChange(const gfx::Rect& R, bool fromTimer, const Measure& measure) {
    // A strip without width is ignored, so m_RectWidth keeps the last real width for the next
    // comparison.
    if (R.width() <= 0)
        return;
    m_SizeChangeFromTimer = fromTimer;
    if (!fromTimer) {
        // Growing from 300 to 340 gives 40, by which LayoutTicker moves a running line to the
        // right; timer steps skip that shift.
        m_ChangeWidth = R.width() - m_RectWidth;
        m_RectWidth = R.width();
        m_NeedTurnWidth = m_TotalWidth;
    }
    LayoutTicker(R, measure);
    // Has to be cleared again, since the widget's timer skips its ticks while this is set.
    m_SizeChangeFromTimer = false;
}

}  // namespace quotes::content
