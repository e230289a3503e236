/*
 * Shows two kinds of live quotes, bond forwards and a broker's bond quotes, each as a frame with
 * the widgets and a page that hosts it. A frame turns its lists and edits into a TBQRequest and
 * passes that to QueryGrid, skipping a request whose CMD is empty. Timers repeat the query; they
 * are set going from PageEnter and turned off in PageLeave, so a page must be entered for its
 * quotes to stay fresh. The forward frame also has a history tab, which is queried only by its
 * button.
 */
#include "bond/quotes/ui/ufrmBQForwardICAPFrames.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/quotes/uZrBQMoneyMarket.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

namespace {

// The broker's grid: four bands over the bond, its buy and sell side and a
// remark; a side without a yield ("-1.0000") reads "Bid" or "Offer".
void DeclareBrokerColumns(TZrBQGridView& AView) {
    // ClearAll comes first so the bands are not added to earlier ones. The sell band mirrors the
    // buy band, which puts the two yield columns side by side; in all there are 4 + 4 + 4 + 1 = 13
    // columns.
    TZrBQGrid& grid = AView.bqGrid();
    grid.ClearAll();
    AddBQBand(grid, "", {"序号", "债券代码", "债券名称", "剩余年限"}, 4);
    AddBQBand(grid, "买入", {"速度", "面额(万元)", "净价", "收益率(%)"});
    AddBQBand(grid, "卖出", {"收益率(%)", "净价", "面额(万元)", "速度"});
    AddBQBand(grid, "", {"备注"});
    // The text rule goes by column number and changes the text in place, so adding or reordering
    // columns above has to be matched in BQBrokerCellText.
    grid.OnCellText = [](int AColumn, std::string& AText) { AText = BQBrokerCellText(AColumn, AText); };
    AView.refresh();
}

}  // namespace

// --- forwards -----------------------------------------------------------------------------

