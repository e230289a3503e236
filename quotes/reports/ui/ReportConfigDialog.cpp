/*
 * Builds the column chooser's window and turns each button press into one step on the model. A
 * click or double click runs Step, which copies both lists' selections into the model, lets the
 * model change its two sides, and rebuilds the lists from them. The widgets keep no state of their
 * own beyond the selection, so the model is what the caller reads afterwards. The startup function
 * hands the report services a callback that opens this window.
 */
#include "quotes/reports/ui/ReportConfigDialog.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "quotes/reports/ReportServer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quotes::reports {

namespace {

QPushButton* Button(QWidget* parent, const char* text, const char* hint = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    if (hint)
        b->setToolTip(core::ui::PlainToolTip(QString::fromUtf8(hint)));
    return b;
}

// Rows are added in entry order, so row i stands for entries[i]; TakeSelection relies on that.
// Each item joins the list in its constructor, before setSelected, because an item outside a list
// ignores the call.
void Fill(QListWidget* list, const std::vector<TReportConfigModel::TEntry>& entries) {
    list->clear();
    for (const auto& e : entries) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.Field->Caption), list);
        item->setSelected(e.Selected);
    }
}

// Matches rows to entries by position and stops at the shorter of the two. It must run before the
// model moves entries, while the rows still show the same order.
void TakeSelection(QListWidget* list, std::vector<TReportConfigModel::TEntry>& entries) {
    for (int i = 0; i < list->count() && i < static_cast<int>(entries.size()); ++i)
        entries[static_cast<std::size_t>(i)].Selected = list->item(i)->isSelected();
}

}  // namespace

TfrmReportConfig::TfrmReportConfig(TReportConfigModel& AModel, QWidget* AOwner) : QDialog(AOwner), FModel(AModel) {
    setWindowTitle(QString::fromUtf8("设置指标"));
    lblIndexTitle = new QLabel(QString::fromUtf8("可选指标"), this);
    lblSelIndex = new QLabel(QString::fromUtf8("按此顺序显示指标"), this);
    lbl1 = new QLabel(this);
    lsbIndex = new QListWidget(this);
    lsbSelIndex = new QListWidget(this);
    // Set before the first Refresh: in single selection mode Fill would keep only the last
    // selected entry.
    lsbIndex->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lsbSelIndex->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rzbitbtnSelAll = Button(this, "全部加入>>");
    rzbitbtnSel = Button(this, "加入>");
    rzbitbtnDelAll = Button(this, "<<全部删除");
    rzbitbtnDel = Button(this, "<删除");
    rzbitbtnUp = Button(this, "^", "向前移动");
    rzbitbtnDown = Button(this, "V", "向后移动");
    rzbitbtnOk = Button(this, "确定");
    rzbitbtnCancel = Button(this, "取消");
    btnResumeDefIndex = Button(this, "恢复默认指标");

    auto* middle = new QVBoxLayout;
    for (QPushButton* b : {rzbitbtnSelAll, rzbitbtnSel, rzbitbtnDelAll, rzbitbtnDel})
        middle->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(rzbitbtnUp);
    right->addWidget(rzbitbtnDown);
    right->addWidget(lbl1);
    auto* grid = new QGridLayout;
    grid->addWidget(lblIndexTitle, 0, 0);
    grid->addWidget(lblSelIndex, 0, 2);
    grid->addWidget(lsbIndex, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lsbSelIndex, 1, 2);
    grid->addLayout(right, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnResumeDefIndex);
    bottom->addStretch();
    bottom->addWidget(rzbitbtnOk);
    bottom->addWidget(rzbitbtnCancel);
    // Created with the dialog as parent, this becomes its top layout; the nested layouts get their
    // place through addLayout.
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(bottom);

    connect(rzbitbtnSelAll, &QPushButton::clicked, this, [this] { Step([this] { FModel.SelAll(); }); });
    connect(rzbitbtnSel, &QPushButton::clicked, this, [this] { Step([this] { FModel.Sel(); }); });
    connect(rzbitbtnDelAll, &QPushButton::clicked, this, [this] { Step([this] { FModel.DelAll(); }); });
    connect(rzbitbtnDel, &QPushButton::clicked, this, [this] { Step([this] { FModel.Del(); }); });
    connect(rzbitbtnUp, &QPushButton::clicked, this, [this] { Step([this] { FModel.Up(); }); });
    connect(rzbitbtnDown, &QPushButton::clicked, this, [this] { Step([this] { FModel.Down(); }); });
    connect(btnResumeDefIndex, &QPushButton::clicked, this, [this] { Step([this] { FModel.ResumeDefIndex(); }); });
    // The clicked item is ignored: the step acts on the whole selection, as the button does, and
    // Refresh deletes the list's items anyway.
    connect(lsbIndex, &QListWidget::itemDoubleClicked, this, [this] { Step([this] { FModel.Sel(); }); });
    connect(lsbSelIndex, &QListWidget::itemDoubleClicked, this, [this] { Step([this] { FModel.Del(); }); });
    connect(rzbitbtnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Closes the window without undoing anything: steps already taken stay in the model, so a
    // caller that must drop them needs its own copy.
    connect(rzbitbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The line breaks are part of the text since a QLabel does not wrap by default; they keep the
    // column beside the list narrow.
    lbl1->setText(QString::fromUtf8("在行情界\n面指标名\n称上按住\n鼠标左右\n拖动可快\n速更改顺\n序"));
    Refresh();
}

// Defined in this source file because only the constructor's lambdas use it. The selections go in
// first, since f works on the model alone and Refresh then clears the lists.
template <class F>
void TfrmReportConfig::Step(F f) {
    TakeSelection(lsbIndex, FModel.Left());
    TakeSelection(lsbSelIndex, FModel.Right());
    f();
    Refresh();
}

void TfrmReportConfig::Refresh() {
    Fill(lsbIndex, FModel.Left());
    Fill(lsbSelIndex, FModel.Right());
}

}  // namespace quotes::reports

void registerStartupQuoteReportsUi() {
    quotes::reports::ReportServices().ShowColumnChooser = [](quotes::reports::TReportConfigModel& model) {
        return core::ui::ExecAccepted(new quotes::reports::TfrmReportConfig(model));
    };
}
