/*
 * Shows the condition rows in a tree widget and carries edits between Qt's editors and the grid
 * object behind it. An edit request first passes through the grid, which may flip a check or
 * refuse; then the delegate builds a combo box or a text with a button from the row. Committed
 * text travels back through StoreEdit into the row, and the item is redrawn from there, so the
 * items are only a picture of the rows. Leaving a combo merges the expression, while picking from
 * its list resets it and rebuilds the items.
 */
#include "screener/pages/ConditionGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace screener::pages {

namespace {

// The length is passed along, so the conversion does not depend on a terminating zero.
QString conditionGridViewQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}
std::string conditionGridViewS(const QString& AText) { return AText.toUtf8().toStdString(); }

// The parameter cell's editor: its text, and a button that opens the parameter dialog.
class TButtonEdit : public QWidget {
public:
    explicit TButtonEdit(QWidget* AParent) : QWidget(AParent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        Edit = new QLineEdit(this);
        Edit->setObjectName("ButtonEditText");
        Button = new QToolButton(this);
        Button->setObjectName("ButtonEditButton");
        Button->setText("...");
        row->addWidget(Edit, 1);
        row->addWidget(Button);
        // Focus given to the whole editor lands in the text field, so typing can start at once.
        setFocusProxy(Edit);
    }
    QLineEdit* Edit;
    QToolButton* Button;
};

// Makes the cell editors and moves their texts into the rows; its key rules
// are an event filter on each editor.
class TConditionDelegate : public QStyledItemDelegate {
public:
    // The view is also the parent, so it owns the delegate.
    explicit TConditionDelegate(TConditionGridView* AView) : QStyledItemDelegate(AView), view_(AView) {}

    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem&, const QModelIndex& AIndex) const override {
        const int row = AIndex.row();
        const int column = AIndex.column();
        TConditionGrid& grid = view_->Grid();
        // Returning no editor leaves the cell closed, here for a value whose condition has no
        // operator.
        if (!grid.EditsValue(row, column))
            return nullptr;
        const TGridData& data = grid.Rows[static_cast<std::size_t>(row)];
        QWidget* editor = nullptr;
        if (data.ValueType[column] == vtPickString) {
            auto* combo = new QComboBox(AParent);
            combo->setObjectName("ConditionCombo");
            if (column == ccOperator) {
                for (const std::string& op : OperatorTexts())
                    combo->addItem(conditionGridViewQ(op));
            } else if (column == ccValue) {
                // The value list holds one blank entry and the real value is typed.
                combo->setEditable(true);  // free typing
                combo->addItem(QString());
            } else if (column == ccUnit) {
                for (const std::string& unit : grid.UnitChoices(row))
                    combo->addItem(conditionGridViewQ(unit));
            }
            // The list shows its entries without scrolling; the minimum of 1 covers an empty unit
            // list.
            combo->setMaxVisibleItems(std::max(combo->count(), 1));
            // A text missing from the list gives index -1 and nothing is selected. For the
            // editable value combo the text is therefore set directly afterwards.
            combo->setCurrentIndex(combo->findText(conditionGridViewQ(data.Value[column])));
            if (combo->isEditable())
                combo->setEditText(conditionGridViewQ(data.Value[column]));
            // Closing the list stores the choice first, then tells the page.
            auto* self = const_cast<TConditionDelegate*>(this);
            // The signal comes from a choice by the user, not from setCurrentIndex above. The text
            // must be in the row before DoOperatorCloseup, which copies the rows to the plan and
            // rebuilds the items. This holds for the value and unit combos too, so a pick there
            // resets the expression as well.
            QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), view_, [self, combo] {
                Q_EMIT self->commitData(combo);
                Q_EMIT self->closeEditor(combo, QAbstractItemDelegate::NoHint);
                self->view_->DoOperatorCloseup();
            });
            editor = combo;
        } else if (data.ValueType[column] == vtButtonEdit) {
            auto* edit = new TButtonEdit(AParent);
            edit->Edit->setText(conditionGridViewQ(data.Value[column]));
            // The row number is fixed when the editor is made, and without a handler the button
            // does nothing.
            QObject::connect(edit->Button, &QToolButton::clicked, view_, [this, row] {
                if (view_->OnEditParams)
                    view_->OnEditParams(row);
            });
            editor = edit;
        }
        if (editor) {
            editor->installEventFilter(const_cast<TConditionDelegate*>(this));
            // Keys and focus changes arrive at the inner widget, such as the line edit of an
            // editable combo, so the children need the filter as well.
            for (QWidget* child : editor->findChildren<QWidget*>())
                child->installEventFilter(const_cast<TConditionDelegate*>(this));
        }
        return editor;
    }

    // The editors are filled in createEditor. Qt calls this again when the item's data changes,
    // and doing nothing keeps the typed text in an open editor.
    void setEditorData(QWidget*, const QModelIndex&) const override {}

    // Writes to the row, not to the model; StoreEdit then refreshes the item. A combo counts as a
    // list even when its text was typed, so the length limit in EndEdit applies to the button edit
    // alone.
    void setModelData(QWidget* AEditor, QAbstractItemModel*, const QModelIndex& AIndex) const override {
        if (auto* combo = qobject_cast<QComboBox*>(AEditor))
            view_->StoreEdit(AIndex.row(), AIndex.column(), combo->currentText(), true);
        else if (auto* edit = dynamic_cast<TButtonEdit*>(AEditor))
            view_->StoreEdit(AIndex.row(), AIndex.column(), edit->Edit->text(), false);
    }

    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        auto* editor = qobject_cast<QWidget*>(AObject);
        // Climbs from the inner widget that got the event to the editor itself, which the
        // delegate's signals need. TButtonEdit declares no Q_OBJECT, so it is recognised by
        // dynamic_cast.
        while (editor && !qobject_cast<QComboBox*>(editor) && !dynamic_cast<TButtonEdit*>(editor))
            editor = editor->parentWidget();
        if (!editor)
            return QStyledItemDelegate::eventFilter(AObject, AEvent);
        auto* combo = qobject_cast<QComboBox*>(editor);
        // Applies to the operator, value and unit combos alike; the button edit does not report
        // its focus.
        if (combo && AEvent->type() == QEvent::FocusIn)
            view_->DoOperatorFocused();
        if (combo && AEvent->type() == QEvent::FocusOut)
            view_->DoOperatorBlurred();
        if (AEvent->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(AObject, AEvent);
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // The event is swallowed, so Enter ends the edit and does not travel on to a surrounding
        // window.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        // Closes without a commit, so the row keeps its earlier text.
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
        // The keypad flag is not among the tested modifiers, so arrows from the keypad count as
        // plain.
        const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
        // While the list is open the arrows belong to it and move the choice inside it.
        const bool dropped = combo && combo->view() && combo->view()->isVisible();
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && plain && !dropped) {
            // The grid moves to the neighbouring row; the edit ends with what was typed.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            // The text is committed before the move, so it lands in the row being left. sendEvent
            // delivers at once, which allows the event to live on the stack.
            QKeyEvent move(QEvent::KeyPress, key->key(), Qt::NoModifier);
            QApplication::sendEvent(view_, &move);
            return true;
        }
        // Remaining keys go to the editor and bypass Qt's delegate handling, so Tab is not turned
        // into commit and edit the next cell.
        return false;
    }

