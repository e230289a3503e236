#pragma once

// What the grid's tests share.

#include "widgets/grid/uZrF9DataGrid.h"

#include <string>
#include <vector>

namespace widgets {

// A grid with three text columns and the given rows (one text per column).
inline void fill(TZrF9DataGrid& g, const std::vector<std::vector<std::string>>& rows) {
    g.LockUpdate();
    for (const auto& r : rows) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        for (std::size_t i = 0; i < r.size(); ++i)
            n->SetValue(g.Columns().GetColumn(int(i))->Tag(), r[i]);
    }
    g.UnlockUpdate();
}

inline std::vector<std::string> shown(const TZrF9DataGrid& g, int tag) {
    std::vector<std::string> out;
    for (int i = 0; i < g.VisibleNodeCount(); ++i)
        out.push_back(g.GetVisibleNode(i)->GetValue(tag));
    return out;
}

}  // namespace widgets
