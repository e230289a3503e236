/*
 * Lets the user pick brokers' applications on a stock page and a futures page and shows the
 * installed ones as panels below. Menu choices, the two advertisement areas and the default
 * installs meet in InstallApp, which marks the application, makes a panel and starts the download.
 * ItemMessage then takes the panel through its stages, and a failure ends in UninstallItem.
 * FPanels maps an association item to its panel and must lose the entry when the item goes.
 * Positions are computed by hand, so ArrangePanels has to follow when panels come or go.
 */
#include "research/trade/ui/ufrmTradeSettings.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFont>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/ipc/Ipc.h"
#include "platform/text/Text.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/uZrBmpButton.h"

namespace research::trade::ui {

namespace {

// Sizes in pixels. ArrangePanels and AddItemPanel share the panel size, so the grid and the
// panel's inner layout change together.
constexpr int kPanelWidth = 90;
constexpr int kPanelHeight = 100;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 20;
constexpr int kCatalogLabelWidth = 50;

QString settingsText(const std::string& AText) { return QString::fromStdString(AText); }

// The two pictures of a broker button: a plus, red under the mouse.
QPixmap brokerPicture(bool AHot) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QPen(AHot ? QColor(200, 0, 0) : QColor(0, 100, 0), 2));
    painter.drawLine(3, 8, 13, 8);
    painter.drawLine(8, 3, 8, 13);
    return p;
}

QToolButton* smallButton(QWidget* AParent, const char* AText) {
    auto* b = new QToolButton(AParent);
    b->setText(AText);
    b->setAutoRaise(true);
    b->resize(16, 16);
    return b;
}

}  // namespace

// Returns a reference to the one shared function, so a caller can put another in its place;
// BrokerButtonClick allows for an empty one. The default compares the scheme, so an address
// written without one is logged and not opened.
std::function<void(const std::string&)>& TfrmTradeSettings::OpenWebSite() {
    static std::function<void(const std::string&)> open = [](const std::string& AUrl) {
        // Web pages only, never a program or a local file.
        const QUrl url(settingsText(AUrl));
        if (url.scheme() == "http" || url.scheme() == "https")
            QDesktopServices::openUrl(url);
        else
            AddTALog("不是网页地址，未打开: " + AUrl);
    };
    return open;
}

