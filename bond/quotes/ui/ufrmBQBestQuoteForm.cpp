/*
 * Builds a form with a filter bar, a main grid of bonds and six detail tabs, together with
 * variants that swap the main grid's columns, command or visible tabs. The constructors only
 * create widgets; the AfterConstruction chain then adds the tabs, lays out the grids and connects
 * the signals, so it has to run before the form is used. A filter change ends in QueryMainGrid,
 * which turns the grid's columns and the filter bar into a command and passes it to
 * StartGridQuery. Focusing a row or switching tabs goes through QueryDetailGrid to the same
 * StartGridQuery. While a layout download is running, FLayoutPending and FQueryPending hold the
 * main query back until LayoutArrived.
 */
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/quotes/uZrBQConfig.h"
#include "bond/quotes/ui/ufrmBQBestQuoteFormFunctions.h"
#include "bond/quotes/ui/ufrmBQFilter.h"
#include "core/datetime/ServerClock.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::quotes::ui {

namespace {

QString bestText(const char* AText) { return QString::fromUtf8(AText); }

// The position is the tab index everywhere: it pairs with kDetailGridNames, selects the column set
// in AfterConstruction and is passed to BestQuoteDetailRequest. Entries 0 to 2 are today's and 3
// to 5 their one-month counterparts, so reordering one list means changing all of these places.
const char* const kDetailTabs[] = {"今日报价明细",   "今日最新行情", "今日日内行情",
                                   "近一月历史报价", "近一月日行情", "近一个月日内行情"};
const char* const kDetailGridNames[] = {"BQTodayQuoteDetail", "BQTodayDeal",     "BQTodayDealDetail",
                                        "BQLastMonthQuote",   "BQLastMonthDeal", "BQLastMonthDealDetail"};

// The history variant inserts the trade date as the fourth column and labels the price pair as
// closing values instead of latest ones; the remaining columns are shared.
void AddDailyColumns(TZrBQGrid& AGrid, bool AHistory) {
    std::vector<std::string> c = {"序号", "债券代码", "债券简称"};
    if (AHistory)
        c.push_back("成交日期");
    c.push_back("交易方式");
    // Both branches are spelled out as vectors because the conditional operator needs one common
    // type and cannot take bare brace lists.
    for (const char* t : AHistory ? std::vector<const char*>{"收盘净价", "收盘收益率"}
                                  : std::vector<const char*>{"最新净价", "最新收益率"})
        c.push_back(t);
    for (const char* t : {"成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率", "开盘净价", "最高净价",
                          "最低净价", "开盘收益率", "最高收益率", "最低收益率"})
        c.push_back(t);
    AddBQBand(AGrid, "", c);
}

// Differs from the daily set in having a time column and a cumulative volume, and in leaving out
// the open, high and low figures. With AHistory the date comes just before the time.
void AddDetailColumns(TZrBQGrid& AGrid, bool AHistory) {
    std::vector<std::string> c = {"序号", "债券代码", "债券简称"};
    if (AHistory)
        c.push_back("成交日期");
    c.push_back("时间");
    c.push_back("交易方式");
    for (const char* t : AHistory ? std::vector<const char*>{"成交净价", "成交收益率"}
                                  : std::vector<const char*>{"最新净价", "最新收益率"})
        c.push_back(t);
    for (const char* t : {"累计成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率"})
        c.push_back(t);
    AddBQBand(AGrid, "", c);
}

}  // namespace

void FillBQOrganizations(QComboBox& ABox, screener::broker::TPelmoResponse& AResponse) {
    // Clearing and refilling would emit currentIndexChanged, which the double-quote form answers
    // with a new main query. The blocker keeps the arrival of the list from starting one; an
    // earlier choice falls back to the first entry.
    const QSignalBlocker quiet(&ABox);
    ABox.clear();
    ABox.addItem(bestText("全部机构"));
    ABox.setCurrentIndex(0);
    try {
        const screener::broker::TPelmoReport& report = *AResponse.Report;
        // The column test stands in the loop condition so that a report with rows but no columns
        // never has column 0 read.
        for (int r = 0; r < report.RecCount() && !report.Columns.empty(); ++r) {
            const std::string name = report.GetValueAsString(0, r);
            if (!platform::text::trim(name).empty())
                ABox.addItem(QString::fromStdString(name));
        }
    } catch (const std::exception&) {
        // An exception halfway through leaves a partial list, so it is thrown away and only the
        // entry for all institutions remains.
        ABox.clear();
        ABox.addItem(bestText("全部机构"));
    }
}

