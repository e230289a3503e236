#include "news/ii/pages/ufrmTopNews.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "platform/text/Text.h"

namespace news::ii {

TfrmIITopNews::TfrmIITopNews(TZrIIPagesEnv& AEnv) : TfrmIIBaseSheet(AEnv) {
    setObjectName("TfrmIITopNews");
    SetSheetType(stTopNews);
    tbrMain->addWidget(new QLabel("资讯类型 ", tbrMain));
    cbbType = new QComboBox(tbrMain);
    cbbType->setObjectName("cbbType");
    cbbType->addItems({"新闻", "公告"});
    tbrMain->addWidget(cbbType);
    cbbTime = new QComboBox(tbrMain);
    cbbTime->setObjectName("cbbTime");
    cbbTime->addItems({"最近8小时", "最近一天", "最近一周", "最近一月"});
    tbrMain->addWidget(cbbTime);
    const TdmIIMain& images = TdmIIMain::CreateInstance();
    QAction* search = tbrMain->addAction(images.Icon(iiRefresh), "提取新闻");
    connect(search, &QAction::triggered, this, [this] { core::Guarded(this, [this] { btnSearchClick(); }); });

    auto* pnlCaption = new QWidget(pnlClient);
    pnlCaption->setObjectName("pnlCaption");
    pnlCaption->setFixedHeight(24);
    auto* lc = new QHBoxLayout(pnlCaption);
    lc->setContentsMargins(4, 0, 4, 0);
    lc->addWidget(new QLabel("今日热门", pnlCaption));
    lc->addWidget(new QLabel("您可以使用PageUp和PageDown进行上下翻页", pnlCaption), 1);
    auto* pageBar = new QToolBar(pnlCaption);
    pageBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* home = pageBar->addAction(images.Icon(iiHomePage), "首页");
    QAction* up = pageBar->addAction(images.Icon(iiPerPage), "上一页");
    edtPage = new QLineEdit("1", pageBar);
    edtPage->setObjectName("edtPage");
    edtPage->setMaxLength(3);
    edtPage->setFixedWidth(36);
    // Page numbers 1 to 999 in plain digits, whatever the user's locale (a
    // locale's validator lets its thousands separator through).
    edtPage->setValidator(new QRegularExpressionValidator(QRegularExpression("[1-9][0-9]{0,2}"), edtPage));
    edtPage->installEventFilter(this);
    pageBar->addWidget(edtPage);
    QAction* down = pageBar->addAction(images.Icon(iiNextPage), "下一页");
    lc->addWidget(pageBar);
    static_cast<QVBoxLayout*>(pnlClient->layout())->addWidget(pnlCaption);
    pnlRightCaption->hide();
    connect(home, &QAction::triggered, this, [this] { core::Guarded(this, [this] { btnHomeClick(); }); });
    connect(up, &QAction::triggered, this, [this] { core::Guarded(this, [this] { btnPageUpClick(); }); });
    connect(down, &QAction::triggered, this, [this] { core::Guarded(this, [this] { btnPageDownClick(); }); });
    connect(edtPage, &QLineEdit::returnPressed, this, [this] {
        core::Guarded(this, [this] {
            GotoPage(platform::text::parseInt32(edtPage->text().toStdString()).value_or(1),
                     [this](const std::string& t) { edtPage->setText(QString::fromStdString(t)); });
        });
    });
    InfoGridView()->OnKey = [this, base = InfoGridView()->OnKey](QKeyEvent* e) {
        if (e->key() == Qt::Key_PageUp) {
            btnPageUpClick();
            return true;
        }
        if (e->key() == Qt::Key_PageDown) {
            btnPageDownClick();
            return true;
        }
        return base && base(e);
    };
}

void TfrmIITopNews::Init() {
    FThread.check();
    if (!FEnv.Manager)
        return;
    const TZrIIConfigManager& config = FEnv.Manager->Config();
    if (const TZrIISubjectInfo* s = config.GetSubject(config.TopNewsInfo.FType)) {
        ApplySubject(*s);
        LoadFirstPage();
    }
}

void TfrmIITopNews::ApplySubject(const TZrIISubjectInfo& S) {
    FThread.check();
    pnlRight->setVisible(S.BarVisible);
    if (S.BarVisible) {
        SideBar()->LoadFromBarLst(S.BarList);
        SideBar()->QueryAllGrid();
    }
    tmrMain->setInterval(S.RefreshTime);
    tmrMain->start();
    TZrIIGridModel& model = InfoGrid().Model();
    InfoGrid().BuildColumns(S.ColumnLst);
    model.SetServerName(S.ServerName);
    model.DownloadType = S.DownloadType;
    model.IsQueryDetail = S.QueryDetail;
}

void TfrmIITopNews::ApplyTopNewsConditions() {
    FThread.check();
    if (FEnv.Manager)
        ApplyIITopNewsConditions(InfoGrid().Model(), FEnv.Manager->Config(), cbbType->currentIndex(),
                                 cbbTime->currentIndex());
}

void TfrmIITopNews::LoadFirstPage() {
    FThread.check();
    ApplyTopNewsConditions();
    TZrIIGridModel& model = InfoGrid().Model();
    // The first page is asked for even when the grid is on it already.
    model.PageNo = 0;
    GotoPage(1, [this](const std::string& t) { edtPage->setText(QString::fromStdString(t)); });
}

void TfrmIITopNews::btnSearchClick() {
    FThread.check();
    ApplyTopNewsConditions();
    DoLoadData();
}

void TfrmIITopNews::btnHomeClick() {
    if (InfoGrid().Model().PageNo != 1)
        GotoPage(1, [this](const std::string& t) { edtPage->setText(QString::fromStdString(t)); });
}

void TfrmIITopNews::btnPageUpClick() {
    FThread.check();
    GotoPage(InfoGrid().Model().PageNo - 1,
             [this](const std::string& t) { edtPage->setText(QString::fromStdString(t)); });
}

void TfrmIITopNews::btnPageDownClick() {
    FThread.check();
    const TZrIIGridModel& model = InfoGrid().Model();
    if (model.PageCount > 0 && static_cast<int>(model.InfoList().size()) == model.PageCount)
        GotoPage(model.PageNo + 1, [this](const std::string& t) { edtPage->setText(QString::fromStdString(t)); });
}

void TfrmIITopNews::actFloatingExecute() {
    TfrmIIBaseSheet::actFloatingExecute();
    // The page never stays empty.
    if (FEnv.Sheets && FEnv.Sheets->NormalSheetCount() == 0)
        FEnv.Sheets->CreateTopNews(ParentControl(), OnVisibleChanged, true);
}

bool TfrmIITopNews::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == edtPage && AEvent->type() == QEvent::FocusIn)
        core::Guarded(this, [this] { EditEnter(edtPage); });
    else if (AWatched == edtPage && AEvent->type() == QEvent::FocusOut)
        core::Guarded(this, [this] { EditExit(edtPage); });
    return TfrmIIBaseSheet::eventFilter(AWatched, AEvent);
}

}  // namespace news::ii