// Builds the fixed window: two tab pages, the box of installed panels and the exit bar. Broker
// buttons and panels come later in ShowTradeItemSettings, when the definitions are set.
TfrmTradeSettings::TfrmTradeSettings(QWidget* AOwner)
    : TZrTradeFormBase(AOwner, "frmTradeSettings"), FAllowBackgroundDownload(TAShared().TAMainClosing) {
    setFixedSize(780, 540);
    rzpgcntrl1 = new QTabWidget(this);
    rzpgcntrl1->setGeometry(5, 5, 770, 300);
    rzpgcntrl1->setStyleSheet("QTabBar::tab:selected { background: red; color: white; }");
    // Both pages have the same build. The reference parameters hand the new widgets back into the
    // members, and the advertisement frame sits directly above the panel so that
    // ApplyAdvertisements can give its room to the panel.
    auto makePage = [&](const char* ATitle, QFrame*& AAd, QLabel*& APicture, QLabel*& AName, QLabel*& AComment,
                        QWidget*& APanel, QScrollArea*& ABox, const char* AName0, const char* AComment0) {
        QWidget* page = new QWidget;
        rzpgcntrl1->addTab(page, ATitle);
        AAd = new QFrame(page);
        AAd->setGeometry(5, 5, 755, 60);
        AAd->setFrameShape(QFrame::StyledPanel);
        APicture = new QLabel(AAd);
        APicture->setGeometry(5, 5, 50, 50);
        APicture->setScaledContents(true);
        QPixmap picture(50, 50);
        picture.fill(QColor(200, 30, 30));
        APicture->setPixmap(picture);
        AName = new QLabel(AName0, AAd);
        AName->setGeometry(65, 6, 400, 20);
        AComment = new QLabel(AComment0, AAd);
        AComment->setGeometry(65, 30, 680, 26);
        AComment->setWordWrap(true);
        APanel = new QWidget(page);
        APanel->setGeometry(5, 70, 755, 195);
        ABox = new QScrollArea(APanel);
        ABox->setGeometry(0, 0, APanel->width() - 1, APanel->height() - 1);
        ABox->setWidget(new QWidget);
        // BuildBrokerButtons later changes the height alone, so this width stays.
        ABox->widget()->resize(735, 180);
        return page;
    };
    rztbshtTabSheet1 = makePage("证券交易", pnlStockTarskAd, imgStockZelm, lblstockZelm, lbl2, rzpnl2, scrlbxStock,
                                "Zelm超级交易终端", "Zelm超级交易终端支持Zelm模拟交易。");
    rztbshtTabSheet2 =
        makePage("期货交易", pnlFutureTarskAd, imgFutureZelm, lblFutureZelm, lbl1, rzpnl3, scrlbxFuture,
                 "Zelm超级期货终端", "支持所有通过CTP接入的期货经纪商，\n例如各大期货公司的CTP交易通道。");
    btnDeleteTraderItem = new TZrBmpButton(this);
    btnDeleteTraderItem->setGeometry(700, 310, 75, 20);
    btnDeleteTraderItem->SetCaption("-");
    btnDeleteTraderItem->OnClick = [this](TZrBmpButton*) { btnDeleteTraderItemClick(); };
    rzgrpbx1 = new QGroupBox("已安装交易软件", this);
    rzgrpbx1->setGeometry(5, 330, 770, 150);
    scrlbxInstalled = new QScrollArea(rzgrpbx1);
    scrlbxInstalled->setGeometry(10, 20, 750, 120);
    installedBox = new QWidget;
    installedBox->resize(746, 102);
    scrlbxInstalled->setWidget(installedBox);
    // A one-pixel marker at the top of the box; ArrangePanels adds its y to the rows of the grid.
    lblCoordinate = new QLabel(installedBox);
    lblCoordinate->setGeometry(0, 0, 1, 1);
    rzpnlExit = new QWidget(this);
    rzpnlExit->setGeometry(5, 490, 770, 45);
    lbl3 = new QLabel("说明：点击‘+’选择安装经纪商交易程序，点击‘-’删除所选经纪商交易程序", rzpnlExit);
    lbl3->setGeometry(5, 10, 600, 24);
    btnExit = new QPushButton("退出", rzpnlExit);
    btnExit->setGeometry(680, 8, 80, 28);
    connect(btnExit, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnExitClick(); }); });
    // One menu serves the broker buttons and is refilled per click. popup returns at once, so the
    // menu has to outlive the handler that opens it.
    FAppsMenu = new QMenu(this);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlStockTarskAd, imgStockZelm, lblstockZelm, lbl2,
                                                      pnlFutureTarskAd, imgFutureZelm, lblFutureZelm, lbl1}) {
        // Labels and frames have no click signal, so their mouse presses are caught in
        // eventFilter.
        w->installEventFilter(this);
        w->setCursor(Qt::ArrowCursor);
    }
}

