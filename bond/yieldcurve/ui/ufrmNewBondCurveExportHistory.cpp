/*
 * Lets the user pick yield curves, dates and terms, fetches the history on a worker thread and
 * writes the answer to a workbook. FillTree() turns the configuration into tree items that carry
 * an index into FNodes; the arrow buttons move items into FChosen, and RefreshList() derives
 * FCurves, FNames and the visible list from it. NextClick() checks the conditions and calls
 * StartExport(), whose worker answers through HandleExport(). The step number is also the page
 * index. Message boxes and file dialogs are modal, so code that goes on after one first tests
 * whether the dialog still exists.
 */
#include "bond/yieldcurve/ui/ufrmNewBondCurveExportHistory.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <unordered_map>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/yieldcurve/uZrYCThreads.h"
#include "bond/yieldcurve/ui/uZrYCUiText.h"
#include "core/ui/ModalSteps.h"
#include "core/xml/XmlHelpers.h"

namespace bond::yieldcurve::ui {

namespace {

// Items keep their place in FNodes, not a copy of the node. Item text could not lead back to the
// node, since two curves may share a name.
constexpr int kNodeRole = Qt::UserRole + 2;  // index into the configuration

std::string textOf(const QTreeWidgetItem* AItem) { return AItem->text(0).toStdString(); }

}  // namespace

// Pages are added in step order (0 curves, 1 conditions, 2 preview, 3 progress), because
// ShowExportStep() passes the step straight to setCurrentIndex(). Inserting a page means
// renumbering the steps.
TfrmNewBondCurveExportHistory::TfrmNewBondCurveExportHistory(QWidget* AParent, base::TZrB1ThreadEnv AEnv)
    : QDialog(AParent), FEnv(std::move(AEnv)) {
    setObjectName("TfrmNewBondCurveExportHistory");
    setWindowTitle("导出历史数据");
    auto* layout = new QVBoxLayout(this);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages);

    auto* curves = new QWidget;
    auto* grid = new QGridLayout(curves);
    grid->addWidget(new QLabel("待选曲线 "), 0, 0);
    grid->addWidget(new QLabel("选中项 "), 0, 2);
    FTree = new QTreeWidget(curves);
    FTree->setObjectName("tvCurves");
    FTree->setHeaderHidden(true);
    grid->addWidget(FTree, 1, 0);
    auto* buttons = new QVBoxLayout;
    // Makes one arrow button between the tree and the list. With this as the context object, Qt
    // drops the connection when the dialog is destroyed.
    auto arrow = [&](const char* AText, std::function<void()> AAction) {
        auto* b = new QPushButton(AText, curves);
        connect(b, &QPushButton::clicked, this, std::move(AAction));
        buttons->addWidget(b);
    };
    arrow(">", [this] { AddSelected(); });
    arrow(">>", [this] { AddAllSelected(); });
    arrow("<", [this] { RemoveSelected(); });
    arrow("<<", [this] { RemoveAll(); });
    grid->addLayout(buttons, 1, 1);
    FList = new QListWidget(curves);
    FList->setObjectName("LBSelected");
    grid->addWidget(FList, 1, 2);
    FCount = new QLabel("总数[0]", curves);
    FCount->setTextFormat(Qt::PlainText);
    grid->addWidget(FCount, 2, 2);
    // A double click does the same as the single arrow on that side, so the limit and duplicate
    // checks in AddNode() apply here too.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    FPages->addWidget(curves);