// Without a Manager nothing is asked and the box stays as it was. The box has to live as long as
// the form, since the form's life is the only one checked when the answer comes.
void QueryBQOrganizations(TfrmBQBaseWorkForm& AForm, QComboBox& ABox) {
    if (!AForm.Env().Manager)
        return;
    TBQQuery q;
    q.MainForm = &AForm;
    q.Target = &ABox;
    q.CMD = kBQAllBidPartCommand;
    q.DataSource = 0;
    QComboBox* box = &ABox;
    // The answer may arrive after the form has gone. The token from Alive() is tested before the
    // raw box pointer is touched; dropping that test would leave a dangling pointer in use.
    q.OnFill = [alive = AForm.Alive(), box](TZrBQDataThread&, screener::broker::TPelmoResponse& AResponse) {
        if (!alive.expired())
            FillBQOrganizations(*box, AResponse);
    };
    StartBQQuery(*AForm.Env().Manager, AForm.Env().Threads, q);
}

// The fixed counts equal the size of the first band, 5 with the date and 4 without, so that whole
// band is fixed and the buy, spread and sell bands are not. A column added to the first band needs
// its count raised too.
void AddBQQuoteColumns(TZrBQGrid& AGrid, bool AHistory, IZrContext* AContext) {
    if (AHistory)
        AddBQBand(AGrid, "", {"序号", "报价方式", "报价日期", "报价时间", "报价方"}, 5);
    else
        AddBQBand(AGrid, "今日报价", {"序号", "报价方式", "报价时间", "报价方"}, 4);
    AddBQBand(AGrid, base::GetLangText(AContext, "买入", "Buy"), {"速度", "面额(万元)", "净价", "收益率(%)"});
    AddBQBand(AGrid, "价差", {"净价差额", "收益率差(BP)"});
    // The sell columns mirror the buy columns, which puts both yields next to the spread band and
    // both speeds at the outer ends.
    AddBQBand(AGrid, base::GetLangText(AContext, "卖出", "Sell"), {"收益率(%)", "净价", "面额(万元)", "速度"});
}

// AFixed counts from the left within this band, not across the grid: with 4 and five columns,
// indexes 0 to 3 are fixed and index 4 is not. Zero fixes none, and a count above the band's size
// fixes them all.
void AddBQBand(TZrBQGrid& AGrid, const std::string& ACaption, const std::vector<std::string>& AColumns, int AFixed) {
    TZrBandItem* band = AGrid.Bands().Add();
    band->Caption = ACaption;
    for (std::size_t i = 0; i < AColumns.size(); ++i) {
        // A column is registered twice, first in the grid's column list and then under its band.
        // FixFirstBand compares the two counts.
        TZrF9DataGridColumn* column = AGrid.Columns().AddColumn(AColumns[i]);
        column->IsFixed = static_cast<int>(i) < AFixed;
        band->AddColumn(column);
    }
}

