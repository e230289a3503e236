/*
 * Runs a text search over the locally stored catalogue for a Qt dialog and lists the hits, which
 * can be located in the main frame or added to its grid. A click on the search button starts a
 * worker thread that loads the catalogue, walks it and posts hits in batches back to the window,
 * followed by an end message. Widgets are touched on the UI thread alone; the two threads share
 * the FIsSearching flag, which the walk polls and a second click clears. A search number travels
 * with the posted messages, so late ones from an earlier search are dropped. The search history
 * goes from the combo box to the profile at the start of a search and on destruction, and is read
 * back on show.
 */
#include "timeseries/ui/ZrTimeSeriesSearchForm.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraTree.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesTreeTools.h"

namespace timeseries {

namespace {

// The language is looked up at the time of the call, so a caption changes only when
// UpdateUILanguage or UpdateSearchCaption sets it again.
QString searchCaption(const char* ACn, const char* AEn) { return QString::fromStdString(PickByLanguage(ACn, AEn)); }

// The hits come in batches: the list grows without a post per node.
constexpr std::size_t kHitsPerPost = 200;
// The window's client height without and with the results.
constexpr int kHeightWithoutResults = 145;
constexpr int kHeightWithResults = 375;

// Holds the catalogue node's id on a result row. Locating and adding go by this id, not by the
// displayed name.
constexpr int kHitIdRole = Qt::UserRole;

// A hit drawn from its name: the search's words in bold.
class THitDelegate : public QStyledItemDelegate {
public:
    // The two flags are held by reference, so a repaint uses the values of the latest started
    // search without the delegate being told.
    explicit THitDelegate(TfrmTimeSeriesSearch& AWindow, bool& ACase, bool& AWhole)
        : QStyledItemDelegate(&AWindow), FWindow(AWindow), FCase(ACase), FWhole(AWhole) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        const bool selected = AOption.state & QStyle::State_Selected;
        APainter->save();
        APainter->fillRect(AOption.rect, selected ? AOption.palette.highlight() : QBrush(Qt::white));
        APainter->setPen(selected ? AOption.palette.highlightedText().color() : QColor(Qt::black));
        const std::string name = AIndex.data(Qt::DisplayRole).toString().toStdString();
        QFont normal = AOption.font, bold = AOption.font;
        bold.setBold(true);
        int x = AOption.rect.left() + 2;
        // Centres the text vertically: with a row top of 0, height 20, ascent 12 and descent 4 the
        // baseline is (20 + 12 - 4) / 2 = 14, so glyphs span 2 to 18.
        const int baseline =
            AOption.rect.top() +
            (AOption.rect.height() + QFontMetrics(normal).ascent() - QFontMetrics(normal).descent()) / 2;
        // Offsets and lengths count bytes of the UTF-8 name, not QChars, which is why the cut is
        // made on the std::string before conversion. x moves on by the width in the font just
        // used, as bold text is wider.
        const auto draw = [&](std::size_t AFrom, std::size_t ALength, const QFont& AFont) {
            if (ALength == 0)
                return;
            const QString piece = QString::fromStdString(name.substr(AFrom, ALength));
            APainter->setFont(AFont);
            APainter->drawText(x, baseline, piece);
            x += QFontMetrics(AFont).horizontalAdvance(piece);
        };
        std::size_t shown = 0;
        // For "Gross GDP rate" and the word "GDP" the part is Start 6, Length 3: bytes 0 to 5 are
        // drawn normal, 6 to 8 bold, and the last call draws the 5 bytes from 9. Parts must come
        // in ascending order without overlap, because part.Start - shown is unsigned and would
        // wrap.
        for (const TTimeSeriesMatchPart& part : MatchParts(name, FWindow.Words(), FCase, FWhole)) {
            draw(shown, part.Start - shown, normal);
            draw(part.Start, part.Length, bold);
            shown = part.Start + part.Length;
        }
        draw(shown, name.size() - shown, normal);
        APainter->restore();
    }

private:
    TfrmTimeSeriesSearch& FWindow;
    bool& FCase;
    bool& FWhole;
};

}  // namespace

