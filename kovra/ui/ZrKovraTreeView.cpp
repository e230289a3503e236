/*
 * Draws tree rows whole into an off-screen bitmap and answers presses on them by the same
 * geometry. A row's record comes from the subclass through GetNodeInfo; drawRow paints it in
 * column coordinates, where x 0 is the left edge of section 0, and copies out the part the
 * sideways scroll leaves visible. Clicks go the other way, from viewport to column coordinates
 * through ToColumns and RowRect, so a hit test can use the positions the painting used. Sorting
 * here keeps only the section and direction, set before SortRows reads them.
 */
#include "kovra/ui/ZrKovraTreeView.h"

#include <algorithm>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Colours in blue-green-red order.
constexpr gfx::Color kTreeHighlight = 0xD77800;
constexpr gfx::Color kTreeWindow = 0xFFFFFF;
constexpr gfx::Color kTreeText = 0x000000;
constexpr gfx::Color kTreeGrid = 0xF0F0F0;  // the button face
constexpr gfx::Color kTreeFolderTop = 0xFF0000;
constexpr gfx::Color kTreeSelectedText = 0xFFFFFF;

// A sideways line or page moves the rows and the header by this much.
constexpr int kTreeScrollStep = 15;

// Fonts in pixels at 96 dots an inch: rows of 9 points, folders' captions
// of 10 at the top level and 9 below.
constexpr int kTreeRowFont = -12;
constexpr int kTreeTopFolderFont = -13;

}  // namespace

TZrKovraTreeView::TZrKovraTreeView(QWidget* AParent) : QTreeWidget(AParent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    // The rows paint their own folder glyphs and toggle on a double click
    // right of them.
    setExpandsOnDoubleClick(false);
    // Pixels sideways: the header and the rows move as one, the columns keep
    // their widths (the grid ends at the last section).
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalScrollBar()->setSingleStep(kTreeScrollStep);
    header()->setStretchLastSection(false);
    // ColumnRight and ColumnsWidth add up sections by logical index, which is the screen order
    // only while no section can be moved.
    header()->setSectionsMovable(false);
    header()->setFixedHeight(kHeaderHeight);
}

TZrKovraTreeView::~TZrKovraTreeView() = default;

// --- columns ---------------------------------------------------------------------

int TZrKovraTreeView::ColumnsWidth() const {
    int width = 0;
    for (int i = 0; i < header()->count(); ++i)
        width += header()->sectionSize(i);
    return width;
}

// Sections of 100 and 60 give 98 for section 0 and 158 for section 1, the same as ColumnsWidth() -
// 2 for the last one.
int TZrKovraTreeView::ColumnRight(int ASection) const {
    if (ASection < 0 || ASection >= header()->count())
        return -2;
    int right = 0;
    for (int i = 0; i <= ASection; ++i)
        right += header()->sectionSize(i);
    return right - 2;
}

bool TZrKovraTreeView::IsBlankInfo(const TZrKovraSeriesInfo5& AInfo) {
    return IsBlankText(platform::text::cp936ToUtf8(FieldText(AInfo.Description))) &&
           IsBlankText(platform::text::cp936ToUtf8(FieldText(AInfo.Props.Description)));
}

// --- sorting ---------------------------------------------------------------------

void TZrKovraTreeView::EnableHeaderSort() {
    // Without clickable sections the header sends no sectionClicked. Call this once per tree: a
    // second connection would flip the order twice on one click.
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int ASection) { core::Guarded(this, [&] { SortBySection(ASection); }); });
}

void TZrKovraTreeView::SortBySection(int ASection) {
    FThread.check();
    FSortSection = ASection;
    FSortMode = FSortMode == TKovraSortMode::smAsc ? TKovraSortMode::smDesc : TKovraSortMode::smAsc;
    // With Qt's own sorting off, as it is by default, the indicator only draws the arrow. The rows
    // are ordered by SortRows, which does nothing unless a subclass overrides it.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(ASection,
                               FSortMode == TKovraSortMode::smDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
    SortRows();
    header()->viewport()->update();
}

// --- actions ---------------------------------------------------------------------

QAction* TZrKovraTreeView::Action(int AIndex) const {
    return AIndex >= 0 && AIndex < static_cast<int>(FActions.size()) ? FActions[static_cast<std::size_t>(AIndex)]
                                                                     : nullptr;
}