TfrmBQBestQuoteForm::TfrmBQBestQuoteForm(TBQFormEnv AEnv, QWidget* AParent, const char* AGridName)
    : TfrmBQBaseWorkForm(std::move(AEnv), AParent), FGridName(AGridName) {
    setObjectName(QStringLiteral("frmBQBestQuoteForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* bar = new QGridLayout(RzPanel1);
    bar->setContentsMargins(4, 4, 4, 2);
    bar->setHorizontalSpacing(6);
    auto label = [&](const char* AText, int ARow, int ACol) {
        auto* l = new QLabel(bestText(AText), RzPanel1);
        bar->addWidget(l, ARow, ACol);
        return l;
    };
    // Makes an empty, fixed-height host in the bar. InitComBox later passes these hosts to
    // MakeCheckList, so the check lists themselves do not exist yet after construction.
    auto slot = [&](int ARow, int ACol, const char* AName) {
        auto* w = new QWidget(RzPanel1);
        w->setObjectName(QString::fromUtf8(AName));
        w->setMinimumWidth(130);
        w->setFixedHeight(22);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        bar->addWidget(w, ARow, ACol);
        return w;
    };
    label("债券类型", 0, 0);
    pnlBondKind = slot(0, 1, "cbBondKind");
    label("债券代码", 0, 2);
    edtBondCode = new QLineEdit(RzPanel1);
    edtBondCode->setObjectName(QStringLiteral("edtBondCode"));
    edtBondCode->setMaximumWidth(110);
    bar->addWidget(edtBondCode, 0, 3);
    label("票息类别", 0, 4);
    cbInterestType = new QComboBox(RzPanel1);
    cbInterestType->setObjectName(QStringLiteral("cbInterestType"));
    for (const char* t : {"全部债券", "固息债", "浮息债", "含期权债券"})
        cbInterestType->addItem(bestText(t));
    bar->addWidget(cbInterestType, 0, 5);
    lblFirstChoice = label("优先方式", 0, 6);
    cmbFirstChoice = new QComboBox(RzPanel1);
    cmbFirstChoice->setObjectName(QStringLiteral("cmbFirstChoice"));
    for (const char* t : {"时间优先", "价格优先", "数量优先"})
        cmbFirstChoice->addItem(bestText(t));
    // Price priority is the default. It is set before any signal is connected, so it starts no
    // query.
    cmbFirstChoice->setCurrentIndex(1);
    bar->addWidget(cmbFirstChoice, 0, 7);
    label("债券评级", 1, 0);
    pnlRating = slot(1, 1, "pnlRating");
    label("主体评级", 1, 2);
    pnlZTRating = slot(1, 3, "pnlZTRating");
    btnMoreSel = new QPushButton(bestText("更多筛选"), RzPanel1);
    btnMoreSel->setObjectName(QStringLiteral("btnMoreSel"));
    bar->addWidget(btnMoreSel, 1, 4);
    btnFunctions = new QPushButton(bestText("更多指标"), RzPanel1);
    btnFunctions->setObjectName(QStringLiteral("btnFunctions"));
    bar->addWidget(btnFunctions, 1, 5);
    // Left empty here and placed across two grid columns; a variant adds its own controls through
    // this panel's layout.
    pnlExtra = new QWidget(RzPanel1);
    auto* extra = new QHBoxLayout(pnlExtra);
    extra->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(pnlExtra, 1, 6, 1, 2);
    RzLabel1 = new QLabel(
        bestText("债券代码为蓝色，表示该只债券是当天已经有过成交的债券。\n点击更多指标可添加中债估值指标。"), RzPanel1);
    RzLabel1->setStyleSheet(QStringLiteral("color: #0000ff"));
    bar->addWidget(RzLabel1, 0, 8, 2, 1);
    // Column 9 holds nothing and takes the spare width, which keeps the controls packed to the
    // left.
    bar->setColumnStretch(9, 1);
    layout->addWidget(RzPanel1);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* pnlMain = new QWidget(split);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    RzPageControl1 = new QTabWidget(split);
    RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    split->addWidget(pnlMain);
    split->addWidget(RzPageControl1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    FMainGrid = CreateGridView(pnlMain, FGridName);
    FMainGrid->bqGrid().OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                         TZrF9DataGridNode* ANode) {
        core::Guarded(this, [&] { MainGridFocusedNodeChange(ANode); });
    };
    tmMain = new QTimer(this);
    tmMain->setObjectName(QStringLiteral("tmMain"));
}

TfrmBQBestQuoteForm::~TfrmBQBestQuoteForm() = default;

// Work that depends on virtual methods, such as SetupMainGrid, is done here because a call from
// the constructor would not reach a derived override. Overrides call this version first, as it
// creates the tabs and detail grids they go on to change.
void TfrmBQBestQuoteForm::AfterConstruction() {
    SetupMainGrid();
    FMainGrid->bqGrid().DrawDataCellType = kBQDrawColoured;
    for (int i = 0; i < 6; ++i) {
        auto* tab = new QWidget(RzPageControl1);
        RzPageControl1->addTab(tab, bestText(kDetailTabs[i]));
        FDetailGrids[std::size_t(i)] = CreateGridView(tab, kDetailGridNames[i]);
        TZrBQGrid& grid = FDetailGrids[std::size_t(i)]->bqGrid();
        // Indexes 0 and 3 get quote columns, 1 and 4 daily columns, 2 and 5 trade details, and the
        // higher of each pair passes true for history. Tab 4, for example, gets the daily set with
        // a date column.
        if (i == 0 || i == 3)
            AddBQQuoteColumns(grid, i == 3, Env().Context);
        else if (i == 1 || i == 4)
            AddDailyColumns(grid, i == 4);
        else
            AddDetailColumns(grid, i == 5);
        grid.DrawDataCellType = i == 0 || i == 3 ? kBQDrawPlain : kBQDrawColoured;
        FDetailGrids[std::size_t(i)]->refresh();
    }
    // Connected after the tabs exist: adding the first tab moves the current index from -1 to 0
    // and would otherwise call the handler before the setup is complete.
    connect(RzPageControl1, &QTabWidget::currentChanged, this,
            [this](int) { core::Guarded(this, [this] { RzPageControl1Change(); }); });
    // For the history grid the timer gets no interval and no handler here, so it does not repeat
    // that query.
    if (FGridName != kHistoryQuoteMainGrid) {
        SetBQTimer(*tmMain, Env().RefreshSeconds, false);
        connect(tmMain, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { tmMainTimer(); }); });
    }
    auto query = [this](int) { core::Guarded(this, [this] { QueryMainGrid(); }); };
    connect(cbInterestType, &QComboBox::currentIndexChanged, this, query);
    connect(cmbFirstChoice, &QComboBox::currentIndexChanged, this, query);
    connect(edtBondCode, &QLineEdit::returnPressed, this, [this] { core::Guarded(this, [this] { QueryMainGrid(); }); });
    connect(btnMoreSel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnMoreSelClick(); }); });
    connect(btnFunctions, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnFunctionsClick(); }); });
    ResetFilterCondition(FFilterCondition, TodayYmd());
}