// Turns a left press on a part of an advertisement into the install of that page's own terminal.
// Other events go on to the base class.
bool TfrmTradeSettings::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        const bool stock =
            AWatched == pnlStockTarskAd || AWatched == imgStockZelm || AWatched == lblstockZelm || AWatched == lbl2;
        const bool future =
            AWatched == pnlFutureTarskAd || AWatched == imgFutureZelm || AWatched == lblFutureZelm || AWatched == lbl1;
        if (stock || future) {
            core::Guarded(this, [&] { stock ? imgStockZelmClick() : imgFutureZelmClick(); });
            // The press ends here. Passed on, a label's press could reach the frame behind it,
            // which is watched too, and be handled again.
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// The list of waiting icon labels is used under TAIconLock, so it is emptied under the lock as
// well.
TfrmTradeSettings::~TfrmTradeSettings() {
    TAShared().TAIconLock.lock();
    FPendingDisplayImageList.clear();
    TAShared().TAIconLock.unlock();
}

// Fills the window from the definitions and the associations, and returns at once if one of them
// is not set. The order matters: existing associations get panels first, then the requested and
// the default installs start, and the advertisements come last.
void TfrmTradeSettings::ShowTradeItemSettings() {
    FThread.check();
    if (!FDefine || !FUserAssociate)
        return;
    installedBox->resize(746, 102);
    lblstockZelm->setText("Zelm超级交易终端(未安装)");
    lblFutureZelm->setText("Zelm期货交易终端(未安装)");
    scrlbxFuture->resize(rzpnl3->width() - 1, rzpnl3->height() - 1);
    BuildBrokerButtons(FDefine->StockTrader(), scrlbxStock->widget(), false);
    BuildBrokerButtons(FDefine->FutureTrader(), scrlbxFuture->widget(), true);
    // Just finished associations get a panel here; an item in another state has none until
    // InstallApp makes it.
    for (int i = 0; i < FUserAssociate->Count(); ++i)
        if (const TZrAssociateItemPtr item = FUserAssociate->GetItem(i); item->Status() == asAssociated)
            AddItemPanel(item, false);
    ArrangePanels();
    for (int i = 0; i < FUserAssociate->OEMTradeItemCount(); ++i) {
        const TZrAssociateItemPtr c = FUserAssociate->GetOEMTradeItem(i);
        InstallApp(c->TradeItem(), c->AppID());
    }
    rzpgcntrl1->setCurrentWidget(rztbshtTabSheet1);
    // An id that is no number becomes -1, and InstallApp gives up unless the broker has an
    // application with that id.
    for (const auto& [id, trade] : FDefine->GetDefaultInstallTradeItem())
        InstallApp(trade, platform::text::parseInt32(id).value_or(-1));
    // Comes last because a caption from the advertisement replaces the installed or not installed
    // text that the steps above put in the same label.
    ApplyAdvertisements();
}

// Places one page's broker buttons in rows of eight below each other, with the catalog's name at
// the left. Buttons and labels are also kept in the lists that BrokerButtons and CatalogLabel
// read.
void TfrmTradeSettings::BuildBrokerButtons(const std::vector<TZrTACatalog>& AList, QWidget* ABox, bool AFutures) {
    int top = 5;
    int bottom = top;
    for (const TZrTACatalog& catalog : AList) {
        auto* label = new QLabel(ABox);
        core::ui::SetOutsideText(label, catalog.Name);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            "color: red; font-family: \"微软雅黑\"; font-size: 12pt; font-weight: bold; font-style: italic;");
        label->setGeometry(15, top, kCatalogLabelWidth, 20);
        // Shown again below if the catalog has a button. The label is stored either way, so an
        // index in the list is the catalog's index.
        label->hide();
        (AFutures ? FFutureLabels : FStockLabels).push_back(label);
        int i = 0, lastTop = -1;
        for (const auto& item : catalog.Items) {
            // The two own terminals are installed from the advertisement areas and get no button
            // here. Skipping them before i grows leaves no hole in the row.
            if (item.get() == FDefine->ZelmStockTerminal() || item.get() == FDefine->ZelmFutureTerminal())
                continue;
            auto* button = new TZrBmpButton(ABox);
            button->SetBorderColor(0xC0C0C0);
            // For i = 10 this gives the third column, 2 * 85 + 70 = 240, in the second row, 24
            // pixels below the first.
            const int left = (i % 8) * (kButtonWidth + 10) + kCatalogLabelWidth + 20;
            lastTop = top + (i / 8) * (kButtonHeight + 4);
            button->setGeometry(left, lastTop, kButtonWidth, kButtonHeight);
            button->SetImages({brokerPicture(false), brokerPicture(true)});
            button->SetImageIndex(0);
            button->SetImageIndexMouseOver(1);
            // A bare pointer that BrokerButtonClick casts back to the trade item, so the
            // definitions must outlive the buttons.
            button->Tag = item.get();
            button->SetCaption(item->TradeDisplayName());
            // The name the end-to-end walk finds the broker's button by.
            button->setObjectName(settingsText(item->TradeDisplayName()));
            button->setCursor(Qt::ArrowCursor);
            button->OnClick = [this](TZrBmpButton* AButton) { BrokerButtonClick(AButton); };
            button->show();
            (AFutures ? FFutureButtons : FStockButtons).push_back(button);
            ++i;
        }
        // A catalog without buttons takes no room. After ten buttons from top 5, lastTop is 29, so
        // the next catalog starts at 59 and bottom is 49.
        if (i > 0) {
            label->show();
            top = lastTop + 30;
            bottom = lastTop + kButtonHeight;
        }
    }
    ABox->resize(ABox->width(), std::max(180, bottom + 10));
}

// Offers the broker's applications in a menu. A broker without applications has its web site
// opened instead, if it names one.
void TfrmTradeSettings::BrokerButtonClick(TZrBmpButton* AButton) {
    FThread.check();
    auto* trade = static_cast<TZrTATradeItem*>(const_cast<void*>(AButton->Tag));
    if (!trade)
        return;
    FAppsMenu->clear();
    if (trade->AppsCount() == 0) {
        const std::string site(platform::text::trim(trade->WebSite()));
        if (!site.empty() && OpenWebSite())
            OpenWebSite()(site);
        return;
    }
    for (int i = 0; i < trade->AppsCount(); ++i) {
        const PZrTATradeAppInfo app = trade->GetAppInfo(i);
        if (i > 0)
            FAppsMenu->addSeparator();
        QAction* action = FAppsMenu->addAction(settingsText(app->DisplayName + (app->IsAssociated ? "(已安装)" : "")));
        // An installed or already started application stays in the menu but cannot be chosen.
        action->setEnabled(!app->IsAssociated);
        // The action keeps the id and not the application record; InstallApp looks the record up
        // again when the action fires.
        const std::int32_t id = app->AppID;
        connect(action, &QAction::triggered, this,
                [this, trade, id] { core::Guarded(this, [&] { InstallApp(trade, id); }); });
    }
    FAppsMenu->popup(QCursor::pos());
}

