/*
 * Shows a work file's series as a ten-column tree and turns menu choices, keys, drops and cell
 * edits into changes of FModel. Each row holds a raw pointer to its model node, so rows must be
 * rebuilt or moved whenever the model's tree changes. The usual path is syncSelectionToModel, a
 * model call, then afterModelChange, which refills the tree from the model and calls OnChanged.
 * FFilling is set while the code itself alters rows and silences the selection and edit handlers.
 * Work for the host leaves through OnTransform, OnLoadData and OnHostAction, each of which may be
 * unset.
 */
#include "kovra/ui/ZrKovraWorkFileTree.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyledItemDelegate>

#include <unordered_map>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/ZrKovraCalcOps.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraSmallForms.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

using TNode = TKovraWorkFileNode;

// One action's captions, both in UTF-8, and its key. An empty Shortcut means no key. A row's
// position in the table is the action's index, which the popup lists and the execute switch rely
// on, so a row can't be moved or inserted alone.
struct TWorkFileActionText {
    const char* Cn;
    const char* En;
    const char* Shortcut;
};

// Captions and keys of the 37 actions by index.
constexpr TWorkFileActionText kWorkFileActions[kWorkFileActionCount] = {
    {"变频", "&Transform Frequency...", ""},
    {"计算变化", "&Changes...", ""},
    {"求和", "&Sums...", ""},
    {"修匀", "&Smoothing...", ""},
    {"指数", "&Index...", ""},
    {"数学函数", "Math &Functions", ""},
    {"后置", "&Lag...", ""},
    {"补充区间", "&Fill Gaps...", ""},
    {"替换数据", "&Replace Observations...", ""},
    {"抽取样本", "&Extract Sample...", ""},
    {"改变样本", "&Change Sample...", ""},
    {"指标合并", "&Update X with Y...", ""},
    {"将X联接到", "&Splice X onto Y...", ""},
    {"四舍五入", "Roun&d...", ""},
    {"区间求和", "&Period to Date...", ""},
    {"标准化", "&Normalize...", ""},
    {"指标间运算", "&Y-series", ""},
    {"指标与常数运算", "&K-constant", ""},
    {"多指标计算", "Calculate Se&lected...", ""},
    {"指标复制", "Refere&nce", ""},
    {"提取数据", "Load Data", "Ctrl+Q"},
    {"保存模板", "Save Template", "Ctrl+S"},
    {"删除指标", "Delete Series...", "Del"},
    {"编辑公式", "Edit Formula...", ""},
    {"新建模板", "New Template", "Ctrl+N"},
    {"增加空行", "New Blank...", "Ins"},
    {"升级", "Upgrade", ""},
    {"降级", "Degrade", ""},
    {"打开模板", "Open Template", "Ctrl+O"},
    {"编辑名称", "Edit Description...", "F2"},
    {"编辑单位", "Edit Unit...", ""},
    {"增加用户注释", "Add User Note...", ""},
    {"全部选中", "Select All...", "Ctrl+A"},
    {"全部删除", "Delete All...", ""},
    {"收藏指标", "Add Favorite...", ""},
    {"指标上移", "Move Up", "Ctrl+Up"},
    {"指标下移", "Move Down", "Ctrl+Down"},
};

// A column's two captions. The position in the table is the column number that CellText switches
// on, and 0 and 4 are also the two columns startEdit opens.
struct TWorkFileColumnText {
    const char* Cn;
    const char* En;
};
constexpr TWorkFileColumnText kWorkFileColumnTexts[kWorkFileColumns] = {
    {"指标名称", "Description"}, {"指标ID", "Idenitifier"},  {"公式", "Formula"},      {"频率", "Frequency"},
    {"单位", "Units"},           {"起始时间", "Start Time"}, {"结束时间", "End Time"}, {"更新时间", "Update Time"},
    {"来源", "Source"},          {"国家", "Country"},
};

