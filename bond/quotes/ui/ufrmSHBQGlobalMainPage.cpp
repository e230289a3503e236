/*
 * Builds a page of four tabs, quotes and deals for today and for past days, over one timer. The
 * page wires its handlers into the main frame, which makes a module frame the first time its tab
 * is shown and passes the handlers on. A module loads its grid's layout, queries, and on the
 * answer refills its filter lists and filters the rows it holds. The timer repeats the query for
 * the two today tabs, while the histories query on their button and use the same button to stop.
 */
#include "bond/quotes/ui/ufrmSHBQGlobalMainPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/quotes/uZrBQModules.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::quotes::ui {

namespace {

using base::ui::TZrB1GridView;

// Indexed by the numeric value of the kind, so the order must follow the first four values of
// TSHBQKind.
constexpr std::array<const char*, 4> kModuleConfigs = {"BQSHQuoteToday", "BQSHQuoteDeal", "BQSHHisQuote",
                                                       "BQSHHisDeal"};
// Indexed by the tab's position, in the order in which the main frame adds its sheets.
constexpr std::array<TSHBQKind, 4> kModuleKinds = {TSHBQKind::QuoteToday, TSHBQKind::QuoteDeal, TSHBQKind::HisQuote,
                                                   TSHBQKind::HisDeal};

bool IsHistory(TSHBQKind AKind) { return AKind == TSHBQKind::HisQuote || AKind == TSHBQKind::HisDeal; }
// Only quotes have a quoting party to filter by; the deal tabs hide that list.
bool HasParty(TSHBQKind AKind) { return AKind == TSHBQKind::QuoteToday || AKind == TSHBQKind::HisQuote; }

// The list starts with the "all" entry alone; DataIn adds the values found in the rows.
QComboBox* AllList(QWidget* AParent, const char* AName) { return NewBQList(AParent, AName, {kSHBQAll}); }

}  // namespace

// --- a tab ---------------------------------------------------------------------------------

