/*
 * Searches the indicator catalogue from a modeless dialog and lists what is found. A click on the
 * search button fills the list's filter and then either narrows the rows already cached or sends a
 * request on a worker thread, whose steps are queued back to the main thread. Each search has a
 * generation number; answers and end notices that carry an older one are ignored, and finishSearch
 * brings the controls back to rest. The list owns the found items in a cache, and its rows only
 * point into it, so rows must go before the items they point to.
 */
#include "kovra/ui/uZrKovraSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "core/format/UILanguage.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// The role under which a row keeps the address of its cached item, read back by ItemOf.
constexpr int kSearchItemRole = Qt::UserRole + 1;
// Painting and both hit tests place the note icon with this width, so the spot that reacts to the
// mouse stays under the drawn glyph.
constexpr int kNoteIconWidth = 15;

QString searchText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// The text fields of a search item are in code page 936, while Qt and the canvas are fed UTF-8
// here.
QString searchFieldUtf8(std::string_view ACp936) { return QString::fromStdString(platform::text::cp936ToUtf8(ACp936)); }

}  // namespace

// --- the result list ---------------------------------------------------------------

TSearchResultTreeView::TSearchResultTreeView(QWidget* AParent) : TZrKovraTreeView(AParent) {
    setObjectName(QStringLiteral("FResultTreeView"));
    setRootIsDecorated(false);
    InitHeader();
    header()->setSectionsClickable(true);
    // Sorting and double clicks run inside Guarded, as do the form's own handlers, since both can
    // reach code that throws.
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int ASection) { core::Guarded(this, [&] { DoHeaderSectionClick(ASection); }); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* ARow) { core::Guarded(this, [&] { DoTreeDblClick(ARow); }); });
}

// The column count is set before the labels and widths, which are given for exactly these four
// columns.
void TSearchResultTreeView::InitHeader() {
    setColumnCount(4);
    UpdateUILanguage();
    const int widths[] = {310, 70, 80, 215};
    for (int i = 0; i < 4; ++i)
        setColumnWidth(i, widths[i]);
}

void TSearchResultTreeView::UpdateUILanguage() {
    setHeaderLabels({searchText("指标名称", "Description"), searchText("频率", "Frequency"),
                     searchText("单位", "Units"), searchText("来源", "Source")});
}

// The rows go first, because each one holds the address of an item in the cache.
void TSearchResultTreeView::ClearSearchResultCache() {
    clear();
    FCache.clear();
}

// Removes the rows alone. The cache stays, so RelistCache can build them again.
void TSearchResultTreeView::ClearTreeView() { clear(); }

// Appends a row for the cache entry at AIndex, which must exist. The tree owns the row; the item
// stays owned by the cache.
void TSearchResultTreeView::addRow(std::size_t AIndex) {
    const TZrKovraSearchItem& item = *FCache[AIndex];
    auto* row = new QTreeWidgetItem(this);
    // Cache entries are held by unique_ptr, so this address stays good when the vector grows or is
    // sorted, until the entry itself is erased.
    row->setData(0, kSearchItemRole, QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(&item)));
    row->setText(0, searchFieldUtf8(KovraFieldText(item.Props.Description)));
    row->setText(1, QString::fromStdString(GetFrequencyName(static_cast<TZrKovraFreqType>(item.Props.TimeFrequency))));
    row->setText(2, searchFieldUtf8(KovraFieldText(item.Props._Unit)));
    row->setText(3, searchFieldUtf8(KovraFieldText(item.Props.Source)));
}

// The cache takes its own copy, so the caller's item may go away afterwards. The item is not
// tested against Filter here.
void TSearchResultTreeView::AddItem(const TZrKovraSearchItem& AItem) {
    FCache.push_back(std::make_unique<TZrKovraSearchItem>(AItem));
    addRow(FCache.size() - 1);
}

// Rebuilds the rows in cache order, which is how a new sort order becomes visible. The selection
// is lost with the old rows.
void TSearchResultTreeView::RelistCache() {
    clear();
    for (std::size_t i = 0; i < FCache.size(); ++i)
        addRow(i);
}

// Searches within the results: the entries that do not match Filter are destroyed for good, so a
// further narrowing starts from what is left.
void TSearchResultTreeView::NarrowCache() {
    // Cleared before the erase, so that no row is left pointing at a destroyed item.
    clear();
    FCache.erase(std::remove_if(FCache.begin(), FCache.end(), [this](const auto& p) { return !Filter.Matches(*p); }),
                 FCache.end());
    RelistCache();
}

