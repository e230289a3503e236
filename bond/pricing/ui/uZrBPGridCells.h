#pragma once

// The pricing sub frame's reads and writes of its result grids: cells by
// position over the visible rows (for its .cpp files only).

#include <string>
#include <vector>

#include "bond/base/ui/uZrB1Grid.h"

namespace bond::pricing::ui {

// The texts of a grid column (by position), one per visible row.
inline std::vector<std::string> BPColumnTexts(base::ui::TZrB1Grid* AGrid, int AColumn) {
    std::vector<std::string> out;
    if (!AGrid || AColumn >= AGrid->Columns().ColumnCount())
        return out;
    const base::ui::TZrF9DataGridColumn* column = AGrid->Columns().GetColumn(AColumn);
    for (int r = 0; r < AGrid->VisibleNodeCount(); ++r)
        out.push_back(AGrid->GetCellDisplayStr(column, AGrid->GetVisibleNode(r)));
    return out;
}

// The text of a visible row's cell by position; empty when there is none.
inline std::string BPCellAt(base::ui::TZrB1Grid* AGrid, int ARow, int AColumn) {
    if (!AGrid || ARow >= AGrid->VisibleNodeCount() || AColumn >= AGrid->Columns().ColumnCount())
        return {};
    return AGrid->GetCellDisplayStr(AGrid->Columns().GetColumn(AColumn), AGrid->GetVisibleNode(ARow));
}

inline std::string BPCellNamed(base::ui::TZrB1Grid* AGrid, const char* AName) {
    if (!AGrid || AGrid->VisibleNodeCount() == 0)
        return {};
    const base::ui::TZrF9DataGridColumn* column = AGrid->GetColumn(AName);
    return column ? AGrid->GetCellDisplayStr(column, AGrid->GetVisibleNode(0)) : std::string();
}

// Writes texts into a grid column, row by row over the visible rows.
inline void BPWriteColumn(base::ui::TZrB1Grid* AGrid, int AColumn, const std::vector<std::string>& ATexts) {
    if (!AGrid || AColumn >= AGrid->Columns().ColumnCount())
        return;
    const int tag = AGrid->Columns().GetColumn(AColumn)->Tag();
    for (int r = 0; r < AGrid->VisibleNodeCount() && r < static_cast<int>(ATexts.size()); ++r)
        AGrid->GetVisibleNode(r)->SetValue(tag, ATexts[std::size_t(r)]);
}

}  // namespace bond::pricing::ui
