/*
 * Builds the stock selection page and its small explanation window: indicators and institutions on
 * the left, the matching stocks at upper right, and the chosen stock's rating details or daily
 * K-line picture below them. Query sends the period, institutions and ticked indicators as request
 * 507, and the reply comes back through FReceiver to HandleDataMessage, which fills the result
 * grid. Choosing a result row asks for that stock's rating details, and that reply takes the same
 * path. FOrvaneItem carries both requests and is read for both replies, while FStockID names the
 * stock the lower panes show. A query made before the institutions are loaded is held in
 * FQueryWhenLoaded.
 */
#include "research/ui/ufrmStockSelect.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/ui/TextOrder.h"
#include "platform/text/Text.h"
#include "research/ui/ufrmRadar.h"
#include "research/ui/ufrmStockAssess.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>

namespace research::ui {

namespace {

// Each role is read from the column it was stored in: the indicator id and the stock code from
// column 0 of their own trees, the rating change from column 3 of the details.
constexpr int kSelectIdRole = Qt::UserRole + 1;
constexpr int kSelectChangeRole = Qt::UserRole + 2;
constexpr int kSelectCodeRole = Qt::UserRole + 3;
constexpr const char* kSelectHintCaption = "提示";

// Rows that sort numbers by value and text without regard to case.
class TNumberRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this when it sorts, so the column compared is the one it sorts by now; a row
    // in no tree compares column 0. Comparing the cells as plain text would put "10" before "9".
    bool operator<(const QTreeWidgetItem& AOther) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CompareNumberCells(text(column).toStdString(), AOther.text(column).toStdString(),
                                  core::ui::CompareUserText) < 0;
    }
};

// The rating cell of the details: the rating centred, the change mark at
// its right.
class TRatingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints the cell first, so the mark lies over the finished background and
    // rating text.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (AIndex.column() != 3)
            return;
        // ShowRatingDetails stores the change on column 3, the column being painted here, so it
        // can be read from this index directly. A change with no glyph leaves the plain rating.
        const TCellMark mark = ChangeMark(AIndex.data(kSelectChangeRole).toString().toStdString(), false);
        if (mark.Glyph.empty())
            return;
        // The view uses one painter for many cells; without save and restore the mark's colour
        // would carry over to what is painted next.
        APainter->save();
        APainter->setPen(OrvaneColour(mark.Colour));
        APainter->drawText(AOption.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                           OrvaneText(mark.Glyph));
        APainter->restore();
    }
};

// "yyyy-mm-dd" back to yyyymmdd; 0 when not numeric.
int SelectUndashedDate(const std::string& ADate) {
    // Dashes are dropped wherever they stand, so "2024-03-05" becomes "20240305" and then
    // 20240305.
    std::string digits;
    for (char c : ADate)
        if (c != '-')
            digits += c;
    // Nine digits at most keep the value within 32 bits, since 999999999 is below 2147483647. A
    // space, colon or sign also gives 0, so a date followed by a time is not accepted.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return platform::text::parseInt32(digits).value_or(0);
}

}  // namespace

// ---- The explanation window ----

TfrmIndexExplain::TfrmIndexExplain(QWidget* AParent) : QDialog(AParent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfrmIndexExplain"));
    setWindowTitle(QStringLiteral("指标说明"));
    resize(292, 366);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    FMemo = new QPlainTextEdit(tabs);
    FMemo->setReadOnly(true);
    tabs->addTab(FMemo, QStringLiteral("详细说明"));
    layout->addWidget(tabs);
}

