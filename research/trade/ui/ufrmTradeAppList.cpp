/*
 * Lists the installed trading applications as buttons and starts the one clicked. Refresh does the
 * main work: it turns the user's associations into buttons, most used first, and keeps a button
 * for later once it is made. It does nothing while the window is hidden, so showEvent calls it to
 * catch up. Showing and closing also report to the associations through CloseCondition, and a
 * click closes the window before the program starts.
 */
#include "research/trade/ui/ufrmTradeAppList.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>

#include <algorithm>
#include <system_error>

#include "core/ui/ZrQtBoundary.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/uZrTAIntegrateTraderCommand.h"

namespace research::trade::ui {

// The picture goes over the finished button. On a button of 270 by 36 it takes x 20 to 53 and y 5
// to 30; the spaces before the text set in Refresh leave room for it.
void TZrTradeButton::paintEvent(QPaintEvent* AEvent) {
    QPushButton::paintEvent(AEvent);
    if (Image.isNull())
        return;
    core::Guarded(this, [&] {
        QPainter p(this);
        const QRect c = rect();
        p.drawPixmap(QRect(QPoint(c.left() + 20, c.top() + 5), QPoint(c.right() / 5, c.bottom() - 5)), Image);
    });
}

TfrmTradeAppList::TfrmTradeAppList(QWidget* AOwner) : QWidget(AOwner, Qt::Window) {
    setWindowTitle("交易登录");
    setObjectName("frmTradeAppList");
    setFixedSize(320, 360);
    Label1 = new QLabel("点击启动对应的交易软件", this);
    Label1->setGeometry(10, 8, 300, 20);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, 30, 300, 2);
    scrlbxTradeItemList = new QScrollArea(this);
    scrlbxTradeItemList->setGeometry(10, 38, 300, 270);
    list = new QWidget;
    list->resize(280, 260);
    scrlbxTradeItemList->setWidget(list);
    // A hidden template: Refresh takes the size, the left edge and the first top of the real
    // buttons from it.
    btnExamply = new QPushButton(list);
    btnExamply->setGeometry(5, 5, 270, 36);
    btnExamply->hide();
    btnTradeSetting = new QPushButton("交易程序管理", this);
    btnTradeSetting->setGeometry(10, 318, 140, 30);
    connect(btnTradeSetting, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [&] { btnTradeSettingClick(); }); });
    btnExit = new QPushButton("退出", this);
    btnExit->setGeometry(230, 318, 80, 30);
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmTradeAppList::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    core::Guarded(this, [&] {
        FThread.check();
        if (FUserAssociate)
            FUserAssociate->CloseCondition(1, false);
        // Qt already counts the widget as visible when this event comes, so the isVisible check in
        // Refresh passes.
        Refresh();
    });
}

void TfrmTradeAppList::closeEvent(QCloseEvent* AEvent) {
    QWidget::closeEvent(AEvent);
    core::Guarded(this, [&] {
        FThread.check();
        if (FUserAssociate)
            FUserAssociate->CloseCondition(1, true);
    });
}

void TfrmTradeAppList::Refresh() {
    FThread.check();
    if (!isVisible() || !FUserAssociate)
        return;
    // Buttons whose application is no longer associated are hidden, not deleted, and serve again
    // if the same item comes back.
    for (TZrTradeButton* b : FButtons)
        b->setVisible(b->AssociaterItem && b->AssociaterItem->Status() == asAssociated);
    std::vector<TZrAssociateItemPtr> items;
    for (int i = 0; i < FUserAssociate->Count(); ++i)
        if (const TZrAssociateItemPtr item = FUserAssociate->GetItem(i); item->Status() == asAssociated)
            items.push_back(item);
    // Equal counts keep the order of the association list: uses of 2, 5 and 5 give the two fives
    // in their old order, then the 2.
    std::stable_sort(items.begin(), items.end(), [](const TZrAssociateItemPtr& a, const TZrAssociateItemPtr& b) {
        return a->UseTimes() > b->UseTimes();
    });
    for (std::size_t a = 0; a < items.size(); ++a) {
        const auto found = std::find_if(FButtons.begin(), FButtons.end(),
                                        [&](TZrTradeButton* b) { return b->AssociaterItem == items[a]; });
        TZrTradeButton* button = found != FButtons.end() ? *found : nullptr;
        // A button stays bound to the item it was made for, and its icon is read once, here, under
        // the lock shared with the other icon code.
        if (!button) {
            button = new TZrTradeButton(list);
            button->resize(btnExamply->size());
            button->setStyleSheet("background: white;");
            button->setFocusPolicy(Qt::NoFocus);
            button->AssociaterItem = items[a];
            connect(button, &QPushButton::clicked, this,
                    [this, button] { core::Guarded(this, [&] { btnExamplyClick(button); }); });
            {
                std::lock_guard lock(TAShared().TAIconLock);
                std::error_code ec;
                const auto icon = items[a]->TradeItem()->LocalIconFileName();
                if (std::filesystem::exists(icon, ec))
                    button->Image.load(QString::fromStdString(icon.string()));
            }
            FButtons.push_back(button);
        }
        button->setText(
            QString::fromStdString("          " + items[a]->GetTradeItemName() + "-" + items[a]->GetTradeAppName()));
        // With the template 36 high and at y = 5, the buttons stand at 5, 44, 83 and so on.
        button->move(btnExamply->x(), static_cast<int>(a) * (btnExamply->height() + 3) + btnExamply->y());
        // A child made after its parent was shown stays hidden until it is shown itself.
        button->show();
    }
    // Six buttons need 6 * 39 + 10 = 244 and keep the minimum of 260; seven need 283, more than
    // the scroll area's 270.
    list->resize(list->width(), std::max(260, static_cast<int>(items.size()) * (btnExamply->height() + 3) + 10));
}

void TfrmTradeAppList::btnExamplyClick(TZrTradeButton* AButton) {
    FThread.check();
    // The start may release the integration: the item is held here meanwhile.
    const TZrAssociateItemPtr item = AButton->AssociaterItem;
    // Closing first lets closeEvent report to CloseCondition before the program starts.
    close();
    if (item)
        item->StartTradeProgram();
}

void TfrmTradeAppList::btnTradeSettingClick() {
    FThread.check();
    if (TZrTAIntegratTrader* trader = TZrTAIntegratTrader::GetIntegratTrader())
        trader->TradeSettings();
}

// FButtons is in order of creation, so the order on screen is taken from y. isHidden asks about
// the button's own hiding, so the result does not depend on the window being shown.
std::vector<TZrTradeButton*> TfrmTradeAppList::Buttons() const {
    std::vector<TZrTradeButton*> out;
    for (TZrTradeButton* b : FButtons)
        if (!b->isHidden())
            out.push_back(b);
    std::sort(out.begin(), out.end(), [](TZrTradeButton* a, TZrTradeButton* b) { return a->y() < b->y(); });
    return out;
}

}  // namespace research::trade::ui