// Starts the installation of one application. A null broker, an unknown id or an application
// already marked ends it silently, so callers may pass a whole list without checking.
void TfrmTradeSettings::InstallApp(TZrTATradeItem* ATradeItem, std::int32_t AAppID) {
    FThread.check();
    if (!ATradeItem || !FUserAssociate)
        return;
    const PZrTATradeAppInfo app = ATradeItem->FindAppByID(AAppID);
    if (!app || app->IsAssociated)
        return;
    // Marked before the download begins, so a second click or a default install of the same
    // application does not start another.
    app->IsAssociated = true;
    const TZrAssociateItemPtr item = FUserAssociate->FindOrAddItem(ATradeItem, AAppID);
    // The status comes first because ArrangePanels passes over items that are asUnknow.
    item->SetStatus(asPrepareDownload);
    AddItemPanel(item, true);
    ArrangePanels();
    // The panel must exist by now: ItemMessage drops messages for an item without one.
    item->InitializeApp();
    ScrollInstalledToBottom();
}

// Shows an application that another terminal installed. Nothing is downloaded; the item goes
// straight to asAssociated and gets a finished panel.
void TfrmTradeSettings::AssociateApp(TZrTATradeItem* ATradeItem, std::int32_t AAppID) {
    FThread.check();
    if (!ATradeItem || !FUserAssociate)
        return;
    const PZrTATradeAppInfo app = ATradeItem->FindAppByID(AAppID);
    // What the file says decides: another terminal's notice only asks us
    // to look.
    if (!app || app->IsAssociated || !FUserAssociate->ListedInFile(ATradeItem, AAppID))
        return;
    app->IsAssociated = true;
    const TZrAssociateItemPtr item = FUserAssociate->FindOrAddItem(ATradeItem, AAppID);
    // No notice of our own: the other terminal made this one.
    item->SetStatusField(asAssociated);
    // As SetStatusField sends no notice, the listener is told of the new association here.
    if (FUserAssociate->OnListChanged)
        FUserAssociate->OnListChanged();
    AddItemPanel(item, false);
    ArrangePanels();
    ScrollInstalledToBottom();
}

// Takes an application off the window after another terminal removed it. It acts on a finished
// association that the file no longer lists, so a download running here is not touched by the
// notice.
void TfrmTradeSettings::RemoveOnNotice(TZrTATradeItem* ATradeItem, std::int32_t AAppID) {
    const TZrAssociateItemPtr item = FUserAssociate->FindAssociate(ATradeItem, AAppID);
    if (!item || item->Status() != asAssociated || FUserAssociate->ListedInFile(ATradeItem, AAppID))
        return;
    // The other terminal removed the files; here only what is shown goes.
    if (const PZrTATradeAppInfo app = item->App())
        app->IsAssociated = false;
    if (ATradeItem == FDefine->ZelmStockTerminal())
        lblstockZelm->setText("Zelm超级交易终端(未安装)");
    if (ATradeItem == FDefine->ZelmFutureTerminal())
        lblFutureZelm->setText("Zelm期货交易终端(未安装)");
    if (TAssociatedItemPanel* panel = PanelOf(item.get())) {
        panel->hide();
        panel->deleteLater();
    }
    // The map entry and the item's pointer to the panel are both dropped, since the panel is
    // deleted once control returns to the event loop. Unlike in UninstallItem, the item stays in
    // the list and asUnknow keeps it out of ArrangePanels.
    FPanels.erase(item.get());
    item->SetPanel(nullptr);
    item->SetStatusField(asUnknow);
    if (FUserAssociate->OnListChanged)
        FUserAssociate->OnListChanged();
    ArrangePanels();
}

