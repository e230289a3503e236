/*
 * Reads and writes groups of text items and their font styles as XML, edits the group list, and
 * computes where each item stands in a rectangle. LoadFlowGroups and SaveFlowGroups form a round
 * trip through the same element names, while AddFlowIndex and RemoveFlowIndex change the list in
 * memory only. LayoutItems works on the same groups, taking text sizes from a callback so that it
 * needs no canvas. The functions keep no state of their own: what must last between layouts
 * travels in the caller's FlowLayout.
 */
#include "quotes/content/FlowAlign.h"

#include "core/base/ZrTrace.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace quotes::content {

namespace text = platform::text;

// A code is the word's place in the table plus one, so "FS_BOLD, FS_ITALIC" gives {1, 3}.
// Reordering the table would change the codes that ItemFont tests. An empty text still gives one
// entry, a 0.
std::vector<int> ParseFontParams(std::string_view s) {
    static const char* names[] = {
        "FS_BOLD",           "FS_NORMAL",       "FS_ITALIC",          "FS_UNDERLINE",
        "FS_GB2312_CHARSET", "FS_ANSI_CHARSET", "FS_DEFAULT_CHARSET", "FS_CHINESEBIG5_CHARSET"};
    std::vector<int> codes;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        const std::string_view word =
            text::trim(s.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from), " \t");
        int code = 0;
        for (int i = 0; i < 8; ++i)
            if (text::asciiEqualNoCase(word, names[i]))
                code = i + 1;
        codes.push_back(code);
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    return codes;
}

namespace {

// Only the attribute's own name is upper-cased, so `name` must be passed in capitals or nothing
// matches. A missing attribute and an empty one both give an empty text.
std::string AttrUpper(const pugi::xml_node& n, std::string_view name) {
    for (const pugi::xml_attribute& a : n.attributes())
        if (text::asciiUpper(a.name()) == name)
            return a.value();
    return {};
}

}  // namespace

std::vector<TFlowGroup> LoadFlowGroups(const std::filesystem::path& file) {
    std::vector<TFlowGroup> groups;
    pugi::xml_document doc;
    std::error_code ec;
    // The error_code form keeps a missing file from throwing, so it ends quietly with no groups.
    if (!std::filesystem::is_regular_file(file, ec) ||
        !platform::xml::loadXmlFile(doc, file, nullptr, pugi::parse_default))
        return groups;
    for (const pugi::xml_node& g : doc.document_element().children("group")) {
        TFlowGroup group;
        for (const pugi::xml_node& i : g.children()) {
            // Text between the elements is a node too and must not become an item.
            if (i.type() != pugi::node_element)
                continue;
            TFlowItem item;
            const std::string type = text::asciiUpper(AttrUpper(i, "TYPE"));
            item.ItemType = type == "CONST" ? IT_CONST : type == "VARIABLE" ? IT_VARIABLE : IT_NONE;
            item.Style = AttrUpper(i, "STYLE");
            item.ItemValue = i.text().get();
            group.AGroup.push_back(std::move(item));
        }
        // A group without items is dropped here.
        if (!group.AGroup.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}

bool SaveFlowGroups(const std::filesystem::path& file, const std::vector<TFlowGroup>& groups) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Groups");
    for (const TFlowGroup& g : groups) {
        pugi::xml_node group = root.append_child("group");
        for (const TFlowItem& i : g.AGroup) {
            pugi::xml_node item = group.append_child("Item");
            item.append_attribute("type") = i.ItemType == IT_CONST ? "const" : "variable";
            item.append_attribute("Style") = i.Style.c_str();
            item.text().set(i.ItemValue.c_str());
        }
    }
    // The document is first built in memory, so the atomic writer receives the whole text at once.
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    // Creating the folder and writing the file report failure by exception; callers get a traced
    // message and false instead.
    try {
        std::filesystem::create_directories(file.parent_path());
        platform::file::writeFileAtomic(file, {out.str()});
        return true;
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[FlowAlign] not saved: ") + e.what());
        return false;
    }
}

void LoadFlowStyles(const std::filesystem::path& file, std::map<std::string, TFlowItemStyle>& styles) {
    pugi::xml_document doc;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) ||
        !platform::xml::loadXmlFile(doc, file, nullptr, pugi::parse_default))
        return;
    for (const pugi::xml_node& n : doc.document_element().children("Style")) {
        TFlowItemStyle s;
        s.Name = AttrUpper(n, "NAME");
        // The first style of a name wins, within one file as well as across calls, so the order in
        // which files are loaded decides priority.
        if (styles.count(s.Name))
            continue;
        s.DisName = AttrUpper(n, "DISNAME");
        s.BackGroundBrush = AttrUpper(n, "BACKGROUNDBRUSH");
        // FontBaseHeight keeps the height from the file, while FontHeight is the one rescaled
        // later. Scaling from the base each time keeps rounding errors from adding up.
        s.FontHeight = s.FontBaseHeight = text::parseInt32(AttrUpper(n, "FONTHEIGHT")).value_or(0);
        s.FontWidth = text::parseInt32(AttrUpper(n, "FONTWIDTH")).value_or(0);
        s.FontFamily = AttrUpper(n, "FONTFAMILY");
        s.FontParams = AttrUpper(n, "FONTPARAMS");
        // The map's pair builds its key before its value, so the name is copied before the style
        // is moved away.
        styles.emplace(s.Name, std::move(s));
    }
}