    auto* conditions = new QWidget;
    auto* c = new QVBoxLayout(conditions);
    auto* range = new QGroupBox("时间范围", conditions);
    auto* r = new QHBoxLayout(range);
    // The default range is the last week: daysTo() between the two dates gives 7.
    FDate1 = new QDateEdit(QDate::currentDate().addDays(-7), range);
    FDate2 = new QDateEdit(QDate::currentDate(), range);
    for (QDateEdit* d : {FDate1, FDate2}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
        // The latest date is fixed when the dialog is built; it does not move on if the dialog
        // stays open past midnight.
        d->setMaximumDate(QDate::currentDate());
    }
    r->addWidget(new QLabel("起始日期", range));
    r->addWidget(FDate1);
    r->addWidget(new QLabel("截止日期", range));
    r->addWidget(FDate2);
    c->addWidget(range);
    auto* period = new QGroupBox("统计周期", conditions);
    auto* p = new QHBoxLayout(period);
    // Radio buttons with the same parent exclude each other, so each choice needs its own group
    // box. With one shared parent, picking a period would clear the extraction style.
    FDay = new QRadioButton("日", period);
    FWeek = new QRadioButton("周", period);
    FMonth = new QRadioButton("月", period);
    FDay->setChecked(true);
    p->addWidget(FDay);
    p->addWidget(FWeek);
    p->addWidget(FMonth);
    c->addWidget(period);
    auto* style = new QGroupBox("数据提取方式", conditions);
    auto* st = new QHBoxLayout(style);
    // Not kept as a member: whenever FAvg is unchecked, StartExport() takes this choice.
    auto* last = new QRadioButton("周期最后一天", style);
    last->setChecked(true);
    FAvg = new QRadioButton("周期平均", style);
    st->addWidget(last);
    st->addWidget(FAvg);
    c->addWidget(style);
    auto* terms = new QGroupBox("导出期限(年)", conditions);
    auto* t = new QHBoxLayout(terms);
    // Builds one term box with a single decimal and an upper end of 30. The interval box passes
    // 0.1 as its minimum, so the step between terms cannot be zero.
    auto spin = [&](const char* ALabel, double AMin, double AValue) {
        t->addWidget(new QLabel(ALabel, terms));
        auto* s = new QDoubleSpinBox(terms);
        s->setRange(AMin, 30);
        s->setSingleStep(0.1);
        s->setDecimals(1);
        s->setValue(AValue);
        t->addWidget(s);
        return s;
    };
    FTerm1 = spin("从", 0, 0);
    FTerm2 = spin("到", 0, 30);
    FTerm3 = spin("期限间隔", 0.1, 1.0);
    t->addWidget(new QLabel("的数据", terms));
    c->addWidget(terms);
    FPages->addWidget(conditions);

    FPages->addWidget(new QLabel("导出预览：每条曲线的各个期限一行，每个日期一列（最近的日期在前）。"));

    auto* done = new QWidget;
    auto* d = new QVBoxLayout(done);
    FState = new QLabel("进度", done);
    FBar = new QProgressBar(done);
    FBar->setRange(0, 100);
    d->addWidget(FState);
    d->addWidget(FBar);
    FPages->addWidget(done);