// Turns a row back into its item. The stored address is only compared with the cache entries and
// is returned only if one of them matches; a null row or an unknown address gives null. The scan
// is linear in the size of the cache.
const TZrKovraSearchItem* TSearchResultTreeView::ItemOf(const QTreeWidgetItem* ARow) const {
    if (!ARow)
        return nullptr;
    const auto* p = reinterpret_cast<const TZrKovraSearchItem*>(ARow->data(0, kSearchItemRole).toULongLong());
    for (const auto& c : FCache)
        if (c.get() == p)
            return p;
    return nullptr;
}

void TSearchResultTreeView::DeleteSelected() {
    // While a search runs its answer is still filling the cache, so deleting and sorting are both
    // refused.
    if (IsSearching)
        return;
    for (QTreeWidgetItem* row : selectedItems()) {
        // Looked up before the row is deleted, since the row holds the only link to its item.
        const TZrKovraSearchItem* item = ItemOf(row);
        delete row;
        FCache.erase(std::remove_if(FCache.begin(), FCache.end(), [item](const auto& p) { return p.get() == item; }),
                     FCache.end());
    }
}

// The selected items without the folders. The pointers lead into the cache and hold until their
// entries are deleted, narrowed away or cleared.
std::vector<const TZrKovraSearchItem*> TSearchResultTreeView::SelectedIndicators() const {
    std::vector<const TZrKovraSearchItem*> out;
    for (QTreeWidgetItem* row : selectedItems())
        if (const TZrKovraSearchItem* item = ItemOf(row); item && !item->IsFolder)
            out.push_back(item);
    return out;
}

void TSearchResultTreeView::DoHeaderSectionClick(int ASection) {
    if (IsSearching || ASection < 0 || ASection > 3)
        return;
    // The direction is worked out before FSortSection changes, as it compares with the previous
    // section. Clicking column 1, then 1 again, then 3 after a reset sorts by 1 ascending, by 1
    // descending, then by 3 ascending.
    FSortDesc = ASection == FSortSection ? !FSortDesc : false;
    FSortSection = ASection;
    // Stable, so equal items keep their earlier order: sorting by source and then by frequency
    // leaves each frequency group ordered by source.
    std::stable_sort(FCache.begin(), FCache.end(), [this](const auto& a, const auto& b) {
        return KovraSearchCompare(*a, *b, FSortSection, FSortDesc) < 0;
    });
    RelistCache();
}

// Fills AInfo from the cached item for the tree view's shared painting and mouse code. False, with
// AInfo untouched, when the row has no item.
bool TSearchResultTreeView::GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const {
    const TZrKovraSearchItem* item = ItemOf(AItem);
    if (!item)
        return false;
    AInfo = TZrKovraSeriesInfo5{};
    // The description is copied as raw bytes, so both fields must have the same size; a change to
    // either one stops the build here.
    static_assert(sizeof AInfo.Description == sizeof item->Props.Description);
    std::memcpy(AInfo.Description, item->Props.Description, sizeof AInfo.Description);
    AInfo.Id = item->NodeId;
    AInfo.Props = item->Props;
    // Set after the copy of Props, which would otherwise overwrite it with the value from the
    // search item.
    AInfo.Props.HasData = 1;
    return true;
}

// Paints the description with the matched words in bold, and the note icon at the right edge if
// the item has a note. The text is first cut into runs, then drawn run by run from left to right.
void TSearchResultTreeView::DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem,
                                            const TZrKovraSeriesInfo5& AInfo, const gfx::Rect& ARow,
                                            int ARight0) const {
    const TZrKovraSearchItem* item = ItemOf(AItem);
    if (!item)
        return;
    const std::string_view desc = KovraFieldText(item->Props.Description);
    std::vector<std::pair<std::string, bool>> runs;
    std::size_t at = 0;
    // The matches are offsets and lengths in the cp936 bytes, so the text is cut first and each
    // piece converted afterwards. "Retail sales" with the token "sales" matches at 7 for 5 bytes:
    // a plain "Retail ", a bold "sales", and no tail, since 12 is the end.
    for (const auto& [from, length] :
         KovraSearchMatches(desc, Filter.Tokens, Filter.CaseSensitive, Filter.WholeWords)) {
        if (static_cast<std::size_t>(from) > at)
            runs.emplace_back(platform::text::cp936ToUtf8(desc.substr(at, from - at)), false);
        runs.emplace_back(platform::text::cp936ToUtf8(desc.substr(from, length)), true);
        at = static_cast<std::size_t>(from + length);
    }
    if (at < desc.size())
        runs.emplace_back(platform::text::cp936ToUtf8(desc.substr(at)), false);
    const bool note = AInfo.Props.HasNote != 0;
    // Leaves room for the icon and a gap of 2: with ARight0 at 310 and a note, the text is clipped
    // at 293.
    const int right = ARight0 - (note ? kNoteIconWidth + 2 : 0);
    const gfx::CanvasState plain = ACanvas.saveState();
    gfx::Font bold = ACanvas.font();
    bold.weight = 700;
    const gfx::Font normal = ACanvas.font();
    // The right edge is kept from falling left of the row's start, so a very narrow column gives
    // an empty clip rather than an inverted one.
    ACanvas.intersectClipRect({ARow.left, ARow.top, std::max(ARow.left, right), ARow.bottom});
    int x = ARow.left + 1;
    for (const auto& [text, isBold] : runs) {
        // The font is set before measuring, because bold text is wider and the next run starts
        // where this one ends.
        ACanvas.setFont(isBold ? bold : normal);
        const gfx::Size size = ACanvas.textExtent(text);
        ACanvas.textOut(x, ARow.top + (ARow.height() - size.cy) / 2, text);
        x += size.cx;
    }
    // Ends the text's clip before the icon is drawn, as the icon lies to the right of that clip.
    ACanvas.restoreState(plain);
    if (note)
        DrawGlyph(ACanvas, TZrKovraImageDM::kGlyphHelp, ARight0 - kNoteIconWidth, ARow.height());
    LastPaintedRuns = std::move(runs);
}