// Makes the panel of an item and links the two. ADownloading chooses between the progress bar with
// a waiting icon and the name with the stored icon. The caller must call ArrangePanels afterwards,
// as the panel gets no position here.
TAssociatedItemPanel* TfrmTradeSettings::AddItemPanel(const TZrAssociateItemPtr& AItem, bool ADownloading) {
    if (TAssociatedItemPanel* existing = PanelOf(AItem.get())) {
        // deleteLater works after this call, so the old panel is hidden at once; otherwise it
        // would show beside the new one until then.
        existing->hide();
        existing->deleteLater();
    }
    auto* panel = new TAssociatedItemPanel(installedBox);
    panel->resize(kPanelWidth, kPanelHeight);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(234, 231, 222));
    panel->setPalette(pal);
    panel->Icon = new QLabel(panel);
    panel->Icon->setScaledContents(true);
    // Centres the icon above the two text lines: x = (90 - 56) / 2 = 17 and y = (100 - 56 - 36) /
    // 2 = 4.
    panel->Icon->setGeometry((kPanelWidth - 56) / 2, (kPanelHeight - 56 - 36) / 2, 56, 56);
    TZrTATradeItem* trade = AItem->TradeItem();
    {
        // The lock covers the look at the file and the entry in the waiting list, so code under
        // the same lock cannot come between and leave this label without its icon.
        std::lock_guard lock(TAShared().TAIconLock);
        const auto icon = trade->LocalIconFileName();
        QPixmap picture;
        std::error_code ec;
        // A label whose icon is not there or does not load waits under the file name until
        // kTAIconStored. Two applications of one broker use the same file and can both wait under
        // it. The QPointer turns null if the panel goes first.
        if (!ADownloading && std::filesystem::exists(icon, ec) && picture.load(settingsText(icon.string())))
            panel->Icon->setPixmap(picture);
        else
            FPendingDisplayImageList.emplace(icon.filename().string(), QPointer<QLabel>(panel->Icon));
    }
    panel->CancelAssociated = smallButton(panel, "×");
    panel->CancelAssociated->move(kPanelWidth - panel->CancelAssociated->width() - 2, 0);
    panel->CancelAssociated->setToolTip("删除");
    panel->CancelAssociated->setVisible(!ADownloading && FDisplayCancelAssociateButton);
    // The guarded pointer becomes null when the panel is deleted, so a late click finds nothing to
    // act on.
    connect(panel->CancelAssociated, &QToolButton::clicked, this, [this, p = QPointer<TAssociatedItemPanel>(panel)] {
        core::Guarded(this, [&] {
            if (p)
                CancelAssociateClick(p);
        });
    });
    // Names of some length still fit the panel's 88 pixels.
    QFont small = panel->font();
    small.setPixelSize(11);
    panel->BrokerLable = new QLabel(panel);
    core::ui::SetOutsideText(panel->BrokerLable, AItem->GetTradeItemName());
    panel->BrokerLable->setFont(small);
    panel->BrokerLable->setAlignment(Qt::AlignCenter);
    panel->BrokerLable->setGeometry(1, kPanelHeight - 35, kPanelWidth - 2, 18);
    panel->CancelDownload = smallButton(panel, "-");
    panel->CancelDownload->setToolTip("取消安装");
    panel->CancelDownload->move(
        panel->BrokerLable->x() + panel->BrokerLable->width() - panel->CancelDownload->width() - 2,
        panel->BrokerLable->y() + 1);
    panel->CancelDownload->hide();
    connect(panel->CancelDownload, &QToolButton::clicked, this, [this, p = QPointer<TAssociatedItemPanel>(panel)] {
        core::Guarded(this, [&] {
            if (p)
                CancelDownloadClick(p);
        });
    });
    if (trade == FDefine->ZelmStockTerminal())
        lblstockZelm->setText("Zelm超级交易终端");
    if (trade == FDefine->ZelmFutureTerminal())
        lblFutureZelm->setText("Zelm期货交易终端");
    panel->AppName = new QLabel(panel);
    core::ui::SetOutsideText(panel->AppName, AItem->GetTradeAppName());
    panel->AppName->setFont(small);
    panel->AppName->setAlignment(Qt::AlignCenter);
    panel->AppName->setGeometry(1, panel->BrokerLable->y() + panel->BrokerLable->height(), kPanelWidth - 2, 18);
    panel->ProgressBar = new QProgressBar(panel);
    // Bar and name share one place; ADownloading decides below which of the two is seen.
    panel->ProgressBar->setGeometry(panel->AppName->geometry());
    panel->ProgressBar->setRange(0, 100);
    panel->ProgressBar->setValue(0);
    panel->ProgressBar->setTextVisible(true);
    // The item knows its panel and the panel holds its item. The click handlers start from the
    // panel, ItemMessage from the item through FPanels.
    AItem->SetPanel(panel);
    panel->AssociatorItem = AItem;
    panel->TradeItem = trade;
    panel->AppName->setVisible(!ADownloading);
    panel->ProgressBar->setVisible(ADownloading);
    panel->show();
    FPanels[AItem.get()] = panel;
    return panel;
}