    auto* bar = new QHBoxLayout;
    FView = new QPushButton("预览模板", this);
    FBack = new QPushButton("上一步", this);
    FNext = new QPushButton("下一步", this);
    // Enter in the dialog presses this button, so it follows the same path through NextClick() as
    // a mouse click.
    FNext->setDefault(true);
    FCancel = new QPushButton("取消", this);
    bar->addWidget(FView);
    bar->addStretch();
    bar->addWidget(FBack);
    bar->addWidget(FNext);
    bar->addWidget(FCancel);
    layout->addLayout(bar);
    // Jumps to the preview from any step where the button is enabled, without checking the
    // conditions; the checks come when the export is started from there.
    connect(FView, &QPushButton::clicked, this, [this] { ShowExportStep(2); });
    connect(FBack, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(FNext, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowExportStep(0);
}

TfrmNewBondCurveExportHistory::~TfrmNewBondCurveExportHistory() {
    // The token goes first: from here on the OnExport callback finds its weak pointer expired and
    // does not touch the dialog. Only then is a worker that still exists told to stop.
    FAlive.reset();
    if (const std::shared_ptr<TZrYCExportThd> thread = FThread.lock())
        thread->SetIsExitting();
}

// Returns whether the dialog outlived the box. The guard is a local, so it can be read even when
// the object is gone; after false the caller must return without using a member.
bool TfrmNewBondCurveExportHistory::Message(const std::string& ACaption, const std::string& AText) {
    const QPointer<TfrmNewBondCurveExportHistory> self(this);
    if (ShowMessage)
        ShowMessage(ACaption, AText);
    else
        core::ui::ShowBox(this, core::ui::BoxKind::Warning, q(ACaption), q(AText));
    return self;
}

void TfrmNewBondCurveExportHistory::FillTree(const ArrayOfBondCurveCfgNode& ANodes) {
    FUiThread.check();
    FTree->clear();
    // The items' indexes refer to this copy, so its order must not change while the tree shows it.
    FNodes = ANodes;
    std::vector<std::size_t> waiting;
    // The first item of each ID and each node's level, so that a parent is
    // found at once and a tree deeper than a server's may be is refused.
    std::unordered_map<std::string, QTreeWidgetItem*> byID;
    std::vector<int> levels(FNodes.size(), 0);
    bool tooDeep = false;
    // Makes the item for one node, under its parent or at the top. A top node has level 1, its
    // child 2, and so on; the parent's level is found through the index stored in the parent item.
    // A node past the limit gets no item and stops both passes.
    auto make = [&](std::size_t AIndex, QTreeWidgetItem* AParent) {
        const int level = AParent ? levels[std::size_t(AParent->data(0, kNodeRole).toInt())] + 1 : 1;
        if (level > core::ServerTreeDepth()) {
            tooDeep = true;
            return;
        }
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FTree);
        item->setText(0, q(FNodes[AIndex].NodeName));
        item->setData(0, kNodeRole, int(AIndex));
        levels[AIndex] = level;
        // emplace() leaves an existing entry alone, so when an ID is repeated, later children hang
        // under its first item.
        byID.emplace(FNodes[AIndex].NodeID, item);
    };
    auto find = [&](const std::string& AID) -> QTreeWidgetItem* {
        const auto it = byID.find(AID);
        return it == byID.end() ? nullptr : it->second;
    };
    // First pass: nodes whose parent already has an item are placed at once, and those listed
    // before their parent are put aside. ParentID "0" marks the top level.
    for (std::size_t i = 0; i < FNodes.size() && !tooDeep; ++i) {
        if (FNodes[i].ParentID == "0")
            make(i, nullptr);
        else if (QTreeWidgetItem* parent = find(FNodes[i].ParentID))
            make(i, parent);
        else
            waiting.push_back(i);
    }
    // Second pass over the nodes put aside, in their original order. A node whose parent has no
    // item by its turn is left out of the tree.
    for (const std::size_t i : waiting)
        if (QTreeWidgetItem* parent = tooDeep ? nullptr : find(FNodes[i].ParentID))
            make(i, parent);
    // Too deep a tree is refused as a whole: the items already made are removed, and the reason
    // goes to the log instead of a box.
    if (tooDeep) {
        FTree->clear();
        YCDebugMessage(YCLog(),
                       "Curve tree refused: deeper than " + std::to_string(core::ServerTreeDepth()) + " levels");
        return;
    }
    // Forward curves cannot be exported.
    for (int i = FTree->topLevelItemCount() - 1; i >= 0; --i) {
        const std::string name = textOf(FTree->topLevelItem(i));
        if (name == "远期利率曲线" || name == "中债收益率曲线(远期)")
            delete FTree->takeTopLevelItem(i);
    }
}

// True only when the item was really added. AddAllSelected() relies on this to decide whether to
// go down to the children.
bool TfrmNewBondCurveExportHistory::AddNode(QTreeWidgetItem* AItem) {
    if (!AItem)
        return false;
    // The limit is tested before the node itself, so with a full list even a repeated curve gets
    // the box. Nothing is read after Message(), since the dialog may be gone.
    if (FChosen.size() >= std::size_t(kYCExportMaxCurves)) {
        Message("提示", "一次最多只能提取" + std::to_string(kYCExportMaxCurves) + "条曲线，请您删除一些后再添加！");
        return false;
    }
    const BondCurveCfgNode& node = FNodes[std::size_t(AItem->data(0, kNodeRole).toInt())];
    // Risk groups and items already chosen are turned down without a box.
    if (node.NodeType == TYCNodeType::yntRiskGroup || std::find(FChosen.begin(), FChosen.end(), AItem) != FChosen.end())
        return false;
    FChosen.push_back(AItem);
    return true;
}

void TfrmNewBondCurveExportHistory::AddSelected() {
    // A refusal is said in a box: the dialog may go meanwhile.
    const QPointer<TfrmNewBondCurveExportHistory> self(this);
    AddNode(FTree->currentItem());
    if (self)
        RefreshList();
}

void TfrmNewBondCurveExportHistory::AddAllSelected() {
    // Adds the current item, or, when it cannot be added, tries its children in order. Children of
    // an added item are not visited. The limit is tested before AddNode(), so a large group fills
    // the list up to the limit without raising the box. It is a std::function because the lambda
    // calls itself.
    std::function<void(QTreeWidgetItem*)> add = [&](QTreeWidgetItem* AItem) {
        if (!AItem || FChosen.size() >= std::size_t(kYCExportMaxCurves))
            return;
        if (AddNode(AItem))
            return;
        for (int i = 0; i < AItem->childCount() && FChosen.size() < std::size_t(kYCExportMaxCurves); ++i)
            add(AItem->child(i));
    };
    add(FTree->currentItem());
    RefreshList();
}

void TfrmNewBondCurveExportHistory::RemoveSelected() {
    // A row number is also an index into FChosen, because RefreshList() fills the list in that
    // order. Without a current row it is -1 and nothing is removed.
    const int row = FList->currentRow();
    if (row >= 0 && row < int(FChosen.size()))
        FChosen.erase(FChosen.begin() + row);
    RefreshList();
}

void TfrmNewBondCurveExportHistory::RemoveAll() {
    FChosen.clear();
    RefreshList();
}

// Rebuilds the list, FNames and FCurves from FChosen, so the four always have the same order and
// length. Call it after each change to FChosen.
void TfrmNewBondCurveExportHistory::RefreshList() {
    FList->clear();
    FNames.clear();
    FCurves.clear();
    for (QTreeWidgetItem* item : FChosen) {
        const BondCurveCfgNode& node = FNodes[std::size_t(item->data(0, kNodeRole).toInt())];
        const QTreeWidgetItem* parent = item->parent();
        const QTreeWidgetItem* grand = parent ? parent->parent() : nullptr;
        // The names live in locals because YCExportName() gets pointers to them; a null pointer
        // tells it that this level does not exist, which differs from an empty name.
        const std::string p = parent ? textOf(parent) : std::string(), g = grand ? textOf(grand) : std::string();
        FCurves.push_back(
            {node.NodeID, node.ParentID, YCExportName(node.NodeName, parent ? &p : nullptr, grand ? &g : nullptr)});
        FNames.push_back(node.NodeName);
        FList->addItem(q(node.NodeName));
    }
    FCount->setText(q("总数[" + std::to_string(FChosen.size()) + "]"));
}

void TfrmNewBondCurveExportHistory::ShowExportStep(int AStep) {
    // FStep is changed here together with the page and the buttons, so steps should be switched
    // only through this method.
    FStep = AStep;
    FNext->setText(AStep == 1 || AStep == 2 ? "完成" : "下一步");
    // On the progress page the buttons are off, so no second export can be clicked while one runs.
    // The loop turns FBack on for step 0 as well, which is why that case is corrected after it.
    for (QPushButton* b : {FView, FBack, FNext, FCancel})
        b->setEnabled(AStep != 3);
    if (AStep == 0)
        FBack->setEnabled(false);
    FPages->setCurrentIndex(AStep);
}

// Each refusal is said in a box: false, and nothing touched, when the
// dialog went meanwhile.
bool TfrmNewBondCurveExportHistory::CheckConditions() {
    // The checks go from missing curves to dates, terms and volume, and stop at the first refusal.
    // Each one leads to the page where the input can be put right: step 0 for the curves, step 1
    // for the rest.
    if (FChosen.empty()) {
        if (!Message("错误", "请设置要导出的曲线, 请重新设置！"))
            return false;
        ShowExportStep(0);
        return false;
    }
    // Equal dates pass, which makes a one-day export possible; the terms below follow the same
    // rule.
    if (FDate1->date() > FDate2->date()) {
        if (!Message("错误", "导出时间设置不正确！'起始日期'不能大于'截至日期'"))
            return false;
        ShowExportStep(1);
        FDate1->setFocus();
        return false;
    }
    if (FTerm1->value() > FTerm2->value()) {
        if (!Message("错误", "导出期限设置不正确！'起始期限'不能大于'截至期限'"))
            return false;
        ShowExportStep(1);
        FTerm1->setFocus();
        return false;
    }
    // Period codes: 0 day, 1 week, 2 month. StartExport() works out the period and the step in the
    // same way; change both together, or the volume checked is not the one requested.
    const int period = FWeek->isChecked() ? 1 : FMonth->isChecked() ? 2 : 0;
    // Cuts the step to one decimal: 2.5 becomes 25, then 2.5 again.
    const double step = std::trunc(FTerm3->value() * 10) / 10;
    if (YCExportVolume(int(FChosen.size()), int(FDate1->date().daysTo(FDate2->date())), period, FTerm1->value(),
                       FTerm2->value(), step) > kYCExportMaxVolume) {
        if (!Message("错误", "一次提取的数据量太多，请重新设置！"))
            return false;
        ShowExportStep(1);
        return false;
    }
    return true;
}

// Step 0 only moves on to the conditions. From the conditions or the preview, the click checks
// everything and starts the export.
void TfrmNewBondCurveExportHistory::NextClick() {
    if (FStep < 1) {
        ShowExportStep(FStep + 1);
        return;
    }
    // False can also mean that the dialog was destroyed behind a box, so nothing may follow but
    // the return.
    if (!CheckConditions())
        return;
    ShowExportStep(3);
    StartExport();
}

// Goes 2 to 1, 1 to 0 and stays at 0; from the progress page it skips the preview and lands on the
// conditions.
void TfrmNewBondCurveExportHistory::BackClick() { ShowExportStep(FStep == 3 ? 1 : std::max(0, FStep - 1)); }

// Gathers the settings from the widgets and hands them to a worker. The IDs go out in the order of
// FCurves, the same list HandleExport() later passes to the table builder.
void TfrmNewBondCurveExportHistory::StartExport() {
    FUiThread.check();
    FBar->setValue(10);
    FState->setText("正在导出数据...");
    TZrYCExportThd::TSettings settings;
    for (const TYCExportCurve& c : FCurves)
        settings.CurveIDs.push_back(c.NodeID);
    const double step = std::trunc(FTerm3->value() * 10) / 10;
    settings.YearSpace = YCExportYearSpace(YCExportTerms(FTerm1->value(), FTerm2->value(), step));
    settings.PeriodType = FWeek->isChecked() ? 1 : FMonth->isChecked() ? 2 : 0;
    settings.StartDate = FDate1->date().toString("yyyyMMdd").toStdString();
    settings.EndDate = FDate2->date().toString("yyyyMMdd").toStdString();
    settings.DataType = FAvg->isChecked() ? "1" : "0";
    // A worker that still exists is offered the new settings first. When it takes them, its
    // callbacks are already in place and no second thread is made.
    if (const std::shared_ptr<TZrYCExportThd> running = FThread.lock(); running && running->TryReload(settings))
        return;
    if (!FEnv.Manager)
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<TZrYCExportThd>(true, FEnv);
    thread->SetTarget(this);
    thread->SetSettings(std::move(settings));
    // The worker's callback holds a guarded pointer to the bar instead of the dialog, and tests it
    // only inside the queued call on the main thread. Worker progress fills 10 to 70 of the bar:
    // 50 percent shows as 40. HandleExport() sets 80 and 100.
    const QPointer<QProgressBar> bar = FBar;
    thread->OnProgress = [bar](int APercent) {
        // On the worker: only a queued call reaches the bar.
        QMetaObject::invokeMethod(qApp, [bar, APercent] {
            if (bar)
                bar->setValue(10 + APercent * 60 / 100);
        });
    };
    // The raw this is used only after the token was locked; once the destructor has reset FAlive,
    // a late result is dropped.
    thread->OnExport = [this, alive = std::weak_ptr<const int>(FAlive)](std::vector<TZrYCExportResultItem> AResults) {
        if (alive.lock())
            HandleExport(std::move(AResults));
    };
    // FThread is a weak pointer, so the dialog does not keep a finished worker alive. Settings and
    // callbacks are set before Start(), since the worker may use them as soon as it runs.
    FThread = thread;
    thread->Start();
}

void TfrmNewBondCurveExportHistory::HandleExport(std::vector<TZrYCExportResultItem> AResults) {
    FUiThread.check();
    exportwriters::TExportDataSet table;
    std::vector<std::string> band;
    FBar->setValue(80);
    const TYCExportOutcome outcome = BuildYCExportTable(FCurves, AResults, table, band);
    // Every step below is modal: the dialog may go with its page meanwhile,
    // and is then left alone.
    if (outcome != TYCExportOutcome::Ok) {
        // Going back to step 1 also turns the buttons on again, so the user can change the
        // conditions and retry.
        if (Message("错误", outcome == TYCExportOutcome::NoData ? "没有要导出的数据！请重新设置导出条件！"
                                                                : "导出日期过多，请修改【时间范围】或【统计周期】。"))
            ShowExportStep(1);
        return;
    }
    FBar->setValue(100);
    const QPointer<TfrmNewBondCurveExportHistory> self(this);
    // The bond pages' steps: the name checked and a replacement asked for
    // before any file is touched, the old file kept until the new one is
    // complete, a failure told in a box.
    const std::filesystem::path file = base::ui::ChooseB1ExportFile(this);
    if (!self)
        return;
    // An empty path skips the writing, and the dialog still closes through accept() below.
    if (!file.empty()) {
        // The lambda borrows table, band and file from this function. A writer set from outside
        // takes the place of the curves' own one.
        const bool written = base::ui::WriteB1Workbook(
            [&](std::string& AError) {
                return WriteWorkbook ? WriteWorkbook(table, band, file, AError)
                                     : WriteYCExportWorkbook(table, band, file, AError);
            },
            this);
        if (!self)
            return;
        // OnWritten replaces opening the file: with a handler set, the desktop is not asked to
        // show the workbook.
        if (written && OnWritten)
            OnWritten(file);
        else if (written)
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    // Reached after a failed write too: the dialog closes, and the user starts again from a new
    // one.
    accept();
}

}  // namespace bond::yieldcurve::ui