// Packs the server's day into eight digits, the arithmetic keeping the zeros of month and day: 7
// March 2024 gives 20240000 + 300 + 7 = 20240307.
std::string TfrmBQBestQuoteForm::TodayYmd() const {
    const auto day = core::ServerDay(Env().Now());
    return std::to_string(int(day.year()) * 10000 + int(unsigned(day.month())) * 100 + int(unsigned(day.day())));
}

void TfrmBQBestQuoteForm::SetupMainGrid() {
    const TZrBQConfig config(Env().UserFolder);
    const std::filesystem::path xml = GetBQGridXMLFile(Env().UserFolder);
    // The layouts come on a worker; what the file holds shows meanwhile.
    if (Env().Manager && BQGridNeedsDownload(config, xml)) {
        // Raised before the worker starts, so that a QueryMainGrid call made in the meantime is
        // held back and not built from outdated columns.
        FLayoutPending = true;
        auto thread = base::TZrB1BaseThread::CreateEx<TZrBQGridInfoThread>(true, Env().Threads, xml);
        thread->SetMainFrame(this);
        // Set before Start, so the callback is in place however soon the worker ends. The token
        // guards against a form destroyed during the download.
        thread->OnDone = [this, alive = Alive()](bool ADone) {
            if (!alive.expired())
                core::Guarded(this, [&] { LayoutArrived(ADone); });
        };
        thread->Start();
    }
    LoadGridLayout(FMainGrid->bqGrid(), FGridName);
    FixFirstBand();
    FMainGrid->refresh();
}