TfrmTimeSeriesSearch::TfrmTimeSeriesSearch(TframeTimeSeries* AMainFrame, std::filesystem::path AProfileFile,
                                           QWidget* AParent)
    : QDialog(AParent),
      CatalogueFile(GetTreeListDataFileName()),
      MainFrame(AMainFrame),
      FProfile(std::make_unique<TZrTimeSeriesProfile>(std::move(AProfileFile))) {
    setObjectName(QStringLiteral("frmTimeSeriesSearch"));
    // Messages posted by the worker must run on the UI thread, so the target is tied to Qt's loop.
    // This needs an application object to exist before the window is built.
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(&core::QtLoopHostPost, QCoreApplication::instance());
    Inform = [this](const std::string& AText) {
        core::ui::OpenBox(this, core::ui::BoxKind::Information, windowTitle(), QString::fromStdString(AText), 0, {});
    };
    FWordsCaption = new QLabel(this);
    FWordsCaption->setObjectName(QStringLiteral("LbLWords"));
    FInput = new QComboBox(this);
    FInput->setObjectName(QStringLiteral("CBInput"));
    FInput->setEditable(true);
    // BtnSearchClick maintains the list itself; the combo box's own insertion on Enter would add a
    // second entry.
    FInput->setInsertPolicy(QComboBox::NoInsert);
    FWordsCaption->setBuddy(FInput);
    FSearch = new QPushButton(this);
    FSearch->setObjectName(QStringLiteral("BtnSearch"));
    FSearch->setDefault(true);
    FCancel = new QPushButton(this);
    FCancel->setObjectName(QStringLiteral("BtnCancel"));
    FOption = new QGroupBox(this);
    FOption->setObjectName(QStringLiteral("GBOption"));
    FCase = new QCheckBox(FOption);
    FCase->setObjectName(QStringLiteral("CBCaseSensitive"));
    FWhole = new QCheckBox(FOption);
    FWhole->setObjectName(QStringLiteral("CBWholeWords"));
    auto* optionLayout = new QVBoxLayout(FOption);
    optionLayout->addWidget(FCase);
    optionLayout->addWidget(FWhole);
    FWhere = new QGroupBox(this);
    FWhere->setObjectName(QStringLiteral("GBWhere"));
    FTable = new QCheckBox(FWhere);
    FTable->setObjectName(QStringLiteral("CBTable"));
    FTable->setChecked(true);
    FSeries = new QCheckBox(FWhere);
    FSeries->setObjectName(QStringLiteral("CBSeries"));
    FSeries->setChecked(true);
    auto* whereLayout = new QVBoxLayout(FWhere);
    whereLayout->addWidget(FTable);
    whereLayout->addWidget(FSeries);
    FResultCaption = new QLabel(this);
    FResultCaption->setObjectName(QStringLiteral("lblResult"));
    FNumber = new QLabel(QStringLiteral("0"), this);
    FNumber->setObjectName(QStringLiteral("lblNumber"));
    FResults = new QTreeWidget(this);
    FResults->setObjectName(QStringLiteral("IndictorTreeView"));
    FResults->setHeaderHidden(true);
    FResults->setRootIsDecorated(false);
    FResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The delegate gets the flags saved at the start of a search, not the check boxes, so ticking
    // a box afterwards leaves the bold parts of the present results unchanged.
    FResults->setItemDelegate(new THitDelegate(*this, FCaseSensitive, FWholeWords));
    FResults->setContextMenuPolicy(Qt::CustomContextMenu);
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("PMList"));
    FAddToTemplate = FMenu->addAction(QString());
    FAddToTemplate->setObjectName(QStringLiteral("NAddtoTemp"));

    auto* top = new QHBoxLayout;
    top->addWidget(FWordsCaption);
    top->addWidget(FInput, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FSearch);
    buttons->addWidget(FCancel);
    buttons->addStretch(1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(FOption, 1);
    groups->addWidget(FWhere, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(groups);
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addLayout(buttons);
    auto* count = new QHBoxLayout;
    count->addWidget(FResultCaption);
    count->addWidget(FNumber);
    count->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(count);
    layout->addWidget(FResults, 1);

    connect(FSearch, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnSearchClick(); }); });
    // Goes through close() and so through closeEvent, which means Cancel has no effect while a
    // search runs.
    connect(FCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(FResults, &QTreeWidget::itemDoubleClicked, this,
            [this] { core::Guarded(this, [&] { LocateSelectedHit(); }); });
    connect(FResults, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { FMenu->popup(FResults->viewport()->mapToGlobal(APos)); });
    connect(FAddToTemplate, &QAction::triggered, this,
            [this] { core::Guarded(this, [&] { AddSelectedHitsToTemplate(); }); });
    // Must follow the creation of the widgets and the menu action, since it sets texts on them
    // unchecked.
    UpdateUILanguage();
    ShowResults(false);
}