TfrmSHBQModuleFrame::TfrmSHBQModuleFrame(TSHBQKind AKind, TBQFormEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FKind(AKind), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmSHBQModuleFrame"));
    ModuleName = kSHBQModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pnlTool = new QWidget(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    auto* tools = new QHBoxLayout(pnlTool);
    tools->setContentsMargins(4, 2, 4, 2);
    tools->addWidget(new QLabel(QString::fromUtf8("债券代码"), pnlTool));
    edtBondCode = new QLineEdit(pnlTool);
    edtBondCode->setObjectName(QStringLiteral("edtBondCode"));
    // Focus changes of this edit reach eventFilter, which turns them into the smart-input events.
    edtBondCode->installEventFilter(this);
    tools->addWidget(edtBondCode);
    auto* lblCompany = new QLabel(QString::fromUtf8("报价方"), pnlTool);
    tools->addWidget(lblCompany);
    cbCompany = AllList(pnlTool, "cbCompany");
    tools->addWidget(cbCompany);
    // Hidden on the deal tabs but still created, so FilterGrid and the connections below can use
    // cbCompany without a null check.
    lblCompany->setVisible(HasParty(AKind));
    cbCompany->setVisible(HasParty(AKind));
    tools->addWidget(new QLabel(QString::fromUtf8("债券类型"), pnlTool));
    cbBondType = AllList(pnlTool, "cbBondType");
    tools->addWidget(cbBondType);
    tools->addWidget(new QLabel(QString::fromUtf8("票息类别"), pnlTool));
    cbInterestType = AllList(pnlTool, "cbInterestType");
    tools->addWidget(cbInterestType);
    // The date pickers exist on the history tabs only. Code that reads dtStart or dtEnd has to ask
    // IsHistory first, as NewGrid's command handler and QueryData do.
    if (IsHistory(AKind)) {
        tools->addWidget(new QLabel(QString::fromUtf8("起始日期"), pnlTool));
        dtStart = NewBQDatePicker(pnlTool, "dtStart");
        dtStart->setDate(BQServerDate(FEnv, 7));
        dtStart->installEventFilter(this);
        tools->addWidget(dtStart);
        tools->addWidget(new QLabel(QString::fromUtf8("截止日期"), pnlTool));
        dtEnd = NewBQDatePicker(pnlTool, "dtEnd");
        dtEnd->setDate(BQServerDate(FEnv, 0));
        dtEnd->installEventFilter(this);
        tools->addWidget(dtEnd);
    }
    const char* checks[] = {"基础指标", "价差", "最新成交", "风险指标"};
    if (AKind == TSHBQKind::QuoteToday || AKind == TSHBQKind::HisQuote)
        for (int i = 0; i < 4; ++i) {
            // The history has no latest-deal columns, so it gets three boxes. The index is
            // skipped, not closed up: the risk box stays at 3, its row in the table of
            // CheckColumns.
            if (i == 2 && AKind != TSHBQKind::QuoteToday)
                continue;
            Checks[std::size_t(i)] = new QCheckBox(QString::fromUtf8(checks[i]), pnlTool);
            // Checked before the connection is made; a toggle at this point would reach
            // CheckColumns while FGrid does not exist yet.
            Checks[std::size_t(i)]->setChecked(true);
            tools->addWidget(Checks[std::size_t(i)]);
            connect(Checks[std::size_t(i)], &QCheckBox::toggled, this,
                    [this, i](bool AOn) { core::Guarded(this, [&] { CheckColumns(i, AOn); }); });
        }
    tools->addStretch();
    layout->addWidget(pnlTool);
    pnlBar = new QWidget(this);
    pnlBar->setObjectName(QStringLiteral("pnlBar"));
    auto* bar = new QHBoxLayout(pnlBar);
    bar->setContentsMargins(4, 2, 4, 2);
    btnQuery = new QPushButton(QString::fromUtf8("提取数据"), pnlBar);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnExportExcel = new QPushButton(QString::fromUtf8("导出Excel"), pnlBar);
    btnExportExcel->setObjectName(QStringLiteral("btnExportExcel"));
    bar->addWidget(btnQuery);
    bar->addWidget(btnExportExcel);
    bar->addStretch();
    // Today's tabs refresh by themselves, so their query and export bar stays hidden; they export
    // through the pop-up menu.
    pnlBar->setVisible(IsHistory(AKind));
    layout->addWidget(pnlBar);
    connect(btnQuery, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { QueryData(); }); });
    connect(btnExportExcel, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { base::ui::ExportB1GridToExcel(&FGrid->b1Grid(), this); }); });

    // Today's quotes alone get a second grid, the market prices, below the quotes. FHQGrid,
    // rbPrice and rbYield belong to this kind only, hence the tests of FHQGrid elsewhere.
    if (AKind == TSHBQKind::QuoteToday) {
        auto* split = new QSplitter(Qt::Vertical, this);
        layout->addWidget(split, 1);
        auto* top = new QWidget(split);
        (new QVBoxLayout(top))->setContentsMargins(0, 0, 0, 0);
        FGrid = NewGrid(top, kModuleConfigs[0]);
        auto* pnlQuoteToday = new QWidget(split);
        auto* lower = new QVBoxLayout(pnlQuoteToday);
        lower->setContentsMargins(0, 0, 0, 0);
        auto* prices = new QWidget(pnlQuoteToday);
        auto* priceBar = new QHBoxLayout(prices);
        priceBar->setContentsMargins(4, 0, 4, 0);
        rbPrice = new QRadioButton(QString::fromUtf8("显示为价格"), prices);
        rbYield = new QRadioButton(QString::fromUtf8("显示为收益率"), prices);
        rbPrice->setChecked(true);
        priceBar->addWidget(rbPrice);
        priceBar->addWidget(rbYield);
        priceBar->addStretch();
        lower->addWidget(prices);
        auto* pages = new QTabWidget(pnlQuoteToday);
        pages->setObjectName(QStringLiteral("RzPageControl2"));
        QWidget* sheet = NewBQTab(pages, "pgeTodayHQ", "成交行情");
        FHQGrid = NewGrid(sheet, "BQSHHQ");
        lower->addWidget(pages, 1);
        split->addWidget(top);
        split->addWidget(pnlQuoteToday);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        // The two buttons exclude each other, so rbYield toggles on every switch and one
        // connection covers both directions.
        connect(rbYield, &QRadioButton::toggled, this,
                [this](bool AOn) { core::Guarded(this, [&] { ShowMarketAs(AOn); }); });
        // ShowMarketAs works on columns, so it waits for the layout, and the query follows it. The
        // button is read at that moment because the user may have switched while the layout was
        // loading.
        LoadB1GridConfig(FEnv.Threads, kSHBQModule, *FHQGrid, [this] {
            ShowMarketAs(rbYield->isChecked());
            QueryB1Grid(FEnv.Threads, kSHBQModule, *FHQGrid, [this] {
                TakeSHBQDateRow(FHQGrid->b1Grid(), BQYmd(BQServerDate(FEnv, 0)));
                FHQGrid->refresh();
            });
        });
    } else {
        auto* holder = new QWidget(this);
        (new QVBoxLayout(holder))->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(holder, 1);
        FGrid = NewGrid(holder, kModuleConfigs[std::size_t(AKind)]);
    }
    // The today tabs' grids have their pop-up menus; the histories none.
    if (!IsHistory(AKind)) {
        pmGrid = new base::ui::TZrB1GridMenu(this);
        pmGrid->setObjectName(QStringLiteral("pmGrid"));
        AddExcelItem(pmGrid, "Excel1", FGrid);
        pmGrid->addSeparator();
        for (const auto& [name, caption, command] : {std::tuple{"pmBC1MINI", "债券综合分析(简版)", "BC1MINI"},
                                                     std::tuple{"pmBC2MINI", "持有期收益分析(简版)", "BC2MINI"}}) {
            QAction* item = pmGrid->addAction(QString::fromUtf8(caption));
            item->setObjectName(QString::fromUtf8(name));
            // The calculator opens on its own code: the current security stays.
            connect(item, &QAction::triggered, this, [this, command = std::string(command)] {
                core::Guarded(this, [&] { base::ExecuteB1Command(FEnv.Context, "NotActivePage", command); });
            });
        }
        FGrid->SetPopupMenu(pmGrid);
    }
    // The market grid gets its own menu with the export item alone, bound to that grid and not to
    // the quotes.
    if (FHQGrid) {
        pmHQ = new base::ui::TZrB1GridMenu(this);
        pmHQ->setObjectName(QStringLiteral("pmHQ"));
        AddExcelItem(pmHQ, "Excel2", FHQGrid);
        FHQGrid->SetPopupMenu(pmHQ);
    }
    // Today's tabs ask as soon as their layout is in; the histories wait.
    LoadB1GridConfig(FEnv.Threads, kSHBQModule, *FGrid, [this] {
        if (!IsHistory(FKind))
            QueryB1Grid(FEnv.Threads, kSHBQModule, *FGrid, [this] { DataIn(); });
    });
    // A new choice only filters the rows already in the grid; no query is sent. The code edit does
    // the same on Enter, not on each key.
    for (QComboBox* box : {cbCompany, cbBondType, cbInterestType})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { core::Guarded(this, [this] { FilterGrid(); }); });
    connect(edtBondCode, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { FilterGrid(); }); });
}