// Runs on the form's thread, which FThread.check() enforces. A failed download also ends the
// waiting: the layout is read again from whatever is on disk and a held query still goes out; only
// the BQGridDownloaded step is skipped.
void TfrmBQBestQuoteForm::LayoutArrived(bool ADone) {
    FThread.check();
    FLayoutPending = false;
    if (ADone) {
        TZrBQConfig config(Env().UserFolder);
        BQGridDownloaded(config);
    }
    // The today's forms build their columns in code, and loading a layout here would interfere
    // with them.
    if (FUsesLayout) {
        LoadGridLayout(FMainGrid->bqGrid(), FGridName);
        FixFirstBand();
        // Reloading can bring a caption in from the layout, while the history grid shows its first
        // band without one.
        if (FGridName == kHistoryQuoteMainGrid && FMainGrid->bqGrid().Bands().Count() > 0)
            FMainGrid->bqGrid().Bands().GetBand(0)->Caption.clear();
        FMainGrid->refresh();
    }
    // However many queries were asked for during the wait, one is sent, with the filter values of
    // this moment. FLayoutPending is already false, so the call is not held back again.
    if (FQueryPending) {
        FQueryPending = false;
        QueryMainGrid();
    }
}

void TfrmBQBestQuoteForm::FixFirstBand() {
    TZrBQGrid& grid = FMainGrid->bqGrid();
    if (grid.Bands().Count() == 0)
        return;
    TZrBandItem* first = grid.Bands().GetBand(0);
    // With 4 of 14 columns in the first band, those 4 are fixed. When the band holds all the
    // columns nothing is fixed, because no column would be left to scroll.
    if (first->Count() < grid.Columns().ColumnCount())
        for (int i = 0; i < first->Count(); ++i)
            first->GetColumn(i)->IsFixed = true;
}

// Called at the start of every QueryMainGrid, ahead of MainFilter, which reads the three list
// pointers that start as null.
void TfrmBQBestQuoteForm::InitComBox() {
    MakeCheckList(cbBondType, pnlBondKind, "请选择债券", GetBQBondTypes());
    MakeCheckList(FCKRating, pnlRating, "请选择债券评级", BQRatings());
    MakeCheckList(FCKZTRating, pnlZTRating, "请选择主体评级", BQIssuerRatings());
}

void TfrmBQBestQuoteForm::NormalizeComboSelection(zmcombo::TZMComboBox& ABox) {
    // The base goes first so that the query reads the selection after it has been normalised.
    TfrmBQBaseWorkForm::NormalizeComboSelection(ABox);
    QueryMainGrid();
}

std::string TfrmBQBestQuoteForm::GetCheckSelection(zmcombo::TZMComboBox* ABox) {
    return ABox ? base::ui::GetComboCheckedText(*ABox) : std::string("全部");
}

void TfrmBQBestQuoteForm::SetTimerState(bool AEnabled) {
    if (AEnabled)
        tmMain->start();
    else
        tmMain->stop();
}

TBQMainFilter TfrmBQBestQuoteForm::MainFilter() {
    TBQMainFilter f;
    f.BondType = GetCheckSelection(cbBondType);
    f.CouponType = cbInterestType->currentText().toStdString();
    // The index itself is sent: 0 for time, 1 for price, 2 for quantity, so the order of the items
    // matters. Forms that hide this box still send its default of 1.
    f.Priority = cmbFirstChoice->currentIndex();
    f.Code = edtBondCode->text().toStdString();
    f.Rating = GetCheckSelection(FCKRating);
    f.ZTRating = GetCheckSelection(FCKZTRating);
    f.FilterText = GetFilterText(FFilterCondition);
    f.Extra = GetExtraCMD();
    return f;
}

// Describes the grid as it is laid out now, so the layout has to be loaded before a command is
// built. Bands and columns without info are kept as entries with a false flag and an empty field,
// which leaves the positions in step with the grid.
std::vector<TBQRequestBand> TfrmBQBestQuoteForm::RequestBands() {
    std::vector<TBQRequestBand> bands;
    TZrBQGrid& grid = FMainGrid->bqGrid();
    for (int b = 0; b < grid.Bands().Count(); ++b) {
        const TZrBandItem* band = grid.Bands().GetBand(b);
        TBQRequestBand r;
        const TBQColumnInfo* info = TZrBQGrid::InfoOf(band);
        r.HasInfo = info != nullptr;
        r.Field = info ? info->Field : std::string();
        for (int c = 0; c < band->Count(); ++c) {
            const TBQColumnInfo* column = TZrBQGrid::InfoOf(band->GetColumn(c));
            r.Columns.push_back({column != nullptr, column ? column->Field : std::string()});
        }
        bands.push_back(std::move(r));
    }
    return bands;
}

