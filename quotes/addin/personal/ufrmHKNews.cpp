#include "quotes/addin/personal/ufrmHKNews.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotes/addin/personal/HKNewsList.h"

namespace quotes::addin::personal {
namespace {

// The colour of the second, fourth ... row (0x00EFEFEF).
const QColor kOddRowColour(0xEF, 0xEF, 0xEF);

enum Column { colNumber, colDate, colTitle, colGuid };

}  // namespace

TfrmHKNews::TfrmHKNews(QWidget* AOwner) : QDialog(AOwner) {
    auto* layout = new QVBoxLayout(this);
    vstHKNews = new QTableWidget(0, 4, this);
    vstHKNews->setHorizontalHeaderLabels({"", "日期", "标题", "guid"});
    vstHKNews->setColumnHidden(colGuid, true);
    vstHKNews->verticalHeader()->hide();
    vstHKNews->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstHKNews->setSelectionMode(QAbstractItemView::SingleSelection);
    vstHKNews->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vstHKNews->horizontalHeader()->setStretchLastSection(false);
    vstHKNews->horizontalHeader()->setSectionResizeMode(colTitle, QHeaderView::Stretch);
    vstHKNews->installEventFilter(this);
    layout->addWidget(vstHKNews);
    auto* links = new QHBoxLayout;
    links->addStretch();
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&rulfirst, "首页"}, {&rulprior, "上一页"}, {&rulnext, "下一页"}, {&rulclose, "退出"}};
    for (const auto& [button, caption] : buttons) {
        *button = new QPushButton(caption, this);
        (*button)->setFlat(true);
        (*button)->setAutoDefault(false);
        links->addWidget(*button);
    }
    layout->addLayout(links);
    connect(rulfirst, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { rulfirstClick(); }); });
    connect(rulprior, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { rulpriorClick(); }); });
    connect(rulnext, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { rulnextClick(); }); });
    connect(rulclose, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { rulcloseClick(); }); });
    connect(vstHKNews, &QTableWidget::cellDoubleClicked, this,
            [this](int, int) { core::Guarded(this, [this] { vstHKNewsDblClick(); }); });
    resize(640, 480);
}

TfrmHKNews::~TfrmHKNews() = default;

void TfrmHKNews::SetContext(IZrContext* AValue, const core::TURLMgr* AUrls, std::function<std::string()> ACurrentCode) {
    FThread.check();
    FContext = AValue;
    FCurrentCode = std::move(ACurrentCode);
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    const std::string server = session ? session->GetQualifiedServerByAlias("hkreport") : std::string();
    FList = std::make_unique<TZrHKNewsList>(zrCacheGet<core::IComm>(cache.get(), "vasko"), AUrls, server);
    FList->OnChanged = [this](const std::string&) { FillGrid(); };
    FList->Window().setHostExecutor(&core::QtLoopHostPost, nullptr);
}

void TfrmHKNews::PrepareHKNews(bool AIsSecurity) {
    if (!FList)
        SetContext(nullptr, nullptr, {});
    for (QPushButton* link : {rulfirst, rulprior, rulnext, rulclose})
        link->setVisible(!AIsSecurity);
    setWindowTitle(AIsSecurity ? "港股机构观点" : "港股机构观点 - 全部港股");
    FList->Start(AIsSecurity, AIsSecurity && FCurrentCode ? FCurrentCode() : std::string());
}

void TfrmHKNews::ShowHKNews(bool AIsSecurity) {
    FThread.check();
    PrepareHKNews(AIsSecurity);
    core::ui::ExecWatched(this, true);
}

void TfrmHKNews::FillGrid() {
    const std::vector<THKNewsRow>& rows = FList->Rows();
    vstHKNews->clearContents();
    vstHKNews->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const THKNewsRow& row = rows[static_cast<std::size_t>(r)];
        const std::string texts[] = {row.Number, row.Date, row.Title, row.Url};
        for (int c = 0; c < 4; ++c) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(texts[c]));
            if (r % 2 == 1)
                cell->setBackground(kOddRowColour);
            vstHKNews->setItem(r, c, cell);
        }
    }
    if (!rows.empty()) {
        vstHKNews->setCurrentCell(0, colTitle);
        vstHKNews->selectRow(0);
    }
}

void TfrmHKNews::rulfirstClick() { FList->FirstPage(); }
void TfrmHKNews::rulpriorClick() { FList->PriorPage(); }
void TfrmHKNews::rulnextClick() { FList->NextPage(); }
void TfrmHKNews::rulcloseClick() { reject(); }

void TfrmHKNews::vstHKNewsDblClick() {
    const int row = vstHKNews->currentRow();
    const QTableWidgetItem* cell = row >= 0 ? vstHKNews->item(row, colGuid) : nullptr;
    if (!cell || cell->text().isEmpty() || !FContext)
        return;
    // The address comes from the server: only a web page opens.
    const QString scheme = QUrl(cell->text()).scheme().toLower();
    if (scheme != "http" && scheme != "https")
        return;
    ZrPtr<IZrPagr> pagr = FContext->GetPagr();
    if (!pagr)
        return;
    ZrPtr<IZrSession> session = FContext->GetSession();
    ZrPtr<IZrMasterPage> master = FContext->GetActiveMasterPage();
    ZrPtr<IZrPagrPage> page = pagr->GetPagrPageEmbedded(session.get(), master.get(), FContext->GetMasterPageHandle());
    if (!page)
        return;
    page->SetPageCaption(FContext->GetCaption());
    page->SetAddressBarVisible(true);
    page->Show();
    page->Navigate(cell->text().toStdString());
}

bool TfrmHKNews::HandleKey(int AKey) {
    FThread.check();
    switch (AKey) {
        case Qt::Key_PageUp:
            rulpriorClick();
            return true;
        case Qt::Key_PageDown:
            rulnextClick();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return false;
    }
}

void TfrmHKNews::keyPressEvent(QKeyEvent* AEvent) {
    bool handled = false;
    core::Guarded(this, [&] { handled = HandleKey(AEvent->key()); });
    if (!handled)
        QDialog::keyPressEvent(AEvent);
}

bool TfrmHKNews::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The grid's own Page Up and Page Down would only scroll: they page the list.
    if (AWatched == vstHKNews && AEvent->type() == QEvent::KeyPress) {
        bool handled = false;
        core::Guarded(this, [&] { handled = HandleKey(static_cast<QKeyEvent*>(AEvent)->key()); });
        return handled;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

}  // namespace quotes::addin::personal