QString workFileText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// Column widths by the screen's width.
std::array<int, kWorkFileColumns> workFileColumnWidths(int AScreenWidth) {
    // Only the exact widths 800, 1024 and 1152 are told apart; any other, 0 included, takes the
    // last value. A screen 1024 wide gives 310 for the names and 130 for the source, one 1920 wide
    // gives 480 and 150.
    const int first = AScreenWidth == 800 ? 250 : AScreenWidth == 1024 ? 310 : AScreenWidth == 1152 ? 370 : 480;
    const int source = AScreenWidth == 800 ? 110 : AScreenWidth == 1024 ? 130 : AScreenWidth == 1152 ? 140 : 150;
    return {first, 60, 180, 70, 60, 60, 60, 70, source, 60};
}

// The series records keep their text in code page 936 while the widgets take UTF-8, so record text
// passes through here on its way to a cell. finishEdit converts the other way.
std::string fieldUtf8(std::string_view ACp936) { return platform::text::cp936ToUtf8(ACp936); }

// Rows of 18 pixels: a 9-point text two pixels below the grid line.
class TWorkFileRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The width stays Qt's own; the height is fixed whatever the font asks for.
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        return {QStyledItemDelegate::sizeHint(AOption, AIndex).width(), 18};
    }
};

}  // namespace

TWorkFileTreeView::TWorkFileTreeView(QWidget* AParent) : TZrKovraTreeView(AParent) {
    setObjectName(QStringLiteral("tvKovraWorkFile"));
    setColumnCount(kWorkFileColumns);
    // This mode lets Qt start a drag and deliver the drop; the move itself is done in dropEvent.
    setDragDropMode(QAbstractItemView::InternalMove);
    // The view does not take ownership of a delegate, so the tree is given as its parent.
    setItemDelegate(new TWorkFileRowDelegate(this));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the width is passed as 0, which selects the widest set of columns.
    const auto widths = workFileColumnWidths(screen ? screen->geometry().width() : 0);
    for (int i = 0; i < kWorkFileColumns; ++i)
        setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    EnableHeaderSort();
    // Selection changes made by the user go to the model at once, so the actions are enabled for
    // what is selected now. Those made while rows are being filled are skipped: the model is then
    // the source, and a half-built tree would overwrite its selection.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            core::Guarded(this, [&] {
                syncSelectionToModel();
                UpdateActions();
            });
    });
    // Qt sends itemChanged for text set by code as well as for text typed, so fills must run under
    // FFilling to stay out of finishEdit.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int AColumn) {
        if (!FFilling)
            core::Guarded(this, [&] { finishEdit(AItem, AColumn); });
    });
    // The default way to ask for the file. It is a replaceable member, and an empty path returned
    // from it makes addFavorite stop without writing.
    ChooseFavoriteFile = [this](const std::filesystem::path& AProposed) {
        const QString file = core::ui::AskSaveFileName(this, QString(), QString::fromStdString(AProposed.string()),
                                                       QStringLiteral("Zelm series files (*.qss)"));
        return std::filesystem::path(file.toStdString());
    };
    // The order matters: the menu takes its entries from the actions, UpdateUILanguage gives
    // titles to both the actions and the submenu, and UpdateActions enables both.
    createActions();
    buildPopupMenu();
    UpdateUILanguage();
    UpdateActions();
}

TWorkFileTreeView::~TWorkFileTreeView() {
    // The rows point into the model: they go first.
    FFilling = true;
    // FFilling is already set here, so the selection change that clearing may cause does not reach
    // the model or the actions.
    clear();
}

void TWorkFileTreeView::createActions() {
    for (int i = 0; i < kWorkFileActionCount; ++i) {
        // The keys are the tree's own (keyPressEvent): the shortcut is shown only.
        QAction* a = CreateAction(i, [this, i] { execute(i); });
        a->setObjectName(QStringLiteral("actWorkFile%1").arg(i));
        // Actions without a key keep an empty shortcut, which keyPressEvent skips.
        if (*kWorkFileActions[i].Shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(kWorkFileActions[i].Shortcut)));
    }
    // The action is also listed in the popup, where a hidden action shows no entry.
    Action(waDeleteAll)->setVisible(false);
}