// The grid is bound to the item here, so each menu exports its own grid whichever one has the
// focus.
void TfrmSHBQModuleFrame::AddExcelItem(QMenu* AMenu, const char* AName, TZrB1GridView* AGrid) {
    QAction* item = AMenu->addAction(QString::fromUtf8("导出到Excel"));
    item->setObjectName(QString::fromUtf8(AName));
    connect(item, &QAction::triggered, this,
            [this, AGrid] { core::Guarded(this, [&] { base::ui::ExportB1GridToExcel(&AGrid->b1Grid(), this); }); });
}

// AParent must already have a layout, since the view is added to it; the constructor installs one
// on each plain holder first. AConfig names both the widget and the grid's layout.
TZrB1GridView* TfrmSHBQModuleFrame::NewGrid(QWidget* AParent, const char* AConfig) {
    auto* view = new TZrB1GridView(AParent);
    view->setObjectName(QString::fromUtf8(AConfig));
    AParent->layout()->addWidget(view);
    base::ui::TZrB1Grid& grid = view->b1Grid();
    grid.ConfigName = AConfig;
    // The market grid lives in the QuoteToday frame but needs the Market parameters, so the kind
    // comes from the configuration name and not from FKind alone.
    const TSHBQKind kind = std::string(AConfig) == "BQSHHQ" ? TSHBQKind::Market : FKind;
    // The parameters are appended when a command is made, so a history query takes the dates that
    // the pickers show then, not those from construction.
    grid.OnModifyCommand = [this, kind](base::ui::TZrB1Grid&, std::string& ACommand) {
        ACommand +=
            IsHistory(kind) ? SHBQCommandParams(kind, BQYmdOf(dtStart), BQYmdOf(dtEnd)) : SHBQCommandParams(kind);
    };
    // The new node can be null, when no row has the focus; the current security then stays as it
    // is.
    grid.OnGridFocusedNodeChange = [this, view](widgets::TZrF9DataGrid*, TZrF9DataGridNode*, TZrF9DataGridNode* ANode) {
        if (ANode && OnZelmCodeChanged)
            OnZelmCodeChanged(this, view->b1Grid().GetZelmCode(ANode));
    };
    grid.OnNodeDataDblClick = [this, view](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        const std::string code = view->b1Grid().GetZelmCode(ANode);
        // A row without a code opens nothing.
        if (!code.empty() && OnZelmCodeDblClick)
            OnZelmCodeDblClick(this, code);
    };
    view->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };
    return view;
}

