/*
 * Lets the user pick and order a grid's columns by editing an in-memory copy of the layout XML
 * beside widgets that mirror it. Execute builds the dialog, FillFunctions loads the file into FDoc
 * and keeps FRoot as a handle to the Grid element being edited, and the click handlers then find
 * elements by caption. Removals and moves change FDoc at once, while additions live only in the
 * tree until RzButton1Click marks them and writes the file. A restore takes another path: a worker
 * is started, RestoreArrived closes the dialog, and FAlive cuts off an answer that comes too late.
 */
#include "bond/quotes/ui/ufrmBQBestQuoteFormFunctions.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sstream>

#include "bond/quotes/uZrBQDataThread.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/uZrBQGridInfo.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

namespace {

// Both conversions use UTF-8, so a caption read back from a widget compares equal to the XML
// attribute it came from.
QString chooserText(const std::string& AText) { return QString::fromStdString(AText); }
std::string chooserStr(const QString& AText) { return AText.toStdString(); }
bool isElement(const pugi::xml_node& ANode, const char* AName) {
    return platform::text::asciiEqualNoCase(ANode.name(), AName);
}

}  // namespace

TfrmBQBestQuoteFormFunctions::TfrmBQBestQuoteFormFunctions(QWidget* AParent, TBQFormEnv AEnv)
    : QDialog(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBQBestQuoteFormFunctions"));
    setWindowTitle(QString::fromUtf8("更多指标"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("指标类型"), this), 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("指标"), this), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("已选项"), this), 0, 3);
    lbGroups = new QListWidget(this);
    lbFunctions = new QListWidget(this);
    lbFunctions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvSelected = new QTreeWidget(this);
    tvSelected->setHeaderHidden(true);
    grid->addWidget(lbGroups, 1, 0);
    grid->addWidget(lbFunctions, 1, 1);
    auto* arrows = new QVBoxLayout;
    BtRight = new QPushButton(QStringLiteral(">"), this);
    BtRightAll = new QPushButton(QStringLiteral(">>"), this);
    BtLeft = new QPushButton(QStringLiteral("<"), this);
    BtLeftAll = new QPushButton(QStringLiteral("<<"), this);
    for (QPushButton* b : {BtRight, BtRightAll, BtLeft, BtLeftAll})
        arrows->addWidget(b);
    arrows->addStretch();
    grid->addLayout(arrows, 1, 2);
    grid->addWidget(tvSelected, 1, 3);
    auto* moves = new QVBoxLayout;
    btnUp = new QPushButton(QString::fromUtf8("上移"), this);
    btnDown = new QPushButton(QString::fromUtf8("下移"), this);
    moves->addWidget(btnUp);
    moves->addWidget(btnDown);
    moves->addStretch();
    grid->addLayout(moves, 1, 4);
    lblTotalFunctions = new QLabel(QString::fromUtf8("总数[0]"), this);
    lblTotalSelected = new QLabel(QString::fromUtf8("总数[0]"), this);
    grid->addWidget(lblTotalFunctions, 2, 1);
    grid->addWidget(lblTotalSelected, 2, 3);
    auto* buttons = new QHBoxLayout;
    RzButton1 = new QPushButton(QString::fromUtf8("确定"), this);
    RzButton2 = new QPushButton(QString::fromUtf8("取消"), this);
    RzButton3 = new QPushButton(QString::fromUtf8("恢复默认"), this);
    buttons->addStretch();
    for (QPushButton* b : {RzButton1, RzButton2, RzButton3})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 5);
    // The wrapped slot takes no arguments, so Qt drops the row or checked flag the signals carry
    // and the handlers read the current state from the widgets.
    auto guard = [this](auto AFn) { return [this, AFn] { core::Guarded(this, AFn); }; };
    connect(lbGroups, &QListWidget::currentRowChanged, this, guard([this] { lbGroupsClick(); }));
    connect(BtRight, &QPushButton::clicked, this, guard([this] { BtRightClick(false); }));
    connect(BtRightAll, &QPushButton::clicked, this, guard([this] { BtRightClick(true); }));
    connect(BtLeft, &QPushButton::clicked, this, guard([this] { BtLeftClick(); }));
    connect(BtLeftAll, &QPushButton::clicked, this, guard([this] { BtLeftAllClick(); }));
    connect(btnUp, &QPushButton::clicked, this, guard([this] { MoveColumn(-1); }));
    connect(btnDown, &QPushButton::clicked, this, guard([this] { MoveColumn(1); }));
    connect(RzButton1, &QPushButton::clicked, this, guard([this] { RzButton1Click(); }));
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzButton3, &QPushButton::clicked, this, guard([this] { RzButton3Click(); }));
}

