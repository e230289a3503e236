/*
 * Shows a catalogue of indicators as a nine-column tree and turns its menu, keys and double clicks
 * into requests to the main frame. SetKovraTree hands the catalogue to the binder and Bind then
 * fills the rows from it. For a row, GetNodeInfo joins the catalogue node with whatever NodeProps
 * returns into one record, and the tooltip lines and cell texts are made from that record. Without
 * a main frame the add, load and search commands do nothing. Triggered actions run later from the
 * event queue, while keys taken by DoShortCut and double clicks act at once.
 */
#include "kovra/ui/ZrKovraIndicatorTree.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QScreen>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraTreeHint.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

struct TIndicatorColumnText {
    const char* Cn;
    const char* En;
};
// The index is the column number that ColumnText, HintLines and ColumnWidths also use, so a column
// moved here has to move there too.
constexpr TIndicatorColumnText kIndicatorColumnTexts[TIndictionTreeView::kColumnCount] = {
    {"指标名称", "Description"}, {"频率", "Frequency"},    {"单位", "Units"},
    {"起始时间", "Start Time"},  {"结束时间", "End Time"}, {"更新时间", "Update Time"},
    {"来源", "Source"},          {"国家", "Country"},      {"指标ID", "Idenitifier"},
};

// Text fields of the records hold code page 936 bytes, while captions and painted text are UTF-8;
// field text passes through here on its way out. GetNodeInfo converts the other way when it fills
// a record.
std::string indicatorFieldUtf8(std::string_view ACp936) { return platform::text::cp936ToUtf8(ACp936); }

// The catalogue's actions: caption, image (-1: none), shortcut.
struct TIndicatorActionText {
    const char* Cn;
    const char* En;
    int Image;
    QKeyCombination Key;
};
constexpr QKeyCombination kNoIndicatorKey{};
// Indexed by the kAct constants, 0 to 3, so the order must match theirs. The Ctrl keys for T, D
// and F are also tested in DoShortCut; change both together.
const TIndicatorActionText kIndicatorActionTexts[] = {
    {"增加指标", "Add Series...", 58, Qt::CTRL | Qt::Key_D},
    {"提取数据", "Load Data", 38, Qt::CTRL | Qt::Key_T},
    {"指标查找", "Search", 57, Qt::CTRL | Qt::Key_F},
    {"全部收缩", "Collapse All...", -1, kNoIndicatorKey},
};

}  // namespace

TIndictionTreeView::TIndictionTreeView(QWidget* AParent) : TZrKovraTreeView(AParent) {
    setColumnCount(kColumnCount);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the width is 0, which matches none of the special sizes and gets the
    // widest set, 580 for the name column.
    const auto widths = ColumnWidths(screen ? screen->geometry().width() : 0);
    for (int i = 0; i < kColumnCount; ++i)
        setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    // The note cache points at rows: it goes whenever they change.
    const auto forget = [this] { ClearSubNodeInfo(); };
    // The cache compares bare item addresses: a new parent allocated where a deleted one stood
    // would otherwise inherit the old answer.
    connect(model(), &QAbstractItemModel::rowsInserted, this, forget);
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(model(), &QAbstractItemModel::modelReset, this, forget);
    // Its binder fills a folder as it opens, before anyone else looks.
    FBinder = std::make_unique<TZrKovraTreeWidgetBinder>(*this);
    // The host gives the form its session, profile and note opening.
    FSearchForm = new TfrmKovraSearch(nullptr, this);
    FHint = new TKovraTreeHint(*this);
    FHint->Lines = [this](QTreeWidgetItem* AItem) { return HintLines(AItem); };
    FHint->TextLeft = [this](QTreeWidgetItem* AItem) { return GlyphPlaceRight(AItem); };
    // Without a frame nothing restricts the place, so the tooltip may show anywhere over the rows.
    FHint->MayShow = [this](const QPoint& AGlobalPos) {
        return !FMainFrame || FMainFrame->IsTreeHintPlace(AGlobalPos.x(), AGlobalPos.y());
    };
    // What an action runs waits until its popup has gone, so a dialog or an
    // editor it opens takes the keys.
    const auto later = [this](void (TIndictionTreeView::*ARun)()) {
        // The view is the context object of the queued call, so Qt drops the call if the view is
        // destroyed before it runs.
        return [this, ARun] {
            QMetaObject::invokeMethod(
                this, [this, ARun] { core::Guarded(this, [&] { (this->*ARun)(); }); }, Qt::QueuedConnection);
        };
    };
    CreateAction(kActAddToWorkFile, later(&TIndictionTreeView::AddToWorkFile));
    CreateAction(kActLoadData, later(&TIndictionTreeView::LoadData));
    CreateAction(kActSearch, later(&TIndictionTreeView::ShowSearch));
    CreateAction(kActCollapseAll, later(&TIndictionTreeView::CollapseAll));
    for (int i = kActAddToWorkFile; i <= kActCollapseAll; ++i) {
        const TIndicatorActionText& t = kIndicatorActionTexts[i];
        if (t.Image >= 0)
            Action(i)->setIcon(KovraImageIcon(t.Image));
        Action(i)->setShortcut(QKeySequence(t.Key));
    }
    // During construction virtual calls reach this class's versions. A derived class that
    // overrides BuildPopupMenu, UpdateUILanguage or UpdateActions has to call RebuildPopupMenu,
    // UpdateUILanguage or UpdateActions again from its own constructor.
    RebuildPopupMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { core::Guarded(this, [&] { showPopup(APos); }); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { core::Guarded(this, [&] { DoTreeChange(); }); });
    UpdateUILanguage();
    UpdateActions();
}