// The code edit reports to the smart-input handlers and the date pickers to the edit handlers,
// which the page uses to switch smart input off while a date has the focus. The base class still
// decides the result, so the event is not swallowed here.
bool TfrmSHBQModuleFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool in = AEvent->type() == QEvent::FocusIn, out = AEvent->type() == QEvent::FocusOut;
    if (in || out)
        core::Guarded(this, [&] {
            if (AWatched == edtBondCode) {
                if (const auto& event = in ? OnSmartInputEnter : OnSmartInputLeave)
                    event(AWatched);
            } else if (const auto& event = in ? OnEditEnter : OnEditExit)
                event(*this);
        });
    return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
}

// Run by the query button, by the main frame's timer and on a return to a today tab. Today's kinds
// simply ask again; for a history the same call starts a query or stops the running one.
void TfrmSHBQModuleFrame::QueryData() {
    FFrameThread.check();
    // Without a report name there is nothing to ask for. This also covers a timer tick or a click
    // that comes before the layout is in.
    if (FGrid->b1Grid().ReportName.empty())
        return;
    if (!IsHistory(FKind)) {
        QueryB1Grid(FEnv.Threads, kSHBQModule, *FGrid, [this] { DataIn(); });
        // The market grid loads its layout separately, so it is tested on its own and may be
        // skipped while the quotes are refreshed.
        if (FHQGrid && !FHQGrid->b1Grid().ReportName.empty())
            QueryB1Grid(FEnv.Threads, kSHBQModule, *FHQGrid, [this] {
                TakeSHBQDateRow(FHQGrid->b1Grid(), BQYmd(BQServerDate(FEnv, 0)));
                FHQGrid->refresh();
            });
        return;
    }
    // FQuerying is set, so this click is on the button that now reads "停止数据". DataIn flips the
    // button back at its end.
    if (FQuerying) {
        // Stopped: what came is filled and filtered all the same.
        StopB1GridQuery(FEnv.Threads, FGrid->b1Grid());
        DataIn();
        return;
    }
    // Equal dates pass and ask for a single day. A wrong order returns before the button changes,
    // so the user can correct the dates and click again.
    if (dtEnd->date() < dtStart->date()) {
        const std::string text = "截止日期不能小于起始日期!";
        // A host may set ShowMessage to take the text itself; otherwise a message box appears.
        if (ShowMessage)
            ShowMessage(text);
        else
            base::ui::ShowB1Message(this, text);
        return;
    }
    // The flag goes up before the query is sent, because DataIn lowers it only if it is set; the
    // other way round, an answer that came at once would leave the button on stop.
    ToggleQueryButton();
    QueryB1Grid(FEnv.Threads, kSHBQModule, *FGrid, [this] { DataIn(); });
}