// Puts the visible panels into a grid. The order is the association list's, with OnTop items moved
// ahead and the two own terminals ahead of those.
void TfrmTradeSettings::ArrangePanels() {
    if (!FUserAssociate)
        return;
    const int scroll = scrlbxInstalled->verticalScrollBar()->value();
    std::vector<TAssociatedItemPanel*> order;
    for (int i = 0; i < FUserAssociate->Count(); ++i) {
        const TZrAssociateItemPtr item = FUserAssociate->GetItem(i);
        TAssociatedItemPanel* panel = PanelOf(item.get());
        // isHidden looks at the panel's own state, so the layout also works before the window is
        // shown.
        if (item->Status() != asUnknow && panel && !panel->isHidden())
            order.push_back(panel);
    }
    // The stable form keeps the list's order within both groups.
    std::stable_partition(order.begin(), order.end(),
                          [](TAssociatedItemPanel* p) { return p->AssociatorItem && p->AssociatorItem->OnTop(); });
    // Each own terminal found goes to the front, so the stock terminal, handled last, ends up
    // first. With F for futures and S for stock, A F B S becomes F A B S and then S F A B.
    for (const TZrTATradeItem* own : {FDefine->ZelmFutureTerminal(), FDefine->ZelmStockTerminal()}) {
        if (!own)
            continue;
        const auto it =
            std::find_if(order.rbegin(), order.rend(), [own](TAssociatedItemPanel* p) { return p->TradeItem == own; });
        if (it != order.rend()) {
            TAssociatedItemPanel* p = *it;
            // A reverse iterator's base is one place further on; next(it).base() is the very
            // element it points to.
            order.erase(std::next(it).base());
            order.insert(order.begin(), p);
        }
    }
    // A width of 746 gives 746 / 90 = 8 columns. The ninth panel, n = 8, goes to x = 0 and y =
    // 102.
    const int columns = std::max(1, installedBox->width() / kPanelWidth);
    int bottom = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int n = static_cast<int>(i);
        order[i]->move((n % columns) * (kPanelWidth + 2), (n / columns) * (kPanelHeight + 2) + lblCoordinate->y());
        bottom = order[i]->y() + kPanelHeight;
    }
    installedBox->resize(installedBox->width(), std::max(102, bottom));
    // The resize can move the scroll bar, so the place read at the start is set again.
    scrlbxInstalled->verticalScrollBar()->setValue(scroll);
}

// Brings the end of the list into view. It has to run after ArrangePanels, which sets the height
// that the scroll bar's maximum depends on.
void TfrmTradeSettings::ScrollInstalledToBottom() {
    scrlbxInstalled->verticalScrollBar()->setValue(scrlbxInstalled->verticalScrollBar()->maximum());
}

void TfrmTradeSettings::CancelAssociateClick(TAssociatedItemPanel* APanel) {
    FThread.check();
    // A copy is needed: UninstallItem takes the pointer by reference and clears the panel's own
    // one on the way.
    const TZrAssociateItemPtr item = APanel->AssociatorItem;
    if (!item)
        return;
    item->SetSaved(true);
    UninstallItem(item);
}

// Goes on to remove the item if DoCancelDownload agrees; otherwise item and panel stay as they
// are.
void TfrmTradeSettings::CancelDownloadClick(TAssociatedItemPanel* APanel) {
    FThread.check();
    const TZrAssociateItemPtr item = APanel->AssociatorItem;
    if (item && item->DoCancelDownload())
        CancelAssociateClick(APanel);
}

// Deletes the program and, if that succeeds, takes the application out of the flags, the window
// and the list. An item that the associations no longer hold is ignored.
void TfrmTradeSettings::UninstallItem(const TZrAssociateItemPtr& AItem) {
    FThread.check();
    if (!AItem || !FUserAssociate || !FUserAssociate->Holds(AItem.get()))
        return;
    // On failure the user is told and nothing else changes, so the panel stays and the removal can
    // be repeated.
    if (!AItem->DeleteTradePrograme()) {
        TAShared().Error("无法卸载，请重启计算机后重新执行删除。", "提示");
        return;
    }
    if (const PZrTATradeAppInfo app = AItem->App())
        app->IsAssociated = false;
    if (AItem->TradeItem() == FDefine->ZelmStockTerminal())
        lblstockZelm->setText("Zelm超级交易终端(未安装)");
    if (AItem->TradeItem() == FDefine->ZelmFutureTerminal())
        lblFutureZelm->setText("Zelm期货交易终端(未安装)");
    if (TAssociatedItemPanel* panel = PanelOf(AItem.get())) {
        panel->hide();
        panel->AssociatorItem = nullptr;
        // Deletion is put off because this call can come from a click on the panel's own button,
        // which must survive its handler.
        panel->deleteLater();
    }
    // The map is keyed by the item's address, so the entry goes before the list lets go of the
    // item.
    FPanels.erase(AItem.get());
    FUserAssociate->DeleteItem(AItem);
    ArrangePanels();
}

