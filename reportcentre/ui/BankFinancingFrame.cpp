/*
 * Lets the user filter bank financing products and shows the matches in a grid. InitGrid resets
 * the filters, lays out the columns and starts three loads: the banks, the regions and the
 * products. Each load runs as a request whose steps are posted to the Qt loop; its answer goes
 * through Fill, which binds the report and then fills the bank tree, the city tree or the visible
 * grid. The bank and region grids have no view and only hold the reports the trees are read from.
 * FSlots ties each grid to its report and current request, so all requests must end before the
 * slots go.
 */
#include "reportcentre/ui/BankFinancingFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/format/UILanguage.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "core/url/ServerAddress.h"
#include "export/xls/uZrXlsFile.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/paths/Paths.h"
#include "reportcentre/calc/URCCalcServices.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCServerDate.h"
#include "screener/broker/PelmoResponse.h"

namespace reportcentre::ui {

using namespace reportcentre::financing;
using layout::TURCGridDataRequest;
using screener::broker::TPelmoReport;
using screener::broker::TPelmoResponse;

namespace {

// The length is passed on, so the text needs no terminating zero. BfS is the way back; both use
// UTF-8.
QString BfQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string BfS(const QString& AText) { return AText.toUtf8().toStdString(); }

// Set on the bank leaves only. CurrentFilters tells a bank from a type node or the root by whether
// this role holds a value.
constexpr int kBankCodeRole = Qt::UserRole + 1;
// The largest report the screener shows.
constexpr int kBankMaxRecords = 65535;

// One combo box of the filter panels: Name is both the object name and the key for Combo, Caption
// the label shown with it.
struct TBfComboSpec {
    const char* Name;
    const char* Caption;
    std::vector<std::string> Items;
};

// The filters carry the positions of the chosen items, not their texts, so the order of Items is
// part of the query. Position 0 is "全部" in each list, and ResetFilters relies on that. The list is
// built at the first call and lives as long as the program, so callers may keep the reference.
const std::vector<TBfComboSpec>& BfSimpleCombos() {
    static const std::vector<TBfComboSpec> specs = {
        {"EdtSaleStatus", "产品状态", {"全部", "今日在售", "即将发售", "即将到期", "已到期", "存续期"}},
        {"EdtEnTrust",
         "委托期",
         {"全部", "一个月以内", "1-3个月", "3-6个月", "6-12个月", "12-24个月", "24个月以上", "未公布"}},
        {"EdtIncomeType", "收益类型", {"全部", "保本固定型", "保本浮动型", "非保本型"}},
        {"EdtMoney", "币种", {"全部", "人民币", "美元", "港币", "澳元", "欧元", "其他外币"}},
        {"EdtBase", "基础资产", {"全部", "股票", "债券", "利率", "票据", "信贷资产", "汇率", "商品", "其他"}},
        {"EdtTarget", "发行对象", {"全部", "个人", "VIP", "机构"}},
    };
    return specs;
}

// Same rules as for the simple combos: the item order is what the query sees.
const std::vector<TBfComboSpec>& BfAdvancedCombos() {
    static const std::vector<TBfComboSpec> specs = {
        {"EdtHook", "业务模式", {"全部", "QDII", "信托", "其他"}},
        {"EdtLimit", "产品流动性", {"全部", "每日开放申购赎回", "定期开放申购赎回", "定期仅开放赎回", "封闭"}},
        {"edtEnumConceptSector", "其他概念板块", {"全部 ", "现金管理类", "创新类"}},
    };
    return specs;
}

// In the order of FDates. The first belongs to the simple panel, and BuildAdvanced takes the other
// three with i + 1.
const char* const kBfDateChecks[] = {"销售起始日从:", "销售截止日:", "收益起始日:", "收益到期日:"};
// Same order as compareNames in BuildAdvanced and compares in CurrentFilters. Moving one entry
// alone would put a caption on another filter's value.
const char* const kBfCompareChecks[] = {
    "委托期(天):",        "保本比例(%):",         "预期年化收益率上限(%):", "预期年化收益率下限(%):",
    "实际年化收益率(%):", "计划摹集金额上限(%):", "计划摹集金额下限(%):"};

// Tells the frame when a filter edit gets or loses the focus.
class TBfFocusFilter : public QObject {
public:
    // The frame is the QObject parent and deletes the filter, so FFrame can't outlive what it
    // points to.
    explicit TBfFocusFilter(TfrmBankFinancingFrame* AFrame) : QObject(AFrame), FFrame(AFrame) {}
    // Only listens: the event goes on to the edit in either case, and a callback that isn't set is
    // skipped.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::FocusIn && FFrame->OnEditEnterEvent)
            FFrame->OnEditEnterEvent();
        else if (AEvent->type() == QEvent::FocusOut && FFrame->OnEditExitEvent)
            FFrame->OnEditExitEvent();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TfrmBankFinancingFrame* FFrame;
};

// F9 on the result grid opens the current product. The key is claimed
// against the shell (whose F9 would open the security shown before).
class TBfKeyFilter : public QObject {
public:
    TBfKeyFilter(QObject* AParent, std::function<void()> AF9) : QObject(AParent), FF9(std::move(AF9)) {}
    // Qt asks with ShortcutOverride before it fires a shortcut. Accepting that event makes the key
    // arrive as a plain KeyPress, and only the KeyPress runs FF9, so one stroke opens one product.
    // F9 with Shift or Ctrl passes through untouched.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const QEvent::Type type = AEvent->type();
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_F9 &&
            !(static_cast<QKeyEvent*>(AEvent)->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            if (type == QEvent::ShortcutOverride)
                AEvent->accept();
            else
                FF9();
            return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FF9;
};

// Builds a single root "全部" with the provinces below it and their cities below those. Without
// regions the root still comes back alone.
std::vector<zmcombo::TZMTreeNode> BfCityNodes(const std::vector<TRegionProvince>& ARegions) {
    zmcombo::TZMTreeNode root{"全部", {}};
    for (const TRegionProvince& p : ARegions) {
        zmcombo::TZMTreeNode province{p.Province.Name, {}};
        for (const TRegionEntry& c : p.Cities)
            province.Children.push_back({c.Name, {}});
        root.Children.push_back(std::move(province));
    }
    return {root};
}

// Looks through all levels for the exact caption and takes the first match; null when there is
// none.
QTreeWidgetItem* BfFindNode(QTreeWidget* ATree, const std::string& ACaption) {
    const QList<QTreeWidgetItem*> found = ATree->findItems(BfQ(ACaption), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

}  // namespace

// Everything that belongs to one of the three grids. The grid holds a bare pointer to Empty or to
// the report inside Response, so whichever it shows has to stay alive until SetReport has been
// given another.
struct TfrmBankFinancingFrame::TGridSlot {
    // Set for the bank and region grids, which no view owns. It stays null for the product grid,
    // and Visible uses just that to tell them apart.
    std::unique_ptr<TZrURCReportGrid> Own;
    TZrURCReportGrid* Grid = nullptr;
    // The answer the grid shows, and the headers shown before any.
    std::unique_ptr<TPelmoResponse> Response;
    TPelmoReport Empty;
    // The request that currently serves the grid.
    std::shared_ptr<TURCGridDataRequest> Binder;
    bool Visible() const { return !Own; }
};

// Builds the controls and connects them but loads nothing; that begins with InitGrid. BuildFilters
// has to run before BuildAdvanced, as both append to FDates and the first entry must be the sale
// start.
TfrmBankFinancingFrame::TfrmBankFinancingFrame(QWidget* AParent, IZrContext* AContext)
    : QWidget(AParent), FContext(AContext), FRequests(std::make_unique<layout::TURCRequestList>()) {
    setObjectName("frmBankFinancing");
    UserFolder = platform::paths::userDir();
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    main->addWidget(split);

    auto* left = new QTabWidget(split);
    left->setObjectName("pcLeft");
    FTree = new QTreeWidget(left);
    FTree->setObjectName("Tree");
    FTree->setHeaderHidden(true);
    left->addTab(FTree, "银行");
    // itemChanged also fires for changes made by code, so each routine that sets check states
    // raises FTreeTag first.
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int) { TreeStateChange(AItem); });