// Flips flag, caption and export button together, so they cannot disagree. Export stays off while
// rows are still coming in.
void TfrmSHBQModuleFrame::ToggleQueryButton() {
    FQuerying = !FQuerying;
    btnQuery->setText(QString::fromUtf8(FQuerying ? "停止数据" : "提取数据"));
    btnExportExcel->setEnabled(!FQuerying);
}

void TfrmSHBQModuleFrame::RefillCombo(QComboBox* ABox, const std::vector<std::string>& AColumns) {
    // The user's choice is kept by its text, since the same value may stand at another index in
    // the new list.
    const std::string remembered = ABox->currentText().toStdString();
    const std::vector<std::string> items = SHBQFilterItems(FGrid->b1Grid(), AColumns);
    // Without the blocker, clearing, adding and selecting would each fire currentIndexChanged and
    // filter the grid on half-filled lists. DataIn filters once afterwards.
    const QSignalBlocker quiet(ABox);
    ABox->clear();
    for (const std::string& item : items)
        ABox->addItem(QString::fromStdString(item));
    ABox->setCurrentIndex(SHBQReselect(items, remembered));
}

// The common end of each main-grid query, finished or stopped. The lists are refilled before
// FilterGrid because the filter reads their current texts, and painting is off meanwhile so that
// the unfiltered rows do not flash up.
void TfrmSHBQModuleFrame::DataIn() {
    FFrameThread.check();
    base::ui::TZrB1Grid& grid = FGrid->b1Grid();
    setUpdatesEnabled(false);
    if (HasParty(FKind))
        RefillCombo(cbCompany, {"buyCompany", "sellCompany"});
    RefillCombo(cbBondType, {"bondtype"});
    RefillCombo(cbInterestType, {"couponType"});
    // The two history reports spell the date column differently, "date" for quotes and "Date" for
    // deals.
    if (IsHistory(FKind))
        FormatSHBQDateColumn(grid, FKind == TSHBQKind::HisQuote ? "date" : "Date");
    else
        TakeSHBQDateRow(grid, BQYmd(BQServerDate(FEnv, 0)));
    FilterGrid();
    setUpdatesEnabled(true);
    // Only a history sets the flag, so today's refreshes leave the button alone.
    if (FQuerying)
        ToggleQueryButton();
}

// Collects the code and the list texts and applies them to the rows at hand. HasParty tells the
// filter whether the party counts, since the hidden list of a deal tab still supplies a text.
void TfrmSHBQModuleFrame::FilterGrid() {
    TSHBQFilter f;
    f.Code = edtBondCode->text().toStdString();
    f.BondType = cbBondType->currentText().toStdString();
    f.CouponType = cbInterestType->currentText().toStdString();
    f.Party = cbCompany->currentText().toStdString();
    f.HasParty = HasParty(FKind);
    FilterSHBQGrid(FGrid->b1Grid(), f);
    FGrid->refresh();
}

void TfrmSHBQModuleFrame::ShowMarketAs(bool AYield) {
    if (!FHQGrid)
        return;
    base::ui::TZrB1Grid& grid = FHQGrid->b1Grid();
    // Columns 4 to 11 hold prices and 12 to 19 yields. With AYield true, column 4 gives false ==
    // true and is hidden, while column 12 gives true == true and is shown. The second bound keeps
    // a layout with fewer columns in range.
    for (int c = 4; c <= 19 && c < grid.Columns().ColumnCount(); ++c) {
        TZrF9DataGridColumn* column = grid.Columns().GetColumn(c);
        column->SetVisible((c >= 12) == AYield);
        // The shown and the hidden columns get the same fixed pixel width, so the grid looks alike
        // after a switch.
        column->WidthType = widgets::wtPixel;
        column->SetWidth(85);
    }
    grid.Update();
    FHQGrid->refresh();
}