// Only fills and places the window; ShowExplanation makes it visible. The top comes before the
// left here, the reverse of the order ExplainPlace takes.
void TfrmIndexExplain::ShowIndexExplain(const std::string& AIndexName, int AIndexValue, int ATop, int ALeft) {
    FMemo->clear();
    const QScreen* screen = QApplication::primaryScreen();
    // With no primary screen the placing goes by a 1024 x 768 area.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const TRect32 place = ExplainPlace(ALeft, ATop, width(), height(), area.width(), area.height());
    move(place.Left, place.Top);
    QStringList lines;
    for (const std::string& l : ExplainLines(AIndexName, AIndexValue))
        lines << OrvaneText(l);
    FMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TfrmIndexExplain::Text() const { return FMemo->toPlainText(); }

// ---- The page ----

TfrmStockSelect::TfrmStockSelect(TOrvaneUiDeps ADeps, QWidget* AParent)
    : TfrmChildPageBase(AParent),
      FDeps(std::move(ADeps)),
      FReceiver(std::make_shared<TOrvaneReceiver>([this](std::uint32_t AID) { HandleDataMessage(AID); })) {
    FThread.check();
    setObjectName(QStringLiteral("TfrmStockSelect"));
    setWindowTitle(QStringLiteral("主力跟踪选股"));
    // Without a manager the item stays null: the page is still built, and the places that would
    // send a request or read a reply test for it first.
    FOrvaneItem = FDeps.Manager ? FDeps.Manager->GetOrvane("") : nullptr;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split);
    auto* leftSplit = new QSplitter(Qt::Vertical, split);
    auto* upperTabs = new QTabWidget(leftSplit);
    FIndicators = new QTreeWidget(upperTabs);
    FIndicators->setHeaderHidden(true);
    FIndicators->setToolTip(QStringLiteral("点击右键查看指标说明"));
    FIndicators->setContextMenuPolicy(Qt::CustomContextMenu);
    // One root per category, made when its first indicator turns up: rating indicators go under
    // roots[0], the others under roots[1]. A category without indicators gets no root, hence the
    // null test before expanding.
    QTreeWidgetItem* roots[2] = {nullptr, nullptr};
    for (const TIndicator& i : StockSelectIndicators()) {
        const int r = IsRatingIndicator(i.ID) ? 0 : 1;
        if (!roots[r]) {
            roots[r] = new QTreeWidgetItem(FIndicators, QStringList(QString::fromUtf8(i.Category)));
            // With the automatic tristate, ticking a category ticks its indicators, and the
            // category shows a partial tick when only some of them are ticked.
            roots[r]->setFlags(roots[r]->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            roots[r]->setCheckState(0, Qt::Unchecked);
        }
        auto* node = new QTreeWidgetItem(roots[r], QStringList(QString::fromUtf8(i.Text)));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setData(0, kSelectIdRole, i.ID);
        // The first rating indicator starts ticked.
        node->setCheckState(0, i.ID == 1 ? Qt::Checked : Qt::Unchecked);
    }
    for (QTreeWidgetItem* r : roots)
        if (r)
            r->setExpanded(true);
    upperTabs->addTab(FIndicators, QStringLiteral("指标选择"));
    auto* lowerLeftTabs = new QTabWidget(leftSplit);
    // A query asked for before the institutions are in goes once they are.
    FWriter = AddWriterTab(*lowerLeftTabs, FDeps.Manager, 1, "", [this] {
        // The flag is cleared before Query runs, so Query can set it again if it still has to
        // wait. A load that no query waited for starts nothing.
        if (std::exchange(FQueryWhenLoaded, false))
            Query();
    });
    leftSplit->addWidget(upperTabs);
    leftSplit->addWidget(lowerLeftTabs);
    // Starting proportions only; showEvent sets pixel sizes once the page has its real size.
    leftSplit->setSizes({55, 45});

    auto* rightSplit = new QSplitter(Qt::Vertical, split);
    auto* upper = new QWidget(rightSplit);
    auto* uv = new QVBoxLayout(upper);
    uv->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("选择时间区间："), upper));
    FPeriod = new QComboBox(upper);
    // PeriodDays and kPeriod90 work by position in this list, so its order must stay in step with
    // them. Index 2, chosen below, is the 30 day entry.
    FPeriod->addItems({QStringLiteral("近    5日"), QStringLiteral("近  10日"), QStringLiteral("近  30日"),
                       QStringLiteral("近  60日"), QStringLiteral("近  90日")});
    FPeriod->setCurrentIndex(2);
    bar->addWidget(FPeriod);
    auto* run = new QPushButton(QStringLiteral("查看选股结果"), upper);
    bar->addWidget(run);
    bar->addStretch(1);
    uv->addLayout(bar);
    FResults = new QTreeWidget(upper);
    QStringList headers;
    for (const std::string& h : StockSelectHeaders())
        headers << OrvaneText(h);
    FResults->setColumnCount(headers.size());
    FResults->setHeaderLabels(headers);
    FResults->setRootIsDecorated(false);
    FResults->setUniformRowHeights(true);
    FResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    FResults->setAllColumnsShowFocus(true);
    const int widths[] = {40, 70, 80, 70, 70, 75, 70, 95, 95, 110, 145, 110, 145, 70, 90};
    // The second limit guards against fewer headers than widths; a header past the fifteenth keeps
    // the default width.
    for (int i = 0; i < 15 && i < headers.size(); ++i)
        FResults->setColumnWidth(i, widths[i]);
    FResults->setSortingEnabled(true);
    FResults->sortByColumn(1, Qt::DescendingOrder);
    uv->addWidget(FResults, 1);
    FLowerTabs = new QTabWidget(rightSplit);
    auto* detailsPane = new QWidget(FLowerTabs);
    auto* dv = new QVBoxLayout(detailsPane);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->addWidget(new QLabel(QStringLiteral("双击下列明细可查看详细内容"), detailsPane));
    FDetails = new QTreeWidget(detailsPane);
    FDetails->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("评级日期"), QStringLiteral("评级机构"),
                               QStringLiteral("评级"), QStringLiteral("目标价")});
    FDetails->setRootIsDecorated(false);
    FDetails->setUniformRowHeights(true);
    FDetails->setColumnWidth(0, 40);
    FDetails->setColumnWidth(1, 100);
    FDetails->setColumnWidth(2, 80);
    FDetails->setColumnWidth(3, 100);
    FDetails->setColumnWidth(4, 70);
    // The view does not take ownership of a delegate, so FDetails is also made its parent and
    // deletes it.
    FDetails->setItemDelegate(new TRatingDelegate(FDetails));
    FDetails->setSortingEnabled(true);
    dv->addWidget(FDetails, 1);
    FLowerTabs->addTab(detailsPane, QStringLiteral("评级明细"));
    FPicture = new TKLinePicture(FDeps.Comm, FDeps.KLineAddress, FLowerTabs);
    FLowerTabs->addTab(FPicture, QStringLiteral("日K线图"));
    rightSplit->addWidget(upper);
    rightSplit->addWidget(FLowerTabs);
    rightSplit->setSizes({60, 40});
    split->addWidget(leftSplit);
    split->addWidget(rightSplit);
    split->setSizes({18, 82});
    // Only the right side has a stretch factor, so widening the page widens the grids and leaves
    // the left pane's width alone.
    split->setStretchFactor(1, 1);

    FMenu = new QMenu(this);
    FMenu->addAction(QStringLiteral("指标说明"), this, [this] { ShowExplanation(); });

    connect(run, &QPushButton::clicked, this, [this] { Query(); });
    // Connected only now, after the tree is filled: the ticks set while building would otherwise
    // reach IndicatorsChanged before FPeriod exists.
    connect(FIndicators, &QTreeWidget::itemChanged, this, [this] { IndicatorsChanged(); });
    connect(FIndicators, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        IndicatorMenuAt(FIndicators->itemAt(APos), FIndicators->viewport()->mapToGlobal(APos));
    });
    // Both signals are needed: the arrow keys change the current row without a press, and a press
    // on the row already current changes nothing. A click on another row raises both, and
    // ShowStockDetails ignores the second call for the same code.
    connect(FResults, &QTreeWidget::itemPressed, this, [this] { RowChosen(); });
    connect(FResults, &QTreeWidget::currentItemChanged, this, [this] { RowChosen(); });
    connect(FResults, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        // The row shown for an empty selection carries no code, so a double click on it does
        // nothing.
        const std::string code = AItem->data(0, kSelectCodeRole).toString().toStdString();
        if (!code.empty() && FDeps.OpenChart)
            FDeps.OpenChart(code);
    });
    // The view is looked up by what the row shows: the date in column 1, turned back into a
    // number, and the institution's name in column 2. FStockID supplies the stock, as the rows do
    // not hold it.
    connect(FDetails, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (FDeps.Manager && !FStockID.empty())
            FDeps.Manager->GetStockAssess(FStockID, SelectUndashedDate(AItem->text(1).toStdString()),
                                          quotedata::dtAssess, AItem->text(2).toStdString());
    });
}