TfrmBQForwardMainFrame::TfrmBQForwardMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    // The widgets are built first and the list and tab signals connected last, so filling the
    // lists and adding the tabs starts no query. The explicit Query() at the end then loads the
    // first rows.
    setObjectName(QStringLiteral("frmBQForwardMainFrame"));
    pmMain->addSeparator();
    Y1->setText(QString::fromUtf8("债券综合分析(简版)"));
    Y2->setText(QString::fromUtf8("持有期收益分析(简版)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    layout->addWidget(RzPageControl1);

    QWidget* today = NewBQTab(RzPageControl1, "tsTodayHQ", "今日行情");
    auto* panel = new QWidget(today);
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(new QLabel(QString::fromUtf8("交易品种"), panel));
    cbCode = NewBQList(panel, "cbCode", kBQForwardTenors);
    bar->addWidget(cbCode);
    bar->addWidget(new QLabel(QString::fromUtf8("报价方式"), panel));
    cbForwardType = NewBQList(panel, "cbForwardType", kBQQuoteTypes);
    bar->addWidget(cbForwardType);
    bar->addStretch();
    today->layout()->addWidget(panel);
    FGrid = CreateGridView(today, "FGrid");
    DeclareBQColumns(*FGrid, BQForwardColumns(false, 0));
    tmToday = new QTimer(this);
    tmToday->setObjectName(QStringLiteral("tmToday"));
    SetBQTimer(*tmToday, Env().RefreshSeconds, false);

    QWidget* history = NewBQTab(RzPageControl1, "tsHistoryHQ", "历史行情查询");
    history->layout()->addWidget(NewBQFetchBar(history, tbQuery, tbExportExcel));
    auto* hisPanel = new QWidget(history);
    auto* hisBar = new QHBoxLayout(hisPanel);
    hisBar->setContentsMargins(4, 2, 4, 2);
    hisBar->addWidget(new QLabel(QString::fromUtf8("交易品种"), hisPanel));
    cbHisCode = NewBQList(hisPanel, "cbHisCode", kBQForwardTenors);
    hisBar->addWidget(cbHisCode);
    hisBar->addWidget(new QLabel(QString::fromUtf8("报价方式"), hisPanel));
    cbHisForwardType = NewBQList(hisPanel, "cbHisForwardType", kBQQuoteTypes);
    hisBar->addWidget(cbHisForwardType);
    hisBar->addWidget(new QLabel(QString::fromUtf8("起始日期"), hisPanel));
    dtpFrom = NewBQDatePicker(hisPanel, "dtpFrom");
    hisBar->addWidget(dtpFrom);
    hisBar->addWidget(new QLabel(QString::fromUtf8("截止日期"), hisPanel));
    dtpTo = NewBQDatePicker(hisPanel, "dtpTo");
    hisBar->addWidget(dtpTo);
    hisBar->addStretch();
    history->layout()->addWidget(hisPanel);
    dtpTo->setDate(BQServerDate(Env(), 0));
    dtpFrom->setDate(BQServerDate(Env(), 0, 1));
    WatchDateEdit(dtpFrom);
    WatchDateEdit(dtpTo);
    FHisGrid = CreateGridView(history, "FHisGrid");
    DeclareBQColumns(*FHisGrid, BQForwardColumns(true, 0));
    // The handler of cbHisForwardType repeats this call after it declares the columns again, so
    // keep the two places in step.
    FHisGrid->bqGrid().SetIsShowBand(false);

    auto guarded = [this](std::function<void()> AWork) {
        return [this, work = std::move(AWork)] { core::Guarded(this, work); };
    };
    connect(cbForwardType, &QComboBox::currentIndexChanged, this, guarded([this] {
                // The columns depend on the quote type, so they are declared again before Query
                // asks for the rows that go into them.
                DeclareBQColumns(*FGrid, BQForwardColumns(false, cbForwardType->currentIndex()));
                Query();
            }));
    connect(cbCode, &QComboBox::currentIndexChanged, this, guarded([this] { Query(); }));
    connect(cbHisForwardType, &QComboBox::currentIndexChanged, this, guarded([this] {
                // No query follows here: history rows are asked for only through tbQuery, so a new
                // type changes just the columns until then.
                DeclareBQColumns(*FHisGrid, BQForwardColumns(true, cbHisForwardType->currentIndex()));
                FHisGrid->bqGrid().SetIsShowBand(false);
            }));
    connect(tbQuery, &QToolButton::clicked, this, guarded([this] { QueryHis(); }));
    connect(tbExportExcel, &QToolButton::clicked, this,
            guarded([this] { ExportBQGridToExcel(&FHisGrid->bqGrid(), this); }));
    // Ticks outside bond trading hours ask nothing, but the timer keeps running, so quotes resume
    // with the first tick inside them. A change in the lists calls Query directly and is not held
    // to these hours.
    connect(tmToday, &QTimer::timeout, this, guarded([this] {
                if (base::IsBondTradingHours(Env().Now()))
                    Query();
            }));
    // Connected once both tabs exist: the first tab added to a QTabWidget becomes current, which
    // would otherwise run RzPageControl1Change before the timer and grids are made.
    connect(RzPageControl1, &QTabWidget::currentChanged, this, guarded([this] { RzPageControl1Change(); }));
    // The frame asks as it is made, before its page shows.
    Query();
}

void TfrmBQForwardMainFrame::Query() {
    FThread.check();
    // The quote type goes by list position and the tenor by its text, so reordering kBQQuoteTypes
    // changes what is asked.
    const TBQRequest r = BQForwardRequest(cbForwardType->currentIndex(), cbCode->currentText().toStdString());
    if (!r.CMD.empty())
        QueryGrid(*FGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQForwardMainFrame::QueryHis() {
    const TBQRequest r = BQForwardHistoryRequest(
        BQYmdOf(dtpFrom), BQYmdOf(dtpTo), cbHisCode->currentText().toStdString(), cbHisForwardType->currentIndex());
    if (!r.CMD.empty())
        QueryGrid(*FHisGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

// Runs on a tab change and also from the page's PageEnter. On tab 0 it queries at once, because
// the timer's first tick comes only after a full interval; on the history tab the timer stops, as
// nothing there refreshes by itself.
void TfrmBQForwardMainFrame::RzPageControl1Change() {
    if (RzPageControl1->currentIndex() == 0) {
        tmToday->start();
        Query();
    } else
        tmToday->stop();
}

// Hands the handler to both grids as well as to the base, so a double click acts alike on today's
// rows and on history rows.
void TfrmBQForwardMainFrame::SetDblClick(TDblClick AValue) {
    TfrmBQBaseFrame::SetDblClick(AValue);
    FGrid->bqGrid().OnNodeDataDblClick = AValue;
    FHisGrid->bqGrid().OnNodeDataDblClick = AValue;
}

// --- the broker's quotes --------------------------------------------------------------------

TfrmBQICAPMainFrame::TfrmBQICAPMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBaseFrame(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQICAPMainFrame"));
    Y1->setText(QString::fromUtf8("债券综合分析(简版)"));
    Y2->setText(QString::fromUtf8("持有期收益分析(简版)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const TBQBrokerFilterBar filters = NewBQBrokerFilterBar(this, kBQBrokerTerms);
    cbBondKind = filters.BondKind;
    cbInterestType = filters.InterestType;
    edtBondCode = filters.BondCode;
    cbMatury = filters.Matury;
    layout->addWidget(filters.Panel);
    auto* gridPanel = new QWidget(this);
    layout->addWidget(gridPanel, 1);
    FGrid = CreateGridView(gridPanel, "FGrid");
    DeclareBrokerColumns(*FGrid);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pnl1"));
    auto* notes = new QGridLayout(footer);
    notes->setContentsMargins(4, 2, 4, 2);
    // The bold font is set on the footer alone; its labels and edits inherit it.
    QFont bold = footer->font();
    bold.setBold(true);
    footer->setFont(bold);
    notes->addWidget(new QLabel(QString::fromUtf8("本报价数据由"), footer), 0, 0);
    auto* lbl3 = new QLabel(QString::fromUtf8("<a href=\"#\">上海国际货币经纪公司</a>"), footer);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setTextFormat(Qt::RichText);
    lbl3->setCursor(Qt::PointingHandCursor);
    notes->addWidget(lbl3, 0, 1);
    notes->addWidget(new QLabel(QString::fromUtf8("(CFETS-ICAP)提供，如需交易请联系："), footer), 0, 2, 1, 6);
    // The two arrays run in parallel: caption i sits in grid column 2i and its value in 2i + 1.
    // For i = 2, "EMail:" is in column 4 and its edit in column 5. The four pairs fill columns 0
    // to 7, and the text above spans 6 columns from column 2 to end level with them.
    const char* captions[] = {"Phone:", "MSN:", "EMail:", "RM:"};
    const char* keys[] = {"Phone", "Messenger", "EMail", "Second"};
    for (int i = 0; i < 4; ++i) {
        notes->addWidget(new QLabel(QString::fromUtf8(captions[i]), footer), 1, i * 2);
        QLineEdit* edit = NewBQReadOnlyEdit(footer, BQBrokerContact("ICAP", keys[i]));
        notes->addWidget(edit, 1, i * 2 + 1);
        Contacts[std::size_t(i)] = edit;
    }
    layout->addWidget(footer);

    tmMain = new QTimer(this);
    tmMain->setObjectName(QStringLiteral("tmMain"));
    SetBQTimer(*tmMain, Env().BrokerRefreshSeconds, false);
    // The broker quotes at any hour.
    QueryOnBrokerFilters(this, *tmMain, filters, [this] { Query(); });
    connect(edtBondCode, &QLineEdit::textEdited, this, [this](const QString& AText) {
        // setText moves the cursor to the end, so its position is saved and put back; otherwise
        // typing in the middle of a code would jump. setText does not emit textEdited, so this
        // slot does not call itself.
        const int at = edtBondCode->cursorPosition();
        edtBondCode->setText(AText.toUpper());
        edtBondCode->setCursorPosition(at);
    });
    // The link target "#" is not used: the slot drops it, and lbl3Click builds the real address
    // from the server's.
    connect(lbl3, &QLabel::linkActivated, this, [this] { core::Guarded(this, [this] { lbl3Click(); }); });
}

void TfrmBQICAPMainFrame::Query() {
    FThread.check();
    // Passes the visible texts of the lists and not their positions, so the wording of the list
    // items is part of the request.
    const TBQRequest r =
        BQBrokerRequest(cbBondKind->currentText().toStdString(), cbInterestType->currentText().toStdString(),
                        cbMatury->currentText().toStdString(), edtBondCode->text().toStdString());
    if (!r.CMD.empty())
        QueryGrid(*FGrid, r.CMD, r.DataSource, r.HasRowTime, r.IsLastAlwaysBottom);
}

void TfrmBQICAPMainFrame::lbl3Click() {
    const std::string address = base::GetB1ServerAddress(Env().Context);
    if (!address.empty())
        base::ui::OpenWebPage(Env().Context, core::url::UrlOnAddress(address, "/B1/ICAP.htm"));
}

// --- the pages ------------------------------------------------------------------------------

TfrmBQForwardGlobalMainPage::TfrmBQForwardGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmBQGlobalBasePage(AParent,
                           {TMbToolItem{3007, ttToolItem, "债券远期交易", "债券远期交易", "", false},
                            TMbToolItem{1, ttToolItem, "交易员", "交易员", "", false}},
                           0) {
    setObjectName(QStringLiteral("frmBQForwardGlobalMainPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FForwardFrame = new TfrmBQForwardMainFrame(std::move(AEnv), this);
    // Hidden until PageEnter shows it, although the frame's constructor has already asked for its
    // first rows.
    FForwardFrame->setVisible(false);
    layout->addWidget(FForwardFrame);
    WireFrame(*FForwardFrame);
    setWindowTitle(QString::fromUtf8("债券远期交易"));
}

void TfrmBQForwardGlobalMainPage::PageEnter() {
    TfrmBQGlobalBasePage::PageEnter();
    FForwardFrame->setVisible(true);
    // Reuses the tab logic, so the timer starts again only when today's tab is in front.
    FForwardFrame->RzPageControl1Change();
}

void TfrmBQForwardGlobalMainPage::PageLeave() {
    TfrmBQGlobalBasePage::PageLeave();
    FForwardFrame->TurnOffTimer();
}

TfrmICAPGlobalMainPage::TfrmICAPGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmBQGlobalBasePage(AParent, BQToolItems(BQMainToolButtons.data(), BQMainToolButtons.size()), 2) {
    setObjectName(QStringLiteral("frmICAPGlobalMainPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FICAPFrame = new TfrmBQICAPMainFrame(std::move(AEnv), this);
    layout->addWidget(FICAPFrame);
    // Both handlers are in place before WatchCodeEdit is called. The qobject_cast gives null for a
    // sender that is not a QLineEdit.
    FICAPFrame->SetSmartInputEvent([this](QObject* ASender) { AttachSmartInput(qobject_cast<QLineEdit*>(ASender)); });
    FICAPFrame->SetSmartInputCloseEvent([this](QObject*) { EnableSmartInput(); });
    FICAPFrame->WatchCodeEdit(FICAPFrame->edtBondCode);
    // MenuGrid() is asked when the action is triggered and not when it is wired, so the calculator
    // gets the grid of that moment.
    QObject::connect(FICAPFrame->Y1, &QAction::triggered, this,
                     [this] { core::Guarded(this, [this] { DoYieldCalculatorClick(FICAPFrame->MenuGrid()); }); });
    QObject::connect(FICAPFrame->Y2, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] { DoHoldingPeriodCalculatorClick(FICAPFrame->MenuGrid()); });
    });
    setWindowTitle(QString::fromUtf8("国际货币现券报价"));
}

void TfrmICAPGlobalMainPage::PageEnter() {
    TfrmBQGlobalBasePage::PageEnter();
    // The query comes in addition to the timer because the first tick is a full interval away.
    FICAPFrame->Query();
    FICAPFrame->tmMain->start();
    FICAPFrame->setVisible(true);
}

void TfrmICAPGlobalMainPage::PageLeave() {
    TfrmBQGlobalBasePage::PageLeave();
    FICAPFrame->tmMain->stop();
}

}  // namespace bond::quotes::ui