bool TfrmBQBestQuoteFormFunctions::Execute(QWidget* AParent, const TBQFormEnv& AEnv, const std::string& AGridName) {
    // On the heap and watched: a parent freed while the dialog is up frees
    // it, and the answer is then a cancel.
    auto* dialog = new TfrmBQBestQuoteFormFunctions(AParent, AEnv);
    // FillFunctions picks the Grid element by GridName, so the name must be set first.
    dialog->GridName = AGridName;
    dialog->FillFunctions();
    return core::ui::ExecWatched(dialog) == QDialog::Accepted;
}

void TfrmBQBestQuoteFormFunctions::FillFunctions() {
    FThread.check();
    lbGroups->clear();
    lbFunctions->clear();
    tvSelected->clear();
    // FRoot points into FDoc, and loading replaces that document's nodes, so the old handle is
    // dropped before the load. The early returns below leave it null; lookups then find nothing
    // and RzButton1Click writes no file.
    FRoot = {};
    const std::optional<std::string> text =
        platform::file::readFile(GetBQGridXMLFile(FEnv.UserFolder), std::size_t{8} << 20);
    std::string error;
    if (!text || !core::loadXmlText(FDoc, *text, &error)) {
        if (FEnv.Threads.Log)
            FEnv.Threads.Log->AddOneLog("Fill Config Error,error message is : " + error);
        return;
    }
    for (pugi::xml_node grid : FDoc.child("Grids").children("Grid"))
        if (GridName == grid.attribute("n").as_string()) {
            FRoot = grid;
            break;
        }
    if (!FRoot)
        return;
    // Counts band elements only. Just band 0 fills lbFunctions, to match the row 0 selected below,
    // while every band gets a tree node even when none of its columns is shown.
    int i = 0;
    for (pugi::xml_node band : FRoot.children()) {
        if (!isElement(band, "band"))
            continue;
        const std::string caption = band.attribute("n").as_string();
        lbGroups->addItem(chooserText(caption));
        auto* node = new QTreeWidgetItem(tvSelected, {chooserText(caption)});
        node->setExpanded(true);
        for (pugi::xml_node col : band.children()) {
            if (!isElement(col, "col"))
                continue;
            const std::string name = col.attribute("n").as_string();
            if (i == 0)
                lbFunctions->addItem(chooserText(name));
            if (std::string(col.attribute("v").as_string()) == "1")
                new QTreeWidgetItem(node, {chooserText(name)});
        }
        ++i;
    }
    tvSelected->expandAll();
    // Without the blocker, selecting row 0 would run lbGroupsClick and fill the same column list a
    // second time.
    const QSignalBlocker quiet(lbGroups);
    lbGroups->setCurrentRow(0);
    UpdateCounts();
}

// The total under the tree counts band nodes too: two bands with 3 and 4 shown columns give 2 + 3
// + 4 = 9.
void TfrmBQBestQuoteFormFunctions::UpdateCounts() {
    lblTotalFunctions->setText(QString::fromUtf8("总数[%1]").arg(lbFunctions->count()));
    int nodes = tvSelected->topLevelItemCount();
    for (int i = 0; i < tvSelected->topLevelItemCount(); ++i)
        nodes += tvSelected->topLevelItem(i)->childCount();
    lblTotalSelected->setText(QString::fromUtf8("总数[%1]").arg(QString::number(nodes)));
}

// Returns the first band with exactly this caption, or a null node. A null pugi node has no
// children, so Column can walk the result without a test, and a null FRoot simply finds nothing.
pugi::xml_node TfrmBQBestQuoteFormFunctions::Band(const std::string& ACaption) const {
    for (pugi::xml_node band : FRoot.children())
        if (isElement(band, "band") && ACaption == band.attribute("n").as_string())
            return band;
    return {};
}

pugi::xml_node TfrmBQBestQuoteFormFunctions::Column(const std::string& ABand, const std::string& ACaption) const {
    for (pugi::xml_node col : Band(ABand).children())
        if (isElement(col, "col") && ACaption == col.attribute("n").as_string())
            return col;
    return {};
}