std::string TSearchResultTreeView::ColumnText(const QTreeWidgetItem*, const TZrKovraSeriesInfo5& AInfo,
                                              int AColumn) const {
    const TKovraTreeNodeProps4& p = AInfo.Props;
    switch (AColumn) {
        case 1:
            return GetFrequencyName(static_cast<TZrKovraFreqType>(p.TimeFrequency));
        case 2:
            return platform::text::cp936ToUtf8(KovraFieldText(p._Unit));
        case 3:
            return platform::text::cp936ToUtf8(KovraFieldText(p.Source));
        // Column 0 ends here with an empty text, since DrawFirstColumn paints it.
        default:
            return {};
    }
}

bool TSearchResultTreeView::IsOnNoteIcon(const QTreeWidgetItem* ARow, const QPoint& APos) const {
    const TZrKovraSearchItem* item = ItemOf(ARow);
    if (!item || !item->Props.HasNote)
        return false;
    // The mouse position is converted to the columns' coordinates before it is compared with the
    // icon's place.
    const QPoint at = ToColumns(APos);
    return IsGlyphSlotHit(RowRect(ARow), at.x(), at.y(), ColumnRight(0) - kNoteIconWidth);
}

bool TSearchResultTreeView::DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                                        const QRect& ARow) {
    const TZrKovraSearchItem* item = ItemOf(AItem);
    if (!item || !AInfo.Props.HasNote || !IsGlyphSlotHit(ARow, AAt.x(), AAt.y(), ColumnRight(0) - kNoteIconWidth))
        return false;
    // A hit on the icon counts as handled even when no handler is set.
    if (OnShowNote)
        OnShowNote(*item);
    return true;
}

// Shows the item in the main frame. A DBId of -1 only switches the frame to custom mode; any other
// item is located in the catalogue, after a change of database if one is needed.
void TSearchResultTreeView::DoTreeDblClick(const QTreeWidgetItem* ARow) {
    const TZrKovraSearchItem* found = ItemOf(ARow);
    if (!found || !MainFrame)
        return;
    // A copy, so the steps below do not depend on the cache entry while the frame changes its
    // state.
    const TZrKovraSearchItem item = *found;
    if (item.DBId == -1) {
        MainFrame->SetIsCustomMode(true);
        return;
    }
    IKovraMainFrame* frame = MainFrame;
    // Captures the frame and the id by value, not the list or the item, since SetDBId receives it
    // as a callback.
    const auto locate = [frame, id = item.NodeId] { frame->LocateCatalogueNode(id); };
    // Locating at once needs all three: catalogue mode, the same database and the same language.
    // If one differs, the frame gets the database first and the locating step along with it.
    if (!frame->IsCustomMode() && frame->CurrentDBId() == item.DBId && frame->CurrentLanguage() == item.Language) {
        locate();
        return;
    }
    frame->SetDBId(item.DBId, locate);
}

// --- the form ----------------------------------------------------------------------------