    auto* work = new QWidget(split);
    work->setObjectName("pnlWorkSpace");
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    auto* query = new QTabWidget(work);
    query->setObjectName("PageQuery");
    auto* pnl1 = new QWidget(query);
    pnl1->setObjectName("pnl1");
    query->addTab(pnl1, "条件列表");
    BuildFilters(pnl1);
    workLayout->addWidget(query);
    FPanQuery = new QWidget(work);
    FPanQuery->setObjectName("PanQuery");
    BuildAdvanced(FPanQuery);
    FPanQuery->hide();
    workLayout->addWidget(FPanQuery);
    FProcess = new QLabel("正在提取数据", work);
    FProcess->setObjectName("lblProcess");
    FProcess->hide();
    workLayout->addWidget(FProcess);
    FQueryView = new TZrURCReportGridView(work);
    FQueryView->setObjectName("GridBankQuery");
    workLayout->addWidget(FQueryView, 1);
    split->addWidget(left);
    split->addWidget(work);
    split->setStretchFactor(1, 4);

    // The slots must exist before any grid is used, because GridOf and the loading code
    // dereference them without a check.
    for (auto& slot : FSlots)
        slot = std::make_unique<TGridSlot>();
    FSlots[kBankGrid]->Own = std::make_unique<TZrURCReportGrid>();
    FSlots[kCityGrid]->Own = std::make_unique<TZrURCReportGrid>();
    FSlots[kBankGrid]->Grid = FSlots[kBankGrid]->Own.get();
    FSlots[kCityGrid]->Grid = FSlots[kCityGrid]->Own.get();
    // The view keeps ownership of this grid; the slot only points to it.
    FSlots[kQueryGrid]->Grid = &FQueryView->grid();