std::string TfrmBQBestQuoteForm::GetMainGridCMD() { return BestQuoteMainCMD(FGridName, RequestBands(), MainFilter()); }

// Entry point for filter changes, dialogs and the timer. The detail rows are cleared only once the
// query really goes out; a held call leaves them on screen.
void TfrmBQBestQuoteForm::QueryMainGrid() {
    FThread.check();
    InitComBox();
    // The columns name the request: it waits for the layouts.
    if (FLayoutPending && FUsesLayout) {
        FQueryPending = true;
        return;
    }
    const bool history = FGridName == kHistoryQuoteMainGrid;
    ClearDetailGrids();
    // The history grid asks data source 0 without a band time; the other main grids ask source 1
    // with one.
    StartGridQuery(*FMainGrid, GetMainGridCMD(), history ? 0 : 1, !history);
}

void TfrmBQBestQuoteForm::StartGridQuery(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource,
                                         bool AHasBandTime) {
    const std::string& name = AView.bqGrid().Name;
    // The flag goes by the name of the grid being filled, so detail grids, whose names differ from
    // these three, get false.
    const bool lastBottom = name == kBestQuoteMainGrid || name == kBQTodayHQ || name == kBQTodayHQDetail;
    std::function<void()> after;
    // The callback is withheld for one pairing only, the BQTodayHQ grid with a BondHQdetailReport2
    // command. Detail queries do carry it, so an override of AfterMainGridFilled must cope with
    // running when the main grid was not the one refilled.
    if (!(name == kBQTodayHQ && ACMD.find("BondHQdetailReport2") != std::string::npos))
        after = [this] { AfterMainGridFilled(); };
    try {
        DoQuery(AView, ACMD, ADataSource, AHasBandTime, lastBottom, std::move(after));
    } catch (const std::exception& e) {
        if (Env().Threads.Log)
            Env().Threads.Log->AddOneLog(std::string("Create Grid Thread Error :") + e.what());
    }
}

void TfrmBQBestQuoteForm::MainGridFocusedNodeChange(TZrF9DataGridNode* ANode) {
    if (!ANode)
        return;
    const std::string code = BQNodeCode(FMainGrid->bqGrid(), ANode);
    SetCurrentCode(code);
    // All six tabs are emptied so that none keeps rows of the previous bond, but only the visible
    // tab is queried. The others are filled when they are opened, through RzPageControl1Change.
    ClearDetailGrids();
    QueryDetailGrid(code);
}

// Asks again on each switch, even if the tab already has rows. With no current row in the main
// grid it does nothing.
void TfrmBQBestQuoteForm::RzPageControl1Change() {
    TZrF9DataGridNode* node = FMainGrid->bqGrid().CurrentNode();
    if (node)
        QueryDetailGrid(BQNodeCode(FMainGrid->bqGrid(), node));
}

void TfrmBQBestQuoteForm::QueryDetailGrid(const std::string& ACode) {
    if (ACode.empty()) {
        ClearDetailGrids();
        return;
    }
    const int tab = RzPageControl1->currentIndex();
    const TBQGridRequest request = BestQuoteDetailRequest(tab, ACode);
    // An empty command means there is nothing to ask for this tab. The tab index also picks the
    // grid, so the request and the grid that shows it always match.
    if (!request.Command.empty())
        StartGridQuery(*FDetailGrids[std::size_t(tab)], request.Command, request.DataSource, request.HasBandTime);
}

void TfrmBQBestQuoteForm::ClearDetailGrids() {
    for (TZrBQGridView* view : FDetailGrids)
        if (view) {
            view->bqGrid().ClearRows();
            view->refresh();
        }
}

void TfrmBQBestQuoteForm::tmMainTimer() {
    if (base::IsBondTradingHours(Env().Now()))
        QueryMainGrid();
}