TfrmKovraSearch::TfrmKovraSearch(IZrContext* AContext, QWidget* AParent) : QDialog(AParent), FContext(AContext) {
    setObjectName(QStringLiteral("TfrmKovraSearch"));
    setModal(false);
    resize(688, 483);
    auto* layout = new QVBoxLayout(this);
    auto* Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* top = new QGridLayout(Panel3);
    const auto combo = [this](const char* AName) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(AName));
        box->setEditable(true);
        // Enter in a box must not add the text by itself: the history is updated by
        // BtnSearchClick, once the search is accepted.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    LbLWords = new QLabel(Panel3);
    CBInput = combo("CBInput");
    LblSource = new QLabel(Panel3);
    CBSource = combo("CBSource");
    lblKick = new QLabel(Panel3);
    cbbKick = combo("cbbKick");
    BtnSearch = new QPushButton(Panel3);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    // Enter in any of the three boxes searches (the boxes take the key
    // before the dialog's default button would).
    BtnSearch->setAutoDefault(false);
    BtnCancel = new QPushButton(Panel3);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    top->addWidget(LbLWords, 0, 0);
    top->addWidget(CBInput, 0, 1);
    top->addWidget(BtnSearch, 0, 2);
    top->addWidget(LblSource, 1, 0);
    top->addWidget(CBSource, 1, 1);
    top->addWidget(BtnCancel, 1, 2);
    top->addWidget(lblKick, 2, 0);
    top->addWidget(cbbKick, 2, 1);
    const auto check = [this](QWidget* AParent, const char* AName) {
        auto* box = new QCheckBox(AParent);
        box->setObjectName(QString::fromLatin1(AName));
        return box;
    };
    auto* options = new QHBoxLayout;
    GBOption = new QGroupBox(Panel3);
    auto* optionLayout = new QVBoxLayout(GBOption);
    CBCaseSensitive = check(GBOption, "CBCaseSensitive");
    CBWholeWords = check(GBOption, "CBWholeWords");
    optionLayout->addWidget(CBCaseSensitive);
    optionLayout->addWidget(CBWholeWords);
    GBWhere = new QGroupBox(Panel3);
    auto* whereLayout = new QVBoxLayout(GBWhere);
    CBTable = check(GBWhere, "CBTable");
    CBSeries = check(GBWhere, "CBSeries");
    CBTable->setChecked(true);
    CBSeries->setChecked(true);
    whereLayout->addWidget(CBTable);
    whereLayout->addWidget(CBSeries);
    options->addWidget(GBOption);
    options->addWidget(GBWhere);
    top->addLayout(options, 3, 0, 1, 3);
    grpFilter = new QGroupBox(Panel3);
    grpFilter->setObjectName(QStringLiteral("grpFilter"));
    auto* filterLayout = new QHBoxLayout(grpFilter);
    // The position of a box is its database id, used again for the support bits, the current
    // database and the list sent with a request. The boxes stay hidden until UpdateUILanguage
    // finds their databases supported.
    for (std::size_t i = 0; i < FDBCheckBoxList.size(); ++i) {
        FDBCheckBoxList[i] = check(grpFilter, "chkDB");
        FDBCheckBoxList[i]->setObjectName(QStringLiteral("chkDB%1").arg(i));
        FDBCheckBoxList[i]->setVisible(false);
        filterLayout->addWidget(FDBCheckBoxList[i]);
    }
    filterLayout->addStretch(1);
    top->addWidget(grpFilter, 4, 0, 1, 3);
    chkInResult = check(Panel3, "chkInResult");
    top->addWidget(chkInResult, 5, 0, 1, 2);
    layout->addWidget(Panel3);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* results = new QVBoxLayout(Panel1);
    auto* counts = new QHBoxLayout;
    lblResult = new QLabel(Panel1);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblNumber = new QLabel(Panel1);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    lblState = new QLabel(Panel1);
    lblState->setObjectName(QStringLiteral("lblState"));
    btnDeleteSelected = new QPushButton(Panel1);
    btnDeleteSelected->setObjectName(QStringLiteral("btnDeleteSelected"));
    btnDeleteSelected->setAutoDefault(false);
    btnAddToWorkFile = new QPushButton(Panel1);
    btnAddToWorkFile->setObjectName(QStringLiteral("btnAddToWorkFile"));
    btnAddToWorkFile->setAutoDefault(false);
    counts->addWidget(lblResult);
    counts->addWidget(lblNumber);
    counts->addWidget(lblState);
    counts->addStretch(1);
    counts->addWidget(btnDeleteSelected);
    counts->addWidget(btnAddToWorkFile);
    results->addLayout(counts);
    FResultTreeView = new TSearchResultTreeView(Panel1);
    results->addWidget(FResultTreeView, 1);
    layout->addWidget(Panel1, 1);
    connect(BtnSearch, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnSearchClick(); }); });
    // The line edits exist because combo() made the boxes editable.
    for (QComboBox* box : {CBInput, CBSource, cbbKick})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { core::Guarded(this, [&] { BtnSearchClick(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnCancelClick(); }); });
    connect(chkInResult, &QCheckBox::clicked, this, [this] { core::Guarded(this, [&] { chkInResultClick(); }); });
    connect(btnDeleteSelected, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [&] { btnDeleteSelectedClick(); }); });
    connect(btnAddToWorkFile, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [&] { btnAddToWorkFileClick(); }); });
    connect(FResultTreeView, &QTreeWidget::itemSelectionChanged, this,
            [this] { core::Guarded(this, [&] { updateActionButtons(); }); });
    // Called on the main thread by startThread for each request. Without a context it makes a
    // plain client.
    MakeClient = [this]() -> std::unique_ptr<core::TZrHTTPClientWrapper> {
        if (!FContext)
            return std::make_unique<core::TZrHTTPClientWrapper>();
        return CreateKovraHTTPClient(*FContext);
    };
    // Comes last, as it writes to nearly all the controls created above. No frame is set yet, so
    // the database boxes stay hidden for now.
    UpdateUILanguage();
}