// Switches the delete buttons on the finished panels on or off. Panels finished later read the
// same flag in AddItemPanel and ItemMessage.
void TfrmTradeSettings::btnDeleteTraderItemClick() {
    FThread.check();
    FDisplayCancelAssociateButton = !FDisplayCancelAssociateButton;
    for (const auto& [item, panel] : FPanels)
        if (panel && panel->AssociatorItem && panel->AssociatorItem->Status() == asAssociated)
            panel->CancelAssociated->setVisible(FDisplayCancelAssociateButton);
}

// Installs the own stock terminal's applications. InstallApp passes over those already marked, so
// repeated clicks do no harm.
void TfrmTradeSettings::imgStockZelmClick() {
    FThread.check();
    if (TZrTATradeItem* own = FDefine ? FDefine->ZelmStockTerminal() : nullptr)
        for (int i = 0; i < own->AppsCount(); ++i)
            InstallApp(own, own->GetAppInfo(i)->AppID);
}

void TfrmTradeSettings::imgFutureZelmClick() {
    FThread.check();
    if (TZrTATradeItem* own = FDefine ? FDefine->ZelmFutureTerminal() : nullptr)
        for (int i = 0; i < own->AppsCount(); ++i)
            InstallApp(own, own->GetAppInfo(i)->AppID);
}

void TfrmTradeSettings::btnExitClick() { close(); }

// Puts the advertisement texts and pictures into both pages, or gives the room of a switched-off
// one to the broker buttons.
void TfrmTradeSettings::ApplyAdvertisements() {
    struct Side {
        const TZrTAZelmAD& ad;
        QLabel* comment;
        QLabel* name;
        QLabel* picture;
        QWidget* panel;
        QFrame* adPanel;
        QScrollArea* box;
    };
    for (const Side& s :
         {Side{FDefine->ZelmStockAD(), lbl2, lblstockZelm, imgStockZelm, rzpnl2, pnlStockTarskAd, scrlbxStock},
          Side{FDefine->ZelmFutureAD(), lbl1, lblFutureZelm, imgFutureZelm, rzpnl3, pnlFutureTarskAd, scrlbxFuture}}) {
        // An empty text or a picture that does not load leaves what the label already shows.
        if (s.ad.Visible) {
            if (!s.ad.Comment.empty())
                core::ui::SetOutsideText(s.comment, s.ad.Comment);
            if (!s.ad.Caption.empty())
                core::ui::SetOutsideText(s.name, s.ad.Caption);
            QPixmap picture;
            if (!s.ad.ImagePath.empty() && picture.load(settingsText(s.ad.ImagePath)))
                s.picture->setPixmap(picture);
        } else {
            // The bottom edge stays and the top moves up to the advertisement's. A panel at y = 70
            // and 195 high ends at 265, so it moves to y = 5 and becomes 260 high.
            const int bottom = s.panel->y() + s.panel->height();
            s.panel->setGeometry(s.panel->x(), s.adPanel->y(), s.panel->width(), bottom - s.adPanel->y());
            s.box->resize(s.panel->width() - 1, s.panel->height() - 1);
        }
        s.adPanel->setVisible(s.ad.Visible);
    }
}

// Narrows the base rule: with background downloads allowed the answer is no, whatever the base
// class says.
bool TfrmTradeSettings::DownloadsNeedTheWindow() const {
    return !FAllowBackgroundDownload && TZrTradeFormBase::DownloadsNeedTheWindow();
}

// Counts down because a cancelled item can leave the list through UninstallItem, and the items not
// yet visited keep their indexes that way.
void TfrmTradeSettings::CancelRunningDownloads() {
    for (int i = FUserAssociate->Count() - 1; i >= 0; --i) {
        const TZrAssociateItemPtr item = FUserAssociate->GetItem(i);
        const TZrAssociateStatus s = item->Status();
        if (s == asInstalling || s == asInstalled || s == asAssociated)
            continue;
        if (TAssociatedItemPanel* panel = PanelOf(item.get()))
            CancelDownloadClick(panel);
    }
}

