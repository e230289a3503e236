/*
 * Shows one row per application the broker definitions offer and lets the user install or remove
 * it. ShowTradeItemSettings builds the rows and then binds the association items already held to
 * them. From then on a row's Status works as a small state machine: btnExampleClick picks the
 * action from it, and SetStatus changes the button, the bar and the application's IsAssociated
 * flag together. Download messages arrive in ItemMessage, which finds the row by its bound item,
 * so an item must be bound before its download starts. Notices of other terminals go through
 * OtherTerminal to AssociateRow or RemoveRow.
 */
#include "research/trade/ui/ufrmOEMTradeSetting.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QSocketNotifier>

#include <system_error>

#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/ipc/Ipc.h"
#include "platform/text/Text.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/ufrmTradeSettings.h"

namespace research::trade::ui {

namespace {

QString oemText(const std::string& AText) { return QString::fromStdString(AText); }

// The chunk's green is repeated here because setStyleSheet replaces the whole sheet, not just the
// background. AColor.name() gives the form #rrggbb: QColor(234, 231, 222) becomes #eae7de.
void setBarBackground(QProgressBar* ABar, const QColor& AColor) {
    ABar->setStyleSheet(QString("QProgressBar { background: %1; border: 1px solid gray; } "
                                "QProgressBar::chunk { background: rgb(0, 128, 0); }")
                            .arg(AColor.name()));
}

}  // namespace

// Remembers the trimmed path and loads the picture from it. A path that differs from the current
// one in ASCII case alone counts as the same and changes nothing. An empty path takes the picture
// away.
void TZrOEMProgressBar::SetImagePath(const std::string& AValue) {
    const std::string path(platform::text::trim(AValue));
    if (platform::text::asciiEqualNoCase(path, FImagePath))
        return;
    // The path is stored before the file is looked for. Giving the same path again therefore does
    // not retry a missing file; another path must come between, as the empty one does that
    // SetStatus sets for TBSInstall.
    FImagePath = path;
    FImage = QPixmap();
    if (path.empty()) {
        update();
        return;
    }
    AddTALog("检查安装进度条显示图标是否存在。。。");
    {
        // The lock covers the check and the load, so code that takes the same lock cannot change
        // the icon file between the two. With the error_code a failed check counts as no file
        // instead of throwing.
        std::lock_guard lock(TAShared().TAIconLock);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            AddTALog("载入安装进度条显示图标。。。");
            FImage.load(oemText(path));
        }
    }
    AddTALog("绘制安装进度条显示图标。。。");
    update();
}

// The style draws the bar first and the icon and caption go over it; in the other order the bar
// would cover them.
void TZrOEMProgressBar::paintEvent(QPaintEvent* AEvent) {
    QProgressBar::paintEvent(AEvent);
    core::Guarded(this, [&] {
        QPainter p(this);
        const QRect client = rect();
        // The icon is a square with 5 pixels free above and below. A bar 26 high gives a side of
        // 16 and a caption that starts at x = 20 + 16 + 10 = 46, with or without a picture.
        const int side = std::max(0, client.height() - 10);
        if (!FImage.isNull())
            p.drawPixmap(QRect(20, client.top() + 5, side, side), FImage);
        const QFontMetrics fm(font());
        // drawText takes the baseline, so the ascent is added to the top of the vertically centred
        // line.
        p.drawText(20 + side + 10, (height() - fm.height()) / 2 + fm.ascent(), oemText(Caption));
    });
}

// Builds the scrolled container and two hidden template widgets. AddRow copies their geometry, so
// the size and the columns of the rows are set here. lblSpan later moves below the last row and
// marks the end of the content.
TfrmOEMSetting::TfrmOEMSetting(QWidget* AOwner) : TZrTradeFormBase(AOwner, "frmOEMSetting") {
    scrlbxContainer = new QScrollArea(this);
    container = new QWidget;
    scrlbxContainer->setWidget(container);
    rzprgrsbrExample = new QProgressBar(container);
    rzprgrsbrExample->setGeometry(8, 8, 380, 26);
    btnExample = new QPushButton("安装", container);
    btnExample->setGeometry(396, 8, 70, 26);
    // The template bar takes the button's height, the button the bar's top.
    rzprgrsbrExample->resize(rzprgrsbrExample->width(), btnExample->height());
    btnExample->move(btnExample->x(), rzprgrsbrExample->y());
    rzprgrsbrExample->hide();
    btnExample->hide();
    lblSpan = new QLabel("          ", container);
}