void TfrmBQBestQuoteForm::btnMoreSelClick() {
    // Keeps a second dialog from being opened while this one is up.
    btnMoreSel->setEnabled(false);
    // The dialog edits a copy, so cancelling leaves the filter in force untouched.
    TBQFilterCondition condition = FFilterCondition;
    // The dialog is modal: the form may go with its page meanwhile.
    const QPointer<TfrmBQBestQuoteForm> self(this);
    const bool ok = RunFilterDialog ? RunFilterDialog(condition) : TfrmBQFilter::Execute(this, condition, TodayYmd());
    // Members may be used again only after this test, which includes re-enabling the button.
    if (!self)
        return;
    if (ok) {
        FFilterCondition = condition;
        QueryMainGrid();
    }
    btnMoreSel->setEnabled(true);
}

void TfrmBQBestQuoteForm::btnFunctionsClick() {
    // The dialog is modal: the form may go with its page meanwhile.
    const QPointer<TfrmBQBestQuoteForm> self(this);
    const bool ok =
        RunColumnChooser ? RunColumnChooser(FGridName) : TfrmBQBestQuoteFormFunctions::Execute(this, Env(), FGridName);
    if (!self || !ok)
        return;
    // The layout is reloaded before the query because RequestBands reads the request's fields from
    // the grid's columns.
    LoadGridLayout(FMainGrid->bqGrid(), FGridName);
    FixFirstBand();
    FMainGrid->refresh();
    QueryMainGrid();
}

// --- the double quotes ----------------------------------------------------------

