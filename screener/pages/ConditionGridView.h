#pragma once

#include <functional>

#include <QTreeWidget>

#include "platform/thread/ThreadAffinity.h"
#include "screener/pages/ConditionGrid.h"

// The condition grid on the screen: one row per condition, in-place list
// and button editors, check cells that flip. The rows' texts live in the
// TConditionGrid; this view shows them and hands edits back. Main thread only.
namespace screener::pages {

class TConditionGridView : public QTreeWidget {
public:
    TConditionGridView(TConditionGrid& AGrid, QWidget* AParent = nullptr);

    // Rebuilds the columns and rows from the grid's rows.
    void ShowRows();
    TConditionGrid& Grid() const { return FGrid; }
    // The focused row, or -1.
    int FocusedRow() const;
    // The selected rows in display order.
    std::vector<int> SelectedRows() const;

    // The page's answers: key capture, the expression box, the parameter editor.
    std::function<void(bool)> OnOperatorFocus;   // true: gained, false: lost
    std::function<void()> OnExpressionChanged;   // the grid's ExpressionText changed
    std::function<void(int ARow)> OnEditParams;  // the parameter cell's button

    // The in-place editor's notifications, as the editors send them.
    void DoOperatorFocused();
    void DoOperatorBlurred();
    void DoOperatorCloseup();
    // Stores an editor's text into the row.
    void StoreEdit(int ARow, int AColumn, const QString& AText, bool AFromList);

protected:
    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override;
    void drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    void RefreshRow(int ARow);
    TConditionGrid& FGrid;
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