// Members go in reverse order of declaration, FKovraTree before FBinder, so the binder has to let
// go of the catalogue in this body, while the catalogue still exists.
TIndictionTreeView::~TIndictionTreeView() {
    // The rows the base removes after this body reach no handler of a view
    // half gone.
    model()->disconnect(this);
    // Its searches stop before the rest of the tree goes.
    delete FSearchForm.data();
    FHint->Hide();
    // The rows point into the catalogue: they go first.
    FBinder->SetTree(nullptr);
}

// The binder switches to the new catalogue while FKovraTree still holds the old one.
void TIndictionTreeView::SetKovraTree(std::shared_ptr<TKovraTree> ATree) {
    FThread.check();
    FHint->Hide();
    FBinder->SetTree(ATree.get());
    // This may free the old catalogue, so it must follow the binder's switch; done earlier, rows
    // would still point into freed nodes. It also empties ATree, which is why ATree.get() is read
    // before it.
    FKovraTree = std::move(ATree);
    ClearSubNodeInfo();
}

void TIndictionTreeView::Bind() {
    FThread.check();
    FBinder->Bind();
    UpdateActions();
}

void TIndictionTreeView::ExpandToLevel3() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(true);
}

std::vector<std::string> TIndictionTreeView::HintLines(const QTreeWidgetItem* AItem) const {
    TZrKovraSeriesInfo5 info{};
    if (!AItem || !GetNodeInfo(AItem, info) || info.IsFolder || !info.Props.HasData)
        return {};
    const std::string description = indicatorFieldUtf8(FieldText(info.Props.Description));
    if (IsBlankText(description))
        return {};
    // The columns' captions and texts, the description and the identifier first.
    std::vector<std::string> lines;
    // Gives nine lines or none: a column without a value still yields its "[caption]:" line.
    // Column 0 takes the description directly because ColumnText returns nothing for it.
    for (int column : {0, 8, 1, 2, 3, 4, 5, 6, 7}) {
        const TIndicatorColumnText& c = kIndicatorColumnTexts[column];
        lines.push_back("[" + std::string(SelectTextByLanguage(c.Cn, c.En)) +
                        "]:" + (column == 0 ? description : ColumnText(AItem, info, column)));
    }
    return lines;
}

// The frame is kept as a bare pointer, so whoever destroys it must first pass null here.
void TIndictionTreeView::SetMainFrame(IKovraMainFrame* AFrame) {
    FThread.check();
    FMainFrame = AFrame;
    // The form never keeps a frame the tree let go.
    if (FSearchForm)
        FSearchForm->SetMainFrame(AFrame);
    UpdateActions();
}

void TIndictionTreeView::RebuildPopupMenu() {
    delete PopupMenu();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmKovraTree"));
    BuildPopupMenu(menu);
    SetPopupMenu(menu);
}