TfrmKovraSearch::~TfrmKovraSearch() { StopSearches(); }

// Ends all requests and waits for their threads. The destructor relies on it, because a
// std::thread destroyed while still joinable ends the program.
void TfrmKovraSearch::StopSearches() {
    // All requests are told to stop before the first join, so they wind down side by side instead
    // of one after another.
    for (TRunning& r : FThreads)
        r.Request->Stop();
    for (TRunning& r : FThreads)
        if (r.Thread.joinable())
            r.Thread.join();
    FThreads.clear();
    if (FIsSearching) {
        // A stopped search's answer, still queued, is not taken.
        FIsSearching = false;
        FResultTreeView->IsSearching = false;
        finishSearch(FGeneration);
    }
}

// The list needs the frame too, for its double click.
void TfrmKovraSearch::SetMainFrame(IKovraMainFrame* AFrame) {
    FMainFrame = AFrame;
    FResultTreeView->MainFrame = AFrame;
}

void TfrmKovraSearch::UpdateUILanguage() {
    setWindowTitle(searchText("搜索", "Search"));
    LbLWords->setText(searchText("查找内容", "&Text to Find..."));
    grpFilter->setTitle(searchText("在搜索范围内查找", "Search Scope"));
    lblResult->setText(searchText("搜索结果:", "Search Result:"));
    LblSource->setText(searchText("来源", "Source"));
    lblKick->setText(searchText("剔除", "Eliminate"));
    chkInResult->setText(searchText("在搜索结果中查找", "Search Within Results"));
    GBOption->setTitle(searchText("选项(&O)", "&Options..."));
    CBCaseSensitive->setText(searchText("区分大小写", "&Case Sensitive"));
    CBWholeWords->setText(searchText("全字匹配", "&Whole Words Only"));
    GBWhere->setTitle(searchText("内容", "Where"));
    CBTable->setText(searchText("包含指标树节点", "Include &Table Name"));
    CBSeries->setText(searchText("包含指标名称", "Include Series Descriptions"));
    // The caption follows the state of the search, since the texts can be set again while one is
    // running.
    BtnSearch->setText(FIsSearching ? searchText("停止查找", "Stop Search...") : searchText("开始查找", "Search..."));
    BtnCancel->setText(searchText("取消(&C)", "&Cancel"));
    btnDeleteSelected->setText(searchText("删除选中", "Delete Selected"));
    btnAddToWorkFile->setText(searchText("添加选中到模板", "Add to Workfile"));
    static const char* const names[8][2] = {{"中国宏观数据", "China Database"},
                                            {"行业经济数据", "Sector Database"},
                                            {"全球宏观数据", "Global Database"},
                                            {"利率走势分析(QX)", "Bond Interest Analysis"},
                                            {"经济数据库(Kovra)", "Economic Database(Kovra)"},
                                            {"期货行业数据(FS)", "Futures Sector Database"},
                                            {"Brisko证券数据", "BRISKO Securities Database"},
                                            {"Quendra证券数据", "QUENDRA Securities Database"}};
    // Bit i stands for the database with id i: a value of 5 shows boxes 0 and 2. Without a frame
    // none are shown.
    const std::uint32_t support = FMainFrame ? FMainFrame->SupportDBs() : 0;
    for (std::size_t i = 0; i < FDBCheckBoxList.size(); ++i) {
        FDBCheckBoxList[i]->setText(searchText(names[i][0], names[i][1]));
        FDBCheckBoxList[i]->setVisible((support >> i) & 1U);
    }
    FResultTreeView->UpdateUILanguage();
    SetFormFontByLanguage(this);
}