private:
    TConditionGridView* view_;
};

}  // namespace

TConditionGridView::TConditionGridView(TConditionGrid& AGrid, QWidget* AParent) : QTreeWidget(AParent), FGrid(AGrid) {
    setObjectName("PlanTree");
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a selected cell, a double click or the edit key starts an edit; merely moving to
    // another cell does not.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setItemDelegate(new TConditionDelegate(this));
    header()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    header()->setFixedHeight(25);
    QPalette p = palette();
    // QColor takes red, green, blue; the value in the trailing comment has the bytes in the
    // opposite order.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0xFF, 0xCC, 0x00));    // $00CCFF
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xC0, 0xC0, 0xC0));  // $C0C0C0
    setPalette(p);
    ShowRows();
}

void TConditionGridView::ShowRows() {
    FThread.check();
    // Read before clear(), which also drops the current item.
    const int focused = FocusedRow();
    clear();
    QStringList captions;
    for (const char* caption : ColumnCaptions())
        captions << QString::fromUtf8(caption);
    setColumnCount(kConditionColumns);
    setHeaderLabels(captions);
    // Widths are worked out anew from the present width at each call, so columns dragged by hand
    // return to their computed size.
    const std::array<int, kConditionColumns> widths = ColumnWidths(width());
    for (int c = 0; c < kConditionColumns; ++c)
        setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    for (std::size_t r = 0; r < FGrid.Rows.size(); ++r) {
        auto* item = new QTreeWidgetItem(this);
        // A tree item is not editable by default, and without the flag Qt would refuse to open an
        // editor.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The item has already added itself to the tree, so RefreshRow can find it by its index.
        RefreshRow(static_cast<int>(r));
    }
    // The focus returns to the same position, not the same condition. With row 4 focused and three
    // rows left, no row becomes current.
    if (focused >= 0 && focused < topLevelItemCount())
        setCurrentItem(topLevelItem(focused));
}