void TIndictionTreeView::BuildPopupMenu(QMenu* AMenu) {
    AddActionMenuItem(AMenu, kActAddToWorkFile);
    AddActionMenuItem(AMenu, kActLoadData);
    AddActionMenuItem(AMenu, kActSearch);
    AddMenuSeparator(AMenu);
    AddActionMenuItem(AMenu, kActCollapseAll);
}

void TIndictionTreeView::showPopup(const QPoint& APos) {
    // Comes before the menu shows, so its items reflect what the frame answers now and not at the
    // last change of node.
    DoPopup();
    // For a scroll area Qt reports the position in viewport coordinates. Mapping it from the
    // widget itself would put the menu too high by the header's height.
    if (PopupMenu())
        PopupMenu()->exec(viewport()->mapToGlobal(APos));
}

void TIndictionTreeView::DoPopup() { UpdateActions(); }

void TIndictionTreeView::DoTreeChange() { UpdateActions(); }

void TIndictionTreeView::UpdateActions() {
    // No frame counts as not allowed to view data. Search stays enabled regardless, and ShowSearch
    // makes its own test of frame and page.
    const bool canView = FMainFrame && FMainFrame->QueryIndicationsCanViewData();
    Action(kActAddToWorkFile)->setEnabled(canView);
    Action(kActLoadData)->setEnabled(canView);
    Action(kActSearch)->setEnabled(true);
    Action(kActCollapseAll)->setEnabled(true);
}

// On a page other than 0 this returns silently, so callers need no test of their own.
void TIndictionTreeView::AddToWorkFile() {
    if (FMainFrame && FMainFrame->DataGraphPageIndex() == 0)
        FMainFrame->AddIndicationsToWorkFile();
}

// The page test belongs to AddToWorkFile alone: on another page nothing is added, yet ViewData is
// still called.
void TIndictionTreeView::LoadData() {
    AddToWorkFile();
    if (FMainFrame)
        FMainFrame->ViewData();
}

TfrmKovraSearch* TIndictionTreeView::SearchForm() const { return FSearchForm.data(); }

void TIndictionTreeView::ShowSearch() {
    if (!FSearchForm || !FMainFrame || FMainFrame->DataGraphPageIndex() != 0)
        return;
    FSearchForm->SetMainFrame(FMainFrame);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 by 1080 screen a form 800 wide goes to x = (1920 - 800) / 2 = 560 and y =
        // (1080 - 498) / 2 = 291.
        FSearchForm->move((area.width() - FSearchForm->width()) / 2, (area.height() - 498) / 2);
    }
    // Showing a form that is already visible does not bring it forward; raising and activating it
    // do that and give it the keys.
    FSearchForm->show();
    FSearchForm->raise();
    FSearchForm->activateWindow();
}

void TIndictionTreeView::CollapseAll() { collapseAll(); }

// True means the key is used up, even when the command found no frame or the wrong page and did
// nothing. Ctrl+Shift+T is not taken, since another modifier remains beside Ctrl.
bool TIndictionTreeView::DoShortCut(QKeyEvent* AEvent) {
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier)
        return false;
    switch (AEvent->key()) {
        case Qt::Key_T:
            LoadData();
            return true;
        case Qt::Key_D:
            AddToWorkFile();
            return true;
        case Qt::Key_F:
            // The search's own key, also while the catalogue has the keys.
            ShowSearch();
            return true;
        default:
            return false;
    }
}

void TIndictionTreeView::keyPressEvent(QKeyEvent* AEvent) {
    bool taken = false;
    core::Guarded(this, [&] { taken = DoShortCut(AEvent); });
    if (taken)
        AEvent->accept();
    else
        TZrKovraTreeView::keyPressEvent(AEvent);
}

// Only exact widths are special: 1024 gives columns adding up to 990, 1152 gives 1118, and any
// other width, be it 1100 or 1920, gives 1220.
std::array<int, TIndictionTreeView::kColumnCount> TIndictionTreeView::ColumnWidths(int AScreenWidth) {
    const bool small = AScreenWidth == 800 || AScreenWidth == 1024;
    const int first = small ? 400 : AScreenWidth == 1152 ? 508 : 580;
    const int source = small ? 130 : AScreenWidth == 1152 ? 150 : 180;
    return {first, 70, 60, 60, 60, 70, source, 60, 80};
}