void TWorkFileTreeView::buildPopupMenu() {
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("pmKovraWorkFile"));
    SetPopupMenu(popup);
    // Adds the actions in the order given; a negative index stands for a separator.
    const auto add = [this](QMenu* AMenu, std::initializer_list<int> AIndexes) {
        for (int i : AIndexes)
            if (i < 0)
                AddMenuSeparator(AMenu);
            else
                AddActionMenuItem(AMenu, i);
    };
    // Indexes into kWorkFileActions: 20 is Load Data, 22 Delete Series, 25 New Blank. The submenu
    // is inserted between 5 and 16 because addMenu appends at the point reached so far. 12, 21, 24
    // and 26 to 28 have no entry in this popup.
    add(popup, {20, -1, 22, 25, 32, 35, 36, 33, -1, 29, 30, 23, 31, -1, 0, 1, 2, 3, 4, 5});
    FAdjustSeriesMI = popup->addMenu(QString());
    FAdjustSeriesMI->setObjectName(QStringLiteral("miKovraAdjustSeries"));
    add(FAdjustSeriesMI, {6, 7, 8, 9, 10, 11, 13, 14, 15});
    add(popup, {16, 17, 18, 19});
    // Add Favorite has no command or button of the page: the popup's last
    // entry is how a user saves a series file.
    add(popup, {-1, 34});
    // Enabling is worked out just before the menu appears, after contextMenuEvent has brought the
    // model's selection up to date, so it also follows what IsLoadPossible answers at that moment.
    connect(popup, &QMenu::aboutToShow, this, [this] { core::Guarded(this, [&] { UpdateActions(); }); });
}

// Sets the texts that depend on the interface language, and can be run again after a switch. It
// needs the actions and the submenu to exist. Cell contents are left alone; a Refresh renews
// those.
void TWorkFileTreeView::UpdateUILanguage() {
    QStringList captions;
    for (const auto& c : kWorkFileColumnTexts)
        captions << workFileText(c.Cn, c.En);
    setHeaderLabels(captions);
    for (int i = 0; i < kWorkFileColumns; ++i)
        headerItem()->setTextAlignment(i, Qt::AlignCenter);
    FAdjustSeriesMI->setTitle(workFileText("列调整", "Adjust Series"));
    for (int i = 0; i < kWorkFileActionCount; ++i) {
        QAction* a = Action(i);
        a->setText(workFileText(kWorkFileActions[i].Cn, kWorkFileActions[i].En));
        // The tip is built from the caption, so it must come after setText. Only actions 0 to 28
        // get one here.
        if (i <= 28)
            a->setToolTip(core::ui::PlainToolTip(a->text()));
    }
}

void TWorkFileTreeView::UpdateActions() {
    FThread.check();
    // With no IsLoadPossible set, loading counts as possible. The model answers with one flag for
    // each action index.
    const auto on = FModel.UpdateActions(!IsLoadPossible || IsLoadPossible());
    for (int i = 0; i < kWorkFileActionCount; ++i)
        Action(i)->setEnabled(on[static_cast<std::size_t>(i)]);
    // The submenu as a whole follows the Lag action, its first entry.
    FAdjustSeriesMI->setEnabled(on[waLag]);
}

// --- rows ------------------------------------------------------------------------