TfrmBQDoubleQuoteForm::TfrmBQDoubleQuoteForm(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBestQuoteForm(std::move(AEnv), AParent, kBilateralQuoteMainGrid) {
    setObjectName(QStringLiteral("frmBQDoubleQuoteForm"));
    QLayout* extra = pnlExtra->layout();
    extra->addWidget(new QLabel(bestText("报价机构"), pnlExtra));
    // Stays empty until the answer to QueryOrgs fills it, so GetExtraCMD can meet an empty text
    // before then.
    cbOrg = new QComboBox(pnlExtra);
    cbOrg->setObjectName(QStringLiteral("cbOrg"));
    cbOrg->setMinimumWidth(100);
    extra->addWidget(cbOrg);
    extra->addWidget(new QLabel(bestText("报价内容"), pnlExtra));
    cbbQuote = new QComboBox(pnlExtra);
    cbbQuote->setObjectName(QStringLiteral("cbbQuote"));
    for (const char* t : {"全部", "活动", "已成交或撤单"})
        cbbQuote->addItem(bestText(t));
    extra->addWidget(cbbQuote);
}

void TfrmBQDoubleQuoteForm::AfterConstruction() {
    TfrmBQBestQuoteForm::AfterConstruction();
    FMainGrid->bqGrid().SetIsTreeStyle(true);
    lblFirstChoice->hide();
    cmbFirstChoice->hide();
    // Hidden, not removed: removing the tab would shift the later indexes away from FDetailGrids
    // and BestQuoteDetailRequest.
    RzPageControl1->setTabVisible(0, false);
    RzPageControl1->setCurrentIndex(1);
    QueryOrgs();
    connect(cbOrg, &QComboBox::currentIndexChanged, this,
            [this](int) { core::Guarded(this, [this] { QueryMainGrid(); }); });
    // Unlike the institution, this choice is not part of the command. It only shows or hides
    // groups already loaded, so no query is needed.
    connect(cbbQuote, &QComboBox::currentIndexChanged, this,
            [this](int) { core::Guarded(this, [this] { AfterMainGridFilled(); }); });
}

void TfrmBQDoubleQuoteForm::QueryOrgs() { QueryBQOrganizations(*this, *cbOrg); }

std::string TfrmBQDoubleQuoteForm::GetExtraCMD() { return OrganizationPart(cbOrg->currentText().toStdString()); }

// Reapplies the content choice, since a refill brings new nodes. Choice 1 shows and expands the 活动
// group and hides 已成交或撤单; choice 2 does the reverse, and choice 0 shows all. A group with any
// other name is visible under choice 0 only.
void TfrmBQDoubleQuoteForm::AfterMainGridFilled() {
    const int k = cbbQuote->currentIndex();
    if (k < 0)
        return;
    TZrBQGrid& grid = FMainGrid->bqGrid();
    for (int i = 0; i < grid.Nodes().Count(); ++i) {
        TZrF9DataGridNode* node = grid.Nodes().GetNode(i);
        const std::string group = BQNodeCode(grid, node);
        // These literals have to match the group texts in the data exactly, and the numbers follow
        // the order in which the constructor adds the items.
        const bool shown = k == 0 || (k == 1 && group == "活动") || (k == 2 && group == "已成交或撤单");
        node->SetVisible(shown);
        if (shown)
            node->Expanded = true;
    }
    FMainGrid->refresh();
}

// --- today's trades -------------------------------------------------------------------

TfrmBQTodayHQ::TfrmBQTodayHQ(TBQFormEnv AEnv, QWidget* AParent, const char* AGridName)
    : TfrmBQBestQuoteForm(std::move(AEnv), AParent, AGridName) {
    setObjectName(QStringLiteral("frmBQTodayHQ"));
    // Set in the constructor because the base AfterConstruction may already start a layout
    // download. With false, queries do not wait for it and LayoutArrived leaves the columns alone.
    FUsesLayout = false;
}

// The base has already loaded a layout into the main grid by now, so InitWorkGrid comes before the
// form's own columns are added.
void TfrmBQTodayHQ::AfterConstruction() {
    TfrmBQBestQuoteForm::AfterConstruction();
    InitWorkGrid(*FMainGrid);
    // Virtual, and called after construction, so the detail variant's column list is the one used
    // there.
    BuildMainGridColumns();
    FMainGrid->bqGrid().DrawDataCellType = kBQDrawColoured;
    FMainGrid->refresh();
    lblFirstChoice->hide();
    cmbFirstChoice->hide();
    // The column chooser works on the stored layout, which this grid does not use.
    btnFunctions->hide();
    // The main grid already has every column of this tab.
    RzPageControl1->setTabVisible(1, false);
}

void TfrmBQTodayHQ::BuildMainGridColumns() {
    AddBQBand(FMainGrid->bqGrid(), "",
              {"序号",       "债券代码",     "债券简称",   "剩余年限",     "交易方式",       "最新净价",
               "最新收益率", "成交量(万元)", "涨跌幅(%)",  "加权平均净价", "加权平均收益率", "开盘净价",
               "最高净价",   "最低净价",     "开盘收益率", "最高收益率",   "最低收益率",     "票面利率/参考利率(%)",
               "债券评级",   "主体评级"});
}

// Built from the filter and the choice between the two reports; unlike the base version, it does
// not depend on the grid's columns.
std::string TfrmBQTodayHQ::GetMainGridCMD() { return TodayHQMainCMD(FGridName == kBQTodayHQDetail, MainFilter()); }

TfrmBQTodayHQDetail::TfrmBQTodayHQDetail(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQTodayHQ(std::move(AEnv), AParent, kBQTodayHQDetail) {
    setObjectName(QStringLiteral("frmBQTodayHQDetail"));
}

void TfrmBQTodayHQDetail::AfterConstruction() {
    TfrmBQTodayHQ::AfterConstruction();
    // Undoes the parent's hiding of tab 1 and hides tab 2 instead, whose columns are all in this
    // variant's main grid.
    RzPageControl1->setTabVisible(1, true);
    RzPageControl1->setTabVisible(2, false);
}

// Lists single trades, hence the time column and the cumulative volume in place of the day's open,
// high and low.
void TfrmBQTodayHQDetail::BuildMainGridColumns() {
    AddBQBand(
        FMainGrid->bqGrid(), "",
        {"序号", "债券代码", "债券简称", "时间", "剩余年限", "交易方式", "最新净价", "最新收益率", "累计成交量(万元)",
         "涨跌幅(%)", "加权平均净价", "加权平均收益率", "票面利率/参考利率(%)", "债券评级", "主体评级"});
}

}  // namespace bond::quotes::ui
