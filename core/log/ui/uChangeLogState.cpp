/*
 * Shows the log switches in a four-column list and passes clicks to a model, which supplies the
 * rows, texts and colours. Each handler runs inside guarded, changes or queries the model and,
 * where the rows may have changed, calls ShowRows to copy the model's state into the widgets
 * again. The list does not follow the model by itself, so a new handler that changes the model has
 * to redraw too.
 */
#include "core/log/ui/uChangeLogState.h"

#include <QBrush>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "core/log/AppLogs.h"
#include "core/log/PlayLogModel.h"
#include "core/log/uZrlog.h"

namespace {
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

void openWithAssociatedProgram(const std::filesystem::path& file) {
    std::error_code ec;
    // The overload with ec reports errors without throwing; an empty path opens nothing.
    if (!file.empty() && std::filesystem::exists(file, ec))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

// Handlers run from Qt signals: nothing may escape them.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        AppLog::Caught("log state dialog", e);
    }
}
}  // namespace

TfrmPlayLog::TfrmPlayLog(QWidget* AOwner, ZrPtr<TZrLogMgr> AManager) : QDialog(AOwner) {
    // A null manager selects the process-wide one; a test can pass its own.
    model_ = std::make_unique<TZrPlayLogModel>(AManager ? AManager : TZrLogMgr::GetInstance());
    setWindowTitle(q("日志功能修改"));
    // Each widget gets the dialog as parent, so Qt deletes it together with the dialog.
    Label1 = new QLabel(q("文件开关："), this);
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(q("手动修改"), this);
    Button3 = new QPushButton(q("重新载入"), this);
    Button4 = new QPushButton(q("退出"), this);
    vstItem = new QTreeWidget(this);
    vstItem->setColumnCount(4);
    vstItem->setRootIsDecorated(false);
    vstItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstItem->header()->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Button1);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    bottom->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(vstItem);
    layout->addLayout(bottom);

    // Passing this as the context ends the connection when the dialog is destroyed, so the
    // captured pointer is not used after that.
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { OpenClick(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { guarded([this] { Button4Click(); }); });
    connect(vstItem, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i, int c) { guarded([&] { ItemColumClick(i, c); }); });
    connect(vstItem, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* i, int c) { guarded([&] { vstItemColumnDblClick(i, c); }); });
    // Comes last because it uses the model, Button1 and vstItem.
    ShowRows();
}

// Defined here, where PlayLogModel.h is included, so that the type held by model_ is complete when
// it is deleted.
TfrmPlayLog::~TfrmPlayLog() = default;

void TfrmPlayLog::ShowRows() {
    Button1->setText(q(model_->Button1Caption()));
    const auto& rows = model_->Rows();
    // Items are reused and every cell is rewritten below, so it does not matter which ones go:
    // from 3 items to 2 rows, the first is deleted. takeTopLevelItem gives up ownership, hence the
    // delete.
    while (vstItem->topLevelItemCount() > static_cast<int>(rows.size()))
        delete vstItem->takeTopLevelItem(0);
    while (vstItem->topLevelItemCount() < static_cast<int>(rows.size()))
        vstItem->addTopLevelItem(new QTreeWidgetItem);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        QTreeWidgetItem* item = vstItem->topLevelItem(r);
        for (int c = 0; c < 4; ++c) {
            item->setText(c, q(model_->CellText(r, c)));
            switch (model_->CellColour(r, c)) {
                case TZrPlayLogModel::Colour::Default:
                    // Needed because a reused item may still carry the colour of an earlier pass.
                    item->setForeground(c, QBrush());
                    break;
                case TZrPlayLogModel::Colour::Grey:
                    item->setForeground(c, QBrush(Qt::gray));
                    break;
                case TZrPlayLogModel::Colour::Green:
                    item->setForeground(c, QBrush(Qt::green));
                    break;
                case TZrPlayLogModel::Colour::Red:
                    item->setForeground(c, QBrush(Qt::red));
                    break;
            }
        }
    }
}

void TfrmPlayLog::OpenClick() {
    model_->OpenClick();
    ShowRows();
}

void TfrmPlayLog::ItemColumClick(QTreeWidgetItem* AItem, int AColumn) {
    if (!AItem)
        return;
    // The item's position serves as the model's row number, which holds because ShowRows fills
    // item r from row r.
    if (model_->ItemColumClick(vstItem->indexOfTopLevelItem(AItem), AColumn))
        ShowRows();
}

void TfrmPlayLog::vstItemColumnDblClick(QTreeWidgetItem* AItem, int AColumn) {
    // Only the last column, which carries the open-log text, reacts to a double click.
    if (!AItem || AColumn != 3)
        return;
    openWithAssociatedProgram(model_->LogFileOf(vstItem->indexOfTopLevelItem(AItem)));
}

void TfrmPlayLog::Button2Click() { openWithAssociatedProgram(model_->ConfigFile()); }

void TfrmPlayLog::Button3Click() {
    model_->Reload();
    ShowRows();
}

// Switch clicks have already reached the manager, so closing has nothing to save or undo.
void TfrmPlayLog::Button4Click() { done(QDialog::Accepted); }