std::string TWorkFileTreeView::CellText(const TZrKovraWorkfileSeries* ASeries, int AColumn) {
    if (!ASeries || !ASeries->POrigSeriesInfo)
        return {};
    const TZrKovraSeriesInfo5& info = *ASeries->POrigSeriesInfo;
    const TKovraTreeNodeProps4& p = info.Props;
    // The name is returned before the checks below, so a row without data still shows its
    // description while its other cells stay empty.
    if (AColumn == 0)
        return fieldUtf8(FieldText(info.Description));
    // A series counts as blank only when both its own description and the one in its properties
    // are blank; either one is enough to show the other columns.
    const bool blank =
        IsBlankText(fieldUtf8(FieldText(info.Description))) && IsBlankText(fieldUtf8(FieldText(p.Description)));
    if (!p.HasData || blank)
        return {};
    const TZrKovraFreqType freq = KovraFreqOf(p.TimeFrequency);
    switch (AColumn) {
        case 1:
            return fieldUtf8(FieldText(p.Identity));
        case 2:
            return fieldUtf8(FieldText(info.Formula));
        case 3:
            return GetFrequencyName(freq);
        case 4:
            return fieldUtf8(FieldText(p._Unit));
        case 5:
            // A date of 0 means none and gives an empty cell, so BeginDate - 1 is not formed from
            // 0.
            return p.BeginDate ? FormatDateByFreq(freq, IncDateByFreq(freq, p.BeginDate - 1, 1)) : std::string();
        case 6:
            return p.EndDate ? FormatDateByFreq(freq, p.EndDate) : std::string();
        case 7:
            // The update date is written as a daily date whatever the frequency of the series,
            // unlike the start and end times.
            return p.UpdateDate ? FormatDateByFreq(TZrKovraFreqType::ftEveryday, p.UpdateDate) : std::string();
        case 8:
            return fieldUtf8(FieldText(p.Source));
        case 9:
            return fieldUtf8(FieldText(p.Country));
        default:
            return {};
    }
}

// Reads back the pointer fillItem stored in column 0. A null item, or one without that data, gives
// null.
TNode* TWorkFileTreeView::NodeOfItem(const QTreeWidgetItem* AItem) {
    return AItem ? static_cast<TNode*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Searches the rows one by one and gives null when no row shows the node. The item found lives
// only until the next Refresh, which deletes the rows.
QTreeWidgetItem* TWorkFileTreeView::ItemOf(const TNode* ANode) const {
    for (QTreeWidgetItemIterator it(const_cast<TWorkFileTreeView*>(this)); *it; ++it)
        if (NodeOfItem(*it) == ANode)
            return *it;
    return nullptr;
}

void TWorkFileTreeView::fillItem(QTreeWidgetItem* AItem, const TNode* ANode) {
    // Stored as a plain void pointer because NodeOfItem asks the variant for exactly that type.
    AItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TNode*>(ANode))));
    for (int c = 0; c < kWorkFileColumns; ++c)
        AItem->setText(c, QString::fromStdString(CellText(ANode->Data, c)));
    if (TKovraWorkFileModel::IsFolder(ANode->Data)) {
        QFont bold = font();
        bold.setBold(true);
        AItem->setFont(0, bold);
    }
}

// Deletes the rows and builds them anew from the model, so item pointers held by a caller are dead
// afterwards. FFilling stays set until showModelSelection, which must therefore end every fill.
void TWorkFileTreeView::Refresh() {
    FThread.check();
    FFilling = true;
    clear();
    // Makes one level of rows and calls itself for the children; a null parent stands for the top
    // level. A lambda cannot name itself, so it is passed in as its own first argument.
    const auto addLevel = [this](auto& self, QTreeWidgetItem* AParent,
                                 const std::vector<std::unique_ptr<TNode>>& ALevel) -> void {
        for (const auto& n : ALevel) {
            auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(this);
            fillItem(item, n.get());
            // editItem opens no editor on a row that lacks this flag.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            self(self, item, n->Children);
        }
    };
    addLevel(addLevel, nullptr, FModel.Roots());
    showModelSelection();
}

// The last step of Refresh and reorderRows: opens all rows, copies the model's selection and
// current node to the view, then ends the filling. Branches the user had closed are open again
// afterwards.
void TWorkFileTreeView::showModelSelection() {
    expandAll();
    QTreeWidgetItem* current = nullptr;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const TNode* node = NodeOfItem(*it);
        (*it)->setSelected(node && node->Selected);
        if (node && node == FModel.Current())
            current = *it;
    }
    // NoUpdate moves the current row alone; the default would replace the selection just restored
    // with this single row.
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    FFilling = false;
    UpdateActions();
}

