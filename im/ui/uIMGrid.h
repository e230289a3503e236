#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/uZrF9DataGrid.h"

// The tables of the IM windows (search results, system notices) on the
// shared data grid: gradient headers with centred black text, black cells,
// portraits inside cells, the free width spread over the visible columns.
// The search grids draw the portrait column of their person and group
// records, which the grid owns. Cell texts are drawn as plain text. Main
// thread only.
namespace im::ui {

class TIMGrid : public widgets::TZrF9DataGrid {
public:
    TIMGrid();
    ~TIMGrid() override;

    gfx::Color GradientStartColor = 0x00DFDFDF;
    gfx::Color GradientEndColor = 0x00BFBFBF;

    // Spreads the free width of a parent of AParentWidth over the visible columns.
    void AutoFixClumns(int AParentWidth);
    // 0 left, 1 right, 2 centre; ALeftLimit -1 for none.
    static void DrawCellText(gfx::Canvas& ACanvas, int AAlign, const std::string& AText, int ALeftLimit,
                             const gfx::Rect& ARect);
    // The bitmap as a square in the cell (see the search grids).
    static void DrawCellBitmap(const gfx::Bitmap& ABitmap, gfx::Canvas& ACanvas, const gfx::Rect& ARect);
    // Where DrawCellBitmap puts the square.
    static gfx::Rect CellBitmapRect(const gfx::Rect& ARect);
    static const gfx::Bitmap* GetCellPortrait(int APortrait);

    // A column of the add-in's grids (every one sizable).
    widgets::TZrF9DataGridColumn* AddGridColumn(const std::string& ACaption, int AWidth, bool AVisible,
                                                widgets::TZrF9DataGridColumnType AKind = widgets::gctNormal);
    // A node holding a copy of the record, which the grid keeps.
    template <class T>
    widgets::TZrF9DataGridNode* AddRecordNode(const T& ARecord) {
        auto keep = std::make_shared<T>(ARecord);
        widgets::TZrF9DataGridNode* n = Nodes().AddNode();
        n->Data = keep.get();
        FRecords.push_back(std::move(keep));
        return n;
    }
    // Nodes and records go; the columns stay.
    void ClearRecords();

protected:
    virtual void DrawNodeCell(widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn* AColumn,
                              gfx::Canvas& ACanvas, const std::string& AText, gfx::Rect& ARect, bool& AHandled);
    virtual void DrawHeaderCell(widgets::TZrF9DataGridColumn* AColumn, gfx::Canvas& ACanvas, const std::string& AText,
                                gfx::Rect& ARect, bool& AHandled);

private:
    std::vector<std::shared_ptr<void>> FRecords;
    platform::ThreadAffinity FThread;
};

// The portrait cell: "PICID" and the record's portrait number.
template <class TRecord>
class TIMSearchGrid : public TIMGrid {
protected:
    void DrawNodeCell(widgets::TZrF9DataGridNode* ANode, widgets::TZrF9DataGridColumn*, gfx::Canvas& ACanvas,
                      const std::string& AText, gfx::Rect& ARect, bool& AHandled) override {
        AHandled = true;
        ACanvas.setTextColor(0);
        if (ANode && ANode->Data) {
            const auto* record = static_cast<const TRecord*>(ANode->Data);
            if (AText == "PICID" + std::to_string(record->HeadPicID)) {
                if (const gfx::Bitmap* b = GetCellPortrait(record->HeadPicID))
                    DrawCellBitmap(*b, ACanvas, ARect);
                return;
            }
        }
        DrawCellText(ACanvas, 2, AText, -1, ARect);
    }
};

}  // namespace im::ui