TfrmStockSelect::~TfrmStockSelect() {
    // A reply still out finds no page.
    FReceiver->Detach();
    // The explanation window is created without a parent, so Qt does not delete it with the page.
    // It is null if no indicator was ever right-clicked, which delete allows.
    delete FExplain;
}

// The sizes are set on the first showing only, so a splitter the user has moved stays put when the
// page is hidden and shown again.
void TfrmStockSelect::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    if (FPlaced)
        return;
    // The panes once the page has its size: the left one 210 wide.
    FPlaced = true;
    for (QSplitter* split : findChildren<QSplitter*>()) {
        const int whole = split->orientation() == Qt::Horizontal ? split->width() : split->height();
        // A side-by-side splitter gives its first pane 210 pixels. Of the stacked ones, the one
        // holding the indicators gives its upper pane 55 percent and the other 60: at a height of
        // 800 that is 440 over 360, and 480 over 320.
        const int first = split->orientation() == Qt::Horizontal                            ? 210
                          : split->widget(0) && split->widget(0)->isAncestorOf(FIndicators) ? whole * 55 / 100
                                                                                            : whole * 60 / 100;
        // When there is no room beyond the first pane, the sizes are left alone rather than giving
        // the second pane zero or less.
        if (whole > first)
            split->setSizes({first, whole - first});
    }
}