QTreeWidgetItem* TfrmBQBestQuoteFormFunctions::BandNode(const std::string& ACaption) const {
    for (int i = 0; i < tvSelected->topLevelItemCount(); ++i)
        if (chooserStr(tvSelected->topLevelItem(i)->text(0)) == ACaption)
            return tvSelected->topLevelItem(i);
    return nullptr;
}

bool TfrmBQBestQuoteFormFunctions::IsFirstBand(const QTreeWidgetItem* ABand) const {
    return ABand && tvSelected->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(ABand)) == 0;
}

// Needs a non-null item. Both captions must match, so a column of the same name in another band
// can still be removed.
bool TfrmBQBestQuoteFormFunctions::IsKept(const QTreeWidgetItem* AColumn) {
    return AColumn->parent() && chooserStr(AColumn->text(0)) == "日期" &&
           chooserStr(AColumn->parent()->text(0)) == "最近成交";
}

// Lists every column of the band from the XML, shown or not, so a removed column can be added
// again. With no current group the list is just emptied.
void TfrmBQBestQuoteFormFunctions::lbGroupsClick() {
    lbFunctions->clear();
    if (QListWidgetItem* group = lbGroups->currentItem())
        for (pugi::xml_node col : Band(chooserStr(group->text())).children())
            if (isElement(col, "col"))
                lbFunctions->addItem(chooserText(col.attribute("n").as_string()));
    UpdateCounts();
}

void TfrmBQBestQuoteFormFunctions::BtRightClick(bool AAll) {
    // Row 0 is the fixed first band, and -1 means that no row is selected.
    if (lbGroups->currentRow() <= 0)
        return;
    QTreeWidgetItem* band = BandNode(chooserStr(lbGroups->currentItem()->text()));
    if (!band)
        return;
    for (int i = 0; i < lbFunctions->count(); ++i) {
        QListWidgetItem* item = lbFunctions->item(i);
        if (!AAll && !item->isSelected())
            continue;
        bool shown = false;
        for (int c = 0; c < band->childCount(); ++c)
            shown = shown || band->child(c)->text(0) == item->text();
        // Touches the tree only; the column's "v" becomes "1" when RzButton1Click walks the tree.
        // The check above keeps a caption from being added twice to a band, which matters because
        // elements are looked up by caption.
        if (!shown)
            new QTreeWidgetItem(band, {item->text()});
    }
    UpdateCounts();
}

void TfrmBQBestQuoteFormFunctions::BtLeftClick() {
    QTreeWidgetItem* node = tvSelected->currentItem();
    if (!node || !node->parent() || IsFirstBand(node->parent()) || IsKept(node))
        return;
    if (node->childCount() == 0) {
        pugi::xml_node col = Column(chooserStr(node->parent()->text(0)), chooserStr(node->text(0)));
        if (!col)
            return;
        // RzButton1Click only sets "1" on columns still in the tree, so the "0" has to be recorded
        // now, before the node that names the column is gone.
        col.attribute("v").set_value("0");
        delete node;
    }
    UpdateCounts();
}

void TfrmBQBestQuoteFormFunctions::BtLeftAllClick() {
    QTreeWidgetItem* band = tvSelected->currentItem();
    if (band && band->parent())
        band = band->parent();
    if (!band || IsFirstBand(band))
        return;
    // Runs from the end because deleting a child shifts those after it: with 4 children, removing
    // number 3 leaves 0 to 2 in place.
    for (int c = band->childCount() - 1; c >= 0; --c) {
        QTreeWidgetItem* child = band->child(c);
        if (child->childCount() > 0 || IsKept(child))
            continue;
        pugi::xml_node col = Column(chooserStr(band->text(0)), chooserStr(child->text(0)));
        if (!col)
            return;
        delete child;
        col.attribute("v").set_value("0");
    }
    UpdateCounts();
}