// Grows the list to fit the index and leaves the gaps null: a first call with 5 makes six slots, 0
// to 4 empty. AIndex must not be negative, since only the upper end is adjusted. The action
// belongs to the tree and is returned without text or shortcut, for the caller to set.
QAction* TZrKovraTreeView::CreateAction(int AIndex, std::function<void()> AHandler) {
    if (AIndex >= static_cast<int>(FActions.size()))
        FActions.resize(static_cast<std::size_t>(AIndex) + 1, nullptr);
    auto* a = new QAction(this);
    // The keys are the tree's own: a shortcut is shown in the menu only, and
    // the tree's key handler runs it (the shell leaves a widget the keys its
    // own actions are bound to).
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [this, AHandler = std::move(AHandler)] { core::Guarded(this, AHandler); });
    FActions[static_cast<std::size_t>(AIndex)] = a;
    return a;
}

void TZrKovraTreeView::AddActionMenuItem(QMenu* AMenu, int AIndex) {
    if (QAction* a = Action(AIndex))
        AMenu->addAction(a);
}

void TZrKovraTreeView::AddMenuSeparator(QMenu* AMenu) { AMenu->addSeparator(); }

// --- notes -----------------------------------------------------------------------

bool TZrKovraTreeView::IsGlyphSlotHit(const QRect& ARow, int AX, int AY, int AGlyphLeft) {
    // Both ends are open: a row at top 40 and 18 high with the glyph at 30 is hit for y 41 to 57
    // and x 31 to 44.
    return ARow.top() < AY && AY < ARow.top() + ARow.height() && AGlyphLeft < AX && AX < AGlyphLeft + 15;
}

QRect TZrKovraTreeView::RowRect(const QTreeWidgetItem* AItem) const {
    const QRect row = visualItemRect(AItem);
    // The width follows the rule drawRow uses for its bitmap, reaching the viewport's right edge
    // when the columns are narrower. An item inside a closed folder has an empty visual rectangle,
    // so the height is 0 and no glyph slot in it can be hit.
    return {0, row.top(), std::max(ColumnsWidth(), viewport()->width() + header()->offset()), row.height()};
}

QPoint TZrKovraTreeView::ToColumns(const QPoint& AViewportPoint) const {
    return {AViewportPoint.x() + header()->offset(), AViewportPoint.y()};
}

bool TZrKovraTreeView::IsNoteGlyphHit(const QTreeWidgetItem*, int, const QRect&, const TZrKovraSeriesInfo5&,
                                      int) const {
    return false;
}

bool TZrKovraTreeView::DoNoteClick(QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo, const QPoint& AAt,
                                   const QRect& ARow) {
    if (!IsNoteGlyphHit(AItem, AAt.x(), ARow, AInfo, AAt.y()))
        return false;
    ShowNote(AInfo.OwnerId, AInfo.Id);
    return true;
}

void TZrKovraTreeView::ShowNote(std::int64_t AOwnerId, std::int64_t ANodeId) {
    // With no handler set nothing is shown, yet DoNoteClick still returns true and the press
    // counts as a note click.
    if (OnShowNote)
        OnShowNote(AOwnerId, ANodeId);
}

int TZrKovraTreeView::GlyphPlaceRight(const QTreeWidgetItem* AItem) const {
    return LevelOf(AItem) * indentation() + 14 - header()->offset();
}

