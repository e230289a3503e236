#include "im/ui/ufrmIMMsgLog.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "core/log/LogFiles.h"
#include "core/ui/ModalSteps.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/ui/uIMMsgDisplayer.h"

namespace im::ui {

namespace {

QString logText(const char* s) { return QString::fromUtf8(s); }

// The day of the servers' clock (UTC+8), which the history is kept by; the
// machine's own zone may still be on the day before or after.
QDate ServersDay() {
    const core::log::Stamp now = core::log::utc8(IMWallClock()());
    return QDate(now.year, now.month, now.day);
}

}  // namespace

TIMMsgLogFrame::TIMMsgLogFrame(QWidget* AParent) : QWidget(AParent) {
    resize(451, 304);
    // The view on top; under it the search row, then the query row, both
    // in the theme's panel colour.
    auto panel = [this](int AHeight) {
        auto* w = new QWidget(this);
        w->setFixedHeight(AHeight);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(220, 223, 228));
        pal.setColor(QPalette::Button, QColor(220, 223, 228));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(4, 1, 4, 1);
        row->setSpacing(4);
        return std::pair{w, row};
    };
    auto [find, findRow] = panel(24);
    FFind = new QLineEdit(find);
    FFind->setFixedWidth(196);
    FFind->setPlaceholderText(logText("搜索消息"));
    FFind->setToolTip(logText("搜索消息"));
    FFindNext = new QToolButton(find);
    FFindNext->setText(logText("▼"));
    FFindNext->setToolTip(logText("查找下一个"));
    FFindNext->setEnabled(false);
    auto* options = new QToolButton(find);
    options->setText(logText("选项"));
    options->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(options);
    FWhole = menu->addAction(logText("全字匹配"));
    FWhole->setCheckable(true);
    FCase = menu->addAction(logText("区分大小写"));
    FCase->setCheckable(true);
    options->setMenu(menu);
    findRow->addWidget(FFind);
    findRow->addWidget(FFindNext);
    findRow->addWidget(options);
    findRow->addStretch(1);
    auto [query, queryRow] = panel(26);
    const QDate today = ServersDay();
    FBegin = new QDateEdit(today, query);
    FBegin->setCalendarPopup(true);
    FBegin->setDisplayFormat("yyyy-MM-dd");
    FEnd = new QDateEdit(today, query);
    FEnd->setCalendarPopup(true);
    FEnd->setDisplayFormat("yyyy-MM-dd");
    FQuery = new QPushButton(logText("查询"), query);
    FReturn = new QPushButton(logText("返回"), query);
    queryRow->addWidget(FBegin);
    queryRow->addWidget(new QLabel(logText("到"), query));
    queryRow->addWidget(FEnd);
    queryRow->addWidget(FQuery);
    queryRow->addStretch(1);
    queryRow->addWidget(FReturn);
    FHtmlDisplay = new TIMMsgDisplay(this);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(FHtmlDisplay, 1);
    all->addWidget(find);
    all->addWidget(query);

    // Told without a nested loop: the chat may close meanwhile, taking the box along.
    ShowEndOfHistory = [this] {
        core::ui::OpenBox(this, core::ui::BoxKind::Information, logText("提示"), logText("已经到达聊天记录的尾部。"), 0,
                          nullptr);
    };
    connect(FQuery, &QPushButton::clicked, this, [this] {
        if (OnQuery)
            OnQuery();
    });
    connect(FReturn, &QPushButton::clicked, this, [this] {
        if (OnReturn)
            OnReturn();
    });
    connect(FFind, &QLineEdit::textChanged, this, [this](const QString& t) { FindChanged(t); });
    connect(FFindNext, &QToolButton::clicked, this, [this] { FindNext(); });
}

void TIMMsgLogFrame::DisplayMsg(const std::string& AMsg) {
    FThread.check();
    if (AMsg.empty())
        return;
    // The update bracket closes whatever a step throws.
    struct Bracket {
        QWidget* w;
        ~Bracket() { w->setUpdatesEnabled(true); }
    } bracket{FHtmlDisplay};
    FHtmlDisplay->setUpdatesEnabled(false);
    QPalette pal = FHtmlDisplay->palette();
    pal.setColor(QPalette::Base, QColor(248, 248, 248));
    FHtmlDisplay->setPalette(pal);
    FHtmlDisplay->ClearMsg();
    FHtmlDisplay->InsertAText(AMsg, false);
    FHtmlDisplay->DecodeImage();
    FHtmlDisplay->CheckAllImage();
    FHtmlDisplay->ScrollLeft();
}