// Puts the existing rows into the model's order without making new ones.
void TWorkFileTreeView::reorderRows() {
    FThread.check();
    std::unordered_map<const TNode*, QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        items.emplace(NodeOfItem(*it), *it);
    // Checked before any row is detached, because items.at throws for a node without a row. If the
    // rows and nodes differ in number, or a row has no node, the tree is rebuilt instead.
    if (items.size() != static_cast<std::size_t>(FModel.NodeCount()) || items.count(nullptr)) {
        Refresh();
        return;
    }
    FFilling = true;
    const auto place = [&items](auto& self, QTreeWidgetItem* AParent,
                                const std::vector<std::unique_ptr<TNode>>& ALevel) -> void {
        // takeChildren detaches the rows without deleting them; the map still holds their pointers
        // until addChildren hands them back in the new order.
        AParent->takeChildren();
        QList<QTreeWidgetItem*> ordered;
        ordered.reserve(static_cast<qsizetype>(ALevel.size()));
        for (const auto& n : ALevel)
            ordered.push_back(items.at(n.get()));
        AParent->addChildren(ordered);
        for (const auto& n : ALevel)
            self(self, items.at(n.get()), n->Children);
    };
    place(place, invisibleRootItem(), FModel.Roots());
    showModelSelection();
}

// Copies the view's selection and current row into the model, whose operations work on those
// marks. The nodes are written through the rows' pointers, so rows of nodes the model has freed
// must be gone before this runs; afterModelChange takes care of that.
void TWorkFileTreeView::syncSelectionToModel() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (TNode* node = NodeOfItem(*it))
            node->Selected = (*it)->isSelected();
    FModel.SetCurrent(NodeOfItem(currentItem()));
}

void TWorkFileTreeView::afterModelChange() {
    Refresh();
    if (OnChanged)
        OnChanged();
}

void TWorkFileTreeView::SortRows() {
    // reorderRows ends by showing the model's selection, so the view's must be stored first or the
    // user's latest choice would be lost.
    syncSelectionToModel();
    FModel.Sort(SortSection(), SortMode());
    // A sort changes the order alone: the rows move, none is made again.
    reorderRows();
}

// --- actions ---------------------------------------------------------------------

bool TWorkFileTreeView::checkSameFrequency() {
    // With no series selected the action is dropped without a message; only differing frequencies
    // are reported.
    if (!FModel.FirstSelectedSeries())
        return false;
    if (FModel.SelectedFrequenciesDiffer()) {
        ShowLanguageMessageBox("选中的指标存在不同的频率!", "Selected series have different frequencies!",
                               windowTitle().toStdString(), miInformation);
        return false;
    }
    return true;
}

