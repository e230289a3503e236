/*
 * Builds a menu tree from indented text and merges one such tree into another. Parsing is a single
 * pass: each line becomes a tool item or a node and is hung on the latest node one level up, so
 * the result depends on line order. The first bad line throws, and the partly built tree is freed
 * with it. Merging moves whole top-level menus out of the overlay, which is used up, into the
 * base.
 */
#include "app/MenuText.h"

#include <vector>

#include "platform/text/Text.h"

namespace app {
namespace {

std::vector<std::string> fields(const std::string& ALine) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = ALine.find('|', start);
        // For the last field bar is npos, and npos - start is still a count past the end, which
        // substr cuts to the rest of the text. "A|B||7" gives four fields, the third empty.
        out.emplace_back(platform::text::trim(ALine.substr(start, bar - start)));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

std::int32_t commandId(const std::string& AText, int ALine) {
    // An omitted id and a written 0 both give 0; "-3" raises.
    if (AText.empty())
        return 0;
    const auto id = platform::text::parseInt32(AText);
    if (!id || *id < 0)
        throw MenuTextError("line " + std::to_string(ALine) + ": \"" + AText + "\" is no command id");
    return *id;
}

}  // namespace

std::unique_ptr<TMbMenu> ParseMenuText(const std::string& AText) {
    std::unique_ptr<TMbMenu> root;
    std::vector<TMbMenu*> path;  // the open node of each level
    int number = 0;
    for (const std::string& raw : platform::text::splitLines(AText)) {
        ++number;
        const std::size_t indent = raw.find_first_not_of(' ');
        if (indent == std::string::npos || raw[indent] == '#')
            continue;
        const std::string line(platform::text::trim(raw));
        const std::string where = "line " + std::to_string(number);
        if (indent % 2 != 0)
            throw MenuTextError(where + ": indent by two blanks per level");
        const std::size_t level = indent / 2;
        if (line.rfind("tool ", 0) == 0) {
            // A level equal to path.size() hangs the tool on the deepest open node; the check also
            // keeps path[level - 1] in range. The tool is not pushed, so the next line can still
            // nest under the same nodes.
            if (level == 0 || level > path.size())
                throw MenuTextError(where + ": a tool item belongs to the node above it");
            const auto f = fields(line.substr(5));
            if (f.size() < 3)
                throw MenuTextError(where + ": tool items need 中文名|English name|command id");
            auto item = std::make_unique<TMbToolItem>();
            item->FNameCN = f[0];
            item->FNameEN = f[1];
            item->FID = commandId(f[2], number);
            item->FIcon = f.size() > 3 ? f[3] : std::string();
            path[level - 1]->AddTool(std::move(item));
            continue;
        }
        TMbMenuItem item;
        if (line == "-") {
            item.FMenuType = mtSeperator;
        } else {
            const auto f = fields(line);
            if (f.size() < 2 || f.size() > 5)
                throw MenuTextError(where + ": menu items need 中文名|English name[|key[|id[|icon]]]");
            item.FNameCN = f[0];
            item.FNameEN = f[1];
            // size() counts bytes, so only a character of a single byte passes.
            if (f.size() > 2 && f[2].size() > 1)
                throw MenuTextError(where + ": the access key is one character");
            item.FHotKey = f.size() > 2 && !f[2].empty() ? f[2][0] : ' ';
            item.FID = f.size() > 3 ? commandId(f[3], number) : 0;
            item.FActionType = atCommand;
            item.FIcon = f.size() > 4 ? f[4] : std::string();
        }
        auto node = std::make_unique<TMbMenu>(item);
        TMbMenu* added = node.get();
        if (level == 0) {
            if (root)
                throw MenuTextError(where + ": a second root");
            root = std::move(node);
        } else {
            if (level > path.size())
                throw MenuTextError(where + ": nested deeper than the line above");
            path[level - 1]->AddSubMenu(std::move(node));
        }
        // With levels 0, 1 and 2 open, a node at level 1 cuts the path to the root and becomes its
        // second entry. The raw pointers rely on the tree keeping each node at its address.
        path.resize(level);
        path.push_back(added);
    }
    if (!root)
        throw MenuTextError("no root");
    return root;
}

void OverlayRoleMenu(TMbMenu& ABase, std::unique_ptr<TMbMenu> AOverlay) {
    const auto indexOf = [&ABase](const std::string& ANameCN) {
        for (std::int32_t i = 0; i < ABase.SubMenuCount(); ++i)
            if (ABase.GetSubMenu(i)->MenuItem().FNameCN == ANameCN)
                return i;
        return -1;
    };
    while (AOverlay->SubMenuCount() > 0) {
        std::unique_ptr<TMbMenu> menu = AOverlay->RemoveSubMenuAt(0);
        const std::string name = menu->MenuItem().FNameCN;
        // Worked out before the menu is moved away below.
        const bool removes = menu->SubMenuCount() == 0 && menu->MenuItem().FID <= 0;
        if (const std::int32_t at = indexOf(name); at >= 0) {
            ABase.RemoveSubMenuAt(at);
            if (!removes)
                ABase.InsertSubMenu(at, std::move(menu));
        } else if (removes) {
        } else if (const std::int32_t tools = indexOf("工具"); tools >= 0) {
            // The index is looked up afresh for each menu, so new ones keep the overlay's order:
            // X, then Y, both end up before this entry.
            ABase.InsertSubMenu(tools, std::move(menu));
        } else {
            ABase.AddSubMenu(std::move(menu));
        }
    }
}

}  // namespace app
