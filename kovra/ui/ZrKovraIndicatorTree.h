#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "kovra/ui/ZrKovraTreeView.h"

// The indicators a user may put into a work file: a database's catalogue,
// or the user's own indicators, in nine columns of their properties. Folder
// rows are caption bands; an indicator row is a grid row whose name cell
// starts with the note glyph of an indicator that has a note (a click on it
// opens the note). The rows are the tree binder's items (their catalogue
// nodes); the properties come from the host once the tree server has sent
// them. Main thread only: the base's platform::ThreadAffinity checks it.
namespace kovra {

struct TKovraTreeNode;

class TIndictionTreeView : public TZrKovraTreeView {
public:
    static constexpr int kColumnCount = 9;

    explicit TIndictionTreeView(QWidget* AParent = nullptr);

    // The properties of a node, when the host has them (null: none yet).
    std::function<const TKovraTreeNodeProps4*(const TKovraTreeNode& ANode)> NodeProps;
    // The user's own indicators (their owner on every row; a folder without
    // children keeps its glyph), or a database's catalogue.
    void SetCustomMode(bool AIsCustom, std::int64_t AOwnerId);
    bool IsCustomMode() const { return FIsCustom; }
    std::int64_t OwnerId() const { return FOwnerId; }

    // Section widths by the screen's width (800 and 1024 share theirs).
    static std::array<int, kColumnCount> ColumnWidths(int AScreenWidth);
    void UpdateUILanguage();
    // The row record of an item, as the rows are painted from it (false for
    // an item without a node).
    bool RowInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const { return GetNodeInfo(AItem, AInfo); }
    // The text painted in a cell of column 1 and up (the items keep only
    // their names).
    std::string CellText(const QTreeWidgetItem* AItem, int AColumn) const;
    // Whether a child of the item's parent has a note: the names of those
    // siblings start right of the glyphs' place. Cached per parent;
    // emptied when properties come.
    bool SiblingsHaveNote(const QTreeWidgetItem* AItem) const;
    void ClearSubNodeInfo();
    // The x of an indicator row's name (columns' coordinates).
    int NameLeft(const QTreeWidgetItem* AItem) const;

protected:
    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override;
    bool IsFolderRow(const QTreeWidgetItem* AItem) const override;
    void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                         const gfx::Rect& ARow, int ARight0) const override;
    std::string ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AColumn) const override;
    void DrawColumnText(gfx::Canvas& ACanvas, const std::string& AText, const gfx::Rect& ACell) const override;
    bool ShowsChildlessFolderGlyph() const override { return FIsCustom; }
    bool IsNoteGlyphHit(const QTreeWidgetItem* AItem, int AX, const QRect& ARow, const TZrKovraSeriesInfo5& AInfo,
                        int AY) const override;

private:
    bool FIsCustom = false;
    std::int64_t FOwnerId = 0;
    mutable const QTreeWidgetItem* FNoteParent = nullptr;
    mutable bool FNoteParentKnown = false;
    mutable bool FNoteParentHasNote = false;
};

}  // namespace kovra