// Lays out the rows, sizes the window to them and then binds what the user already has. The
// definitions and the associations must both be set before; otherwise it returns without a row.
void TfrmOEMSetting::ShowTradeItemSettings() {
    FThread.check();
    if (!FDefine || !FUserAssociate)
        return;
    // i grows just when a row is added, so skipped applications leave no gap between rows.
    int i = 0;
    for (const auto& broker : FDefine->OEMBrokerList()) {
        TZrTATradeItem* trade = FDefine->FindTradeItem(broker->BrokerID);
        for (const std::string& id : broker->OrderTradeApps) {
            const std::int32_t app = platform::text::parseInt32(id).value_or(-1);
            if (trade && trade->FindAppByID(app))
                AddRow(trade, app, i++);
        }
    }
    // With the template 26 high a row takes 29 pixels, so three rows put lblSpan at 3 * 29 + 8 =
    // 95.
    const int rowHeight = rzprgrsbrExample->height() + 3;
    lblSpan->move(rzprgrsbrExample->x(), i * rowHeight + 8);
    container->resize(btnExample->x() + btnExample->width() + 10, lblSpan->y() + lblSpan->height() + 8);
    const int width = btnExample->x() + btnExample->width() + 30;
    // Up to eight rows the window grows with its content. Beyond that it stays at 8 * 29 + 40 =
    // 272 and the scroll area reaches the rest.
    const int height = i <= 8 ? lblSpan->y() + lblSpan->height() + 32 : 8 * rowHeight + 40;
    resize(width, height);
    scrlbxContainer->setGeometry(0, 0, width, height);
    for (int n = 0; n < FUserAssociate->Count(); ++n) {
        const TZrAssociateItemPtr item = FUserAssociate->GetItem(n);
        if (TZrOEMItemPanel* row = FindRow(item->TradeItem(), item->AppID())) {
            // The link goes both ways: RowOf finds the row by AssociatorItem, and the item gets
            // the row as its panel.
            row->AssociatorItem = item;
            item->SetPanel(row);
            setBarBackground(row->ProgressBar, Qt::white);
            SetStatus(*row, TBSDelete);
        }
    }
    for (int n = 0; n < FUserAssociate->OEMTradeItemCount(); ++n) {
        const TZrAssociateItemPtr c = FUserAssociate->GetOEMTradeItem(n);
        if (TZrOEMItemPanel* row = FindRow(c->TradeItem(), c->AppID()))
            btnExampleClick(row);
    }
}

// Makes the row at place APosition. The widgets belong to container, the record that points to
// them to FRows. The broker must have the application AAppID, since its name is read without a
// check; the caller looks it up first.
void TfrmOEMSetting::AddRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID, int APosition) {
    auto row = std::make_unique<TZrOEMItemPanel>();
    row->ProgressBar = new TZrOEMProgressBar(container);
    row->ProgressBar->setGeometry(rzprgrsbrExample->geometry());
    row->ProgressBar->move(rzprgrsbrExample->x(), APosition * (rzprgrsbrExample->height() + 3) + 8);
    row->ProgressBar->setRange(0, 100);
    row->ProgressBar->setTextVisible(false);
    row->ProgressBar->Caption = ATradeItem->TradeDisplayName() + " - " + ATradeItem->FindAppByID(AAppID)->DisplayName;
    row->ProgressBar->show();
    row->Button = new QPushButton(container);
    row->Button->setGeometry(btnExample->geometry());
    row->Button->move(btnExample->x(), APosition * (btnExample->height() + 3) + 8);
    row->Button->show();
    row->TradeItem = ATradeItem;
    row->AppID = AAppID;
    // The click handler keeps this raw pointer. It stays good when FRows grows, because the vector
    // moves the unique_ptr and not the record behind it.
    TZrOEMItemPanel* raw = row.get();
    connect(row->Button, &QPushButton::clicked, this,
            [this, raw] { core::Guarded(this, [&] { btnExampleClick(raw); }); });
    FRows.push_back(std::move(row));
    // The row still has TBSNone, so this call passes the test for an unchanged status. With no
    // item bound yet it leaves IsAssociated alone.
    SetStatus(*raw, TBSInstall);
}