// Collects the ids in tree order. Categories are only walked through, as their own tick merely
// sums up their children.
std::vector<int> TfrmStockSelect::TickedIndicators() const {
    std::vector<int> ids;
    for (int r = 0; r < FIndicators->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = FIndicators->topLevelItem(r);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked)
                ids.push_back(root->child(i)->data(0, kSelectIdRole).toInt());
    }
    return ids;
}

void TfrmStockSelect::IndicatorsChanged() {
    FThread.check();
    // Market indicators alone look at 90 days.
    if (PeriodFixed(TickedIndicators())) {
        FPeriod->setCurrentIndex(kPeriod90);
        FPeriod->setEnabled(false);
    } else {
        // Unlocking does not bring back the earlier period: the box stays at 90 days until the
        // user picks another.
        FPeriod->setEnabled(true);
    }
}

void TfrmStockSelect::IndicatorMenuAt(QTreeWidgetItem* ANode, const QPoint& AGlobal) {
    FThread.check();
    if (!ANode)
        return;  // empty space: no menu
    if (!ANode->parent())
        return;  // a category
    if (!FExplain)
        FExplain = new TfrmIndexExplain(nullptr);
    // The text is prepared before the menu opens, so the menu's action only has to show the
    // window. It is placed from a point 10 pixels right of and below the pointer, passed top
    // first.
    FExplain->ShowIndexExplain(ANode->text(0).toStdString(), ANode->data(0, kSelectIdRole).toInt(), AGlobal.y() + 10,
                               AGlobal.x() + 10);
    // popup returns at once; the action runs later from the event loop.
    FMenu->popup(AGlobal);
}

void TfrmStockSelect::ShowExplanation() {
    // The window exists only after a right click on an indicator, so a null pointer means none has
    // been picked yet.
    if (!FExplain) {
        OrvaneMessage(FDeps, "请选择指标。", kSelectHintCaption, quotedata::TMsgIcon::None);
        return;
    }
    FExplain->show();
    FExplain->raise();
}

void TfrmStockSelect::Query() {
    FThread.check();
    // The ticks are tested before the loading state, so a query with nothing ticked is refused at
    // once instead of being held. A held query runs this method again from the start and so uses
    // the ticks and period of that later moment.
    const std::vector<int> ticked = TickedIndicators();
    if (ticked.empty()) {
        OrvaneMessage(FDeps, "请选择要查看的指标！", kSelectHintCaption, quotedata::TMsgIcon::None);
        return;
    }
    // The institutions still out: the query goes once they are in.
    if (!FWriter->Loaded()) {
        FQueryWhenLoaded = true;
        return;
    }
    const std::string writers = FWriter->GetWriterList();
    // The writer list reports no choice either as empty text or as the word "None"; neither may go
    // out as a parameter.
    if (writers.empty() || writers == "None") {
        OrvaneMessage(FDeps, "请先选择要查看的机构！", kSelectHintCaption, quotedata::TMsgIcon::None);
        return;
    }
    if (FOrvaneItem)
        FOrvaneItem->RequestData(507, FReceiver,
                                 SelectionParams(PeriodDays(FPeriod->currentIndex()), writers, IndicatorIds(ticked)),
                                 nullptr);
}

// Both requests share one receiver and are told apart by id; any other id is ignored.
void TfrmStockSelect::HandleDataMessage(std::uint32_t ARequestID) {
    FThread.check();
    if (ARequestID == 507)
        ShowSelectionResult();
    else if (ARequestID == quotedata::kOrvaneSelectStockDetail)
        ShowRatingDetails();
}

