#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "kovra/calc/ZrKovraWorkFile.h"
#include "kovra/ui/ZrKovraTreeView.h"

// The open work file as a ten-column tree over TKovraWorkFileModel: rows
// sorted by a header click, moved by keys and drags, edited in place, with
// the 37 actions by index in its popup menu and keys; its rows, glyphs and
// header are the economic database's tree's. What the actions ask
// of the page (loading data, templates, the transformation dialogs) goes
// through the On* callbacks. Main thread only: the base's
// platform::ThreadAffinity checks it.
namespace kovra {

class TWorkFileTreeView : public TZrKovraTreeView {
public:
    explicit TWorkFileTreeView(QWidget* AParent = nullptr);
    ~TWorkFileTreeView() override;

    TKovraWorkFileModel& Model() { return FModel; }
    // Rebuilds the rows from the model, keeping its selection.
    void Refresh();
    // The actions by index (see TKovraWorkFileAction): Action(i), PopupMenu().
    void UpdateActions();
    void UpdateUILanguage();
    // The row of a model node.
    QTreeWidgetItem* ItemOf(const TKovraWorkFileNode* ANode) const;
    static TKovraWorkFileNode* NodeOfItem(const QTreeWidgetItem* AItem);
    // The cell texts of a row (empty for a row without data).
    static std::string CellText(const TZrKovraWorkfileSeries* ASeries, int AColumn);
    // The note glyphs at the right end of a series' first cell: the
    // indicator's note (its properties say it has one) at the end, the
    // user's own note left of it, or at the end without the first.
    enum class TNoteGlyph { None, Help, UserNote };
    static bool HasUserNote(const TZrKovraWorkfileSeries* ASeries);
    // The glyph under AX, counted from the first cell's left edge, in a first
    // cell AFirstWidth wide.
    static TNoteGlyph NoteGlyphAt(const TZrKovraWorkfileSeries* ASeries, int AX, int AFirstWidth);
    // The user-note form over the node's series (not for a blank row); the
    // work file changes when the note does.
    void ShowUserNote(TKovraWorkFileNode* ANode);

    // Load Data (20): the page loads the work file's series.
    std::function<void()> OnLoadData;
    // A transformation's dialog (0..19) for the selection, or in edit mode
    // for AEditSeries (Edit Formula).
    std::function<void(int AAction, TZrKovraWorkfileSeries* AEditSeries)> OnTransform;
    // Actions of the page: Save Template (21), New Template (24), Open
    // Template (28); a favourite saved (34) reloads the user's files.
    std::function<void(int AAction)> OnHostAction;
    // The work file changed by an action, a drop or an edit of the tree.
    std::function<void()> OnChanged;
    // Where no load runs and the data page shows.
    std::function<bool()> IsLoadPossible;
    // The folder proposed for favourites and the file chosen (a save
    // dialog by default; empty: cancelled).
    std::filesystem::path WorkFilePath;
    std::function<std::filesystem::path(const std::filesystem::path& AProposed)> ChooseFavoriteFile;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    // A row is its series' record; a folder's series starts a block.
    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override;
    bool IsFolderRow(const QTreeWidgetItem* AItem) const override;
    // The name, then the note glyphs at the first cell's right end.
    void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                         const gfx::Rect& ARow, int ARight0) const override;
    std::string ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, int AColumn) const override;
    // The indicator's note, else the user's own note of the series.
    bool DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                     const QRect& ARow) override;
    void SortRows() override;

private:
    void createActions();
    void buildPopupMenu();
    void execute(int AIndex);
    void syncSelectionToModel();
    void afterModelChange();
    void startEdit(int AColumn);
    void finishEdit(QTreeWidgetItem* AItem, int AColumn);
    void addFavorite();
    bool checkSameFrequency();
    void fillItem(QTreeWidgetItem* AItem, const TKovraWorkFileNode* ANode);
    // Opens every row and shows the model's selection and current row.
    void showModelSelection();
    // Puts the rows in the model's order (a full Refresh when the rows and
    // the model's nodes differ).
    void reorderRows();

    TKovraWorkFileModel FModel;
    QMenu* FAdjustSeriesMI = nullptr;
    bool FFilling = false;
    int FEditColumn = -1;
};

}  // namespace kovra