// The one entry for menu, buttons and keys. Cases that break end in afterModelChange; those that
// return either changed nothing here or do their own updating.
void TWorkFileTreeView::execute(int AIndex) {
    FThread.check();
    syncSelectionToModel();
    // Keys come here directly from keyPressEvent, so a disabled action has to be stopped here.
    if (!Action(AIndex)->isEnabled())
        return;
    switch (AIndex) {
        case waIndex:
        case waExtractSample:
        case waUpdateXWithY:
        case waYSeries:
        case waCalculateSelected:
            if (!checkSameFrequency())
                return;
            // These five need selected series of one frequency; once that holds they run like the
            // other calculations.
            [[fallthrough]];
        default:
            // The calculations are the indexes up to waReference. A higher index without a case of
            // its own does nothing.
            if (AIndex <= waReference) {
                // Sums needs a selected series, but the series may differ in frequency.
                if (AIndex == waSums && !FModel.FirstSelectedSeries())
                    return;
                if (OnTransform)
                    OnTransform(AIndex, nullptr);
                afterModelChange();
            }
            return;
        case waLoadData:
            if (OnLoadData)
                OnLoadData();
            return;
        case waSaveTemplate:
        case waNewTemplate:
        case waOpenTemplate:
            if (OnHostAction)
                OnHostAction(AIndex);
            return;
        case waDeleteSeries:
            FModel.DeleteSelectedSeries();
            break;
        case waEditFormula:
            for (TNode* n : FModel.SelectedNodes())
                if (n->Data && !TKovraWorkFileModel::IsFolder(n->Data) && n->Data->FuncIndex != -1) {
                    // FuncIndex is turned back into the index of a calculation, and the series is
                    // passed along; a calculation started from the menu passes null instead.
                    if (OnTransform)
                        OnTransform(TKovraWorkFileModel::ActionOfFuncIndex(n->Data->FuncIndex), n->Data);
                    // Leaves the loop, not the switch: only the first selected series that has a
                    // function is edited, and the list is not walked further after the handler may
                    // have changed the model.
                    break;
                }
            FModel.IsDirty = true;
            break;
        case waNewBlank:
            FModel.NewBlankSeries();
            break;
        case waUpgrade:
            FModel.UpgradeSelected();
            break;
        case waDegrade:
            FModel.DegradeSelected();
            break;
        case waEditDescription:
            // Returns without afterModelChange, since a Refresh would delete the row whose editor
            // has just opened.
            startEdit(0);
            return;
        case waEditUnit:
            startEdit(4);
            return;
        case waAddUserNote:
            // The note of the current row's series.
            ShowUserNote(currentItem() ? NodeOfItem(currentItem()) : nullptr);
            return;
        case waSelectAll:
            FModel.SelectAll();
            break;
        case waDeleteAll:
            FModel.SelectAll();
            FModel.DeleteSelectedSeries();
            break;
        case waAddFavorite:
            addFavorite();
            return;
        case waMoveUp:
            FModel.MoveSelected(true);
            break;
        case waMoveDown:
            FModel.MoveSelected(false);
            break;
    }
    afterModelChange();
}

void TWorkFileTreeView::ShowUserNote(TNode* ANode) {
    FThread.check();
    if (!ANode || !ANode->Data || ANode->Data->IsBlankSeries())
        return;
    // The dialog works on the series itself, so the old note is copied to tell afterwards whether
    // it changed.
    const std::string before = ANode->Data->UserNote;
    auto* dialog = new TfrmKovraUserNote(this);
    dialog->WorkFileSeries = ANode->Data;
    // The dialog runs its own event loop, in which the tree may be destroyed; after it no member
    // may be touched until this pointer has been tested.
    const QPointer<QWidget> self(this);
    core::ui::ExecWatched(dialog);
    if (!self)
        return;
    // The row shows the note's glyph, or no longer does.
    viewport()->update();
    // Closing the dialog with the note unaltered neither marks the model changed nor calls
    // OnChanged.
    if (ANode->Data->UserNote != before) {
        FModel.IsDirty = true;
        if (OnChanged)
            OnChanged();
    }
}

// A note of nothing but white space counts as none, so it has no glyph to draw or click.
bool TWorkFileTreeView::HasUserNote(const TZrKovraWorkfileSeries* ASeries) {
    return ASeries && !ASeries->IsBlankSeries() && !platform::text::trim(ASeries->UserNote).empty();
}

TWorkFileTreeView::TNoteGlyph TWorkFileTreeView::NoteGlyphAt(const TZrKovraWorkfileSeries* ASeries, int AX,
                                                             int AFirstWidth) {
    // A folder's caption band shows no glyphs, so none answers there.
    if (!ASeries || !ASeries->POrigSeriesInfo || TKovraWorkFileModel::IsFolder(ASeries))
        return TNoteGlyph::None;
    const bool help = ASeries->POrigSeriesInfo->Props.HasNote == 1;
    // Each glyph answers in the 14 pixels inside its 15-pixel slot.
    const auto in = [AX, AFirstWidth](int ASlot) {
        // Slots count from the right end of the first column. With a width of 250, slot 0 answers
        // for 236 to 249 and slot 1 for 221 to 234.
        return AFirstWidth - 15 * (ASlot + 1) < AX && AX < AFirstWidth - 15 * ASlot;
    };
    if (help && in(0))
        return TNoteGlyph::Help;
    // The user's glyph moves into slot 0 when there is no indicator note, matching the places
    // where DrawFirstColumn paints.
    if (HasUserNote(ASeries) && in(help ? 1 : 0))
        return TNoteGlyph::UserNote;
    return TNoteGlyph::None;
}

