#include "deepinfo/ui/ufrmF9SubjectView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "deepinfo/data/uZrF9RowFilter.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {

namespace {

bool hidden(const data::TZrSubject* ASubject, const std::string& AName) {
    if (!ASubject)
        return false;
    for (const std::string& h : ASubject->FHideFields)
        if (h == AName)
            return true;
    return false;
}

bool isNumber(data::TZrSecDataType AType) {
    return AType == data::dtInteger || AType == data::dtFloat || AType == data::dtCurrency;
}

}  // namespace

TfrmF9SubjectView::TfrmF9SubjectView(QWidget* AParent) : QScrollArea(AParent), FBody(new QWidget) {
    setObjectName("TfrmF9SubjectView");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    FLayout = new QVBoxLayout(FBody);
    FLayout->setContentsMargins(8, 8, 8, 8);
    FLayout->setSpacing(6);
    FLayout->addStretch(1);
    setWidget(FBody);
    CurrencySetting.FFactor = 1;
    CurrencySetting.FUnit = 1;
}

TfrmF9SubjectView::~TfrmF9SubjectView() = default;

void TfrmF9SubjectView::SetSubject(const data::TZrSubject* ASubject) {
    FSubject = ASubject;
    FIsCustomTimeCondition = true;
    FCustomTimeCondition.reset();
    ConditionText.clear();
    IsPivot = ASubject && ASubject->FViewOptions.Contains(data::voTurn);
    IsSplit = ASubject && ASubject->FViewOptions.Contains(data::voSplitRecord);
    IsTimeAsc = ASubject && ASubject->FViewOptions.Contains(data::voSortByTime);
}

void TfrmF9SubjectView::UpdateConditions(bool AIsCustomTimeCondition,
                                         std::unique_ptr<data::TZrQueryConditionItem> ACondition) {
    FThread.check();
    FIsCustomTimeCondition = AIsCustomTimeCondition;
    FCustomTimeCondition = std::move(ACondition);
}

std::string TfrmF9SubjectView::SubjectCaption() const {
    if (!FSubject)
        return {};
    const auto name = [this](const data::TZrSubject& ASubject) {
        return IsChinese ? ASubject.NameCN() : ASubject.NameEN();
    };
    std::string out;
    if (FSubject->Parent() && FSubject->Parent()->NameCN() == "主营构成")
        out = name(*FSubject->Parent()) + "-";
    out += name(*FSubject);
    if (!ConditionText.empty())
        out += "(" + ConditionText + ")";
    return out;
}

void TfrmF9SubjectView::SetData(std::unique_ptr<data::TZrDataSet> AData) {
    FThread.check();
    FData = std::move(AData);
}

void TfrmF9SubjectView::ClearData() {
    FData.reset();
    clearLayout();
}

