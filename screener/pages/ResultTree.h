#pragma once

#include <QAbstractTableModel>
#include <QTreeView>

#include <mutex>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

class QHeaderView;
class QHelpEvent;
class QLabel;
class QVariantAnimation;

// The result tree: one row per security that passed, column 0 its position,
// then the browser's columns; its own header (push-button captions, sort
// triangle) and cell painting. Main thread only.
namespace screener::pages {

struct TResultColumn {
    std::string Caption;
    bool RightAligned = false;
};

// Rows found by the run's worker wait here until the UI thread takes them:
// one hand-over pending at a time, so a burst of hits costs one post, and
// the rows keep their order.
class TResultRowQueue {
public:
    // Any thread. True when no hand-over is pending: the caller posts one.
    bool Push(std::vector<std::string> ARow);
    // UI thread: every queued row, in order; the next Push posts again.
    std::vector<std::vector<std::string>> Take();

private:
    std::mutex FLock;
    std::vector<std::vector<std::string>> FRows;
    bool FPosted = false;
};

class TResultModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetColumns(std::vector<TResultColumn> AColumns);
    // Rows and columns removed.
    void Clear();
    void AppendRows(std::vector<std::vector<std::string>> ARows);
    // Column 0 keeps its place; the rows are ordered by column AColumn.
    void Sort(int AColumn, bool AAscending);
    void SetCaption(int AColumn, const std::string& ACaption);

    int RowCount() const { return static_cast<int>(FRows.size()); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    const std::vector<std::string>& Row(int ARow) const { return FRows[static_cast<std::size_t>(ARow)]; }
    const TResultColumn& Column(int AColumn) const { return FColumns[static_cast<std::size_t>(AColumn)]; }
    // The shown text: the position for column 0, four blanks for an empty cell.
    std::string CellText(int ARow, int AColumn) const;

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    std::vector<TResultColumn> FColumns;
    std::vector<std::vector<std::string>> FRows;
    platform::ThreadAffinity FThread;
};

class TResultTreeView : public QTreeView {
public:
    explicit TResultTreeView(QWidget* AParent = nullptr);

    TResultModel& Model() { return *FModel; }
    // Header state the painting shows.
    bool IsFirstDrawHeader = false;
    int SortColumn = -1;
    bool SortAscending = true;
    int PressedColumn = -1;
    // The sum of the visible columns' widths, from the last header paint.
    int MaxW() const { return FMaxW; }
    void SetHeaderHeight(int AHeight);
    // Per-column minimum and maximum widths, kept when the user resizes
    // and when the tree's width changes.
    void SetMinimumWidth(int AColumn, int AWidth);
    void SetMaximumWidth(int AColumn, int AWidth);
    // Spring columns share every change of the tree's width between them,
    // the odd pixels carried per column to the next change.
    void SetSpring(int AColumn, bool ASpring);
    std::vector<int> SelectedRows() const;
    int FocusedRow() const;
    // Selects only ARow (none when negative), focuses and shows it.
    void SelectOnly(int ARow);
    // The first ACount columns stay in place when the tree scrolls sideways.
    void SetFrozenColumns(int ACount);
    // The view of the fixed columns (tests reach its cells).
    QTreeView* FrozenView() const { return FFrozen; }
    // The hint last asked for (empty when the cell's text fits).
    const std::string& LastHint() const { return FLastHint; }
    // The hint's window: it slides down into its full height over
    // kHintSlideMs and goes when the mouse leaves the cell.
    static constexpr int kHintSlideMs = 150;
    QLabel* HintWindow() const { return FHint; }

protected:
    void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    bool viewportEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;

private:
    friend class TResultHeader;
    void UpdateFrozenGeometry();
    void UpdateSpringColumns();
    int ClampedWidth(int AColumn, int AWidth) const;
    // A cell's hint, when its text is wider than its column.
    void ShowCellHint(QTreeView& AView, const QHelpEvent& AHelp);
    void HideHint();
    TResultModel* FModel;
    QTreeView* FFrozen;
    int FFrozenCount = 0;
    std::vector<int> FMinWidths;
    std::vector<int> FMaxWidths;
    std::vector<bool> FSpring;
    std::vector<int> FSpringRest;  // carried pixels, in 1/(spring count) units
    int FLastWidth = 0;
    int FMaxW = 0;
    std::string FLastHint;
    QLabel* FHint;
    QVariantAnimation* FHintSlide;
    QPersistentModelIndex FHintCell;
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