void TIMMsgLogFrame::GetQueryCondition(std::string& ABeginTime, std::string& AEndTime) const {
    const QDate b = FBegin->date(), e = FEnd->date();
    ABeginTime = QueryBeginTime(b.year(), b.month(), b.day());
    AEndTime = QueryEndTime(e.year(), e.month(), e.day());
}

void TIMMsgLogFrame::ResetQuery(bool AEnabled) { FQuery->setEnabled(AEnabled); }

void TIMMsgLogFrame::SetDates(const QDate& ABegin, const QDate& AEnd) {
    FBegin->setDate(ABegin);
    FEnd->setDate(AEnd);
}

void TIMMsgLogFrame::FindChanged(const QString& AText) {
    FThread.check();
    // A fresh search starts from the top with no earlier selection.
    QTextCursor c = FHtmlDisplay->textCursor();
    c.clearSelection();
    c.movePosition(QTextCursor::Start);
    FHtmlDisplay->setTextCursor(c);
    FFindNext->setEnabled(!AText.isEmpty() && FHtmlDisplay->Find(AText, FWhole->isChecked(), FCase->isChecked()));
}

void TIMMsgLogFrame::FindNext() {
    FThread.check();
    FFindNext->setEnabled(FHtmlDisplay->FindNext());
    if (!FFindNext->isEnabled() && ShowEndOfHistory)
        ShowEndOfHistory();
}

// --- the side page ---------------------------------------------------------------------

TPageMsgLogDisplayer::TPageMsgLogDisplayer(QTabWidget& APageControl, std::function<void(bool)> AResize)
    : FPageControl(APageControl), FResize(std::move(AResize)) {
    FSheet = new QWidget;
    QPalette pal = FSheet->palette();
    pal.setColor(QPalette::Window, QColor(0xDC, 0xDF, 0xE4));
    FSheet->setPalette(pal);
    FSheet->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(FSheet);
    l->setContentsMargins(0, 0, 0, 0);
    FFrame = new TIMMsgLogFrame(FSheet);
    FFrame->ReturnButton().hide();
    l->addWidget(FFrame);
}

TPageMsgLogDisplayer::~TPageMsgLogDisplayer() {
    const int at = FPageControl.indexOf(FSheet);
    if (at >= 0)
        FPageControl.removeTab(at);
    delete FSheet;
}

void TPageMsgLogDisplayer::OpenLog() {
    if (FPageControl.indexOf(FSheet) < 0)
        FPageControl.addTab(FSheet, QString::fromUtf8("消息记录"));
    FPageControl.setCurrentWidget(FSheet);
    if (FResize)
        FResize(true);
}

void TPageMsgLogDisplayer::CloseLog() {
    const int at = FPageControl.indexOf(FSheet);
    if (at >= 0)
        FPageControl.removeTab(at);
    FSheet->setParent(nullptr);
    if (FResize)
        FResize(false);
}

// --- the pane over a tabbed chat -----------------------------------------------------------

TPopMsgLogDisplayer::TPopMsgLogDisplayer(QWidget& AParent, std::function<void()> APopEnd) {
    FDisplayControl = new QWidget(&AParent);
    FDisplayControl->setGeometry(0, 0, AParent.width(), AParent.height());
    FDisplayControl->setAutoFillBackground(true);
    FDisplayControl->hide();
    auto* l = new QVBoxLayout(FDisplayControl);
    l->setContentsMargins(0, 0, 0, 0);
    FFrame = new TIMMsgLogFrame(FDisplayControl);
    l->addWidget(FFrame);
    FFrame->OnReturn = std::move(APopEnd);
}

TPopMsgLogDisplayer::~TPopMsgLogDisplayer() { delete FDisplayControl; }

void TPopMsgLogDisplayer::OpenLog() {
    FDisplayControl->show();
    FDisplayControl->raise();
}

void TPopMsgLogDisplayer::CloseLog() {
    FDisplayControl->lower();
    FDisplayControl->hide();
}

}  // namespace im::ui