// Searching within results asks no database, so the boxes are then disabled and unchecked.
// Otherwise only the frame's current database is checked, which drops any other choice the user
// had made.
void TfrmKovraSearch::resetDatabaseBoxes() {
    const bool within = chkInResult->isChecked();
    const int current = FMainFrame ? FMainFrame->CurrentDBId() : -1;
    for (std::size_t i = 0; i < FDBCheckBoxList.size(); ++i) {
        QCheckBox* box = FDBCheckBoxList[i];
        // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
        // as long as the form is not on screen.
        if (box->isHidden())
            continue;
        box->setEnabled(!within);
        box->setChecked(!within && static_cast<int>(i) == current);
    }
}

// Only boxes that are shown, enabled and checked count, so a database the frame does not support
// never enters the list.
std::string TfrmKovraSearch::DatabaseList() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < FDBCheckBoxList.size(); ++i) {
        const QCheckBox* box = FDBCheckBoxList[i];
        if (!box->isHidden() && box->isEnabled() && box->isChecked())
            ids.push_back(static_cast<int>(i));
    }
    return KovraSearchDatabaseList(ids);
}

void TfrmKovraSearch::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FResultTreeView->MainFrame = FMainFrame;
    const auto history = [](QComboBox* ABox, const std::string& AText) {
        // Clearing and refilling an editable box changes its edit text, so what the user had typed
        // is saved and put back.
        const QString typed = ABox->currentText();
        ABox->clear();
        for (const QString& line : QString::fromStdString(AText).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            ABox->addItem(line);
        ABox->setEditText(typed);
    };
    if (FProfile) {
        history(CBInput, FProfile->HisSearchText);
        history(CBSource, FProfile->HisSourceText);
        history(cbbKick, FProfile->HisKickText);
    }
    if (BeforeShowEvent)
        BeforeShowEvent();
    CBInput->setFocus();
    // Sets which database boxes are shown, so it must run before resetDatabaseBoxes below, which
    // skips hidden ones.
    UpdateUILanguage();
    // After a cancel the form opens empty, with the results panel hidden. After any other close
    // the last search and its results are still there.
    if (FIsNeedReset) {
        FIsNeedReset = false;
        btnDeleteSelected->setEnabled(false);
        btnAddToWorkFile->setEnabled(false);
        FResultTreeView->ClearSearchResultCache();
        lblResult->hide();
        lblNumber->hide();
        lblState->hide();
        Panel1->hide();
        FResultTreeView->ResetSort();
        CBInput->setEditText({});
        CBSource->setEditText({});
        cbbKick->setEditText({});
        chkInResult->setChecked(false);
        resetDatabaseBoxes();
    }
}

void TfrmKovraSearch::closeEvent(QCloseEvent* AEvent) {
    // The form stays open while a search runs, so the user has to stop it first.
    if (FIsSearching) {
        AEvent->ignore();
        return;
    }
    if (BeforeCloseEvent)
        BeforeCloseEvent();
    QDialog::closeEvent(AEvent);
}

void TfrmKovraSearch::keyPressEvent(QKeyEvent* AEvent) {
    // Escape goes through close(), so closeEvent can refuse it during a search just as it does for
    // the window's close button.
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

// The form goes when another window of the program takes the focus; a
// message box of its own does not count.
void TfrmKovraSearch::changeEvent(QEvent* AEvent) {
    QDialog::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    QPointer<TfrmKovraSearch> self(this);
    // Put off to the next turn of the event loop, when the newly active window is known. The form
    // may be gone by then, hence the weak handle.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible() || self->isActiveWindow() || self->FIsSearching)
            return;
        QWidget* active = QApplication::activeWindow();
        // No active window means that the focus went to another program, and the form stays. It
        // also stays while a modal window is open.
        if (active == nullptr || QApplication::activeModalWidget() != nullptr)
            return;
        // Windows that have this form among their parents belong to it and do not close it.
        for (QWidget* w = active; w; w = w->parentWidget())
            if (w == self)
                return;
        self->close();
    });
}

void TfrmKovraSearch::BtnCancelClick() {
    // Takes effect at the next show, not now, so the reset is not seen while the form closes.
    FIsNeedReset = true;
    close();
}

void TfrmKovraSearch::chkInResultClick() { resetDatabaseBoxes(); }