// Swaps the current column with its neighbour; AStep is -1 for up and 1 for down. With columns A,
// B, C and B current, -1 gives at = 1 and other = 0, so A is upper, B is lower and the result is
// B, A, C. A move past either end does nothing.
void TfrmBQBestQuoteFormFunctions::MoveColumn(int AStep) {
    QTreeWidgetItem* node = tvSelected->currentItem();
    QTreeWidgetItem* band = node ? node->parent() : nullptr;
    if (!band || IsFirstBand(band))
        return;
    pugi::xml_node bandElement = Band(chooserStr(band->text(0)));
    if (!bandElement)
        return;
    const int at = band->indexOfChild(node);
    const int other = at + AStep;
    if (other < 0 || other >= band->childCount())
        return;
    QTreeWidgetItem* neighbour = band->child(other);
    // The upper of the two moves below the lower, in the file as in the tree.
    QTreeWidgetItem* upper = AStep < 0 ? neighbour : node;
    QTreeWidgetItem* lower = AStep < 0 ? node : neighbour;
    pugi::xml_node upperCol = Column(chooserStr(band->text(0)), chooserStr(upper->text(0)));
    pugi::xml_node lowerCol = Column(chooserStr(band->text(0)), chooserStr(lower->text(0)));
    // Both elements are found before anything changes, so a failed lookup leaves the XML and the
    // tree in the same order.
    if (!upperCol || !lowerCol)
        return;
    // The first argument is the element to copy: a copy of the lower column goes in before the
    // upper one, then the original is removed. Columns not shown that stood between the two end up
    // below both.
    bandElement.insert_copy_before(lowerCol, upperCol);
    bandElement.remove_child(lowerCol);
    const int lowerAt = band->indexOfChild(lower);
    band->takeChild(lowerAt);
    band->insertChild(band->indexOfChild(upper), lower);
    // Taking an item out of the tree can change the current item; setting it back lets repeated
    // clicks keep moving the same column.
    tvSelected->setCurrentItem(node);
}

void TfrmBQBestQuoteFormFunctions::RzButton1Click() {
    if (FRoot) {
        for (int b = 0; b < tvSelected->topLevelItemCount(); ++b) {
            QTreeWidgetItem* band = tvSelected->topLevelItem(b);
            for (int c = 0; c < band->childCount(); ++c)
                if (pugi::xml_node col = Column(chooserStr(band->text(0)), chooserStr(band->child(c)->text(0))))
                    col.attribute("v").set_value("1");
        }
        try {
            // The whole document, other grids included, is serialised to memory first and then
            // written in one piece. A failure is logged, and the dialog still closes with OK.
            std::ostringstream out;
            FDoc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
            platform::file::writeFileAtomic(GetBQGridXMLFile(FEnv.UserFolder), {out.str()});
        } catch (const std::exception& e) {
            if (FEnv.Threads.Log)
                FEnv.Threads.Log->AddOneLog(std::string("Save config file error,message is :") + e.what());
        }
    }
    accept();
}

void TfrmBQBestQuoteFormFunctions::RzButton3Click() {
    FThread.check();
    if (FRestoring || !FEnv.Threads.Manager)
        return;
    // The layouts come on a worker while the dialog stays usable; "确定" and
    // a second restore wait for them, "取消" does not.
    FRestoring = true;
    RzButton1->setEnabled(false);
    RzButton3->setEnabled(false);
    auto thread =
        base::TZrB1BaseThread::CreateEx<TZrBQGridInfoThread>(true, FEnv.Threads, GetBQGridXMLFile(FEnv.UserFolder));
    // A dialog closed meanwhile is gone: its answer reaches nothing.
    thread->OnDone = [this, alive = std::weak_ptr<const int>(FAlive)](bool) {
        // FAlive is the token's only owner, so replacing it in done() or destroying the dialog
        // expires the weak pointer. It has to be tested before the dialog pointer is used.
        if (!alive.expired())
            core::Guarded(this, [this] { RestoreArrived(); });
    };
    thread->Start();
}

// Calls accept() directly and not RzButton1Click, so edits made in the dialog while waiting are
// not saved over the file.
void TfrmBQBestQuoteFormFunctions::RestoreArrived() {
    FThread.check();
    FRestoring = false;
    RzButton1->setEnabled(true);
    RzButton3->setEnabled(true);
    // Closed with OK even when the download failed, so the form reloads
    // whatever the file now holds.
    accept();
}

// accept() and reject() both end up here, so this one place covers either way of closing. The
// token is renewed before the base call, which hides the dialog and emits its result signals.
void TfrmBQBestQuoteFormFunctions::done(int AResult) {
    // A restore still on its way after "取消" or "确定" finds nobody.
    FAlive = std::make_shared<const int>(0);
    QDialog::done(AResult);
}

}  // namespace bond::quotes::ui