void TfrmSHBQModuleFrame::CheckColumns(int ACheck, bool AOn) {
    // One row for each check box, in the order of the Checks array; ACheck indexes it directly, so
    // captions and rows must be changed together.
    static const std::vector<std::string> columns[] = {
        {"Coupon"},
        {"netDiff", "ytmDiff"},
        {"latestDealTime", "latestDealFaceAmount", "latestDealNet", "latestYtm"},
        {"buyDuration", "buyConvexity", "sellConvexity", "sellDuration"}};
    // Widths are measured in the view's own font, as that is the one the captions are compared
    // with.
    const QFontMetrics metrics(FGrid->font());
    ShowSHBQColumns(FGrid->b1Grid(), columns[ACheck], AOn, [&](const std::string& ACaption) {
        return metrics.horizontalAdvance(QString::fromStdString(ACaption));
    });
    FGrid->refresh();
}

// --- the main frame ------------------------------------------------------------------------

TfrmSHBQMainFrame::TfrmSHBQMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmSHBQMainFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    layout->addWidget(pgeMain);
    // The sheets start empty and untitled: UpdateControlLanguage sets the titles, and
    // pgeMainChange fills a sheet on its first visit.
    for (const char* name : {"tsQuoteToday", "tsQuoteDeal", "tsHistQuote", "tsHistDeal"})
        NewBQTab(pgeMain, name, "");
    tmrTime = new QTimer(this);
    tmrTime->setObjectName(QStringLiteral("tmrTime"));
    SetBQTimerMs(*tmrTime, FEnv.PlatformRefreshMs, false);
    // The today tabs at any hour.
    connect(tmrTime, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            // The timer asks for the shown tab only, and the test for an index below 2 keeps it
            // from reaching a history, where a second QueryData would stop the running query.
            if (TfrmSHBQModuleFrame* frame = ModuleFrame(pgeMain->currentIndex()); frame && pgeMain->currentIndex() < 2)
                frame->QueryData();
        });
    });
    UpdateControlLanguage();
    // Connected after the sheets are added, so no module frame is made before the page has set its
    // handlers.
    connect(pgeMain, &QTabWidget::currentChanged, this, [this] { core::Guarded(this, [this] { pgeMainChange(); }); });
}

// Null for an index out of range and for a tab not visited yet, so callers have to test the
// result.
TfrmSHBQModuleFrame* TfrmSHBQMainFrame::ModuleFrame(int ATab) const {
    return ATab >= 0 && ATab < 4 ? FModules[std::size_t(ATab)] : nullptr;
}

void TfrmSHBQMainFrame::pgeMainChange() {
    const int tab = pgeMain->currentIndex();
    if (tab < 0 || tab >= 4)
        return;
    // A first visit makes the frame, and it is kept from then on with its rows and filters; a
    // later visit goes to UpdateRefreshTimer instead.
    if (!FModules[std::size_t(tab)]) {
        QWidget* sheet = pgeMain->widget(tab);
        auto* frame = new TfrmSHBQModuleFrame(kModuleKinds[std::size_t(tab)], FEnv, sheet);
        frame->setObjectName(QString::fromUtf8("frmBQSH") + QString::fromUtf8(BQPageCaptionsEN[std::size_t(tab)]));
        // The handlers are passed on at creation only. One set on the main frame later does not
        // reach a module that already exists.
        frame->SetOnEditEnter(OnEditEnter);
        frame->SetOnEditExit(OnEditExit);
        frame->SetOnZelmCodeChanged(OnZelmCodeChanged);
        frame->SetOnZelmCodeDblClick(OnZelmCodeDblClick);
        frame->OnSmartInputEnter = OnSmartInputEnter;
        frame->OnSmartInputLeave = OnSmartInputLeave;
        sheet->layout()->addWidget(frame);
        FModules[std::size_t(tab)] = frame;
        // A new today frame asks once its layout is in; the timer only runs.
        tmrTime->stop();
        if (tab < 2)
            tmrTime->start();
        return;
    }
    UpdateRefreshTimer();
}