// One button both starts and stops. A start checks the input, stores the histories, copies the
// controls into the list's filter and raises the searching flags before any work begins.
void TfrmKovraSearch::BtnSearchClick() {
    if (FIsSearching) {
        // Stop: the running request ends by itself; its answer is dropped.
        FIsSearching = false;
        FResultTreeView->IsSearching = false;
        finishSearch(FGeneration);
        return;
    }
    const std::string words = KovraSearchText(CBInput->currentText().toStdString());
    const std::string kick = KovraSearchText(cbbKick->currentText().toStdString());
    const bool within = chkInResult->isChecked();
    // A new search needs words to find. Within the results, words to eliminate are enough: an
    // empty find box with "index" to eliminate is accepted there but refused for a new search.
    if (within ? words.empty() && kick.empty() : words.empty()) {
        ShowLanguageMessageBox("搜索的字符串不能为空。", "The search string cannot be blank.",
                               windowTitle().toStdString(), miInformation);
        return;
    }
    lblResult->hide();
    lblNumber->hide();
    FResultTreeView->ResetSort();
    AddComboBoxHistory(CBInput);
    AddComboBoxHistory(cbbKick);
    {
        const QString source = CBSource->currentText();
        if (!source.isEmpty()) {
            // A source used before moves to the top of its list instead of appearing twice.
            const int at = CBSource->findText(source);
            if (at >= 0)
                CBSource->removeItem(at);
            CBSource->insertItem(0, source);
        }
        // Removing and inserting entries can change the edit text, so it is set again; the filter
        // reads it below.
        CBSource->setEditText(source);
    }
    if (FProfile) {
        const auto items = [](QComboBox* ABox) {
            std::string out;
            // One entry per line, each ended by "\r\n", the separator at which showEvent splits.
            // The empty part after the last one is skipped there.
            for (int i = 0; i < ABox->count(); ++i)
                out += ABox->itemText(i).toStdString() + "\r\n";
            return out;
        };
        FProfile->HisSearchText = items(CBInput);
        FProfile->HisSourceText = items(CBSource);
        FProfile->HisKickText = items(cbbKick);
    }
    Panel1->show();
    lblNumber->setText(QStringLiteral("0"));
    // A reference: the list narrows its cache and marks the bold words with this same filter.
    TKovraSearchFilter& filter = FResultTreeView->Filter;
    filter.Tokens = KovraSearchTokens(words);
    filter.KickTokens = KovraSearchTokens(kick);
    filter.Source = KovraSearchText(CBSource->currentText().toStdString());
    filter.CaseSensitive = CBCaseSensitive->isChecked();
    filter.WholeWords = CBWholeWords->isChecked();
    filter.IncludeTables = CBTable->isChecked();
    filter.IncludeSeries = CBSeries->isChecked();
    FIsSearching = true;
    FResultTreeView->IsSearching = true;
    // Makes answers of earlier requests outdated. If search 1 is stopped and search 2 started, a
    // late answer of 1 finds the searching flag set again, and only its number keeps it out.
    ++FGeneration;
    BtnSearch->setText(searchText("停止查找", "Stop Search..."));
    lblState->setText(searchText("正在查找...", "Searching..."));
    lblState->show();
    // Works on the cache alone, with no thread, and is finished before the click returns.
    if (within) {
        FResultTreeView->NarrowCache();
        lblNumber->setText(QString::number(FResultTreeView->CacheCount()));
        finishSearch(FGeneration);
        return;
    }
    FResultTreeView->ClearSearchResultCache();
    startThread();
}