void TfrmF9SubjectView::clearLayout() {
    FGrids.clear();
    FGridTables.clear();
    while (FLayout->count() > 1) {
        QLayoutItem* item = FLayout->takeAt(0);
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
}

void TfrmF9SubjectView::addCaption(const std::string& AText) {
    auto* label = new QLabel(QString::fromStdString(AText), FBody);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    FLayout->insertWidget(FLayout->count() - 1, label);
}

void TfrmF9SubjectView::addNotice() {
    auto* label = new QLabel(QString::fromUtf8(kNoRecordsNotice), FBody);
    label->setObjectName("F9Notice");
    FLayout->insertWidget(FLayout->count() - 1, label);
}

void TfrmF9SubjectView::addGrid(data::TZrDataTable& ATable, bool AVertical, int ARow, bool AReverse) {
    auto* view = new widgets::TZrF9DataGridView(FBody);
    widgets::TZrF9DataGrid& grid = view->grid();
    grid.LockUpdate();
    grid.SetIsVertical(AVertical);
    grid.SetIsShowHeader(true);
    grid.IsAutoSorted = !AVertical;
    grid.SetMaxColWidth(300);
    std::vector<int> columns;
    for (int c = 0; c < ATable.ColumnCount(); ++c) {
        const data::TZrDataColumn* column = ATable.Columns(c);
        if (hidden(FSubject, column->Name()) || column->FDataType == data::dtTable)
            continue;
        widgets::TZrF9DataGridColumn* g = grid.Columns().AddColumn(F9ColumnCaption(*column, CurrencySetting));
        g->DataAlign = isNumber(column->FDataType) ? widgets::taRightJustify : widgets::taLeftJustify;
        // The first of several columns heads each record.
        if (columns.empty() && ATable.ColumnCount() > 1 &&
            (column->FDataType == data::dtQuarter || column->Name() == "时间" || column->Name() == "标题" ||
             column->Name().empty()))
            g->IsFixed = true;
        columns.push_back(c);
    }
    const int n = ATable.RowCount();
    for (int k = 0; k < n; ++k) {
        const int r = AReverse ? n - 1 - k : k;
        if (ARow >= 0 && r != ARow)
            continue;
        data::TZrDataRow* row = ATable.Rows(r);
        if (ARow < 0 && !data::F9IsConditionMatch(ATable, *row, FConditionList))
            continue;
        widgets::TZrF9DataGridNode* node = grid.Nodes().AddNode();
        node->Data = row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const data::TZrDataColumn& column = *ATable.Columns(columns[i]);
            data::TZrDataCell* cell = row->CellAt(columns[i]);
            if (!cell)
                continue;
            F9NodeText(*cell, column);
            node->SetValue(int(i), F9DrawnText(cell, column.FDataType, CurrencySetting, ReportStyle));
        }
    }
    grid.UnlockUpdate();
    view->refresh();
    // The grid as tall as its rows, the area scrolling over the stack.
    int height = 0;
    for (int r = 0; r < grid.RowCount(); ++r)
        height += grid.RowHeight(r) + grid.GridLineWidth();
    view->setMinimumHeight(std::min(height + 4, 2000));
    FLayout->insertWidget(FLayout->count() - 1, view);
    FGrids.push_back(view);
    FGridTables.push_back(&ATable);
}

void TfrmF9SubjectView::Refresh() {
    FThread.check();
    clearLayout();
    if (!FData)
        return;
    data::TZrDataTable* table = nullptr;
    for (int i = 0; i < FData->Count() && !table; ++i)
        if (FData->Tables(i)->F_Type == data::svtShowTopLevel)
            table = FData->Tables(i);
    if (!table) {
        addNotice();
        return;
    }
    FConditionList.clear();
    if (FSubject)
        FConditionList = data::F9ConditionList(*FSubject, FIsCustomTimeCondition, FCustomTimeCondition.get(), IsHKStock,
                                               HKReportStyle, Now ? Now() : std::chrono::system_clock::now());
    if (const std::string caption = SubjectCaption(); !caption.empty())
        addCaption(caption);
    if (table->RowCount() == 0) {
        addNotice();
        return;
    }
    const bool vertical = !IsPivot;
    if (IsSplit) {
        const int n = table->RowCount();
        bool any = false;
        for (int k = 0; k < n; ++k) {
            const int r = IsTimeAsc ? n - 1 - k : k;
            if (!data::F9IsConditionMatch(*table, *table->Rows(r), FConditionList))
                continue;
            any = true;
            const data::TZrDataColumn* first = table->Columns(0);
            const data::TZrDataCell* cell = table->Rows(r)->Cells(0);
            std::string title = cell ? data::ValueToText(cell->FValue) : std::string();
            if (first && first->FDataType == data::dtQuarter)
                title = data::ReportPeriodToText(title, false);
            addCaption(title);
            addGrid(*table, vertical, r, false);
        }
        if (!any)
            addNotice();
        return;
    }
    addGrid(*table, vertical, -1, IsTimeAsc);
}

}  // namespace deepinfo::ui