void TIndictionTreeView::UpdateUILanguage() {
    QStringList captions;
    for (const auto& c : kIndicatorColumnTexts)
        captions << QString::fromUtf8(SelectTextByLanguage(c.Cn, c.En));
    setHeaderLabels(captions);
    // The name (0) and the identifier (8) keep the default alignment.
    for (int i = 1; i <= 7; ++i)
        headerItem()->setTextAlignment(i, Qt::AlignCenter);
    for (int i = kActAddToWorkFile; i <= kActCollapseAll; ++i)
        Action(i)->setText(
            QString::fromUtf8(SelectTextByLanguage(kIndicatorActionTexts[i].Cn, kIndicatorActionTexts[i].En)));
    // The search form follows when shown; its result list's header always.
    if (FSearchForm) {
        if (FSearchForm->isVisible())
            FSearchForm->UpdateUILanguage();
        FSearchForm->ResultTreeView()->UpdateUILanguage();
    }
}

// Builds the record afresh on each call. IsFolder comes from the node's flags, whereas IsFolderRow
// judges by the item; Props stays zeroed until the host has properties for the node.
bool TIndictionTreeView::GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const {
    const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(AItem);
    if (!node)
        return false;
    AInfo = TZrKovraSeriesInfo5{};
    // The node's name as the binder captioned it.
    SetFieldText(AInfo.Description, platform::text::utf8ToCp936(platform::text::truncateCp936(
                                        AItem->text(0).toStdString(), sizeof AInfo.Description - 1)));
    AInfo.Id = node->Id;
    AInfo.OwnerId = OwnerId();
    AInfo.IsFolder = DecodeNodeFlags(node->PFlags).IsFolder ? 1 : 0;
    if (const TKovraTreeNodeProps4* props = NodeProps ? NodeProps(*node) : nullptr) {
        AInfo.Props = *props;
        // Set here whatever the host's copy says: HasData means that NodeProps returned a record,
        // and ColumnText and HintLines rely on it.
        AInfo.Props.HasData = 1;
    }
    return true;
}