// The weak reference that the worker's messages are posted against is invalidated first, then the
// thread is joined: destroying a joinable std::thread would terminate the program. The history can
// still be read here because child widgets live until the base class destructor. Exceptions are
// caught, as none may leave a destructor.
TfrmTimeSeriesSearch::~TfrmTimeSeriesSearch() {
    FWeak.invalidate();
    StopSearch();
    try {
        StoreHistory();
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("The search history was not kept: ") + e.what());
    }
}

// The flag is cleared before the join, otherwise the join would wait for the complete walk.
// Loading the catalogue does not poll the flag, so a stop during loading still waits until the
// load is over.
void TfrmTimeSeriesSearch::StopSearch() {
    FIsSearching = false;
    if (FWorker.joinable())
        FWorker.join();
}

void TfrmTimeSeriesSearch::UpdateUILanguage() {
    setWindowTitle(searchCaption("搜索", "Search"));
    FWordsCaption->setText(searchCaption("查找内容", "&Text to Find..."));
    FResultCaption->setText(searchCaption("搜索结果:", "Search Result:"));
    FOption->setTitle(searchCaption("选项(&O)", "&Options..."));
    FCase->setText(searchCaption("区分大小写", "&Case Sensitive"));
    FWhole->setText(searchCaption("全字匹配", "&Whole Words Only"));
    FWhere->setTitle(searchCaption("内容", "Where"));
    FTable->setText(searchCaption("包含指标树节点", "Include &Table Name"));
    FSeries->setText(searchCaption("包含指标名称", "Include Series Descriptions"));
    FCancel->setText(searchCaption("取消(&C)", "&Cancel"));
    FAddToTemplate->setText(searchCaption("添加到模板", "Add to Workfile..."));
    UpdateSearchCaption();
}

void TfrmTimeSeriesSearch::UpdateSearchCaption() {
    FSearch->setText(FIsSearching ? searchCaption("停止查找", "Stop Search...")
                                  : searchCaption("开始查找", "Search..."));
}

// Changes visibility and height but leaves the rows and the count as they are; BtnSearchClick
// clears those.
void TfrmTimeSeriesSearch::ShowResults(bool AShown) {
    FResultCaption->setVisible(AShown);
    FNumber->setVisible(AShown);
    FResults->setVisible(AShown);
    setFixedHeight(AShown ? kHeightWithResults : kHeightWithoutResults);
}

std::vector<std::string> TfrmTimeSeriesSearch::History() const {
    std::vector<std::string> out;
    for (int i = 0; i < FInput->count(); ++i)
        out.push_back(FInput->itemText(i).toStdString());
    return out;
}

// Entries are joined with CR LF, top one first: "GDP" and "CPI" become "GDP\r\nCPI". showEvent
// splits on the same separator and also accepts a plain LF.
void TfrmTimeSeriesSearch::StoreHistory() {
    std::string text;
    for (const std::string& entry : History())
        text += (text.empty() ? "" : "\r\n") + entry;
    FProfile->HisSearchText = text;
}

void TfrmTimeSeriesSearch::showEvent(QShowEvent* AEvent) {
    FInput->clear();
    const QStringList history = QString::fromStdString(FProfile->HisSearchText)
                                    .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    FInput->addItems(history);
    // Adding items to an empty combo box makes the first one current, so the selection and the
    // edit text are reset to open with a blank input.
    FInput->setCurrentIndex(-1);
    FInput->setEditText(QString());
    ShowResults(false);
    if (BeforeShowEvent)
        BeforeShowEvent();
    UpdateUILanguage();
    QDialog::showEvent(AEvent);
    FInput->setFocus();
}