void TWorkFileTreeView::startEdit(int AColumn) {
    if (FModel.IsEmpty())
        return;
    // With no current row the first one is edited; the model is not empty, so there is one.
    if (!currentItem())
        setCurrentItem(topLevelItem(0));
    TNode* node = NodeOfItem(currentItem());
    if (!node || !node->Data || node->Data->IsBlankSeries())
        return;
    // The editor starts from the stored field, as the cell may show something else: CellText
    // leaves the unit empty for a series without data. FFilling keeps this setText from being
    // taken for a finished edit.
    FFilling = true;
    const TZrKovraSeriesInfo5& info = node->Data->SeriesInfo();
    currentItem()->setText(AColumn, QString::fromStdString(fieldUtf8(AColumn == 0 ? FieldText(info.Description)
                                                                                  : FieldText(info.Props._Unit))));
    FFilling = false;
    // Set before the editor opens, since finishEdit accepts a change only in this column.
    FEditColumn = AColumn;
    FModel.IsDirty = true;
    editItem(currentItem(), AColumn);
}

void TWorkFileTreeView::finishEdit(QTreeWidgetItem* AItem, int AColumn) {
    TNode* node = NodeOfItem(AItem);
    if (AColumn != FEditColumn || !node || !node->Data)
        return;
    // Cleared at once, so later changes to the cell are not taken for typed text.
    FEditColumn = -1;
    TZrKovraSeriesInfo5& info = node->Data->SeriesInfo();
    const std::string text = AItem->text(AColumn).toStdString();
    // The text is cut to its limit, 200 for a name and 40 for a unit, before it is converted to
    // the code page of the record.
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(text, AColumn == 0 ? 200 : 40));
    if (AColumn == 0)
        SetFieldText(info.Description, bytes);
    else
        SetFieldText(info.Props._Unit, bytes);
    // The whole row is filled again, since the cell should show what was stored after the cut, and
    // an emptied name can blank the other columns too.
    FFilling = true;
    fillItem(AItem, node);
    FFilling = false;
    if (OnChanged)
        OnChanged();
}

// Stops silently when the model has no favorite series, no chooser is set or no file is chosen.
// The rows are not rebuilt.
void TWorkFileTreeView::addFavorite() {
    if (!FModel.FavoriteSeries() || !ChooseFavoriteFile)
        return;
    const std::filesystem::path file = ChooseFavoriteFile(FModel.FavoriteFileName(WorkFilePath));
    if (file.empty())
        return;
    // An empty message means success; any other text is shown as it is, the same for both
    // languages.
    const std::string message = FModel.AddFavorite(file);
    if (!message.empty()) {
        ShowLanguageMessageBox(message, message, windowTitle().toStdString(), miError);
        return;
    }
    if (OnHostAction)
        OnHostAction(waAddFavorite);
}

// --- painting --------------------------------------------------------------------

bool TWorkFileTreeView::GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const {
    const TNode* node = NodeOfItem(AItem);
    if (!node || !node->Data || !node->Data->POrigSeriesInfo)
        return false;
    // Gives the caller a copy; on a false return AInfo is left as it was.
    AInfo = *node->Data->POrigSeriesInfo;
    return true;
}

bool TWorkFileTreeView::IsFolderRow(const QTreeWidgetItem* AItem) const {
    const TNode* node = NodeOfItem(AItem);
    return node && TKovraWorkFileModel::IsFolder(node->Data);
}

// The text comes from the node; the record passed in is not used.
std::string TWorkFileTreeView::ColumnText(const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5&, int AColumn) const {
    const TNode* node = NodeOfItem(AItem);
    return node ? CellText(node->Data, AColumn) : std::string();
}