    TZrURCReportGrid& grid = FQueryView->grid();
    grid.RowSelect = true;
    // The grid's handlers hold a weak reference and look the frame up at each call, so one that
    // runs after the frame has gone does nothing.
    const platform::WeakRef<TfrmBankFinancingFrame> weak = FWeak.ref();
    grid.OnDblClick = [weak](TZrURCReportGrid& AGrid) {
        if (TfrmBankFinancingFrame* self = weak.get())
            self->OpenProduct(AGrid.Row);
    };
    auto enable = [weak](TZrURCReportGrid&) {
        if (TfrmBankFinancingFrame* self = weak.get(); self && self->OnSetBtnEnabledProc)
            self->OnSetBtnEnabledProc();
    };
    // A fill and a turn of the wheel both let the host refresh its buttons, which LoadData and
    // GetData had it disable.
    grid.OnAfterFillData = enable;
    grid.OnMouseWheel = enable;
    // Passes the current row's code on to the context only when the grid has records and the code
    // has a stock name there. Otherwise the context keeps the security it had.
    grid.OnZelmCodeChanged = [weak](TZrURCReportGrid& AGrid) {
        TfrmBankFinancingFrame* self = weak.get();
        if (self && self->FContext && AGrid.Report() && AGrid.Report()->RecCount() > 0 &&
            !GetSecurityStockName(self->FContext, AGrid.CurrentZelmCode()).empty())
            self->FContext->SetCurrentZelmCode(AGrid.CurrentZelmCode());
    };
    // F9 goes the same way as a double click, but with the grid's current row.
    FQueryView->installEventFilter(new TBfKeyFilter(this, [weak] {
        if (TfrmBankFinancingFrame* self = weak.get())
            self->OpenProduct(self->FQueryView->grid().Row);
    }));
}

TfrmBankFinancingFrame::~TfrmBankFinancingFrame() {
    // Stops and joins every request before the grids go: none reaches them
    // afterwards.
    FRequests.reset();
    // The view is a child widget, deleted by the QWidget base after the members are gone. Its grid
    // thus outlives the reports in FSlots and must not keep pointing to one.
    FQueryView->grid().SetReport(nullptr);
}

// Builds the simple panel: captions in row 0, combos in row 1, and the date range, keyword and
// buttons in row 2. Whatever is put into FCombos and FDates here is what ResetFilters and
// CurrentFilters work on later.
void TfrmBankFinancingFrame::BuildFilters(QWidget* AHost) {
    auto* grid = new QGridLayout(AHost);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* focus = new TBfFocusFilter(this);
    int column = 0;
    for (const TBfComboSpec& spec : BfSimpleCombos()) {
        auto* combo = new zmcombo::TZMComboBox(AHost);
        combo->setObjectName(spec.Name);
        combo->SetItems(spec.Items);
        combo->setMinimumWidth(110);
        grid->addWidget(new QLabel(spec.Caption, AHost), 0, column);
        grid->addWidget(combo, 1, column++);
        // Registered by name, so that ResetFilters can go over all combos and CurrentFilters can
        // ask for each one.
        FCombos.emplace_back(spec.Name, combo);
        if (std::string(spec.Name) == "EdtTarget")
            combo->EdtSelect()->installEventFilter(focus);
    }
    FCity = new zmcombo::TZMComboBox(AHost);
    FCity->setObjectName("edtCity");
    // The city list is a tree and stays out of FCombos, since its choice is read from the tree's
    // current item and not from item positions.
    FCity->SetListType(zmcombo::LtTreeView);
    FCity->setMinimumWidth(110);
    FCity->OnKeyUp = [this](const std::string& AText) { CityKeyUp(AText); };
    FCity->EdtSelect()->installEventFilter(focus);
    grid->addWidget(new QLabel("发售地区", AHost), 0, column);
    grid->addWidget(FCity, 1, column++);

    auto* row = new QHBoxLayout;
    auto* check = new QCheckBox(kBfDateChecks[0], AHost);
    check->setObjectName("chkSaleStart");
    auto* from = new QDateEdit(AHost);
    from->setObjectName("EdtSaleStartDate1");
    auto* to = new QDateEdit(AHost);
    to->setObjectName("EdtSaleStartDate2");
    // Entry 0, the only range that ResetFilters switches on.
    FDates.push_back({check, from, to});
    row->addWidget(check);
    row->addWidget(from);
    row->addWidget(new QLabel("至", AHost));
    row->addWidget(to);
    row->addSpacing(12);
    row->addWidget(new QLabel("产品名称关键字", AHost));
    FName = new QLineEdit(AHost);
    FName->setObjectName("edtName");
    FName->installEventFilter(focus);
    row->addWidget(FName, 1);
    FQueryButton = new QPushButton("高级筛选", AHost);
    FQueryButton->setObjectName("btnQuery");
    FBackButton = new QPushButton("恢复默认", AHost);
    FBackButton->setObjectName("BtnBack");
    row->addWidget(FQueryButton);
    row->addWidget(FBackButton);
    // Spans as many columns as combos were placed above, the city included.
    grid->addLayout(row, 2, 0, 1, column);
    connect(FQueryButton, &QPushButton::clicked, this, [this] {
        FPanQuery->setVisible(!FPanQuery->isVisible());
        FQueryButton->setText(FPanQuery->isVisible() ? "简易筛选" : "高级筛选");
    });
    connect(FBackButton, &QPushButton::clicked, this, [this] { ResetFilters(); });
    for (QDateEdit* d : {from, to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("yyyy-MM-dd");
        d->installEventFilter(focus);
    }
    // Fires only when the check state changes; ResetFilters therefore sets the enabled state of
    // the edits itself.
    connect(check, &QCheckBox::toggled, this, [from, to](bool AOn) {
        from->setEnabled(AOn);
        to->setEnabled(AOn);
    });
}

// Builds the panel opened by btnQuery: three date ranges on the left, seven comparisons to their
// right and three combos in the bottom row. It appends to FDates after BuildFilters, which gives
// its ranges the positions 1 to 3.
void TfrmBankFinancingFrame::BuildAdvanced(QWidget* AHost) {
    auto* grid = new QGridLayout(AHost);
    grid->setContentsMargins(4, 4, 4, 4);
    auto* focus = new TBfFocusFilter(this);
    const char* const dateNames[][3] = {{"chkSaleEnd", "EdtSaleEndDate1", "EdtSaleEndDate2"},
                                        {"chkIncomeStart", "EdtIncomeStartDate1", "EdtIncomeStartDate2"},
                                        {"ChkIncomeEnd", "EdtIncomeEndDate1", "EdtIncomeEndDate2"}};
    for (int i = 0; i < 3; ++i) {
        auto* check = new QCheckBox(kBfDateChecks[i + 1], AHost);
        check->setObjectName(dateNames[i][0]);
        auto* from = new QDateEdit(AHost);
        from->setObjectName(dateNames[i][1]);
        auto* to = new QDateEdit(AHost);
        to->setObjectName(dateNames[i][2]);
        for (QDateEdit* d : {from, to}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat("yyyy-MM-dd");
            d->installEventFilter(focus);
        }
        connect(check, &QCheckBox::toggled, this, [from, to](bool AOn) {
            from->setEnabled(AOn);
            to->setEnabled(AOn);
        });
        grid->addWidget(check, i, 0);
        grid->addWidget(from, i, 1);
        grid->addWidget(new QLabel("至", AHost), i, 2);
        grid->addWidget(to, i, 3);
        FDates.push_back({check, from, to});
    }
    const char* const compareNames[][3] = {{"chkEntrust", "edtEntrustCmp", "edtEntrustMark"},
                                           {"chkKeep", "edtKeepCmp", "edtKeepMark"},
                                           {"chkIncomeUp", "edtIncomeUpCmp", "edtIncomeUpMark"},
                                           {"chkIncomeDown", "edtIncomeDownCmp", "edtIncomeDownMark"},
                                           {"chkIncomeAct", "edtIncomeActCmp", "edtIncomeActMark"},
                                           {"chkPlanUp", "edtPlanUpCmp", "edtPlanUpMark"},
                                           {"chkPlanDown", "edtPlanDownCmp", "edtPlanDownMark"}};
    for (int i = 0; i < 7; ++i) {
        auto* check = new QCheckBox(kBfCompareChecks[i], AHost);
        check->setObjectName(compareNames[i][0]);
        auto* op = new QComboBox(AHost);
        op->setObjectName(compareNames[i][1]);
        op->addItems({"<", "=", ">"});
        auto* mark = new QLineEdit("0", AHost);
        mark->setObjectName(compareNames[i][2]);
        // The normalising handler below reads this limit too, so the typed text and the normalised
        // one obey the same length.
        mark->setMaxLength(16);
        mark->installEventFilter(focus);
        connect(check, &QCheckBox::toggled, this, [op, mark](bool AOn) {
            op->setEnabled(AOn);
            mark->setEnabled(AOn);
        });
        // Puts the text into its normal form at each change. setText fires the signal again, and
        // the comparison ends that loop once normalising leaves the text as it is.
        connect(mark, &QLineEdit::textChanged, this, [mark](const QString& AText) {
            const QString normal = BfQ(NormalizeNumberText(BfS(AText), mark->maxLength()));
            if (normal != AText)
                mark->setText(normal);
        });
        // Four comparisons to a block, each three columns wide from column 4. For i = 5 this gives
        // r = 1 and c = 4 + 1 * 3 = 7, the second row of the second block.
        const int r = i % 4, c = 4 + (i / 4) * 3;
        grid->addWidget(check, r, c);
        grid->addWidget(op, r, c + 1);
        grid->addWidget(mark, r, c + 2);
        FCompares.push_back({check, op, mark});
    }
    int c = 0;
    for (const TBfComboSpec& spec : BfAdvancedCombos()) {
        auto* combo = new zmcombo::TZMComboBox(AHost);
        combo->setObjectName(spec.Name);
        combo->SetItems(spec.Items);
        // Caption and combo take turns in row 4, so three of them fill columns 0 to 5.
        grid->addWidget(new QLabel(spec.Caption, AHost), 4, c++);
        grid->addWidget(combo, 4, c++);
        FCombos.emplace_back(spec.Name, combo);
    }
}

// Null for a name that was never registered; CurrentFilters turns that into an empty selection.
zmcombo::TZMComboBox* TfrmBankFinancingFrame::Combo(const std::string& AName) const {
    for (const auto& [name, combo] : FCombos)
        if (name == AName)
            return combo;
    return nullptr;
}

// An index out of range is moved to the nearest slot: -1 gives the first grid and 7 the product
// grid.
TZrURCReportGrid& TfrmBankFinancingFrame::GridOf(int AIndex) const { return *FSlots[std::clamp(AIndex, 0, 2)]->Grid; }

int TfrmBankFinancingFrame::RunningRequests() const { return FRequests->Running(); }

// A host's LogLine takes the place of the default log, not a place beside it.
void TfrmBankFinancingFrame::Log(const std::string& AText) const {
    if (LogLine)
        LogLine(AText);
    else
        calc::BankFinancingLog(AText);
}

// With a ShowMessage hook the result is true; otherwise it is that of the box. A caller that gets
// false has to return without touching the frame again, as SetColumn does.
bool TfrmBankFinancingFrame::Message(const std::string& AText) {
    if (!ShowMessage)
        return core::ui::ShowBox(this, core::ui::BoxKind::Information, windowTitle(), BfQ(AText));
    ShowMessage(AText);
    return true;
}

// --- start and filters ------------------------------------------------------------

void TfrmBankFinancingFrame::InitGrid() {
    // The order matters from here on. The filters are reset before GetData because the product
    // query is made from them, and the columns exist before InitColumn chooses which of them to
    // show.
    FRegionList.clear();
    ResetFilters();
    for (int i = 0; i < 3; ++i) {
        TGridSlot& slot = *FSlots[i];
        BuildGridColumns(*slot.Grid, BankGridLayout(i));
        BuildEmptyReport(*slot.Grid, slot.Empty);
        // The grid shows an empty report until the first answer, so its headers are there from the
        // start.
        slot.Grid->SetReport(&slot.Empty);
        if (slot.Visible())
            FQueryView->Rebind();
    }
    InitColumn();
    GetData();
}

void TfrmBankFinancingFrame::AfterShow() {
    FProcess->setText(BfQ(core::format::IsChineseUILanguage() ? "正在提取数据..." : "Loading..."));
}

// Puts every filter back to its default except the concept sector combo, which keeps its choice.
// It starts no query; the host decides when to load.
void TfrmBankFinancingFrame::ResetFilters() {
    FThread.check();
    // Keeps TreeStateChange quiet, which would otherwise run for each node whose check is cleared
    // here.
    FTreeTag = 1;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    FTreeTag = 0;
    for (const auto& [name, combo] : FCombos)
        if (name != "edtEnumConceptSector") {
            // Selects position 0, "全部", and then shows that item's text, or nothing if the combo
            // has no selected item.
            combo->SetChkList("0");
            combo->SetText(combo->SelectedItems().empty() ? std::string() : combo->SelectedItems().front());
        }
    if (QTreeWidget* tree = FCity->TreeView(); tree && tree->topLevelItemCount() > 0) {
        // Both are set because the query reads the tree's current item while the user sees the
        // text.
        tree->setCurrentItem(tree->topLevelItem(0));
        FCity->SetText(BfS(tree->topLevelItem(0)->text(0)));
    }
    FName->clear();
    // Three months to either side of this day. When the target month is shorter, addMonths takes
    // its last day: 31 May minus three months is the last of February.
    const QDate today = ServerTodayDate();
    // The edits are enabled explicitly as well: if the box is already checked, toggled doesn't
    // fire and its handler would leave them as they were.
    FDates[0].Check->setChecked(true);
    FDates[0].From->setEnabled(true);
    FDates[0].To->setEnabled(true);
    FDates[0].From->setDate(today.addMonths(-3));
    FDates[0].To->setDate(today.addMonths(3));
    // The advanced ranges all go off, with both ends on today, so that switching one on starts
    // from a valid range.
    for (std::size_t i = 1; i < FDates.size(); ++i) {
        FDates[i].Check->setChecked(false);
        FDates[i].From->setEnabled(false);
        FDates[i].To->setEnabled(false);
        FDates[i].From->setDate(today);
        FDates[i].To->setDate(today);
    }
    // The operator and the figure keep their values; only the check decides whether the comparison
    // counts.
    for (const TCompareRow& row : FCompares) {
        row.Check->setChecked(false);
        row.Operator->setEnabled(false);
        row.Mark->setEnabled(false);
    }
}

// Reads the controls into the value object the product query is made from. The frame's state isn't
// changed, so it may be called at any time after the controls are built.
TBankFinancingFilters TfrmBankFinancingFrame::CurrentFilters() const {
    TBankFinancingFilters f;
    // Only checked nodes with a bank code count. A checked type or root adds nothing by itself;
    // its banks are in because TreeStateChange has checked them too.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked && (*it)->data(0, kBankCodeRole).isValid())
            f.IssuerIDs.push_back(BfS((*it)->data(0, kBankCodeRole).toString()));
    auto indexes = [this](const char* AName) {
        const zmcombo::TZMComboBox* c = Combo(AName);
        return c ? c->SelectedItemsIndex() : std::vector<std::string>();
    };
    f.SaleStatus = indexes("EdtSaleStatus");
    f.Entrust = indexes("EdtEnTrust");
    f.ProfitType = indexes("EdtIncomeType");
    f.Currency = indexes("EdtMoney");
    f.AssetType = indexes("EdtBase");
    f.BusinessModel = indexes("EdtHook");
    f.Liquidity = indexes("EdtLimit");
    f.ConceptSector = indexes("edtEnumConceptSector");
    f.IssueTarget = indexes("EdtTarget");
    // Paired with FDates by position, so the order here must follow that in which BuildFilters and
    // BuildAdvanced add the ranges. The dates are copied even for an unchecked range.
    TDateRangeFilter* dates[] = {&f.SaleStart, &f.SaleEnd, &f.ProfitStart, &f.ProfitEnd};
    for (std::size_t i = 0; i < 4 && i < FDates.size(); ++i) {
        dates[i]->Checked = FDates[i].Check->isChecked();
        dates[i]->Begin = BfS(FDates[i].From->date().toString("yyyyMMdd"));
        dates[i]->End = BfS(FDates[i].To->date().toString("yyyyMMdd"));
    }
    const QTreeWidget* cities = FCity->TreeView();
    const QTreeWidgetItem* current = cities ? cities->currentItem() : nullptr;
    // Depends on the city tree's current item, not on the text in the edit. With no item the
    // lookup gets an empty name.
    f.RegionCode = RegionCodeOf(FRegionList, current ? BfS(current->text(0)) : std::string());
    // Paired by position with FCompares, in the order of compareNames.
    TCompareFilter* compares[] = {&f.ConsignDay,       &f.KeepRate,   &f.YearProfitUpper,  &f.YearProfitLowest,
                                  &f.ActualYearProfit, &f.CollectTop, &f.PreplanCollecting};
    for (std::size_t i = 0; i < 7 && i < FCompares.size(); ++i) {
        compares[i]->Checked = FCompares[i].Check->isChecked();
        compares[i]->Operator = CompareOperatorIndex(BfS(FCompares[i].Operator->currentText()));
        compares[i]->Benchmark = BfS(FCompares[i].Mark->text());
    }
    f.Keyword = BfS(FName->text());
    return f;
}

// --- the bank tree and the regions ------------------------------------------------

void TfrmBankFinancingFrame::FillBankTree() {
    FThread.check();
    const TPelmoReport* report = FSlots[kBankGrid]->Grid->Report();
    // Filled once only: a later bank answer finds the tree in place and leaves the user's checks
    // alone. Without records nothing is built, and the next answer can try again.
    if (FTree->topLevelItemCount() > 0 || !report || report->RecCount() == 0)
        return;
    // Setting the check states below fires itemChanged for each node; the tag keeps those out of
    // TreeStateChange.
    FTreeTag = 1;
    auto* root = new QTreeWidgetItem(FTree, QStringList{"全部银行"});
    root->setCheckState(0, Qt::Unchecked);
    for (const TBankType& type : ReadBankTypes(*report)) {
        auto* node = new QTreeWidgetItem(root, QStringList{BfQ(type.Name)});
        node->setCheckState(0, Qt::Unchecked);
        for (const TBankEntry& bank : type.Banks) {
            auto* leaf = new QTreeWidgetItem(node, QStringList{BfQ(bank.Name)});
            // The code makes this node a bank for CurrentFilters; the type nodes and the root
            // don't get one.
            leaf->setData(0, kBankCodeRole, BfQ(bank.Code));
            leaf->setCheckState(0, Qt::Unchecked);
        }
        node->setExpanded(IsExpandedBankType(type.Name));
    }
    root->setExpanded(true);
    FTreeTag = 0;
}

// Sets the node and everything below it. It doesn't raise FTreeTag itself, so the caller has to,
// or each change would come back through TreeStateChange.
void TfrmBankFinancingFrame::SetSubtree(QTreeWidgetItem* AItem, Qt::CheckState AState) {
    AItem->setCheckState(0, AState);
    for (int i = 0; i < AItem->childCount(); ++i)
        SetSubtree(AItem->child(i), AState);
}

// Carries a check down to all children, but upwards only clears it. If all banks are checked and
// one is unchecked, its type and the root lose their check while the other banks keep theirs.
// Checking the last missing bank doesn't check the type again.
void TfrmBankFinancingFrame::TreeStateChange(QTreeWidgetItem* AItem) {
    if (FTreeTag == 1 || !AItem)
        return;
    // The changes below fire itemChanged again; the tag stops that recursion and must be lowered
    // at the end, or later clicks would be ignored.
    FTreeTag = 1;
    const Qt::CheckState state = AItem->checkState(0);
    if (AItem->childCount() > 0)
        SetSubtree(AItem, state);
    if (state == Qt::Unchecked)
        for (QTreeWidgetItem* p = AItem->parent(); p; p = p->parent())
            p->setCheckState(0, Qt::Unchecked);
    FTreeTag = 0;
}

// Empties the city tree and builds it anew from the region report. With no records the tree stays
// empty and FRegionList keeps what it had.
void TfrmBankFinancingFrame::FillCityTree() {
    FThread.check();
    const TPelmoReport* report = FSlots[kCityGrid]->Grid->Report();
    FCity->SetTreeItems({});
    if (!report || report->RecCount() == 0)
        return;
    // Disabled while its items are exchanged, so the user can't pick from a half built tree.
    FCity->setEnabled(false);
    const std::vector<TRegionProvince> regions = ReadRegions(*report);
    // Kept beside the tree because CityKeyUp searches it by initials and CurrentFilters turns a
    // name into its code with it.
    FRegionList = financing::RegionList(regions);
    FCity->SetTreeItems(BfCityNodes(regions));
    if (QTreeWidget* tree = FCity->TreeView(); tree && tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
        // Starts on "全部", with the current item and the text set alike.
        tree->setCurrentItem(tree->topLevelItem(0));
        FCity->SetText("全部");
    }
    FCity->setEnabled(true);
}

// Lets the user reach a region by typing its initials. Text that matches none changes nothing; a
// match sets the shown text and the current item, and the query follows the latter.
void TfrmBankFinancingFrame::CityKeyUp(const std::string& AText) {
    const TRegionEntry* entry = FindRegionByInitials(FRegionList, AText);
    if (!entry)
        return;
    FCity->SetText(entry->Name);
    if (QTreeWidget* tree = FCity->TreeView())
        if (QTreeWidgetItem* node = BfFindNode(tree, entry->Name))
            tree->setCurrentItem(node);
}

// --- loading ----------------------------------------------------------------------

void TfrmBankFinancingFrame::LoadReportGridData(int AIndex) {
    // Sets up one grid's command and either hands it to the request already serving that grid or
    // starts a new one. The answer comes back later through Fill, so nothing is loaded yet on
    // return.
    FThread.check();
    TGridSlot& slot = *FSlots[AIndex];
    TZrURCReportGrid& grid = *slot.Grid;
    grid.ClearSelections();
    // The grid is pointed to Empty before the response is released, as it would otherwise hold a
    // report that no longer exists. The hidden grids keep their old report until Fill replaces it.
    if (slot.Visible()) {
        // The headers stay while the data are on their way.
        grid.SetReport(&slot.Empty);
        slot.Response.reset();
        FQueryView->Rebind();
    }
    grid.CMD = AIndex == kBankGrid ? kBankNodesCommand : AIndex == kCityGrid ? kRegionNodesCommand : ProductQuery();
    // No command, no request: the product grid then stays on its headers.
    if (grid.CMD.empty())
        return;
    // A request that still accepts commands takes this one, and no second request is started for
    // the grid. Otherwise a new one is made and replaces it as the slot's binder.
    if (slot.Binder && slot.Binder->AddCommand(grid.CMD))
        return;
    auto request = std::make_shared<TURCGridDataRequest>();
    request->MaxRecords = kBankMaxRecords;
    request->PostBody = PostBody;
    // Without a hook of the host's, the default sender is built from the context and a ready
    // address, both captured by value.
    if (!PostBody) {
        // Every value the post needs is taken now: the thread never reads
        // the frame.
        IZrContext* context = FContext;
        const std::string url =
            layout::URCServerUrl(layout::URCRequestSettingsOf(context, false), layout::kURCDataBrokerPath);
        request->PostBody = [context, url](std::string ABody) {
            return calc::PostURCData(context, url, "Financing", layout::kURCServerAlias, ABody);
        };
    }
    // Brings the request's steps onto the Qt loop, where the callbacks below may touch grids,
    // trees and the label.
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = LogLine;
    if (!request->OnLog)
        request->OnLog = [](const std::string& ALine) { calc::BankFinancingLog(ALine); };
    const platform::WeakRef<TfrmBankFinancingFrame> weak = FWeak.ref();
    // Counted records that this request has raised the progress count, so OnEnd lowers it only for
    // a request that began.
    request->OnBegin = [weak](TURCGridDataRequest& ARequest) {
        if (TfrmBankFinancingFrame* self = weak.get()) {
            ARequest.Counted = true;
            self->ProgressOn();
        }
    };
    request->OnFill = [weak, AIndex](TURCGridDataRequest&, std::unique_ptr<TPelmoResponse> AResponse) {
        if (TfrmBankFinancingFrame* self = weak.get())
            self->Fill(AIndex, std::move(AResponse));
    };
    // Hides the label at once; the count is still lowered by OnEnd.
    request->OnFailed = [weak](TURCGridDataRequest&) {
        if (TfrmBankFinancingFrame* self = weak.get())
            self->FProcess->hide();
    };
    request->OnEnd = [weak, AIndex](TURCGridDataRequest& ARequest) {
        TfrmBankFinancingFrame* self = weak.get();
        if (!self)
            return;
        // By the time a request ends, a newer one may hold the slot. Comparing the addresses
        // clears the slot only if it is still this request's.
        if (self->FSlots[AIndex]->Binder.get() == &ARequest)
            self->FSlots[AIndex]->Binder.reset();
        if (ARequest.Counted)
            self->ProgressOff(false);
    };
    // The command goes in and the slot is set before the start, so the request has work at once
    // and its callbacks find it as the binder.
    request->AddCommand(grid.CMD);
    slot.Binder = request;
    FRequests->Start(request);
}

// Each counted request adds one, and the label stays up while any of them runs. raise keeps it
// above its siblings.
void TfrmBankFinancingFrame::ProgressOn() {
    ++FProcessCount;
    FProcess->show();
    FProcess->raise();
}

// Never goes below zero, since GetData sets the count to 0 and the end of an earlier request may
// still come in after that. AHideNow hides the label whatever the count says.
void TfrmBankFinancingFrame::ProgressOff(bool AHideNow) {
    FProcessCount = std::max(0, FProcessCount - 1);
    if (FProcessCount == 0 || AHideNow)
        FProcess->hide();
}

// Takes one answer in two steps, each with its own try: first the report is bound, then the tree
// or the buttons that depend on it are brought up to date. If the first fails, the second is
// skipped.
void TfrmBankFinancingFrame::Fill(int AIndex, std::unique_ptr<TPelmoResponse> AResponse) {
    FThread.check();
    TGridSlot& slot = *FSlots[AIndex];
    TZrURCReportGrid& grid = *slot.Grid;
    try {
        // The slot becomes the owner before the grid gets the pointer, so the report lives as long
        // as it is shown.
        slot.Response = std::move(AResponse);
        grid.SetReport(slot.Response->Report.get());
        if (slot.Visible())
            FQueryView->Rebind();
        else
            grid.Bind();
    } catch (const std::exception& e) {
        Log(std::string("Response Data Error:") + e.what());
        return;
    }
    FProcess->hide();
    try {
        // The bank and region answers end up in their trees. Only the product grid runs
        // OnAfterFillData, which lets the host enable its buttons again.
        if (AIndex == kBankGrid)
            FillBankTree();
        else if (AIndex == kCityGrid)
            FillCityTree();
        else if (grid.OnAfterFillData)
            grid.OnAfterFillData(grid);
        if (slot.Visible())
            FQueryView->Redraw();
    } catch (const std::exception& e) {
        Log(std::string("Response Data Error:") + e.what());
    }
}

// The three loads share one try, so an exception in an early one is logged and the later ones
// aren't started.
void TfrmBankFinancingFrame::DoLoadAllData() {
    FThread.check();
    try {
        LoadReportGridData(kBankGrid);
        LoadReportGridData(kCityGrid);
        LoadReportGridData(kQueryGrid);
    } catch (const std::exception& e) {
        Log(std::string("Load data error") + e.what());
    }
}

void TfrmBankFinancingFrame::DoLoadData() {
    FThread.check();
    try {
        LoadReportGridData(kQueryGrid);
    } catch (const std::exception& e) {
        Log(std::string("Load data error") + e.what());
    }
}

// Reloads the products only and leaves running requests and both trees alone; GetData is the full
// restart.
void TfrmBankFinancingFrame::LoadData() {
    if (OnSetBtnUnEnabledProc)
        OnSetBtnUnEnabledProc();
    DoLoadData();
}

// Stops the old requests before the count is set to zero and the new loads begin, so the new
// requests are counted from 0.
void TfrmBankFinancingFrame::GetData() {
    TryToStopAllThread();
    FProcess->hide();
    FProcessCount = 0;
    if (OnSetBtnUnEnabledProc)
        OnSetBtnUnEnabledProc();
    DoLoadAllData();
}

void TfrmBankFinancingFrame::TryToStopAllThread() {
    FThread.check();
    FRequests->TryToStopAllThread();
    // Forgets the stopped requests, so the next load makes new ones and doesn't offer its command
    // to one that has been told to stop.
    for (auto& slot : FSlots)
        slot->Binder.reset();
}

// --- the result grid --------------------------------------------------------------

void TfrmBankFinancingFrame::OpenProduct(int ARow) {
    FThread.check();
    TZrURCReportGrid& grid = FQueryView->grid();
    // Rows before FirstDataRow are headers; a double click there, or on a grid without records,
    // opens nothing.
    if (ARow < grid.FirstDataRow() || !grid.Report() || grid.Report()->RecCount() == 0)
        return;
    // Column 1 holds the product's code, and a row without one is ignored.
    const std::string code = grid.Values(1, ARow);
    if (!code.empty())
        RunSecurityF9Command(FContext, code, false);
}

// Switches the grid's filter on or off. The handler is set before the switch, so the first use of
// the filter already finds it.
void TfrmBankFinancingFrame::FilterClickAction() {
    TZrURCReportGrid& grid = FQueryView->grid();
    grid.OnFilter = [weak = FWeak.ref()](TZrGridColumn*) {
        if (TfrmBankFinancingFrame* self = weak.get())
            self->FilterHandler();
    };
    grid.SetFilter(!grid.Filter());
    FQueryView->Redraw();
}

// Filters the report already loaded; no new query is sent.
void TfrmBankFinancingFrame::FilterHandler() {
    FThread.check();
    TZrURCReportGrid& grid = FQueryView->grid();
    if (!grid.Report())
        return;
    FilterReportGrid(grid, *grid.Report());
    FQueryView->Redraw();
}

void TfrmBankFinancingFrame::Compare() {
    FThread.check();
    const TZrURCReportGrid& grid = FQueryView->grid();
    std::vector<std::string> codes;
    for (const int row : grid.RowSelections())
        codes.push_back(grid.Values(1, row));
    if (codes.size() < 2)
        Message("请使用Ctrl键执行多选操作后再进行产品比较");
}

// Applies the user's saved choice of columns. Without a saved file the columns stay as the layout
// made them.
void TfrmBankFinancingFrame::InitColumn() {
    if (const auto captions = ReadColumnFile(BankColumnFile(UserFolder)))
        ApplyVisibleColumns(FQueryView->grid(), *captions);
}

// Offers the configurable columns with the visible ones checked, saves the new choice, applies it
// and loads the products again. Cancelling leaves grid and file as they are.
void TfrmBankFinancingFrame::SetColumn() {
    FThread.check();
    TZrURCReportGrid& grid = FQueryView->grid();
    const std::vector<std::string> all = ConfigurableColumns(grid);
    std::vector<std::string> checked;
    // Collected in the order of all, so the chooser gets its checks in the grid's order.
    for (const std::string& caption : all)
        if (const TZrGridColumn* c = grid.GetColumnByName(caption); c && c->Visible)
            checked.push_back(caption);
    // The chooser changes checked in place; the result only says whether the user confirmed.
    const bool ok = ChooseColumns ? ChooseColumns(checked, all) : calc::ui::ChooseVisibleColumns(this, checked, all);
    if (!ok)
        return;
    try {
        WriteColumnFile(BankColumnFile(UserFolder), checked);
    } catch (const std::exception& e) {
        // A choice that can't be saved is still applied for this session, after the user has seen
        // the error. Only a false from Message ends it here.
        if (!Message(e.what()))
            return;
    }
    ApplyVisibleColumns(grid, checked);
    FQueryView->Rebind();
    LoadData();
}

// Writes the grid's rows to a workbook and opens it: the selected rows or, without ASelected, all
// that ExportRows yields. Returns false when there is no active report or when writing fails;
// failures are logged and shown to the user.
bool TfrmBankFinancingFrame::ExportToExcel(bool ASelected) {
    FThread.check();
    TZrURCReportGrid& grid = FQueryView->grid();
    if (!grid.Report() || !grid.Report()->Active)
        return false;
    const std::vector<int> selected = grid.RowSelections();
    const std::vector<std::vector<std::string>> rows = ExportRows(grid, ASelected ? &selected : nullptr);
    const std::filesystem::path file =
        ExportFileName ? ExportFileName() : platform::paths::userDir() / "export" / "银行理财产品筛选.xls";
    try {
        xls::TXLSFile book;
        xls::TSheet& sheet = book.Workbook().Sheets().Items(0);
        // Rows and cells both count from 0, so rows[0][0] lands in the sheet's first cell.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                sheet.Cells().Item(static_cast<int>(r), static_cast<int>(c)).SetValue(rows[r][c]);
        // With an error code the call doesn't throw, and a folder that already exists is no error.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        book.SaveAs(file);
    } catch (const std::exception& e) {
        Log(std::string("Export error ") + e.what());
        Message("不能打开EXCEL!");
        return false;
    }
    // The file is closed and saved by now; a host's hook takes the place of the desktop's own
    // handler.
    if (OpenDocument)
        OpenDocument(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return true;
}

// The progress text is the only one here that follows the interface language, so setting it again
// is enough.
void TfrmBankFinancingFrame::UpdateControlLanguage() { AfterShow(); }

}  // namespace reportcentre::ui