// A folder not opened yet may have no child items, so the forced expand indicator marks it as
// well.
bool TIndictionTreeView::IsFolderRow(const QTreeWidgetItem* AItem) const {
    return AItem && (AItem->childCount() > 0 || AItem->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

// Properties that arrive later change no rows and so raise no model signal; the host has to call
// this itself then, or names keep their old offset.
void TIndictionTreeView::ClearSubNodeInfo() {
    FNoteParent = nullptr;
    FNoteParentKnown = false;
    FNoteParentHasNote = false;
}

// Remembers the answer for one parent, so painting a run of 500 siblings scans them once. A
// top-level row has no parent item and gets false, even if it has a note itself.
bool TIndictionTreeView::SiblingsHaveNote(const QTreeWidgetItem* AItem) const {
    const QTreeWidgetItem* parent = AItem ? AItem->parent() : nullptr;
    if (!parent)
        return false;
    if (FNoteParentKnown && FNoteParent == parent)
        return FNoteParentHasNote;
    bool note = false;
    // Stops at the first child with a note; children whose properties have not come count as
    // having none.
    for (int i = 0; i < parent->childCount() && !note; ++i) {
        const TKovraTreeNode* node = TZrKovraTreeWidgetItems::NodeOfItem(parent->child(i));
        const TKovraTreeNodeProps4* props = node && NodeProps ? NodeProps(*node) : nullptr;
        note = props && props->HasNote == 1;
    }
    FNoteParent = parent;
    FNoteParentKnown = true;
    FNoteParentHasNote = note;
    return note;
}

int TIndictionTreeView::NameLeft(const QTreeWidgetItem* AItem) const {
    // With a level of 2 and an indentation of 20 the name starts at 40 + 17 = 57 beside noted
    // siblings, otherwise at 42. DrawFirstColumn uses the same 17 and 2, so change them together.
    return LevelOf(AItem) * indentation() + (SiblingsHaveNote(AItem) ? 17 : 2);
}

void TIndictionTreeView::DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem,
                                         const TZrKovraSeriesInfo5& AInfo, const gfx::Rect& ARow, int ARight0) const {
    // The glyph depends on this row alone but the name's offset on all its siblings, so names
    // under one parent line up whether or not a row has a note.
    if (AInfo.Props.HasNote == 1)
        DrawGlyph(ACanvas, TZrKovraImageDM::kGlyphHelp, ARow.left + 2, ARow.height());
    const int left = ARow.left + (SiblingsHaveNote(AItem) ? 17 : 2);
    // The properties' description; the node's name until they have come.
    std::string name = indicatorFieldUtf8(FieldText(AInfo.Props.Description));
    if (IsBlankText(name))
        name = indicatorFieldUtf8(FieldText(AInfo.Description));
    DrawColumnText(ACanvas, name, {left, ARow.top + 1, ARight0, ARow.bottom - 1});
}

std::string TIndictionTreeView::ColumnText(const QTreeWidgetItem*, const TZrKovraSeriesInfo5& AInfo,
                                           int AColumn) const {
    const TKovraTreeNodeProps4& p = AInfo.Props;
    if (!p.HasData || IsBlankInfo(AInfo))
        return {};
    const auto freq = static_cast<TZrKovraFreqType>(p.TimeFrequency);
    switch (AColumn) {
        case 1:
            return GetFrequencyName(freq);
        case 2:
            return indicatorFieldUtf8(FieldText(p._Unit));
        case 3:
            // A date of 0 means none and gives an empty cell; others are written in the style of
            // the series' frequency.
            return p.BeginDate ? FormatDateByFreq(freq, p.BeginDate) : std::string();
        case 4:
            return p.EndDate ? FormatDateByFreq(freq, p.EndDate) : std::string();
        case 5:
            // Always formatted as a daily date, whatever the frequency of the series.
            return p.UpdateDate ? FormatDateByFreq(TZrKovraFreqType::ftEveryday, p.UpdateDate) : std::string();
        case 6:
            return indicatorFieldUtf8(FieldText(p.Source));
        case 7:
            return indicatorFieldUtf8(FieldText(p.Country));
        case 8:
            return indicatorFieldUtf8(FieldText(p.Identity));
        // Column 0 ends here too; DrawFirstColumn paints it.
        default:
            return {};
    }
}

void TIndictionTreeView::DrawColumnText(gfx::Canvas& ACanvas, const std::string& AText, const gfx::Rect& ACell) const {
    // Vertically centred at the cell's left edge.
    const gfx::CanvasState plain = ACanvas.saveState();
    ACanvas.intersectClipRect(ACell);
    // The "a" gives empty text a line's height to measure. In a cell with top 10 and height 20,
    // text 14 high starts at 10 + (20 - 14) / 2 = 13. Text too wide is cut off by the clip.
    ACanvas.textOut(ACell.left, ACell.top + (ACell.height() - ACanvas.textExtent(AText.empty() ? "a" : AText).cy) / 2,
                    AText);
    ACanvas.restoreState(plain);
}

bool TIndictionTreeView::IsNoteGlyphHit(const QTreeWidgetItem* AItem, int AX, const QRect& ARow,
                                        const TZrKovraSeriesInfo5& AInfo, int AY) const {
    return AInfo.Props.HasNote == 1 && !AInfo.IsFolder &&
           IsGlyphSlotHit(ARow, AX, AY, LevelOf(AItem) * indentation() + ARow.left());
}

void TIndictionTreeView::DoTreeDblClick(const QPoint& AAt) {
    // The selected node: the press before the double click chose it. A
    // folder whose children are not fetched yet still has its button.
    if (const QTreeWidgetItem* item = currentItem(); item && item->isSelected() && !IsFolderRow(item))
        AddToWorkFile();
    // Runs after an add as well, so the base's own double click handling is kept for every row.
    TZrKovraTreeView::DoTreeDblClick(AAt);
}

std::string TIndictionTreeView::CellText(const QTreeWidgetItem* AItem, int AColumn) const {
    TZrKovraSeriesInfo5 info{};
    // Folders and column 0 give an empty string, as does an item without a node.
    return AColumn >= 1 && GetNodeInfo(AItem, info) && !info.IsFolder ? ColumnText(AItem, info, AColumn)
                                                                      : std::string();
}

}  // namespace kovra