// "2024-05-17" becomes "24/05/17"; a text of two characters or fewer becomes empty.
std::string TradeDateText(std::string_view s) {
    std::string out(s.size() > 2 ? s.substr(2) : std::string_view());
    for (char& c : out)
        if (c == '-')
            c = '/';
    return out;
}

// Works in three passes: measure every item, place the groups line by line without gaps, then
// shift them right by one common gap. The common item height must be known before the first
// rectangle is set, hence the separate measuring pass.
void LayoutItems(std::vector<TFlowGroup>& groups, const gfx::Rect& R,
                 const std::function<gfx::Size(const TFlowItem&)>& measure, int rowSpace, FlowLayout& state) {
    std::vector<std::vector<int>> widths(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const TFlowItem& item : groups[g].AGroup) {
            const gfx::Size size = measure(item);
            widths[g].push_back(size.cx);
            state.itemHeight = std::max(state.itemHeight, size.cy + 2);
        }
    int x = R.left + 1, y = R.top + 1;
    int left = R.right - (R.left + 1);
    std::optional<int> gap;
    int onLine = 0;
    state.lines = 1;
    // Sets the rectangles of one group from the current x and y and returns its width. It does not
    // move x, so a group that does not fit can simply be placed again on the next line.
    const auto place = [&](std::size_t g) {
        int width = 0;
        for (std::size_t i = 0; i < groups[g].AGroup.size(); ++i) {
            const int w = widths[g][i];
            groups[g].AGroup[i].Rect = {x + width, y, x + width + w, y + state.itemHeight};
            state.minWidth = std::max(state.minWidth, w);
            width += w;
        }
        return width;
    };
    // The smallest candidate wins because one gap serves all lines: a gap taken from a roomy line
    // would push a fuller one past the edge.
    const auto takeCandidate = [&](int divisor) {
        if (divisor > 0 && left > 0) {
            const int candidate = left / divisor;
            if (!gap || *gap > candidate)
                gap = candidate;
        }
    };
    bool newLine = true;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groups[g].State = newLine ? 0 : 1;
        newLine = false;
        const int width = place(g);
        // `left` is the room remaining on the line, and a group must be strictly narrower than it.
        // With 199 free and groups of 60, three fit and leave 19; the fourth wraps.
        if (width < left) {
            left -= width;
            x += width;
            ++onLine;
        } else if (onLine > 0) {
            ++state.lines;
            groups[g].State = 0;
            // The first group of a line does not move, so three groups share two gaps: 19 left
            // over gives a candidate of 9.
            takeCandidate(onLine - 1);
            left = R.width();
            x = R.left + 1;
            y += state.itemHeight + rowSpace;
            const int placed = place(g);
            for (int w : widths[g])
                left -= w + 1;
            x += placed;
            onLine = 1;
        } else {
            // Too wide on its own: it stays, and the next group starts a line.
            ++state.lines;
            x = R.left + 1;
            y += state.itemHeight + rowSpace;
            left = R.right - (R.left + 1);
            onLine = 0;
            newLine = true;
        }
    }
    // A single line divides by the number of groups, not of gaps, which leaves one gap free at the
    // end: 90 left over for three groups gives 30, and the groups shift by 0, 30 and 60.
    if (state.lines == 1 && left > 0 && !groups.empty())
        gap = left / static_cast<int>(groups.size());
    else
        takeCandidate(onLine);
    state.gap = gap.value_or(0);
    int k = 1;
    for (TFlowGroup& group : groups) {
        // A group that starts a line stays at the left edge and restarts the count, so k is the
        // number of gaps before the group on its own line.
        if (group.State == 0) {
            k = 1;
            continue;
        }
        for (TFlowItem& item : group.AGroup)
            item.Rect = item.Rect.offset(state.gap * k, 0);
        ++k;
    }
}

// Going up has no limit here; the widget checks the width. Going down from 0.4 by 0.2 gives 0.2,
// and from there the value stays.
double WheelPortion(double portion, double step, bool up) {
    if (up)
        return portion + step;
    // A small tolerance: 0.4 - 0.2 must count as one step.
    return portion - step >= step - 1e-9 ? portion - step : portion;
}

bool AddFlowIndex(std::vector<TFlowGroup>& groups, const std::string& disName, const std::string& name) {
    for (const TFlowGroup& g : groups)
        for (const TFlowItem& i : g.AGroup)
            if (text::asciiEqualNoCase(i.ItemValue, name))
                return false;
    TFlowGroup group;
    const bool isName = text::asciiEqualNoCase(name, "StockName");
    const bool isPrice = text::asciiEqualNoCase(name, "NewPrice");
    // The name and the price stand without a label; another field gets its label as a first item
    // in the same group, so that both wrap and are removed together.
    if (!isName && !isPrice)
        group.AGroup.push_back({IT_CONST, "NormalFont", disName, {}, {}});
    group.AGroup.push_back({IT_VARIABLE,
                            isName    ? "StockNameStyle"
                            : isPrice ? "BoldFont"
                                      : "NormalFont",
                            name,
                            {},
                            {}});
    groups.push_back(std::move(group));
    return true;
}

bool RemoveFlowIndex(std::vector<TFlowGroup>& groups, const std::string& name) {
    for (auto g = groups.begin(); g != groups.end(); ++g)
        for (const TFlowItem& i : g->AGroup)
            if (text::asciiEqualNoCase(i.ItemValue, name)) {
                // The erase ends the life of the group being looped over, so the function must
                // return at once.
                groups.erase(g);
                return true;
            }
    return false;
}

}  // namespace quotes::content
