#include "quotedata/ui/FrmTavroDataRec.h"

#include "core/format/ZrFormat.h"
#include "quotedata/QuoteDataHost.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quotedata {

namespace {

const QColor kRecording(0, 128, 0);
const QColor kStopped(255, 0, 0);

}  // namespace

FrmTavroDataRec::FrmTavroDataRec(ITavro* ATavro, TNowProc ANow, TSmartInputProc ASmartInput,
                                 IQuoteMessageBox* AMessageBox, QWidget* AParent)
    : QDialog(AParent),
      FModel(ATavro),
      FNow(std::move(ANow)),
      FSmartInput(std::move(ASmartInput)),
      VSTree(new QTreeWidget(this)),
      FRefshTimer(new QTimer(this)) {
    setWindowTitle(QString::fromUtf8("直接键入代码即可进行录制-选中后DEL删除,回车开始或停止-鼠标单击开始或停止"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VSTree);
    VSTree->setColumnCount(5);
    VSTree->setRootIsDecorated(false);
    VSTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VSTree->header()->hide();
    VSTree->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(VSTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* AItem, int AColumn) { VSTreeColumnClick(AItem, AColumn); });
    if (!FModel.HasTavro() && AMessageBox)
        AMessageBox->ShowMessageBox("Get ITavro from Addin failed!", "", TMsgIcon::None, TMsgButtons::Ok);
    FRefshTimer->setInterval(1000);
    connect(FRefshTimer, &QTimer::timeout, this, [this] { RefreshTimerTick(); });
    FRefshTimer->start();
}

FrmTavroDataRec::~FrmTavroDataRec() {
    FThread.check();
    FRefshTimer->stop();
    FModel.StopAll();
}

void FrmTavroDataRec::RefreshTimerTick() {
    FThread.check();
    FModel.Tick(FNow ? FNow() : 0);
    ShowRows();
}

void FrmTavroDataRec::AddRecCode(const std::string& AZelmCode) {
    FThread.check();
    const std::int32_t row = FModel.AddRecCode(AZelmCode, FNow ? FNow() : 0);
    ShowRows();
    if (row >= 0)
        VSTree->setCurrentItem(VSTree->topLevelItem(row));
}

int FrmTavroDataRec::FocusedRow() const {
    QTreeWidgetItem* item = VSTree->currentItem();
    return item ? VSTree->indexOfTopLevelItem(item) : -1;
}

void FrmTavroDataRec::ShowRows() {
    const auto& rows = FModel.Rows();
    while (VSTree->topLevelItemCount() > static_cast<int>(rows.size()))
        delete VSTree->takeTopLevelItem(VSTree->topLevelItemCount() - 1);
    while (VSTree->topLevelItemCount() < static_cast<int>(rows.size()))
        VSTree->addTopLevelItem(new QTreeWidgetItem);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TTavroDataRecModel::TRow& r = rows[i];
        QTreeWidgetItem* item = VSTree->topLevelItem(static_cast<int>(i));
        item->setText(0, QString::fromUtf8(r.Code.c_str()));
        item->setText(1, QString::fromUtf8(core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", r.StartTime).c_str()));
        item->setText(2, QString::fromUtf8(core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", r.RefreshTime).c_str()));
        item->setText(3, QString::fromUtf8(r.Duration.c_str()));
        item->setText(4, QString::fromUtf8(r.Recording ? "停止" : "开始"));
        const QColor state = r.Recording ? kRecording : kStopped;
        item->setForeground(2, state);
        item->setForeground(4, state);
    }
}

void FrmTavroDataRec::VSTreeColumnClick(QTreeWidgetItem* AItem, int AColumn) {
    if (AColumn != 4 || !AItem || AItem != VSTree->currentItem())
        return;
    FModel.Toggle(VSTree->indexOfTopLevelItem(AItem), FNow ? FNow() : 0);
    ShowRows();
}

void FrmTavroDataRec::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FModel.Toggle(FocusedRow(), FNow ? FNow() : 0);
        ShowRows();
        return;
    }
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    if (key == Qt::Key_Delete) {
        FModel.Delete(FocusedRow());
        ShowRows();
        return;
    }
    if (key == Qt::Key_Control || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
        key == Qt::Key_Down || e->text().isEmpty())
        return;
    if (!FSmartInput)
        return;
    // The smart input opens 240 pixels left of and 260 above the control's bottom-right corner.
    const QPoint corner = VSTree->mapToGlobal(QPoint(VSTree->width(), VSTree->height()));
    const std::string code = FSmartInput(corner.x() - 240, corner.y() - 260, e->text().toUtf8().toStdString());
    if (!code.empty())
        AddRecCode(code);
}

}  // namespace quotedata
