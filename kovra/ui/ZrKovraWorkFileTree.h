#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <QTreeWidget>

#include "kovra/calc/ZrKovraWorkFile.h"
#include "platform/thread/ThreadAffinity.h"

class QAction;
class QMenu;

// The open work file as a ten-column tree over TKovraWorkFileModel: rows
// sorted by a header click, moved by keys and drags, edited in place, with
// the 37 actions by index in its popup menu and keys. What the actions ask
// of the page (loading data, templates, the transformation dialogs) goes
// through the On* callbacks. Main thread only.
namespace kovra {

class TWorkFileTreeView : public QTreeWidget {
public:
    explicit TWorkFileTreeView(QWidget* AParent = nullptr);
    ~TWorkFileTreeView() override;

    TKovraWorkFileModel& Model() { return FModel; }
    // Rebuilds the rows from the model, keeping its selection.
    void Refresh();
    // The action of an index (see TKovraWorkFileAction).
    QAction* Action(int AIndex) const { return FActions[static_cast<std::size_t>(AIndex)]; }
    QMenu* PopupMenu() const { return FPopup; }
    void UpdateActions();
    void UpdateUILanguage();
    // Sorting by a section: every click flips the order, the first sorts
    // descending.
    void SortBySection(int ASection);
    int SortSection() const { return FSortSection; }
    TKovraSortMode SortMode() const { return FSortMode; }
    // The row of a model node.
    QTreeWidgetItem* ItemOf(const TKovraWorkFileNode* ANode) const;
    static TKovraWorkFileNode* NodeOfItem(const QTreeWidgetItem* AItem);
    // The cell texts of a row (empty for a row without data).
    static std::string CellText(const TZrKovraWorkfileSeries* ASeries, int AColumn);
    // The sum of the section widths; the right edge of section n, less 2
    // (-2 outside the sections).
    int ColumnsWidth() const;
    int ColumnRight(int ASection) const;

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
    // A click on a row's indicator-note glyph: the page shows the note of
    // the indicator (owner 0: a catalogue indicator; else the user's).
    std::function<void(std::int64_t AOwnerId, std::int64_t ANodeId)> OnShowNote;
    // Where no load runs and the data page shows.
    std::function<bool()> IsLoadPossible;
    // The folder proposed for favourites and the file chosen (a save
    // dialog by default; empty: cancelled).
    std::filesystem::path WorkFilePath;
    std::function<std::filesystem::path(const std::filesystem::path& AProposed)> ChooseFavoriteFile;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    // A left click on a note glyph opens that note and starts no drag.
    void mousePressEvent(QMouseEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    // Rows are painted whole: a folder as a bold caption band, a series as a
    // grid row whose bottom line closes a block; a row without a series
    // stays blank.
    void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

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

    TKovraWorkFileModel FModel;
    std::array<QAction*, kWorkFileActionCount> FActions{};
    QMenu* FPopup = nullptr;
    QMenu* FAdjustSeriesMI = nullptr;
    int FSortSection = -1;
    TKovraSortMode FSortMode = TKovraSortMode::smAsc;
    bool FFilling = false;
    int FEditColumn = -1;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