void TConditionGridView::RefreshRow(int ARow) {
    FThread.check();
    QTreeWidgetItem* item = topLevelItem(ARow);
    // A row without an item is skipped; a row that has an item must still exist in the grid.
    if (!item)
        return;
    const TGridData& row = FGrid.Rows[static_cast<std::size_t>(ARow)];
    const Qt::Alignment align[kConditionColumns] = {Qt::AlignLeft,  Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                                                    Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft};
    for (int c = 0; c < kConditionColumns; ++c) {
        item->setTextAlignment(c, align[c] | Qt::AlignTop);
        if (row.ValueType[c] == vtCheck) {
            item->setText(c, QString());
            // The comparison is exact and matches the spelling that UpdateTempPlan and BeforeEdit
            // write.
            item->setCheckState(c, row.Value[c] == "True" ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setText(c, conditionGridViewQ(row.Value[c]));
        }
    }
}

int TConditionGridView::FocusedRow() const {
    const QModelIndex index = currentIndex();
    // The -1 for no focus is refused by MoveUp, MoveDown and UnitChoices.
    return index.isValid() ? index.row() : -1;
}

std::vector<int> TConditionGridView::SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            rows.push_back(r);
    return rows;
}

bool TConditionGridView::edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) {
    // Calls with one of these two triggers go straight to Qt, so they neither flip a check nor
    // empty a value.
    if (!AIndex.isValid() || ATrigger == QAbstractItemView::NoEditTriggers ||
        ATrigger == QAbstractItemView::CurrentChanged)
        return QTreeWidget::edit(AIndex, ATrigger, AEvent);
    const int row = AIndex.row();
    const int column = AIndex.column();
    if (row >= static_cast<int>(FGrid.Rows.size()))
        return false;
    // BeforeEdit can change the row even when it answers false, so the refresh comes before the
    // return below.
    const bool editable = FGrid.BeforeEdit(row, column);
    RefreshRow(row);  // a flipped check or an emptied value shows at once
    if (!editable || !FGrid.EditsValue(row, column))
        return false;
    return QTreeWidget::edit(AIndex, ATrigger, AEvent);
}

void TConditionGridView::StoreEdit(int ARow, int AColumn, const QString& AText, bool AFromList) {
    FThread.check();
    // EndEdit indexes the rows unchecked, so a late commit for a row that is gone has to stop
    // here.
    if (ARow < 0 || ARow >= static_cast<int>(FGrid.Rows.size()))
        return;
    FGrid.EndEdit(ARow, AColumn, conditionGridViewS(AText), AFromList);
    // The stored text can differ from the typed one after the length cut, and a blank operator
    // also empties the value cell, so the whole row is refreshed.
    RefreshRow(ARow);
}

void TConditionGridView::DoOperatorFocused() {
    if (OnOperatorFocus)
        OnOperatorFocus(true);
}

void TConditionGridView::DoOperatorBlurred() {
    // The merge comes first so that the handler for a changed expression finds the new text.
    FGrid.OperatorBlurred();
    if (OnExpressionChanged)
        OnExpressionChanged();
    if (OnOperatorFocus)
        OnOperatorFocus(false);
}

void TConditionGridView::DoOperatorCloseup() {
    FThread.check();
    FGrid.OperatorCloseup();
    // OperatorCloseup has replaced the rows, so all items are built again before the expression
    // handler is told.
    ShowRows();
    if (OnExpressionChanged)
        OnExpressionChanged();
}

void TConditionGridView::drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                 const QModelIndex& AIndex) const {
    // Unselected rows: the read-only columns in the 3D-light colour, the edited ones in the text-area colour.
    const QTreeWidgetItem* item = itemFromIndex(AIndex);
    // Selected rows are left out, which keeps the highlight colour visible.
    if (item && !item->isSelected())
        for (int c = 0; c < kConditionColumns; ++c) {
            const bool light = c == ccNumber || c == ccIndicator || c == ccOperator || c == ccVisible;
            // The horizontal place comes from the viewport, so the colours follow the columns when
            // the grid is scrolled sideways.
            const QRect cell(columnViewportPosition(c), AOption.rect.top(), columnWidth(c), AOption.rect.height());
            APainter->fillRect(cell, palette().color(light ? QPalette::Light : QPalette::Base));
        }
    // The base class draws last; otherwise the fills would cover the texts and check boxes.
    QTreeWidget::drawRow(APainter, AOption, AIndex);
}

}  // namespace screener::pages
