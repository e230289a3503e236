#pragma once

// The floor of the bond grids' benches: the shared data grid alone on a view
// of the measured view's size, with the measured grid's columns, its cells
// holding texts taken from that grid, filled and painted without the bond
// rules.

#include <QSize>
#include <string>
#include <vector>

#include "widgets/grid/F9DataGridView.h"
#include "widgets/grid/uZrF9DataGrid.h"

namespace bench {

struct PlainGridView {
    widgets::TZrF9DataGridView View;
    std::vector<std::vector<std::string>> Texts;
    // ATextOf(column, row) a cell's text, AWidthOf(column) a column's width.
    template <class TTextOf, class TWidthOf>
    PlainGridView(widgets::TZrF9DataGrid& ALike, int ARows, QSize ASize, TTextOf ATextOf, TWidthOf AWidthOf) {
        widgets::TZrF9DataGrid& g = View.grid();
        const int columns = ALike.Columns().ColumnCount();
        for (int c = 0; c < columns; ++c)
            g.Columns().AddColumn(ALike.Columns().GetColumn(c)->Caption)->SetSize(AWidthOf(c));
        for (int r = 0; r < ARows; ++r) {
            Texts.emplace_back();
            for (int c = 0; c < columns; ++c)
                Texts.back().push_back(ATextOf(c, r));
        }
        View.resize(ASize);
        View.show();
        Fill();
    }
    // The texts put in and painted.
    void Fill() {
        widgets::TZrF9DataGrid& g = View.grid();
        g.LockUpdate();
        g.Nodes().Clear();
        for (const auto& row : Texts) {
            widgets::TZrF9DataGridNode* n = g.Nodes().AddNode();
            for (std::size_t c = 0; c < row.size(); ++c)
                n->SetValue(static_cast<int>(c), row[c]);
        }
        g.UnlockUpdate();
        View.refresh();
        View.paintNow();
    }
    void Repaint() {
        View.grid().invalidateAll();
        View.paintNow();
    }
};

}  // namespace bench