// For a return to a tab that has its frame. A today tab is queried at once and the timer restarts,
// so the next tick comes a full interval later; a history keeps its rows and sends nothing.
void TfrmSHBQMainFrame::UpdateRefreshTimer() {
    const int tab = pgeMain->currentIndex();
    tmrTime->stop();
    if (tab >= 2)
        return;
    if (TfrmSHBQModuleFrame* frame = ModuleFrame(tab)) {
        tmrTime->start();
        frame->QueryData();
    }
}

void TfrmSHBQMainFrame::UpdateControlLanguage() {
    for (int i = 0; i < 4; ++i)
        pgeMain->setTabText(i, QString::fromStdString(base::GetLangText(FEnv.Context, BQPageCaptionsCN[std::size_t(i)],
                                                                        BQPageCaptionsEN[std::size_t(i)])));
}

// --- the page -------------------------------------------------------------------------------

TfrmSHBQGlobalMainPage::TfrmSHBQGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmB1GlobalBasePage(AParent), FToolItems(BQToolItems(BQMainToolButtons.data(), BQMainToolButtons.size())) {
    setObjectName(QStringLiteral("frmSHBQGlobalMainPage"));
    setWindowTitle(QString::fromStdString(
        base::GetLangText(AEnv.Context, "上证所固定收益平台", "ShangHai Exchange FixedIncomeQuote")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // AEnv is moved from here, so the window title above has to read its context first.
    FMainFrame = new TfrmSHBQMainFrame(std::move(AEnv), this);
    layout->addWidget(FMainFrame);
    // These handlers, and those below, must be in place before the call that ends the constructor,
    // since the first module takes them over when it is made.
    FMainFrame->SetOnZelmCodeChanged([this](QObject*, const std::string& ACode) { ChangeCurrentSecurity(ACode); });
    FMainFrame->SetOnZelmCodeDblClick([this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); });
    FMainFrame->SetOnEditEnter([this](base::ui::TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](base::ui::TfrmB1BaseFrame&) { EnableSmartInput(); });
    // The event carries a plain QObject; the cast gives back the line edit that smart input
    // attaches to.
    FMainFrame->OnSmartInputEnter = [this](QObject* AEdit) { AttachSmartInput(qobject_cast<QLineEdit*>(AEdit)); };
    FMainFrame->OnSmartInputLeave = [this](QObject*) { DetachSmartInput(); };
    // The first tab became current when it was added, so no change signal will come for it. This
    // call makes its module frame.
    FMainFrame->pgeMainChange();
}

PMbToolItem TfrmSHBQGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    // The pointer leads into the page's own list, so it must not outlive the page.
    return &FToolItems[std::size_t(AIndex)];
}

void TfrmSHBQGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    // Back on the page the refresh runs again, without a query at once.
    if (FMainFrame->pgeMain->currentIndex() < 2)
        FMainFrame->tmrTime->start();
    SetToolButtonDownIndex(4);
}

void TfrmSHBQGlobalMainPage::PageLeave() {
    TfrmB1GlobalBasePage::PageLeave();
    // A page out of view sends no refreshes. The module frames and their rows stay for the return.
    FMainFrame->tmrTime->stop();
}

// A code picked through smart input filters the shown tab just as Enter in the code edit does,
// without a query.
void TfrmSHBQGlobalMainPage::DoCodePicked() {
    if (TfrmSHBQModuleFrame* frame = FMainFrame->ModuleFrame(FMainFrame->pgeMain->currentIndex()))
        frame->FilterGrid();
}

}  // namespace bond::quotes::ui