void TfrmStockSelect::ShowSelectionResult() {
    if (!FOrvaneItem)
        return;
    const std::string reply = FOrvaneItem->GetOrvanestringData(507);
    // An empty reply leaves the earlier results standing, unlike a reply that parses to an empty
    // list, which replaces them with the no-selection row.
    if (reply.empty())
        return;
    FList = ParseSelectionList(reply);
    // Clearing and filling the grid can change its current item; the flag keeps RowChosen from
    // asking for details of rows that are still being replaced.
    FFilling = true;
    // With sorting on, a row could move while its cells are being set, and the grid would sort
    // again and again. Turned back on below, it sorts the finished rows.
    FResults->setSortingEnabled(false);
    FResults->clear();
    IZrCache* cache = FDeps.Cache.get();
    QFont bold = FResults->font();
    bold.setBold(true);
    for (std::size_t i = 0; i < FList.size(); ++i) {
        const auto& item = FList[i];
        // Without a cache, or for a security it does not know, the internal code stands in for
        // both the stock code and the name.
        const ZrPtr<IZrSecurity> sec = cache ? cache->GetSecurity(item.FZelmCode) : nullptr;
        const auto cells = StockSelectCells(item, static_cast<int>(i), sec ? sec->GetStockCode() : item.FZelmCode,
                                            sec ? sec->GetStockName() : item.FZelmCode);
        auto* row = new TNumberRow(FResults);
        for (int c = 0; c < 15; ++c) {
            row->setText(c, OrvaneText(cells[static_cast<std::size_t>(c)]));
            // Column 0 is left-aligned, columns 1 to 8 are centred and 9 to 14 are right-aligned.
            row->setTextAlignment(c, c == 0   ? Qt::AlignLeft | Qt::AlignVCenter
                                     : c <= 8 ? Qt::AlignCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
        }
        row->setFont(0, bold);
        // The visible cells may show the stock code instead, so the internal code that later
        // requests and the chart need is kept on the row.
        row->setData(0, kSelectCodeRole, OrvaneText(item.FZelmCode));
    }
    if (FList.empty()) {
        auto* row = new TNumberRow(FResults);
        row->setText(0, QStringLiteral("1"));
        row->setText(4, QString::fromUtf8(kNoSelection));
    }
    FResults->setSortingEnabled(true);
    FResults->sortByColumn(1, Qt::AscendingOrder);
    FFilling = false;
    if (!FList.empty()) {
        FResults->setCurrentItem(FResults->topLevelItem(0));
        // The first usable entry's details at once.
        ShowStockDetails(FList.front().FZelmCode);
    }
}

void TfrmStockSelect::RowChosen() {
    if (FFilling)
        return;
    // There may be no current item, for example in an empty grid.
    if (QTreeWidgetItem* item = FResults->currentItem())
        ShowStockDetails(item->data(0, kSelectCodeRole).toString().toStdString());
}

void TfrmStockSelect::ShowStockDetails(const std::string& ACode) {
    FThread.check();
    // Stops a repeated choice of the same stock from clearing the details and asking for them
    // again.
    if (ACode == FStockID)
        return;
    FDetails->clear();
    FStockID = ACode;
    // An empty code comes from the no-selection row: the details and the picture are cleared and
    // nothing is requested.
    if (ACode.empty()) {
        FPicture->ShowCode("", "");
        return;
    }
    if (FDeps.SetCurrentCode)
        FDeps.SetCurrentCode(ACode);
    FPicture->ShowCode(ACode, OrvaneStamp(FDeps.Now ? FDeps.Now() : std::chrono::system_clock::now()));
    const std::vector<int> ticked = TickedIndicators();
    std::vector<std::string> params =
        SelectionParams(PeriodDays(FPeriod->currentIndex()), FWriter->GetWriterList(), IndicatorIds(ticked));
    // The detail request takes the same parameters as the selection, with the stock's code added
    // as the last one.
    params.push_back(ACode);
    if (FOrvaneItem)
        FOrvaneItem->RequestData(quotedata::kOrvaneSelectStockDetail, FReceiver, params, nullptr);
}

void TfrmStockSelect::ShowRatingDetails() {
    if (!FOrvaneItem)
        return;
    const std::vector<TRatingDetail> details =
        ParseRatingDetails(FOrvaneItem->GetOrvanestringData(quotedata::kOrvaneSelectStockDetail));
    // Nothing to show leaves the grid as it is; ShowStockDetails already cleared it when the stock
    // was chosen.
    if (details.empty())
        return;
    FDetails->setSortingEnabled(false);
    FDetails->clear();
    int n = 0;
    for (const TRatingDetail& d : details) {
        auto* row = new TNumberRow(FDetails);
        // Numbers follow the order of the reply and stay with their rows, so after sorting by date
        // they need not run 1, 2, 3 down the grid.
        row->setText(0, QString::number(++n));
        row->setText(1, OrvaneText(d.Date));
        // The reply names institutions by id. The name found here is also what a double click
        // passes on to open the view.
        row->setText(2, OrvaneText(FWriter->FindOrgName(d.OrgID)));
        row->setText(3, OrvaneText(d.Rating));
        row->setText(4, OrvaneText(d.Price));
        // Stored on column 3 because TRatingDelegate reads it from the index of the rating cell.
        row->setData(3, kSelectChangeRole, OrvaneText(d.Change));
        for (int c = 0; c < 5; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
    }
    FDetails->setSortingEnabled(true);
    FDetails->sortByColumn(1, Qt::DescendingOrder);
}

}  // namespace research::ui
