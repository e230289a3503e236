#include "im/ui/ufrmIMMsgLog.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "im/ui/uIMMsgDisplayer.h"

namespace im::ui {

namespace {

QString logText(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TIMMsgLogFrame::TIMMsgLogFrame(QWidget* AParent) : QWidget(AParent) {
    resize(564, 377);
    auto* query = new QWidget(this);
    query->setFixedHeight(41);
    auto* row = new QHBoxLayout(query);
    row->setContentsMargins(6, 6, 6, 6);
    FFind = new QLineEdit(query);
    FFind->setPlaceholderText(logText("搜索消息"));
    FFindNext = new QToolButton(query);
    FFindNext->setText(logText("▼"));
    FFindNext->setToolTip(logText("查找下一个"));
    FFindNext->setEnabled(false);
    auto* options = new QToolButton(query);
    options->setText(logText("选项"));
    options->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(options);
    FWhole = menu->addAction(logText("全字匹配"));
    FWhole->setCheckable(true);
    FCase = menu->addAction(logText("区分大小写"));
    FCase->setCheckable(true);
    options->setMenu(menu);
    FBegin = new QDateEdit(QDate::currentDate(), query);
    FBegin->setCalendarPopup(true);
    FBegin->setDisplayFormat("yyyy-MM-dd");
    FEnd = new QDateEdit(QDate::currentDate(), query);
    FEnd->setCalendarPopup(true);
    FEnd->setDisplayFormat("yyyy-MM-dd");
    FQuery = new QPushButton(logText("查询"), query);
    FReturn = new QPushButton(logText("返回"), query);
    row->addWidget(FFind, 1);
    row->addWidget(FFindNext);
    row->addWidget(options);
    row->addWidget(FBegin);
    row->addWidget(new QLabel(logText("到"), query));
    row->addWidget(FEnd);
    row->addWidget(FQuery);
    row->addWidget(FReturn);
    FHtmlDisplay = new TIMMsgDisplay(this);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(query);
    all->addWidget(FHtmlDisplay, 1);

    ShowEndOfHistory = [this] { QMessageBox::information(this, logText("提示"), logText("已经到达聊天记录的尾部。")); };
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
    FHtmlDisplay->setUpdatesEnabled(false);
    FHtmlDisplay->ClearMsg();
    FHtmlDisplay->InsertAText(AMsg, false);
    FHtmlDisplay->DecodeImage();
    FHtmlDisplay->CheckAllImage();
    FHtmlDisplay->ScrollLeft();
    FHtmlDisplay->setUpdatesEnabled(true);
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