int TZrKovraTreeView::LevelOf(const QTreeWidgetItem* AItem) {
    int level = 0;
    for (const QTreeWidgetItem* p = AItem ? AItem->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

bool TZrKovraTreeView::IsFolderRow(const QTreeWidgetItem*) const { return false; }

std::string TZrKovraTreeView::ColumnText(const QTreeWidgetItem*, const TZrKovraSeriesInfo5&, int) const { return {}; }

// --- input -----------------------------------------------------------------------

void TZrKovraTreeView::mousePressEvent(QMouseEvent* AEvent) {
    // Both are cleared before the base handler, whose selection signals may run code that asks
    // about this press and would otherwise get the last one's answers.
    FIsClickNote = false;
    FSelectNode = nullptr;
    QTreeWidget::mousePressEvent(AEvent);
    // Only the left button opens a note: the right one brings the menu.
    core::Guarded(this, [&] {
        const QPoint at = AEvent->position().toPoint();
        QTreeWidgetItem* item = itemAt(at);
        if (!item)
            return;
        // Set for any button and before the record is read, so a right click or a row without data
        // also leaves its item here. The pointer holds only while that item exists.
        FSelectNode = item;
        TZrKovraSeriesInfo5 info{};
        if (AEvent->button() != Qt::LeftButton || !GetNodeInfo(item, info))
            return;
        if (!DoNoteClick(item, info, ToColumns(at), RowRect(item)))
            return;
        // The press opened a form: no drag follows it.
        FIsClickNote = true;
        setState(QAbstractItemView::NoState);
    });
}

void TZrKovraTreeView::updateGeometries() {
    QTreeWidget::updateGeometries();
    horizontalScrollBar()->setSingleStep(kTreeScrollStep);
}

void TZrKovraTreeView::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    core::Guarded(this, [&] { DoTreeDblClick(AEvent->position().toPoint()); });
    QTreeWidget::mouseDoubleClickEvent(AEvent);
}

// The part left out ends at the level's indent plus the wider of the glyph and one indent: at
// level 1, an indent of 20 gives 40 and an indent of 10 gives 24.
void TZrKovraTreeView::DoTreeDblClick(const QPoint& AAt) {
    QTreeWidgetItem* item = itemAt(AAt);
    TZrKovraSeriesInfo5 info{};
    // A folder opens one level or closes with its children, right of its
    // glyph; a row without data toggles nothing.
    if (!item || !GetNodeInfo(item, info) || !info.IsFolder)
        return;
    // The glyph's place is the view's own: each click on it opens or closes
    // the folder, so a double click there changes nothing.
    if (ToColumns(AAt).x() < LevelOf(item) * indentation() + std::max(14, indentation()))
        return;
    if (item->isExpanded()) {
        // Qt keeps a child's expanded state while its parent is closed. Closing only the folder
        // would bring every open level back at the next opening; closing the children too makes it
        // open one level.
        const std::function<void(QTreeWidgetItem*)> close = [&](QTreeWidgetItem* AItem) {
            for (int i = 0; i < AItem->childCount(); ++i)
                close(AItem->child(i));
            AItem->setExpanded(false);
        };
        close(item);
    } else {
        item->setExpanded(true);
    }
}

// --- painting --------------------------------------------------------------------

void TZrKovraTreeView::DrawGlyph(gfx::Canvas& ACanvas, int AGlyph, int AX, int AHeight) {
    const gfx::ImageList& glyphs = TZrKovraImageDM::CreateKovraImageDM().Glyphs();
    glyphs.draw(ACanvas, AGlyph, AX, (AHeight - glyphs.height()) / 2);
}

void TZrKovraTreeView::DrawColumnText(gfx::Canvas& ACanvas, const std::string& AText, const gfx::Rect& ACell) const {
    // The clip keeps a long text out of the next column. It must be undone afterwards, since a
    // later cell's clip would be intersected with this one and leave nothing to draw on.
    const gfx::CanvasState plain = ACanvas.saveState();
    ACanvas.intersectClipRect(ACell);
    ACanvas.textOut(ACell.left, ACell.top, AText);
    ACanvas.restoreState(plain);
}

bool TZrKovraTreeView::IsRowSelected(const QTreeWidgetItem* AItem) const {
    return AItem && selectionModel()->isSelected(indexFromItem(AItem));
}

bool TZrKovraTreeView::hasClosingLine(const QTreeWidgetItem* AItem) const {
    // The next row in tree order, whether its folder is open or not.
    QTreeWidgetItemIterator it(const_cast<QTreeWidgetItem*>(AItem));
    ++it;
    return !*it || IsFolderRow(*it);
}

void TZrKovraTreeView::drawFolder(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem, const TZrKovraSeriesInfo5& AInfo,
                                  int AHeight, bool ASelected) const {
    const int level = LevelOf(AItem);
    const int x = level * indentation();
    const int right = ColumnRight(0);
    ACanvas.fillRect({x, 0, right, AHeight}, gfx::Brush::solid(ASelected ? kTreeHighlight : kTreeWindow));
    int g = 0;
    const bool children = AItem->childCount() > 0 || AItem->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    if (children || ShowsChildlessFolderGlyph()) {
        const bool open = !children || AItem->isExpanded();
        DrawGlyph(ACanvas, open ? TZrKovraImageDM::kGlyphMinus : TZrKovraImageDM::kGlyphPlus, x, AHeight);
        // Room for the glyph: at level 1 with an indent of 20 the caption starts at 20 + 15 + 4 =
        // 39, or at 24 without a glyph.
        g = 15;
    }
    gfx::Font font;
    font.face = this->font().family().toStdString();
    font.height = level == 0 ? kTreeTopFolderFont : kTreeRowFont;
    font.weight = 700;
    ACanvas.setFont(font);
    ACanvas.setTextColor(ASelected    ? kTreeSelectedText
                         : level == 0 ? kTreeFolderTop
                         : level == 1 ? kTreeHighlight
                                      : kTreeText);
    const gfx::CanvasState plain = ACanvas.saveState();
    ACanvas.intersectClipRect({x + g, 0, right, AHeight - 1});
    // Centred by the height of a fixed letter, so captions in one font line up whatever their text
    // is.
    ACanvas.textOut(x + g + 4, (AHeight - ACanvas.textExtent("a").cy) / 2,
                    platform::text::cp936ToUtf8(FieldText(AInfo.Description)));
    ACanvas.restoreState(plain);
}

void TZrKovraTreeView::drawIndication(gfx::Canvas& ACanvas, const QTreeWidgetItem* AItem,
                                      const TZrKovraSeriesInfo5& AInfo, int AHeight, bool ASelected) const {
    // The right edge equals ColumnRight of the last section, so the loop over the inner dividers
    // stops one section short.
    const gfx::Rect r{LevelOf(AItem) * indentation(), 0, ColumnsWidth() - 2, AHeight};
    ACanvas.fillRect(r, gfx::Brush::solid(ASelected ? kTreeHighlight : kTreeWindow));
    ACanvas.setPen(gfx::Pen::solid(ASelected ? kTreeSelectedText : kTreeGrid));
    const auto line = [&ACanvas](int x1, int y1, int x2, int y2) {
        ACanvas.moveTo({x1, y1});
        ACanvas.lineTo({x2, y2});
    };
    // The grid: a top line on every row, the bottom one only where a block
    // ends (before a folder row, at the end of the tree).
    line(r.left, r.top, r.right, r.top);
    if (hasClosingLine(AItem))
        line(r.left, r.bottom - 1, r.right, r.bottom - 1);
    line(r.left, r.top, r.left, r.bottom);
    line(r.right, r.top, r.right, r.bottom);
    for (int c = 0; c + 1 < header()->count(); ++c)
        line(ColumnRight(c), r.top, ColumnRight(c), r.bottom);
    gfx::Font font;
    font.face = this->font().family().toStdString();
    font.height = kTreeRowFont;
    ACanvas.setFont(font);
    ACanvas.setTextColor(ASelected ? kTreeSelectedText : kTreeText);
    DrawFirstColumn(ACanvas, AItem, AInfo, r, ColumnRight(0));
    for (int c = 1; c < header()->count(); ++c) {
        // The cell begins 2 past the divider, which is where its section starts: with sections of
        // 100 and 60 the divider is at 98 and column 1 runs from 100 to 158.
        const std::string text = ColumnText(AItem, AInfo, c);
        if (!text.empty())
            DrawColumnText(ACanvas, text, {ColumnRight(c - 1) + 2, r.top + 2, ColumnRight(c), r.bottom - 1});
    }
}

// Replaces the base painting entirely: no delegate, branch line or focus frame is drawn, and the
// item's own text is not shown. A return before the bitmap is made leaves the row unpainted.
void TZrKovraTreeView::drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption,
                               const QModelIndex& AIndex) const {
    const QTreeWidgetItem* item = itemFromIndex(AIndex);
    const QRect row = AOption.rect;
    TZrKovraSeriesInfo5 info{};
    if (!item || row.width() <= 0 || row.height() <= 0 || !GetNodeInfo(item, info))
        return;
    const bool selected = selectionModel()->isSelected(AIndex);
    // Painted in the columns' own coordinates, then shifted by the scroll.
    const int offset = header()->offset();
    // The copy below reads from offset to offset + row width, so the bitmap must reach that far
    // even when the columns are narrower: columns of 250 in a row of 400 need 400.
    const int width = std::max(ColumnsWidth(), row.width() + offset);
    gfx::Bitmap bitmap(width, row.height(), kTreeWindow);
    {
        gfx::ImageCanvas canvas(bitmap);
        canvas.setBkMode(gfx::BkMode::Transparent);
        if (info.IsFolder)
            drawFolder(canvas, item, info, row.height(), selected);
        else
            drawIndication(canvas, item, info, row.height(), selected);
    }
    // The image borrows the bitmap's pixels without copying them, so the bitmap must live until
    // drawImage is done.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                       bitmap.bytesPerLine(), QImage::Format_RGB32);
    APainter->drawImage(QPoint(row.left(), row.top()), image, QRect(offset, 0, row.width(), row.height()));
}

}  // namespace kovra