// Moves a row to a state and makes what is shown follow. Setting the state it already has does
// nothing, so a repeated message does not reset the bar or the icon.
void TfrmOEMSetting::SetStatus(TZrOEMItemPanel& ARow, TButtonStatus AStatus) {
    if (ARow.Status == AStatus)
        return;
    ARow.Status = AStatus;
    switch (AStatus) {
        case TBSInstall:
            ARow.Button->setText("安装");
            ARow.ProgressBar->SetImagePath("");
            setBarBackground(ARow.ProgressBar, QColor(234, 231, 222));
            ARow.ProgressBar->setValue(0);
            // StartInstall refuses an application whose flag is set, so the flag is cleared here
            // to let the button install again.
            if (ARow.AssociatorItem)
                if (const PZrTATradeAppInfo app = ARow.AssociatorItem->App())
                    app->IsAssociated = false;
            ARow.Button->setEnabled(true);
            break;
        case TBSCancel:
            // A disabled button sends no clicks, so the user cannot act on the row in this state;
            // CancelRunningDownloads calls btnExampleClick directly.
            ARow.Button->setEnabled(false);
            ARow.Button->setText("安装");
            break;
        case TBSDelete: {
            AddTALog("开始设置可删除状态。。。");
            AddTALog("设置显示caption。。。");
            ARow.Button->setText("删除");
            AddTALog("设置安装进度条显示图标。。。");
            ARow.ProgressBar->SetImagePath(ARow.TradeItem->LocalIconFileName().string());
            AddTALog("设置交易软件安装状态为已安装。。。");
            const PZrTATradeAppInfo app = ARow.TradeItem->FindAppByID(ARow.AppID);
            if (app)
                app->IsAssociated = true;
            setBarBackground(ARow.ProgressBar, Qt::white);
            ARow.ProgressBar->setValue(0);
            AddTALog((app ? app->DisplayName : std::string()) + " 面板条目显示完成。转为可删除状态。。。");
            ARow.Button->setEnabled(true);
            break;
        }
        case TBSNone:
            break;
    }
}

void TfrmOEMSetting::btnExampleClick(TZrOEMItemPanel* ARow) {
    FThread.check();
    switch (ARow->Status) {
        case TBSInstall:
            if (StartInstall(*ARow))
                SetStatus(*ARow, TBSCancel);
            break;
        case TBSCancel:
            if (ARow->AssociatorItem && ARow->AssociatorItem->DoCancelDownload())
                RemoveRow(ARow->TradeItem, ARow->AppID, true, true);
            break;
        case TBSDelete:
            RemoveRow(ARow->TradeItem, ARow->AppID, true, true);
            break;
        case TBSNone:
            break;
    }
}

bool TfrmOEMSetting::StartInstall(TZrOEMItemPanel& ARow) {
    if (!ARow.TradeItem || !FUserAssociate)
        return false;
    const PZrTATradeAppInfo app = ARow.TradeItem->FindAppByID(ARow.AppID);
    if (!app || app->IsAssociated)
        return false;
    // Set before the download starts, so a second start of the same application ends at the check
    // above.
    app->IsAssociated = true;
    const TZrAssociateItemPtr item = FUserAssociate->FindOrAddItem(ARow.TradeItem, ARow.AppID);
    // Bound before SetStatus and InitializeApp, because ItemMessage drops a message whose item no
    // row holds.
    ARow.AssociatorItem = item;
    item->SetPanel(&ARow);
    AddTALog("开始准备下载 " + app->DisplayName);
    item->SetStatus(asPrepareDownload);
    item->InitializeApp();
    return true;
}

// Takes over an installation another terminal made. The association file decides and not the
// notice: if it does not list the application, the row stays as it is. The row's change to
// TBSDelete then sets IsAssociated.
void TfrmOEMSetting::AssociateRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID) {
    TZrOEMItemPanel* row = FindRow(ATradeItem, AAppID);
    if (!row || !FUserAssociate->ListedInFile(ATradeItem, AAppID))
        return;
    const TZrAssociateItemPtr item = FUserAssociate->FindOrAddItem(ATradeItem, AAppID);
    row->AssociatorItem = item;
    item->SetPanel(row);
    item->SetStatusField(asAssociated);
    SetStatus(*row, TBSDelete);
}