void TWorkFileTreeView::DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem,
                                        const TZrKovraSeriesInfo5& AInfo, const gfx::Rect& ARow, int ARight0) const {
    // The caption's rectangle runs to the column's right end, and the glyphs are drawn after it,
    // over the end of a long name.
    DrawColumnText(ACanvas, fieldUtf8(FieldText(AInfo.Description)), {ARow.left + 2, 1, ARight0, ARow.bottom - 1});
    // The note glyphs at the first cell's right end, the user's left of the
    // indicator's.
    const bool help = AInfo.Props.HasNote == 1;
    if (help)
        DrawGlyph(ACanvas, TZrKovraImageDM::kGlyphHelp, ARight0 - 15, ARow.height());
    const TNode* node = NodeOfItem(AItem);
    // With ARight0 at 250 the indicator's glyph starts at 235 and the user's at 220, or at 235
    // when it stands alone. These places must stay in step with the slots of NoteGlyphAt.
    if (node && HasUserNote(node->Data))
        DrawGlyph(ACanvas, TZrKovraImageDM::kGlyphUserHelp, ARight0 - (help ? 30 : 15), ARow.height());
}

// --- input -----------------------------------------------------------------------

void TWorkFileTreeView::keyPressEvent(QKeyEvent* AEvent) {
    // While a cell is being edited, keys such as Del or Ctrl+A must not run the tree's actions.
    if (state() == QAbstractItemView::EditingState) {
        QTreeWidget::keyPressEvent(AEvent);
        return;
    }
    const QKeySequence pressed(AEvent->keyCombination());
    for (int i = 0; i < kWorkFileActionCount; ++i) {
        QAction* a = Action(i);
        if (a->shortcut().isEmpty() || a->shortcut() != pressed)
            continue;
        syncSelectionToModel();
        // execute refuses disabled actions, so their state is renewed for the current selection
        // first.
        UpdateActions();
        core::Guarded(this, [&] { execute(i); });
        // The key counts as used even when the action was disabled, so Qt's own handling of it
        // does not follow.
        AEvent->accept();
        return;
    }
    // Delete takes any modifier.
    if (AEvent->key() == Qt::Key_Delete) {
        core::Guarded(this, [&] { execute(waDeleteSeries); });
        AEvent->accept();
        return;
    }
    QTreeWidget::keyPressEvent(AEvent);
}

// Answers a click on a note glyph and returns true when one was hit. The first pixel line of the
// row does not count: a row at 18 with height 18 answers for 19 to 35.
bool TWorkFileTreeView::DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                                    const QRect& ARow) {
    TNode* node = NodeOfItem(AItem);
    if (!node || !node->Data || AAt.y() <= ARow.top() || AAt.y() >= ARow.top() + ARow.height())
        return false;
    switch (NoteGlyphAt(node->Data, AAt.x() - ARow.left(), columnWidth(0))) {
        case TNoteGlyph::Help:
            ShowNote(AInfo.OwnerId, AInfo.Id);
            return true;
        case TNoteGlyph::UserNote:
            ShowUserNote(node);
            return true;
        default:
            return false;
    }
}

void TWorkFileTreeView::contextMenuEvent(QContextMenuEvent* AEvent) {
    // The popup's aboutToShow handler enables the actions from the model's selection, so that must
    // be current first.
    syncSelectionToModel();
    PopupMenu()->popup(AEvent->globalPos());
}

void TWorkFileTreeView::dropEvent(QDropEvent* AEvent) {
    // Only the current row moves, by the model's rules; Qt's own move is refused.
    AEvent->setDropAction(Qt::IgnoreAction);
    AEvent->accept();
    const QPoint at = AEvent->position().toPoint();
    QTreeWidgetItem* target = itemAt(at);
    if (!target)
        return;
    core::Guarded(this, [&] {
        syncSelectionToModel();
        const QRect row = visualItemRect(target);
        // True means the lower half of the target row: for a row at 36 with height 18, from 46 on.
        // The row's rectangle is read before this call because afterModelChange deletes the target
        // item.
        FModel.DropCurrentOn(NodeOfItem(target), at.y() > row.top() + row.height() / 2);
        afterModelChange();
    });
}

}  // namespace kovra
