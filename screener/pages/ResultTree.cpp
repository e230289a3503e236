#include "screener/pages/ResultTree.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <numeric>
#include <utility>

#include "core/ui/OutsideText.h"
#include "screener/pages/ResultView.h"

namespace screener::pages {

namespace {

QString resultTreeQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

QColor Bgr(std::uint32_t AValue) { return QColor(AValue & 0xFF, (AValue >> 8) & 0xFF, (AValue >> 16) & 0xFF); }

}  // namespace

bool TResultRowQueue::Push(std::vector<std::string> ARow) {
    std::lock_guard<std::mutex> g(FLock);
    FRows.push_back(std::move(ARow));
    if (FPosted)
        return false;
    FPosted = true;
    return true;
}

std::vector<std::vector<std::string>> TResultRowQueue::Take() {
    std::lock_guard<std::mutex> g(FLock);
    FPosted = false;
    return std::exchange(FRows, {});
}

void TResultModel::SetColumns(std::vector<TResultColumn> AColumns) {
    FThread.check();
    beginResetModel();
    FColumns = std::move(AColumns);
    endResetModel();
}

void TResultModel::Clear() {
    FThread.check();
    beginResetModel();
    FColumns.clear();
    FRows.clear();
    endResetModel();
}

void TResultModel::AppendRows(std::vector<std::vector<std::string>> ARows) {
    FThread.check();
    if (ARows.empty())
        return;
    const int first = RowCount();
    beginInsertRows({}, first, first + static_cast<int>(ARows.size()) - 1);
    for (auto& row : ARows)
        FRows.push_back(std::move(row));
    endInsertRows();
}

void TResultModel::Sort(int AColumn, bool AAscending) {
    FThread.check();
    if (AColumn <= 0 || AColumn >= ColumnCount())
        return;
    layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // Rows are moved as a whole; persistent indexes (selection, focus) follow them.
    std::vector<int> order(FRows.size());
    std::iota(order.begin(), order.end(), 0);
    const bool right = Column(AColumn).RightAligned;
    const auto cell = [&](int ARow) -> const std::string* {
        const auto& row = FRows[static_cast<std::size_t>(ARow)];
        return static_cast<std::size_t>(AColumn) < row.size() ? &row[static_cast<std::size_t>(AColumn)] : nullptr;
    };
    std::stable_sort(order.begin(), order.end(), [&](int A, int B) {
        const int c = CompareResultCells(cell(A), cell(B), AColumn, right);
        return AAscending ? c < 0 : c > 0;
    });
    std::vector<std::vector<std::string>> rows;
    rows.reserve(FRows.size());
    std::vector<int> newPlace(FRows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        rows.push_back(std::move(FRows[static_cast<std::size_t>(order[i])]));
        newPlace[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    FRows = std::move(rows);
    QModelIndexList after;
    for (const QModelIndex& i : before)
        after.push_back(index(newPlace[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(before, after);
    layoutChanged();
}

void TResultModel::SetCaption(int AColumn, const std::string& ACaption) {
    FThread.check();
    if (AColumn < 0 || AColumn >= ColumnCount())
        return;
    FColumns[static_cast<std::size_t>(AColumn)].Caption = ACaption;
    headerDataChanged(Qt::Horizontal, AColumn, AColumn);
}

std::string TResultModel::CellText(int ARow, int AColumn) const {
    if (ARow < 0 || ARow >= RowCount())
        return {};
    if (AColumn == 0)
        return std::to_string(ARow + 1);  // follows the sorting, not the stored number
    const auto& row = Row(ARow);
    const std::string text =
        AColumn > 0 && static_cast<std::size_t>(AColumn) < row.size() ? row[static_cast<std::size_t>(AColumn)] : "";
    return text.empty() ? "    " : text;
}

int TResultModel::rowCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : RowCount(); }
int TResultModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : ColumnCount(); }

QVariant TResultModel::data(const QModelIndex& AIndex, int ARole) const {
    if (!AIndex.isValid())
        return {};
    if (ARole == Qt::DisplayRole)
        return resultTreeQ(CellText(AIndex.row(), AIndex.column()));
    if (ARole == Qt::TextAlignmentRole)
        return QVariant::fromValue((Column(AIndex.column()).RightAligned ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

QVariant TResultModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < ColumnCount())
        return resultTreeQ(Column(ASection).Caption);
    return {};
}

// Push-button captions, red for the pressed and the sort column, with the sort triangle.
class TResultHeader : public QHeaderView {
public:
    explicit TResultHeader(TResultTreeView* AView) : QHeaderView(Qt::Horizontal, AView), FView(AView) {
        setSectionsClickable(true);
        setHighlightSections(false);
        setStretchLastSection(false);
    }

protected:
    void mousePressEvent(QMouseEvent* AEvent) override {
        FView->PressedColumn = logicalIndexAt(AEvent->position().toPoint());
        viewport()->update();
        QHeaderView::mousePressEvent(AEvent);
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override {
        QHeaderView::mouseReleaseEvent(AEvent);
        FView->PressedColumn = -1;
        viewport()->update();
    }

    void paintEvent(QPaintEvent* AEvent) override {
        int sum = 0;
        for (int i = 0; i < count(); ++i)
            if (!isSectionHidden(i))
                sum += sectionSize(i);
        if (this == FView->header())  // the frozen columns' own header is no measure
            FView->FMaxW = sum;
        QHeaderView::paintEvent(AEvent);
    }

    void paintSection(QPainter* APainter, const QRect& ARect, int ASection) const override {
        if (!ARect.isValid())
            return;
        APainter->save();
        QStyleOptionButton button;
        button.rect = ARect;
        button.palette = palette();
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, APainter, this);

        const std::string caption = FView->Model().Column(ASection).Caption;
        const bool code = caption == "代码";
        const bool marked = ASection == FView->PressedColumn || ASection == FView->SortColumn;
        const bool firstCode = FView->IsFirstDrawHeader && code;
        APainter->setPen(marked || firstCode ? Qt::red : Qt::black);
        const QRect text = ARect.adjusted(5, 3, -2, 0);
        const QString label = resultTreeQ(caption);
        if (label.contains('\n'))
            APainter->drawText(text, Qt::AlignLeft | Qt::AlignTop, QString(label).remove('\r'));
        else
            APainter->drawText(ARect.adjusted(5, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, label);

        if (marked || firstCode) {
            const bool up = firstCode && !marked ? true : FView->SortAscending;
            const TTriangle t = HeaderTriangle(ARect.right() + 1, ARect.top(), ARect.height(), up);
            QPolygon polygon;
            for (int i = 0; i < 3; ++i)
                polygon << QPoint(t.X[i], t.Y[i]);
            APainter->setPen(Bgr(kTriangleColor));
            APainter->setBrush(Bgr(kTriangleColor));
            APainter->drawPolygon(polygon);
            if (marked)
                FView->IsFirstDrawHeader = false;
        }
        APainter->restore();
    }

private:
    TResultTreeView* FView;
};

namespace {

// The style's focus frame would span the whole row: the delegate frames the focused cell instead.
class TNoFocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                       const QWidget* AWidget) const override {
        if (AElement != PE_FrameFocusRect)
            QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
    }
};

class TResultDelegate : public QStyledItemDelegate {
public:
    explicit TResultDelegate(TResultTreeView* AView) : QStyledItemDelegate(AView), FView(AView) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        const TResultModel& model = FView->Model();
        const int row = AIndex.row(), column = AIndex.column();
        const std::string text = model.CellText(row, column);
        const bool right = model.Column(column).RightAligned;
        const TCellLook look =
            ResultCellLook(row, column, (AOption.state & QStyle::State_Selected) != 0, FView->hasFocus(), right, text);
        const QPalette& palette = FView->palette();
        QColor back;
        switch (look.Background) {
            case TCellBackground::TextArea:
                back = palette.color(QPalette::Base);
                break;
            case TCellBackground::EvenRow:
                back = Bgr(kEvenRowColor);
                break;
            case TCellBackground::ButtonFace:
                back = palette.color(QPalette::Button);
                break;
            case TCellBackground::SelectedFocused:
                back = Bgr(kSelectionFocusedColor);
                break;
            case TCellBackground::SelectedUnfocused:
                back = Bgr(kSelectionUnfocusedColor);
                break;
        }
        APainter->save();
        // The whole cell, its margins included, and 4 pixels beyond each side.
        const TCellSpan span = ResultCellFill(AOption.rect.left(), AOption.rect.right());
        APainter->fillRect(QRect(QPoint(span.Left, AOption.rect.top()), QPoint(span.Right, AOption.rect.bottom())),
                           back);
        QFont font = FView->font();
        font.setBold(look.Bold);
        APainter->setFont(font);
        APainter->setPen(look.Red ? QColor(Qt::red) : palette.color(QPalette::Text));
        const QRect inner = AOption.rect.adjusted(2, 0, -2, 0);
        const QString shown = APainter->fontMetrics().elidedText(resultTreeQ(text), Qt::ElideRight, inner.width());
        APainter->drawText(inner, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, shown);
        // Horizontal and vertical grid lines.
        APainter->setPen(palette.color(QPalette::Mid));
        APainter->drawLine(AOption.rect.bottomLeft(), AOption.rect.bottomRight());
        APainter->drawLine(AOption.rect.topRight(), AOption.rect.bottomRight());
        if (column == 2) {
            APainter->setPen(palette.color(QPalette::Base));
            APainter->drawLine(AOption.rect.right() + 2, AOption.rect.top(), AOption.rect.right() + 2,
                               AOption.rect.bottom());
        }
        // The focus is a cell, not a row: its dotted frame follows the
        // column last clicked, and only while the tree has the focus.
        if (FView->hasFocus() && AIndex == FView->currentIndex()) {
            QPen dots(palette.color(QPalette::Text));
            dots.setStyle(Qt::DotLine);
            APainter->setPen(dots);
            APainter->setBrush(Qt::NoBrush);
            APainter->drawRect(AOption.rect.adjusted(1, 1, -2, -2));
        }
        APainter->restore();
    }

private:
    TResultTreeView* FView;
};

}  // namespace

TResultTreeView::TResultTreeView(QWidget* AParent)
    : QTreeView(AParent),
      FModel(new TResultModel(this)),
      FFrozen(new QTreeView(this)),
      FHint(new QLabel(this, Qt::ToolTip)),
      FHintSlide(new QVariantAnimation(this)) {
    setModel(FModel);
    setHeader(new TResultHeader(this));
    auto* delegate = new TResultDelegate(this);
    setItemDelegate(delegate);
    auto* style = new TNoFocusFrameStyle;
    style->setParent(this);
    setStyle(style);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int AColumn) { resizeColumnToContents(AColumn); });
    connect(header(), &QHeaderView::sectionResized, this, [this](int AColumn, int, int ASize) {
        if (const int allowed = ClampedWidth(AColumn, ASize); allowed != ASize) {
            header()->resizeSection(AColumn, allowed);
            return;
        }
        if (AColumn < FFrozenCount) {
            FFrozen->setColumnWidth(AColumn, ASize);
            UpdateFrozenGeometry();
        }
    });

    // The first columns stay in place while the others scroll: a second view
    // over the same rows and selection lies on top of them.
    FFrozen->setModel(FModel);
    FFrozen->setSelectionModel(selectionModel());
    FFrozen->setHeader(new TResultHeader(this));
    FFrozen->setItemDelegate(delegate);
    FFrozen->setStyle(style);
    FFrozen->setRootIsDecorated(false);
    FFrozen->setUniformRowHeights(true);
    FFrozen->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FFrozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FFrozen->setAllColumnsShowFocus(true);
    FFrozen->setFocusPolicy(Qt::NoFocus);  // keys stay with the tree
    FFrozen->setFrameShape(QFrame::NoFrame);
    FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFrozen->header()->setSectionResizeMode(QHeaderView::Fixed);
    FFrozen->setContextMenuPolicy(Qt::CustomContextMenu);
    FFrozen->viewport()->installEventFilter(this);
    FFrozen->hide();
    connect(FFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFrozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // What happens on the frozen columns is told as the tree's own.
    connect(FFrozen->header(), &QHeaderView::sectionClicked, header(), &QHeaderView::sectionClicked);
    connect(FFrozen, &QAbstractItemView::clicked, this, [this](const QModelIndex& AIndex) {
        setCurrentIndex(AIndex);
        clicked(AIndex);
    });
    connect(FFrozen, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
    connect(FFrozen, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        customContextMenuRequested(viewport()->mapFromGlobal(FFrozen->viewport()->mapToGlobal(APos)));
    });
    SetHeaderHeight(25);

    // The cell hint: a tip window that slides down from its top edge.
    FHint->setForegroundRole(QPalette::ToolTipText);
    FHint->setBackgroundRole(QPalette::ToolTipBase);
    FHint->setPalette(QToolTip::palette());
    FHint->setFont(QToolTip::font());
    FHint->setAutoFillBackground(true);
    FHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    FHint->setMargin(2);
    FHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FHint->hide();
    FHintSlide->setDuration(kHintSlideMs);
    connect(FHintSlide, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& AHeight) { FHint->resize(FHint->width(), std::max(1, AHeight.toInt())); });
    // Leaving the cell takes the hint away: the viewports report every move.
    viewport()->setMouseTracking(true);
    FFrozen->viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
}

void TResultTreeView::SetFrozenColumns(int ACount) {
    FThread.check();
    FFrozenCount = std::min(ACount, FModel->ColumnCount());
    for (int c = 0; c < FModel->ColumnCount(); ++c) {
        FFrozen->setColumnHidden(c, c >= FFrozenCount);
        if (c < FFrozenCount)
            FFrozen->setColumnWidth(c, columnWidth(c));
    }
    FFrozen->setVisible(FFrozenCount > 0);
    UpdateFrozenGeometry();
}

void TResultTreeView::UpdateFrozenGeometry() {
    if (FFrozenCount <= 0)
        return;
    int width = 0;
    for (int c = 0; c < FFrozenCount; ++c)
        width += columnWidth(c);
    FFrozen->header()->setFixedHeight(header()->height());
    FFrozen->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + header()->height());
    FFrozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TResultTreeView::resizeEvent(QResizeEvent* AEvent) {
    QTreeView::resizeEvent(AEvent);
    UpdateSpringColumns();
    UpdateFrozenGeometry();
}

void TResultTreeView::focusInEvent(QFocusEvent* AEvent) {
    QTreeView::focusInEvent(AEvent);
    // The selection colour and the focus frame depend on the focus.
    viewport()->update();
    FFrozen->viewport()->update();
}

void TResultTreeView::focusOutEvent(QFocusEvent* AEvent) {
    QTreeView::focusOutEvent(AEvent);
    viewport()->update();
    FFrozen->viewport()->update();
}

int TResultTreeView::ClampedWidth(int AColumn, int AWidth) const {
    if (AColumn < 0)
        return AWidth;
    const auto c = static_cast<std::size_t>(AColumn);
    if (c < FMaxWidths.size() && FMaxWidths[c] > 0)
        AWidth = std::min(AWidth, FMaxWidths[c]);
    if (c < FMinWidths.size())
        AWidth = std::max(AWidth, FMinWidths[c]);
    return AWidth;
}

void TResultTreeView::UpdateSpringColumns() {
    const int width = viewport()->width();
    const int change = width - FLastWidth;
    const bool first = FLastWidth == 0;
    FLastWidth = width;
    if (first || change == 0)
        return;
    std::vector<int> springs;
    for (int c = 0; c < FModel->ColumnCount(); ++c)
        if (static_cast<std::size_t>(c) < FSpring.size() && FSpring[static_cast<std::size_t>(c)] && !isColumnHidden(c))
            springs.push_back(c);
    if (springs.empty())
        return;
    // Each spring column takes change / n; what does not make a whole pixel
    // stays with the column (counted in n-ths) until it does.
    const int n = static_cast<int>(springs.size());
    const int sign = change < 0 ? -1 : 1;
    FSpringRest.resize(std::max(FSpringRest.size(), FSpring.size()), 0);
    for (int c : springs) {
        int& rest = FSpringRest[static_cast<std::size_t>(c)];
        const int units = rest + std::abs(change);
        rest = units % n;
        if (const int pixels = units / n; pixels > 0)
            header()->resizeSection(c, ClampedWidth(c, columnWidth(c) + sign * pixels));
    }
}

void TResultTreeView::SetHeaderHeight(int AHeight) {
    FThread.check();
    header()->setFixedHeight(AHeight);
    UpdateFrozenGeometry();
}

void TResultTreeView::SetMinimumWidth(int AColumn, int AWidth) {
    FThread.check();
    if (AColumn < 0)
        return;
    if (FMinWidths.size() <= static_cast<std::size_t>(AColumn))
        FMinWidths.resize(static_cast<std::size_t>(AColumn) + 1, 0);
    FMinWidths[static_cast<std::size_t>(AColumn)] = AWidth;
}

void TResultTreeView::SetMaximumWidth(int AColumn, int AWidth) {
    FThread.check();
    if (AColumn < 0)
        return;
    if (FMaxWidths.size() <= static_cast<std::size_t>(AColumn))
        FMaxWidths.resize(static_cast<std::size_t>(AColumn) + 1, 0);
    FMaxWidths[static_cast<std::size_t>(AColumn)] = AWidth;
}

void TResultTreeView::SetSpring(int AColumn, bool ASpring) {
    FThread.check();
    if (AColumn < 0)
        return;
    if (FSpring.size() <= static_cast<std::size_t>(AColumn)) {
        FSpring.resize(static_cast<std::size_t>(AColumn) + 1, false);
        FSpringRest.resize(FSpring.size(), 0);
    }
    FSpring[static_cast<std::size_t>(AColumn)] = ASpring;
    FSpringRest[static_cast<std::size_t>(AColumn)] = 0;
}

std::vector<int> TResultTreeView::SelectedRows() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TResultTreeView::FocusedRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TResultTreeView::SelectOnly(int ARow) {
    FThread.check();
    selectionModel()->clearSelection();
    if (ARow < 0 || ARow >= FModel->RowCount()) {
        viewport()->update();
        return;
    }
    const QModelIndex at = FModel->index(ARow, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(at);
    viewport()->update();
    FFrozen->viewport()->update();
}

void TResultTreeView::drawRow(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const {
    QTreeView::drawRow(APainter, AOption, AIndex);
    // Beyond the last column: the tree's colour and a black closing line.
    const int x = FMaxW - horizontalOffset();
    if (x < AOption.rect.right()) {
        APainter->fillRect(QRect(QPoint(x, AOption.rect.top()), AOption.rect.bottomRight()),
                           palette().color(QPalette::Base));
        APainter->setPen(Qt::black);
        APainter->drawLine(x, AOption.rect.top(), x, AOption.rect.bottom());
    }
}

void TResultTreeView::ShowCellHint(QTreeView& AView, const QHelpEvent& AHelp) {
    const QModelIndex at = AView.indexAt(AHelp.pos());
    if (at.isValid()) {
        const std::string text = FModel->CellText(at.row(), at.column());
        // Shown only when the text is wider than its column.
        const int a = fontMetrics().averageCharWidth();
        if (AView.columnWidth(at.column()) < TextUnits(text) * (a + 1) + 3) {
            const std::string hint = ResultCellHint(text);
            if (FHint->isVisible() && FHintCell == at && hint == FLastHint)
                return;  // already shown (or sliding in) for this cell
            FLastHint = hint;
            FHintCell = at;
            core::ui::SetOutsideText(FHint, resultTreeQ(FLastHint));
            const QSize full = FHint->sizeHint();
            FHint->setGeometry(QRect(AHelp.globalPos() + QPoint(2, 16), QSize(full.width(), 1)));
            FHint->show();
            FHint->raise();
            FHintSlide->stop();
            FHintSlide->setStartValue(1);
            FHintSlide->setEndValue(full.height());
            FHintSlide->start();
            return;
        }
    }
    FLastHint.clear();
    HideHint();
}

void TResultTreeView::HideHint() {
    FHintSlide->stop();
    FHint->hide();
    FHintCell = QPersistentModelIndex();
}

bool TResultTreeView::viewportEvent(QEvent* AEvent) {
    if (AEvent->type() == QEvent::ToolTip) {
        ShowCellHint(*this, *static_cast<QHelpEvent*>(AEvent));
        return true;
    }
    return QTreeView::viewportEvent(AEvent);
}

bool TResultTreeView::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const bool frozen = AWatched == FFrozen->viewport();
    if (frozen || AWatched == viewport()) {
        switch (AEvent->type()) {
            case QEvent::ToolTip:
                // The fixed columns lie over the tree: their cells hint the same way.
                if (frozen) {
                    ShowCellHint(*FFrozen, *static_cast<QHelpEvent*>(AEvent));
                    return true;
                }
                break;
            case QEvent::MouseMove:
                if (FHint->isVisible()) {
                    const QTreeView& view = frozen ? *FFrozen : static_cast<const QTreeView&>(*this);
                    if (view.indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint()) != FHintCell)
                        HideHint();
                }
                break;
            case QEvent::Leave:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
                HideHint();
                break;
            default:
                break;
        }
    }
    return QTreeView::eventFilter(AWatched, AEvent);
}

}  // namespace screener::pages