// With ADeleteFiles the program is deleted and the item leaves the list; without it just this
// terminal's state is reset. A row with no item, or with one already asUnknow, is left alone, so a
// repeated notice has no effect.
void TfrmOEMSetting::RemoveRow(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ASaved, bool ADeleteFiles) {
    TZrOEMItemPanel* row = FindRow(ATradeItem, AAppID);
    if (!row || !row->AssociatorItem || row->AssociatorItem->Status() == asUnknow)
        return;
    const TZrAssociateItemPtr item = row->AssociatorItem;
    if (ADeleteFiles) {
        item->SetSaved(ASaved);
        item->DeleteTradePrograme();
        FUserAssociate->DeleteItem(item);
    } else {
        // Another terminal removed it and its files.
        if (const PZrTATradeAppInfo app = item->App())
            app->IsAssociated = false;
        item->SetPanel(nullptr);
        item->SetStatusField(asUnknow);
    }
    // The row still holds the item here, and through it SetStatus clears IsAssociated.
    SetStatus(*row, TBSInstall);
}

// A removal notice alone is not enough: the file must also have stopped listing the application.
void TfrmOEMSetting::OtherTerminal(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ARemoval) {
    if (!ARemoval)
        AssociateRow(ATradeItem, AAppID);
    else if (!FUserAssociate->ListedInFile(ATradeItem, AAppID))
        RemoveRow(ATradeItem, AAppID, false, false);
}

TZrOEMItemPanel* TfrmOEMSetting::FindRow(const TZrTATradeItem* ATradeItem, std::int32_t AAppID) const {
    for (const auto& row : FRows)
        if (row->TradeItem == ATradeItem && row->AppID == AAppID)
            return row.get();
    return nullptr;
}

TZrOEMItemPanel* TfrmOEMSetting::RowOf(const TZrUserAssociateItem* AItem) const {
    for (const auto& row : FRows)
        if (row->AssociatorItem.get() == AItem)
            return row.get();
    return nullptr;
}

void TfrmOEMSetting::ItemMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) {
    {
        TZrOEMItemPanel* row = RowOf(AItem.get());
        if (!row)
            return;
        switch (AMessage) {
            case kTAPackageStored:
                row->ProgressBar->setValue(0);
                break;
            case kTAPackageFailed:
                row->ProgressBar->setValue(0);
                // TBSInstall also clears IsAssociated, which allows another try.
                SetStatus(*row, TBSInstall);
                break;
            case kTAUnzipped:
                AddTALog("接受解压成功消息。。。");
                SetStatus(*row, TBSDelete);
                break;
            case kTAUnzipFailed:
            case kTAIconFailed:
                SetStatus(*row, TBSInstall);
                break;
            case kTAIconStored:
                AddTALog("接受图标下载成功消息。。。");
                break;
            case kTAProgress:
                if (ALParam != 0) {
                    if (ALParam != row->ProgressBar->value())
                        AddTALog(AItem->GetTradeAppName() + " 下载进度：" + std::to_string(ALParam));
                    // The progress is in the low 16 bits: 65578 gives 42. If the item is no longer
                    // downloading, a late message sets the bar to 0.
                    row->ProgressBar->setValue(AItem->Status() == asDownloading ? (ALParam & 0xFFFF) : 0);
                }
                break;
            default:
                break;
        }
    }
}

// Counts down because cancelling a row leads to RemoveRow and DeleteItem, which can shorten the
// list. Counting up, the item that moved into the freed index would be skipped.
void TfrmOEMSetting::CancelRunningDownloads() {
    for (int i = FUserAssociate->Count() - 1; i >= 0; --i) {
        const TZrAssociateItemPtr item = FUserAssociate->GetItem(i);
        const TZrAssociateStatus s = item->Status();
        TZrOEMItemPanel* row = RowOf(item.get());
        if (s != asInstalling && s != asInstalled && s != asAssociated && row && row->Status == TBSCancel)
            btnExampleClick(row);
    }
}

}  // namespace research::trade::ui
