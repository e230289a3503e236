#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QTreeWidget>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/calc/ZrKovraWorkFile.h"
#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"

class QAction;
class QMenu;

namespace gfx {
class Canvas;
}

// The one tree behind every tree list of the economic database: a header
// with a section per column that scrolls sideways with the rows, and rows
// painted whole through a gfx::Canvas from a row record the subclass gives
// (a folder as a bold caption band, an indicator as a grid row with a cell
// per section), the 14 by 14 glyphs of folders and notes and the clicks on
// the note glyphs, sorting by a header click, and the actions and popup
// menu by index. Main thread only.
namespace kovra {

class TZrKovraTreeView : public QTreeWidget {
public:
    // The header's height in pixels, whatever the style would give it.
    static constexpr int kHeaderHeight = 19;

    explicit TZrKovraTreeView(QWidget* AParent = nullptr);
    ~TZrKovraTreeView() override;

    // --- columns ------------------------------------------------------------------
    // The sum of the section widths; the right edge of section n, less 2
    // (-2 outside the sections). The grid ends at ColumnsWidth() - 2.
    int ColumnsWidth() const;
    int ColumnRight(int ASection) const;
    // A row without texts: both descriptions blank (empty or one full-width
    // space); such rows show no cell texts.
    static bool IsBlankInfo(const TZrKovraSeriesInfo5& AInfo);

    // --- sorting --------------------------------------------------------------------
    // Every click flips the order, whichever section it is on: the first
    // click of a fresh tree sorts descending.
    void SortBySection(int ASection);
    int SortSection() const { return FSortSection; }
    TKovraSortMode SortMode() const { return FSortMode; }

    // --- notes ----------------------------------------------------------------------
    // A click on a row's note glyph: the host shows the indicator's note
    // (owner 0: a catalogue indicator; else the user's own).
    std::function<void(std::int64_t AOwnerId, std::int64_t ANodeId)> OnShowNote;
    // The last press opened a note; the row under it.
    bool IsClickNote() const { return FIsClickNote; }
    QTreeWidgetItem* SelectNode() const { return FSelectNode; }
    // Whether the point (columns' coordinates) lies on a glyph whose 15-pixel
    // slot starts at AGlyphLeft in the row ARow: strictly inside the row's
    // height and the slot.
    static bool IsGlyphSlotHit(const QRect& ARow, int AX, int AY, int AGlyphLeft);
    // The row rectangle of an item in the columns' own coordinates (left 0,
    // as the row is painted), and a point of the viewport in them.
    QRect RowRect(const QTreeWidgetItem* AItem) const;
    QPoint ToColumns(const QPoint& AViewportPoint) const;
    // The depth of an item (0 at the top); the viewport x where a row's
    // glyph place ends (its level's indent and 14 pixels).
    static int LevelOf(const QTreeWidgetItem* AItem);
    int GlyphPlaceRight(const QTreeWidgetItem* AItem) const;

    // --- actions ------------------------------------------------------------------
    // The action of an index (null outside), the popup menu.
    QAction* Action(int AIndex) const;
    QMenu* PopupMenu() const { return FPopup; }

    // The glyphs: an open and a closed folder, an indicator's note and the
    // user's own note (indexes of TZrKovraImageDM's glyphs), at x, centred
    // in a row AHeight high.
    static void DrawGlyph(gfx::Canvas& ACanvas, int AGlyph, int AX, int AHeight);

protected:
    // The row record of an item; false for a row without data, which is
    // painted blank and answers no click.
    virtual bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const = 0;
    // A row that starts a new block: the row above closes its grid.
    virtual bool IsFolderRow(const QTreeWidgetItem* AItem) const;
    // Column 0 of an indicator row; ARow is the row from its indented left
    // edge, ARight0 the right edge of column 0.
    virtual void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                                 const gfx::Rect& ARow, int ARight0) const = 0;
    // The text of column 1 and up; empty draws nothing.
    virtual std::string ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AColumn) const;
    // Draws a cell's text: at the cell's top-left corner by default.
    virtual void DrawColumnText(gfx::Canvas& ACanvas, const std::string& AText, const gfx::Rect& ACell) const;
    // A folder without children shows the open folder's glyph too.
    virtual bool ShowsChildlessFolderGlyph() const { return false; }
    // The press on a row (columns' coordinates): true when it opened a note.
    // By default the indicator's note glyph (IsNoteGlyphHit) opens ShowNote.
    virtual bool DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                             const QRect& ARow);
    virtual bool IsNoteGlyphHit(const QTreeWidgetItem* AItem, int AX, const QRect& ARow,
                                const TZrKovraSeriesInfo5& AInfo, int AY) const;
    virtual void ShowNote(std::int64_t AOwnerId, std::int64_t ANodeId);
    // A double click at a viewport point: right of its glyph's place a
    // folder opens one level or closes with its children.
    virtual void DoTreeDblClick(const QPoint& AAt);
    // Puts the rows in the order of SortSection and SortMode.
    virtual void SortRows() {}

    // The header's clicks sort (for the trees that sort).
    void EnableHeaderSort();
    // Creates the action of an index (shown, run by AHandler), and appends
    // an action, a separator or a submenu's entry to a menu.
    QAction* CreateAction(int AIndex, std::function<void()> AHandler);
    void AddActionMenuItem(QMenu* AMenu, int AIndex);
    static void AddMenuSeparator(QMenu* AMenu);
    void SetPopupMenu(QMenu* AMenu) { FPopup = AMenu; }
    bool IsRowSelected(const QTreeWidgetItem* AItem) const;

    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    // Sideways lines of 15 pixels, whatever the view's layout sets.
    void updateGeometries() override;
    // Rows are painted whole; a row without data stays blank.
    void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

    platform::ThreadAffinity FThread;

private:
    void drawFolder(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AHeight,
                    bool ASelected) const;
    void drawIndication(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                        int AHeight, bool ASelected) const;
    bool hasClosingLine(const QTreeWidgetItem* AItem) const;

    std::vector<QAction*> FActions;
    QMenu* FPopup = nullptr;
    int FSortSection = -1;
    TKovraSortMode FSortMode = TKovraSortMode::smAsc;
    bool FIsClickNote = false;
    QTreeWidgetItem* FSelectNode = nullptr;
};

}  // namespace kovra