// The notice just picks the direction. Both methods look into the association file themselves
// before they change something.
void TfrmTradeSettings::OtherTerminal(TZrTATradeItem* ATradeItem, std::int32_t AAppID, bool ARemoval) {
    if (ARemoval)
        RemoveOnNotice(ATradeItem, AAppID);
    else
        AssociateApp(ATradeItem, AAppID);
}

// Null means either no entry or a panel that Qt has already deleted. The lookup uses find so that
// asking does not create an entry.
TAssociatedItemPanel* TfrmTradeSettings::PanelOf(const TZrUserAssociateItem* AItem) const {
    const auto it = FPanels.find(AItem);
    return it == FPanels.end() ? nullptr : it->second.data();
}

// Returns the panels as they are read on screen. The map's order says nothing about position, so
// they are sorted by row and then column: x = 184, y = 0 comes before x = 0, y = 102.
std::vector<TAssociatedItemPanel*> TfrmTradeSettings::Panels() const {
    std::vector<TAssociatedItemPanel*> out;
    for (const auto& [item, panel] : FPanels)
        if (panel && !panel->isHidden())
            out.push_back(panel);
    std::sort(out.begin(), out.end(), [](TAssociatedItemPanel* a, TAssociatedItemPanel* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return out;
}

std::vector<TZrBmpButton*> TfrmTradeSettings::BrokerButtons(bool AFutures) const {
    std::vector<TZrBmpButton*> out;
    for (const auto& b : AFutures ? FFutureButtons : FStockButtons)
        if (b)
            out.push_back(b);
    return out;
}

// AIndex counts catalogs, including those whose label is hidden for lack of buttons. An index out
// of range gives null.
QLabel* TfrmTradeSettings::CatalogLabel(bool AFutures, int AIndex) const {
    const auto& labels = AFutures ? FFutureLabels : FStockLabels;
    return AIndex >= 0 && AIndex < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(AIndex)].data()
                                                                   : nullptr;
}

// Moves an item's panel through the stages of its installation. The failure cases go through
// CancelAssociateClick, which clears the application's mark and lets the user try again.
void TfrmTradeSettings::ItemMessage(int AMessage, const TZrAssociateItemPtr& AItem, std::int32_t ALParam) {
    {
        TAssociatedItemPanel* panel = PanelOf(AItem.get());
        if (!panel)
            return;
        switch (AMessage) {
            case kTAPackageStored:
                // The download is over, so the name takes the bar's place and the cancel button
                // goes.
                panel->ProgressBar->hide();
                panel->AppName->show();
                panel->CancelDownload->hide();
                break;
            case kTAPackageFailed:
                CancelAssociateClick(panel);
                break;
            case kTAUnzipStarts:
                panel->AppName->setText("正在安装...");
                break;
            case kTAUnzipped:
                // Puts the name back that kTAUnzipStarts replaced with its message.
                core::ui::SetOutsideText(panel->AppName, AItem->GetTradeAppName());
                panel->CancelDownload->hide();
                panel->CancelAssociated->setVisible(FDisplayCancelAssociateButton);
                break;
            case kTAUnzipFailed:
                panel->AppName->setText("安装失败.");
                CancelAssociateClick(panel);
                break;
            case kTAIconStored: {
                std::lock_guard lock(TAShared().TAIconLock);
                const auto file = panel->TradeItem->LocalIconFileName();
                QPixmap picture;
                if (!picture.load(settingsText(file.string()))) {
                    TAShared().Error(panel->TradeItem->TradeDisplayName() + " 的图标文件格式错误！", "提示");
                    CancelAssociateClick(panel);
                    break;
                }
                panel->Icon->setPixmap(picture);
                // The icon belongs to the broker, so one stored file serves the labels of its
                // other applications too. Those still alive get it, then the entries are dropped.
                const auto [from, to] = FPendingDisplayImageList.equal_range(file.filename().string());
                for (auto it = from; it != to; ++it)
                    if (it->second)
                        it->second->setPixmap(picture);
                FPendingDisplayImageList.erase(from, to);
                break;
            }
            case kTAIconFailed:
                panel->Icon->setPixmap(imgFutureZelm->pixmap(Qt::ReturnByValue));
                CancelAssociateClick(panel);
                break;
            case kTAProgress:
                // A zero is passed over. The percentage is in the low 16 bits, so 65578 shows as
                // 42.
                if (ALParam != 0)
                    panel->ProgressBar->setValue(ALParam & 0xFFFF);
                break;
            default:
                break;
        }
    }
}

}  // namespace research::trade::ui