void TfrmTimeSeriesSearch::closeEvent(QCloseEvent* AEvent) {
    // A running search ends first (its button stops it).
    if (FIsSearching) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

// Escape reaches this through reject() without a close event, so the check for a running search is
// needed here as well. Cancel and the title bar's close button arrive here too, by way of
// QDialog::closeEvent, so BeforeCloseEvent is called in one place.
void TfrmTimeSeriesSearch::done(int AResult) {
    if (FIsSearching)
        return;
    if (BeforeCloseEvent)
        BeforeCloseEvent();
    QDialog::done(AResult);
}

// Starts a search, or stops the running one. Stopping just clears the flag and returns without
// waiting; the caption changes back when SearchEnded arrives. A click in between already starts a
// new search, whose higher number makes the old one's pending messages void.
void TfrmTimeSeriesSearch::BtnSearchClick() {
    if (FIsSearching) {
        FIsSearching = false;
        return;
    }
    // Taken before the list is edited, because removing the current entry also changes the combo
    // box's edit text.
    const std::string text = FInput->currentText().trimmed().toStdString();
    if (text.empty()) {
        Inform(PickByLanguage("搜索的字符串不能为空。", "The search string cannot be blank."));
        return;
    }
    // The text goes on top of the history, once.
    const QString entry = QString::fromStdString(text);
    // Runs backwards so that a removal does not shift entries still to be checked. Searching "GDP"
    // with the history CPI, GDP, PPI gives GDP, CPI, PPI. The comparison is exact, so "gdp" and
    // "GDP" remain two entries.
    for (int i = FInput->count() - 1; i >= 0; --i)
        if (FInput->itemText(i) == entry)
            FInput->removeItem(i);
    FInput->insertItem(0, entry);
    FInput->setCurrentIndex(0);
    StoreHistory();

    FResults->clear();
    FHitCount = 0;
    ShowResults(true);
    FNumber->setText(QStringLiteral("0"));
    // A stopped walk ends at its next node.
    if (FWorker.joinable())
        FWorker.join();
    // The words and flags are saved for painting, so the highlighting matches the search that
    // produced the rows even if the input is edited later.
    FWords = SplitSearchWords(text);
    FCaseSensitive = FCase->isChecked();
    FWholeWords = FWhole->isChecked();
    TTimeSeriesSearchOptions options;
    options.CaseSensitive = FCaseSensitive;
    options.WholeWords = FWholeWords;
    options.Folders = FTable->isChecked();
    options.Series = FSeries->isChecked();
    // Set after the join above, since the old walk would otherwise see true again and carry on,
    // and before the thread starts, since the new walk would otherwise stop at once.
    FIsSearching = true;
    UpdateSearchCaption();
    // The number is raised on the UI thread while the capture is built. The worker gets its own
    // copies of the words, options and path, so the UI may change the members while it runs.
    // Assigning to a thread that is still joinable would terminate the program, another reason for
    // the join.
    FWorker = std::thread([this, search = ++FSearchId, words = FWords, options, file = CatalogueFile]() mutable {
        Search(search, std::move(words), options, std::move(file));
    });
}

// Runs on the worker thread and reaches the window's widgets only through posted messages.
void TfrmTimeSeriesSearch::Search(int ASearch, std::vector<std::string> AWords, TTimeSeriesSearchOptions AOptions,
                                  std::filesystem::path AFile) {
    const platform::MsgTarget::Handle main = FTarget.handle();
    std::vector<TTimeSeriesSearchHit> batch;
    // Moves the batch into a message and starts an empty one. With 200 hits per post, 450 hits
    // arrive as 200, 200 and 50.
    const auto flush = [&] {
        if (batch.empty())
            return;
        main.post(FWeak.ref(), [ASearch, hits = std::move(batch)](TfrmTimeSeriesSearch& AWindow) mutable {
            AWindow.AddHits(ASearch, std::move(hits));
        });
        batch = {};
    };
    try {
        // A null tree means no hits, and the search ends normally. The tree is owned by the if
        // statement and so outlives the walk.
        if (const std::unique_ptr<kovra::TKovraTree> tree = LoadLocalCatalogue(AFile))
            SearchCatalogue(
                *tree, AWords, AOptions, [this] { return FIsSearching.load(); },
                [&](TTimeSeriesSearchHit&& AHit) {
                    batch.push_back(std::move(AHit));
                    if (batch.size() >= kHitsPerPost)
                        flush();
                });
        // Posts the remainder of fewer than 200 hits, also after a stop. An exception skips this
        // step, so hits not yet posted are then dropped.
        flush();
    } catch (const std::exception& e) {
        TimeSeriesLog(std::string("Search failure, Exception : ") + e.what());
    }
    // Placed after the try block so that it is also posted after a stop or a caught exception.
    // Without it the button would keep its stop caption, and after a failure the window would
    // refuse to close.
    main.post(FWeak.ref(), [ASearch](TfrmTimeSeriesSearch& AWindow) { AWindow.SearchEnded(ASearch); });
}

void TfrmTimeSeriesSearch::AddHits(int ASearch, std::vector<TTimeSeriesSearchHit>&& AHits) {
    // A stopped walk's last hits still count; an earlier search's never.
    if (ASearch != FSearchId)
        return;
    QList<QTreeWidgetItem*> items;
    for (TTimeSeriesSearchHit& hit : AHits) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(hit.Name)});
        item->setData(0, kHitIdRole, QVariant::fromValue<qlonglong>(hit.Id));
        items.append(item);
    }
    // The rows are added in one call per batch, and the tree takes ownership of them.
    FResults->addTopLevelItems(items);
    FHitCount += static_cast<int>(AHits.size());
    FNumber->setText(QString::number(FHitCount));
}