void TfrmKovraSearch::startThread() {
    // Threads that have ended are joined as new ones start.
    for (auto it = FThreads.begin(); it != FThreads.end();) {
        // Ended is set as the last step of the thread, so this join hardly waits. Threads still
        // running, such as those of stopped searches, stay in the list for a later start or for
        // StopSearches.
        if (*it->Ended && it->Thread.joinable()) {
            it->Thread.join();
            it = FThreads.erase(it);
        } else {
            ++it;
        }
    }
    // Shared between the thread and FThreads, so StopSearches can reach the request while it runs.
    // It is filled completely before the thread starts, and the thread reads no controls.
    auto request = std::make_shared<TZrKovraSearchThread>();
    const TKovraSearchFilter& filter = FResultTreeView->Filter;
    request->SearchText = KovraSearchText(CBInput->currentText().toStdString());
    request->KickText = KovraSearchText(cbbKick->currentText().toStdString());
    request->Source = filter.Source;
    request->SearchOption.IsCaseSensitive = filter.CaseSensitive;
    request->SearchOption.IsWholeWord = filter.WholeWords;
    request->SearchOption.IsIncludeTableName = filter.IncludeTables;
    request->SearchOption.IsIncludeDesc = filter.IncludeSeries;
    request->DBId = DatabaseList();
    request->Language = core::format::UILanguageID();
    // An address set in SearchUrl goes first, then the context's server; with neither, the address
    // is empty.
    request->Url = !SearchUrl.empty() ? SearchUrl
                   : FContext         ? core::url::UrlOnAddress(GetKovraServerAddress(*FContext), kKovraSearchPath)
                                      : std::string();
    request->Client = MakeClient ? MakeClient() : nullptr;
    const int generation = FGeneration;
    QPointer<TfrmKovraSearch> self(this);
    request->Synchronize = [self](std::function<void()> AStep) {
        // Queued, so the worker does not wait for the main thread: a blocking call could deadlock
        // with the join in StopSearches. It is posted to the application object, and the form is
        // tested only when the step runs.
        QMetaObject::invokeMethod(
            qApp,
            [self, step = std::move(AStep)] {
                if (self)
                    core::Guarded(self.data(), step);
            },
            Qt::QueuedConnection);
    };
    request->OnApply = [self, generation](std::vector<TZrKovraSearchItem> AItems) {
        // An answer is dropped if the form is gone, a newer search has begun or this one was
        // stopped. The number catches the second case, the flag the third.
        if (!self || generation != self->FGeneration || !self->FIsSearching)
            return;
        self->lblNumber->setText(QString::number(AItems.size()));
        for (const TZrKovraSearchItem& item : AItems) {
            // Read again before each row, so a search that ends while the rows are added leaves no
            // further ones.
            if (!self->FIsSearching)
                break;
            self->FResultTreeView->AddItem(item);
        }
        self->FResultTreeView->viewport()->update();
    };
    TRunning running;
    running.Request = request;
    running.Ended = std::make_shared<std::atomic<bool>>(false);
    running.Thread = std::thread([request, self, generation, ended = running.Ended] {
        request->Execute();
        // The client goes with its thread's work, not with the form.
        request->ReleaseClient();
        // The end of the search, after its answer (both queued in order).
        QMetaObject::invokeMethod(
            qApp,
            [self, generation] {
                if (self)
                    core::Guarded(self.data(), [&] { self->finishSearch(generation); });
            },
            Qt::QueuedConnection);
        *ended = true;
    });
    FThreads.push_back(std::move(running));
}

// Returns the controls to rest after a finished, stopped or narrowed search. After a stop it runs
// a second time when the thread's own notice arrives, which does no harm as it only sets the same
// state again.
void TfrmKovraSearch::finishSearch(int AGeneration) {
    // The end notice of an older request must not end the search that is running now.
    if (AGeneration != FGeneration)
        return;
    FIsSearching = false;
    FResultTreeView->IsSearching = false;
    BtnSearch->setText(searchText("开始查找", "Search..."));
    lblState->hide();
    lblResult->show();
    lblNumber->show();
    updateActionButtons();
}

// Deleting needs any selected row; adding to the work file needs at least one that is not a
// folder.
void TfrmKovraSearch::updateActionButtons() {
    const bool rows = FResultTreeView->topLevelItemCount() > 0 && !FResultTreeView->selectedItems().isEmpty();
    btnDeleteSelected->setEnabled(rows);
    btnAddToWorkFile->setEnabled(rows && !FResultTreeView->SelectedIndicators().empty());
}

void TfrmKovraSearch::btnDeleteSelectedClick() {
    if (FIsSearching)
        return;
    FResultTreeView->DeleteSelected();
    // Counted again from the cache, because the label still shows the number from before the
    // deletion.
    lblNumber->setText(QString::number(FResultTreeView->CacheCount()));
    updateActionButtons();
}

void TfrmKovraSearch::btnAddToWorkFileClick() {
    if (FIsSearching || !FMainFrame)
        return;
    const std::vector<const TZrKovraSearchItem*> items = FResultTreeView->SelectedIndicators();
    if (items.empty())
        return;
    // All in one call: every one added is the next to load.
    std::vector<TKovraTreeNode> nodes(items.size());
    std::vector<TKovraFoundIndicator> found;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TZrKovraSearchItem& item = *items[i];
        TKovraTreeNode& node = nodes[i];
        node.PProps = std::make_unique<TKovraNodeProps>();
        node.PProps->Description = platform::text::cp936ToUtf8(KovraFieldText(item.Props.Description));
        node.PProps->BeginDate = item.Props.BeginDate;
        node.PProps->EndDate = item.Props.EndDate;
        node.Id = item.NodeId;
        node.ParentId = item.ParentId;
        // Points to the node above and to the cached item's properties. The nodes last only until
        // this method returns, and the cache must not change before the call below is done.
        found.push_back({&node, &item.Props, item.DBId});
    }
    FMainFrame->AddNodesToWorkFile(found);
}

}  // namespace kovra