// An outdated end message must not get past the number check: clearing the flag would stop the
// newer search's walk.
void TfrmTimeSeriesSearch::SearchEnded(int ASearch) {
    if (ASearch != FSearchId)
        return;
    FIsSearching = false;
    UpdateSearchCaption();
}

// Uses the current row, which a double click has just set. Does nothing without a row or a main
// frame.
void TfrmTimeSeriesSearch::LocateSelectedHit() {
    const QTreeWidgetItem* hit = FResults->currentItem();
    if (!hit || !MainFrame)
        return;
    MainFrame->AddIndicationByIndex(hit->data(0, kHitIdRole).toLongLong());
}

void TfrmTimeSeriesSearch::AddSelectedHitsToTemplate() {
    if (!MainFrame || !MainFrame->TimeSeriesTree())
        return;
    QList<QTreeWidgetItem*> hits = FResults->selectedItems();
    if (hits.isEmpty())
        return;
    // selectedItems() promises no display order, so the hits are sorted by row. The loop below
    // then takes them from the bottom up: rows 2, 5 and 7 are handled as 7, 5, 2.
    std::sort(hits.begin(), hits.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return FResults->indexOfTopLevelItem(a) < FResults->indexOfTopLevelItem(b);
    });
    QTreeWidget& view = *MainFrame->IndicatorTree();
    std::vector<QTreeWidgetItem*> list;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        const std::int64_t id = (*it)->data(0, kHitIdRole).toLongLong();
        // Each folder on the way down binds its children.
        const auto path = GetTreeNodePath(*MainFrame->TimeSeriesTree(), id);
        // Goes from the outermost folder inwards, because a deeper node has no item to find until
        // its parent's children are bound. Folders that already have children are left alone, so
        // one the user collapsed stays collapsed.
        for (auto node = path.rbegin(); node != path.rend(); ++node)
            if (QTreeWidgetItem* item = FindTreeItemById(view, (*node)->Id); item && item->childCount() == 0)
                item->setExpanded(true);
        // Looked up again after the expansion, which may have created the item. A hit that still
        // has none is skipped and the others go on.
        if (QTreeWidgetItem* item = FindTreeItemById(view, id))
            MainFrame->AddNodeToList(item, list);
    }
    // The nodes collected from the whole selection are handed over in a single call.
    MainFrame->AddNodeListToGrid(list);
}

}  // namespace timeseries
