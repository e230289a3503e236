/*
 * Puts a data grid into a Qt scroll area: the grid keeps the cells and paints them, the view
 * supplies the surface, the input and the editors. The grid calls back through hooks the
 * constructor sets; an invalidation only marks the surface dirty, and the next paint event has it
 * redrawn and copied out. The scroll bars count rows and columns and are set from the grid. One
 * editor at a time lies over a cell: showEditor fills it from the grid's request and closeEditor
 * hands the value back. Some callbacks may free the view, so those paths hold a QPointer to it.
 */
#include "widgets/grid/F9DataGridView.h"

#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/gfx/Canvas.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVariant>

namespace widgets {

using core::VirtualKeyFromQt;
namespace vk = core::vk;

namespace {

// The length comes from the string, so a zero byte inside it does not end the text.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::string us(const QString& s) { return s.toStdString(); }

void openWebLink(const std::string& text) {
    // Only web pages open, in the desktop's browser; never a program or file.
    if (!TZrF9DataGrid::IsWebLink(text))
        return;
    // The parsed address is tested again because it, not the text, is what gets opened. StrictMode
    // makes a malformed address invalid where Qt would otherwise mend it.
    const QUrl url(qs(text).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

}  // namespace

// Takes over the grid it is given, or makes a plain one when given null, so grid_ is never null
// afterwards.
TZrF9DataGridView::TZrF9DataGridView(QWidget* parent, std::unique_ptr<TZrF9DataGrid> grid)
    : QAbstractScrollArea(parent),
      grid_(grid ? std::move(grid) : std::make_unique<TZrF9DataGrid>()),
      surface_(viewport()) {
    // The default opener; the owner may replace it, or clear it so that links do nothing.
    linkOpener = openWebLink;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends moves only while a button is down, and the pointer would not
    // change over a link.
    viewport()->setMouseTracking(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resize(grid_->Width(), grid_->Height());

    grid_->onInvalidate = [this](int, int) {
        // Repaints merge: the surface is redrawn once at the next paint.
        dirty_ = true;
        viewport()->update();
    };
    grid_->onEditorRequest = [this](const TInplaceEditorRequest& req) { showEditor(req); };
    grid_->onOpenLink = [this](const std::string& text) {
        if (linkOpener)
            linkOpener(text);
    };
    grid_->onSizingLine = [this](int pos, bool vertical) { drawSizingLine(pos, vertical); };
    // Cleared here, so a handler for it has to be set after the view is made.
    grid_->OnSizeChange = nullptr;
}

// The hooks capture this view, so they are taken off before its members go; nothing the grid does
// while it is being freed can call back.
TZrF9DataGridView::~TZrF9DataGridView() {
    grid_->onInvalidate = nullptr;
    grid_->onEditorRequest = nullptr;
    grid_->onOpenLink = nullptr;
    grid_->onSizingLine = nullptr;
}

void TZrF9DataGridView::refresh() {
    thread_.check();
    // The grid updates first, because the ranges of the scroll bars come from its counts.
    grid_->Update();
    updateScrollBars();
    dirty_ = true;
    viewport()->update();
}

void TZrF9DataGridView::updateScrollBars() {
    // Setting a range or value makes Qt call scrollContentsBy; the flag tells it that the grid
    // already stands there and must not be scrolled again.
    syncingScroll_ = true;
    TZrF9DataGrid& g = *grid_;
    const int rows = g.RowCount(), fixedRows = g.FixedRows();
    // At least one, so that the page step is never zero in a view too low for a single row.
    const int visRows = std::max(g.VisibleRowCount(), 1);
    // With 100 rows, one fixed and 20 visible the bar runs from 1 to 80, and at 80 the rows 80 to
    // 99 fill the view. When all rows fit, both ends are equal and the bar hides.
    verticalScrollBar()->setRange(fixedRows, std::max(fixedRows, rows - visRows));
    verticalScrollBar()->setPageStep(visRows);
    verticalScrollBar()->setValue(g.TopRow());
    const int cols = g.ColCount(), fixedCols = g.FixedCols();
    const int visCols = std::max(g.VisibleColCount(), 1);
    horizontalScrollBar()->setRange(fixedCols, std::max(fixedCols, cols - visCols));
    horizontalScrollBar()->setPageStep(visCols);
    horizontalScrollBar()->setValue(g.LeftCol());
    syncingScroll_ = false;
}

void TZrF9DataGridView::render() {
    const QSize size = viewport()->size();
    if (surface_.bitmap().width() != size.width() || surface_.bitmap().height() != size.height())
        surface_.resize(size.width(), size.height());
    // Told before painting, as the grid decides from it which cells are visible.
    grid_->SetClientSize(size.width(), size.height());
    // Cells that grow while painting change the layout: paint again (a few
    // rounds at most, as every round only widens).
    for (int round = 0; round < 3; ++round) {
        auto canvas = surface_.canvas();
        // Paint answers true when a cell grew. The canvas is taken afresh for each round and let
        // go at its end.
        if (!grid_->Paint(*canvas))
            break;
    }
    // Cleared last, so an invalidation raised by the painting itself does not cause another
    // redraw.
    dirty_ = false;
}

// Draws into the surface at once, without waiting for Qt's paint event; nothing is copied to the
// viewport here.
void TZrF9DataGridView::paintNow() {
    thread_.check();
    updateScrollBars();
    render();
}

void TZrF9DataGridView::paintEvent(QPaintEvent* e) {
    core::Guarded(this, [&] {
        if (dirty_ || surface_.bitmap().width() != viewport()->width() ||
            surface_.bitmap().height() != viewport()->height()) {
            render();
            // Set again after the redraw, since cells that grew while painting change how many
            // rows and columns fit.
            updateScrollBars();
        }
        QPainter p(viewport());
        surface_.paint(p, e->region());
    });
}

void TZrF9DataGridView::resizeEvent(QResizeEvent* e) {
    core::Guarded(this, [&] {
        QAbstractScrollArea::resizeEvent(e);
        // The order matters: FillClient spreads the columns over the client size set just before
        // it, and the scroll bars then count what fits with the new widths.
        grid_->SetBounds(width(), height());
        grid_->SetClientSize(viewport()->width(), viewport()->height());
        if (grid_->IsFullFillClient())
            grid_->FillClient();
        updateScrollBars();
        dirty_ = true;
    });
}

// Qt calls this for each change of a scroll bar. The distances only tell the direction; the new
// position is read from the bars.
void TZrF9DataGridView::scrollContentsBy(int dx, int dy) {
    core::Guarded(this, [&] {
        if (syncingScroll_)
            return;
        // The editor lies over a cell that is about to move away, so it closes first and keeps
        // what was typed.
        closeEditor(true);
        // Worked out after the editor has closed, because storing its value may invalidate the
        // grid, and a stale surface must not be moved by pixel copy.
        const bool surfaceCurrent = !dirty_ && surface_.bitmap().width() == viewport()->width() &&
                                    surface_.bitmap().height() == viewport()->height();
        if (dx == 0 && dy != 0 && surfaceCurrent) {
            // Vertical scrolling moves the rows by pixel copy and paints only
            // the rows that scroll in.
            bool grew = false;
            {
                auto canvas = surface_.canvas();
                grew = grid_->ScrollTopRow(*canvas, surface_.bitmap(), verticalScrollBar()->value());
            }
            // When a newly painted row widened a column, the rows that were only copied are laid
            // out wrongly, so the next paint redraws everything.
            dirty_ = grew;
            viewport()->update();
            return;
        }
        grid_->SetTopRow(verticalScrollBar()->value());
        grid_->SetLeftCol(horizontalScrollBar()->value());
        dirty_ = true;
        viewport()->update();
    });
}

void TZrF9DataGridView::mousePressEvent(QMouseEvent* e) {
    core::Guarded(this, [&] {
        grid_->Focused = hasFocus();
        const QPoint p = e->position().toPoint();
        grid_->MouseDown(p.x(), p.y(), e->button() == Qt::LeftButton);
    });
}

void TZrF9DataGridView::mouseMoveEvent(QMouseEvent* e) {
    core::Guarded(this, [&] {
        const QPoint p = e->position().toPoint();
        // While the grid is in another state, such as sizing, moves belong to it. Otherwise a move
        // only chooses the pointer's shape.
        if (grid_->GridState() != gsNormal) {
            grid_->MouseMove(p.x(), p.y());
            return;
        }
        viewport()->setCursor(grid_->IsOverLink(p.x(), p.y()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
}

void TZrF9DataGridView::mouseReleaseEvent(QMouseEvent* e) {
    core::Guarded(this, [&] {
        // A click's handler may free this view (its owner lays out afresh):
        // nothing of it is touched once it went.
        const QPointer<TZrF9DataGridView> alive(this);
        const QPoint p = e->position().toPoint();
        const bool left = e->button() == Qt::LeftButton;
        grid_->MouseUp(p.x(), p.y(), left);
        if (!alive)
            return;
        if (left) {
            // The click is raised on release and for the left button alone, after MouseUp, so its
            // handler finds the grid done with the release.
            grid_->Click();
            if (!alive)
                return;
        }
        updateScrollBars();
    });
}

void TZrF9DataGridView::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this in place of the second press: a double click gives the grid one MouseDown but
    // two MouseUp calls.
    core::Guarded(this, [&] { grid_->DblClick(); });
}

// Tells whether a key would open an editor. Ctrl, Alt and Meta leave the key to shortcuts, while
// Shift is let through because it types capitals.
bool TZrF9DataGridView::opensEditor(const QKeyEvent& e) const {
    if (shown_ || (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
        !grid_->CanShowEditor())
        return false;
    return e.key() == Qt::Key_F2 || (!e.text().isEmpty() && e.text().at(0).isPrint());
}

bool TZrF9DataGridView::event(QEvent* e) {
    // Accepting the override keeps a shortcut on the same key, such as F2 or a plain letter, from
    // taking it; Qt then delivers it as an ordinary key press.
    if (e->type() == QEvent::ShortcutOverride && opensEditor(*static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void TZrF9DataGridView::keyPressEvent(QKeyEvent* e) {
    core::Guarded(this, [&] { keyDown(VirtualKeyFromQt(*e), e); });
}

// Moves a copy of the current cell and brings it inside the grid only at the end, so the cases
// need no checks of their own.
void TZrF9DataGridView::keyDown(std::uint16_t key, QKeyEvent* e) {
    TZrF9DataGrid& g = *grid_;
    int c = g.Col(), r = g.Row();
    const int page = std::max(g.VisibleRowCount(), 1);
    switch (key) {
        case vk::Up:
            --r;
            break;
        case vk::Down:
            ++r;
            break;
        case vk::Left:
            --c;
            break;
        case vk::Right:
            ++c;
            break;
        case vk::Prior:
            r -= page;
            break;
        case vk::Next:
            r += page;
            break;
        case vk::F1 + 1:  // F2
        case vk::Return:
            g.ShowEditor();
            return;
        default:
            // Typing on a cell opens the draw grid's own editor with that text.
            if ((g.Options() & go(goEditing)) && !e->text().isEmpty() && e->text().at(0).isPrint()) {
                // The grid's request comes back through onEditorRequest, so after this call shown_
                // and request_ tell which editor opened.
                g.ShowEditor();
                if (shown_ == edit_ && request_.baseEditor) {
                    // The typed character replaces the cell's text, as typing over a selection
                    // would. Other kinds of editor fall through to the base class.
                    edit_->setText(e->text());
                    return;
                }
            }
            QAbstractScrollArea::keyPressEvent(e);
            return;
    }
    // With 100 rows, one fixed and a page of 20, Prior on row 5 gives -15 and ends on row 1. The
    // inner max keeps the upper bound from falling below the lower one in a grid of fixed rows
    // only, which std::clamp does not allow.
    r = std::clamp(r, g.FixedRows(), std::max(g.RowCount() - 1, g.FixedRows()));
    c = std::clamp(c, g.FixedCols(), std::max(g.ColCount() - 1, g.FixedCols()));
    // With top row 1 and a page of 20, row 21 is the first one below the view; the top becomes 2,
    // and row 21 is the last shown.
    if (r >= g.TopRow() + page)
        g.SetTopRow(r - page + 1);
    // The focus change's handler may free this view.
    const QPointer<TZrF9DataGridView> alive(this);
    g.FocusCell(c, r);
    if (alive)
        updateScrollBars();
}

void TZrF9DataGridView::focusInEvent(QFocusEvent* e) {
    core::Guarded(this, [&] {
        QAbstractScrollArea::focusInEvent(e);
        // The grid paints by this flag, so the whole surface is redrawn when it changes.
        grid_->Focused = true;
        dirty_ = true;
        viewport()->update();
    });
}

void TZrF9DataGridView::focusOutEvent(QFocusEvent* e) {
    core::Guarded(this, [&] {
        QAbstractScrollArea::focusOutEvent(e);
        // Opening an editor leads here too, since the focus moves from the view to its child;
        // closeEditor brings it back.
        grid_->Focused = false;
        dirty_ = true;
        viewport()->update();
    });
}

void TZrF9DataGridView::drawSizingLine(int pos, bool vertical) {
    // Drawn straight into the surface with XOR and shown at once; drawing it
    // again takes it away.
    auto c = surface_.canvas();
    // XOR with white inverts a pixel and a second pass restores it: 0x336699 becomes 0xCC9966 and
    // then 0x336699 again. So the grid must ask for the same position twice, with no redraw
    // between.
    c->setRop2(gfx::Rop2::Xor);
    // The gaps of the dotted pen stay untouched, so they need no restoring.
    c->setBkMode(gfx::BkMode::Transparent);
    c->setPen(gfx::Pen{gfx::PenStyle::Dot, 1, 0xFFFFFF});
    const gfx::Rect area = surface_.bitmap().rect();
    gfx::Rect dirty;
    if (vertical) {
        c->moveTo({pos, 0});
        c->lineTo({pos, area.bottom});
        dirty = {pos, 0, pos + 1, area.bottom};
    } else {
        c->moveTo({0, pos});
        c->lineTo({area.right, pos});
        dirty = {0, pos, area.right, pos + 1};
    }
    // The canvas is let go before the strip, one pixel wide, is copied to the screen.
    c.reset();
    surface_.flush(dirty);
}

// --- in-place editors ---------------------------------------------------------------------

void TZrF9DataGridView::showEditor(const TInplaceEditorRequest& req) {
    // The open editor must give its value back before request_ is overwritten, because closeEditor
    // reads from there which cell it belongs to.
    closeEditor(true);
    if ((req.kind == gctNormal && !req.baseEditor) || !req.column)
        return;
    // Kept as a copy, since closing needs the node, column and kind long after the grid's call has
    // returned.
    request_ = req;
    const QRect rect(req.rect.left, req.rect.top, req.rect.width(), req.rect.height());
    QWidget* w = nullptr;
    switch (req.kind) {
        case gctNormal: {
            // The draw grid's own editor: a plain line edit over the cell.
            if (!edit_) {
                // Editors are made on first use and then reused; the viewport owns them. The
                // filter brings their keys and focus changes to editorEvent.
                edit_ = new QLineEdit(viewport());
                edit_->setFrame(false);
                edit_->installEventFilter(this);
            }
            if (button_)
                button_->hide();
            // The same line edit also serves the number and button kinds, so everything those may
            // have changed is set back: margins, length, read-only state and context menu.
            edit_->setTextMargins(0, 0, 0, 0);
            edit_->setMaxLength(32767);
            edit_->setReadOnly(false);
            edit_->setContextMenuPolicy(Qt::DefaultContextMenu);
            edit_->setText(qs(req.text));
            edit_->setGeometry(rect);
            edit_->selectAll();
            w = edit_;
            break;
        }
        case gctCombo: {
            if (!combo_) {
                combo_ = new QComboBox(viewport());
                combo_->setMaxVisibleItems(6);
                combo_->installEventFilter(this);
            }
            combo_->clear();
            // A cell may bring its own list and index; otherwise the list is the column's, and the
            // column must then be a combo column, as the cast does not check it.
            if (req.perCell) {
                for (const std::string& item : req.items)
                    combo_->addItem(qs(item));
                combo_->setCurrentIndex(req.itemIndex);
            } else {
                const auto* col = static_cast<const TZrF9DataGridComboColumn*>(req.column);
                for (const std::string& item : col->DropDownList)
                    combo_->addItem(qs(item));
                // With no node behind the cell nothing is selected, which is -1 for a combo box.
                combo_->setCurrentIndex(req.node ? TZrF9DataGrid::ComboIndex(col->DropDownList, req.text) : -1);
            }
            // 100 pixels are taken off the rectangle's height: 120 gives a box of 20, and 100 or
            // less gives 1 and not zero.
            combo_->setGeometry(rect.x(), rect.y(), rect.width(), std::max(rect.height() - 100, 1));
            w = combo_;
            break;
        }
        case gctDatePicker: {
            if (!date_) {
                date_ = new QDateEdit(viewport());
                date_->setCalendarPopup(true);
                date_->installEventFilter(this);
            }
            QDate d;
            if (req.perCell) {
                date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
                // A cell's own date is a count of days from 30 December 1899, so 45000 opens on 15
                // March 2023. A fraction is cut off.
                d = QDate(1899, 12, 30).addDays(static_cast<qint64>(req.date));
            } else {
                const auto* col = static_cast<const TZrF9DataGridDatePickerColumn*>(req.column);
                date_->setDisplayFormat(qs(col->DateFormat));
                d = QDate::fromString(qs(req.text), qs(col->DateFormat));
            }
            // No node, or text that does not parse in the column's format, opens on today's date.
            if (!req.node || !d.isValid())
                d = QDate::currentDate();
            date_->setDate(d);
            date_->setGeometry(rect);
            w = date_;
            break;
        }
        case gctSpinEdit: {
            if (!spin_) {
                spin_ = new QSpinBox(viewport());
                spin_->setFrame(false);
                spin_->installEventFilter(this);
            }
            if (req.perCell) {
                // The range goes in before the value, because a spin box clamps what it is given
                // to the range it has at that moment.
                spin_->setRange(req.spinMin, req.spinMax);
                spin_->setSingleStep(1);
                spin_->setValue(TZrF9DataGrid::SpinEditValue(req.text, req.spinMin));
            } else {
                const auto* col = static_cast<const TZrF9DataGridSpinEditColumn*>(req.column);
                spin_->setRange(col->MinValue, col->MaxValue);
                spin_->setSingleStep(col->Increment);
                spin_->setValue(req.node ? TZrF9DataGrid::SpinEditValue(req.text, col->MinValue) : col->MinValue);
            }
            spin_->setGeometry(rect);
            spin_->selectAll();
            w = spin_;
            break;
        }
        case gctMemo: {
            if (!memo_) {
                memo_ = new QPlainTextEdit(viewport());
                memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
                memo_->installEventFilter(this);
            }
            memo_->setPlainText(req.node ? qs(req.text) : QString());
            // A read-only memo still opens, for reading; closeEditor then gives nothing back.
            memo_->setReadOnly(req.readOnly);
            memo_->setGeometry(rect);
            w = memo_;
            break;
        }
        case gctEdit:
        case gctNumberEdit:
        case gctBtnEdit: {
            if (!edit_) {
                edit_ = new QLineEdit(viewport());
                edit_->setFrame(false);
                edit_->installEventFilter(this);
            }
            // The request's own limit counts when it is above zero; otherwise a button edit takes
            // 32767 characters and the others 25. It is set before the text, which Qt cuts to the
            // limit.
            edit_->setMaxLength(req.maxLength > 0 ? req.maxLength : req.kind == gctBtnEdit ? 32767 : 25);
            QString text = req.node ? qs(req.text) : QString();
            if (req.kind == gctNumberEdit) {
                const auto* col = static_cast<const TZrF9DataGridNumberEditColumn*>(req.column);
                // The edit shows the number in the column's format, and NumberEditStored turns it
                // back on closing.
                text = req.node ? qs(TZrF9DataGrid::NumberEditShown(req.text, col->FormatString)) : QStringLiteral("0");
            }
            edit_->setReadOnly(req.kind == gctBtnEdit &&
                               static_cast<const TZrF9DataGridButtonEditColumn*>(req.column)->EditReadOnly);
            edit_->setText(text);
            edit_->setGeometry(rect);
            edit_->selectAll();
            edit_->setContextMenuPolicy(edit_->isReadOnly() ? Qt::NoContextMenu : Qt::DefaultContextMenu);
            if (req.kind == gctBtnEdit) {
                if (!button_) {
                    button_ = new QToolButton(edit_);
                    button_->setText(QStringLiteral("..."));
                    // A click on the button leaves the focus in the edit, so typing goes on there.
                    button_->setFocusPolicy(Qt::NoFocus);
                    QObject::connect(button_, &QToolButton::clicked, this, [this] {
                        core::Guarded(this, [&] {
                            // Connected once but used for each button column in turn, so the
                            // column is taken from the current request at the time of the click.
                            auto* col = static_cast<TZrF9DataGridButtonEditColumn*>(request_.column);
                            if (col && request_.kind == gctBtnEdit && col->OnBtnClick)
                                col->OnBtnClick(edit_);
                        });
                    });
                }
                // A square as high as the row at the right end: in a cell of 120 by 20 it starts
                // at 100. The edit's right margin of 20 keeps the text from running under it.
                const int side = std::max(rect.height(), 1);
                button_->setGeometry(rect.width() - side, 0, side, side);
                button_->show();
                edit_->setTextMargins(0, 0, side, 0);
            } else if (button_) {
                button_->hide();
                edit_->setTextMargins(0, 0, 0, 0);
            }
            w = edit_;
            break;
        }
        default:
            return;
    }
    if (req.perCell && req.hasColors) {
        QPalette pal = w->palette();
        // These colours hold red in the low byte, so 0x0000FF gives QColor(255, 0, 0).
        pal.setColor(QPalette::Base, QColor(req.color & 0xFF, (req.color >> 8) & 0xFF, (req.color >> 16) & 0xFF));
        pal.setColor(QPalette::Text,
                     QColor(req.fontColor & 0xFF, (req.fontColor >> 8) & 0xFF, (req.fontColor >> 16) & 0xFF));
        w->setPalette(pal);
    }
    // Set before the focus moves, as editorEvent knows the open editor by this pointer.
    shown_ = w;
    w->show();
    w->setFocus();
    if (grid_->OnEditEnter)
        grid_->OnEditEnter(w);
}

// Closes the open editor; with commit its value goes back to the grid, without it the cell keeps
// its text. Calling it with nothing open does nothing.
void TZrF9DataGridView::closeEditor(bool commit) {
    if (!shown_ || closing_)
        return;
    closing_ = true;
    QWidget* w = shown_;
    // Cleared before anything else happens: hiding the editor or storing its value may lead back
    // here, and the second call must find nothing to close.
    shown_ = nullptr;
    {
        // The editor closes however the value's way back ends (a subclass
        // may refuse the text): a half-closed editor would never close again.
        struct Finish {
            TZrF9DataGridView& view;
            QWidget* editor;
            bool base;
            ~Finish() {
                // Only the draw grid's own editor is the grid's to hide; the other kinds are known
                // to the view alone.
                if (base)
                    view.grid_->HideEditor();
                editor->hide();
                // Reset only here, after the value has gone back, as the code below still reads
                // the request.
                view.request_ = TInplaceEditorRequest{};
                view.closing_ = false;
            }
        } finish{*this, w, request_.baseEditor};
        if (request_.baseEditor) {
            // This editor's text goes back by column and row, while the other kinds go by node and
            // column through EditorDone.
            if (commit)
                grid_->SetEditText(request_.col, request_.row, us(edit_->text()));
        } else if (commit && !request_.readOnly && request_.node && request_.column) {
            // A read-only editor (a memo shown for reading) gives nothing back.
            std::string value;
            if (w == combo_) {
                value = us(combo_->currentText());
            } else if (w == date_ && request_.perCell) {
                // The reverse of the count in showEditor: 15 March 2023 goes back as "45000".
                value = std::to_string(QDate(1899, 12, 30).daysTo(date_->date()));
            } else if (w == date_) {
                const auto* col = static_cast<const TZrF9DataGridDatePickerColumn*>(request_.column);
                value = us(date_->date().toString(qs(col->DateFormat)));
            } else if (w == spin_) {
                value = std::to_string(spin_->value());
            } else if (w == memo_) {
                // The edit separates lines with a single line feed, while the cell gets carriage
                // return and line feed: "a\nb" is stored as "a\r\nb".
                value = us(memo_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            } else if (request_.kind == gctNumberEdit && !request_.perCell) {
                const auto* col = static_cast<const TZrF9DataGridNumberEditColumn*>(request_.column);
                value = TZrF9DataGrid::NumberEditStored(us(edit_->text()), col->FormatString);
            } else {
                value = us(edit_->text());
            }
            grid_->EditorDone(request_.node, request_.column, value);
        }
    }
    // Runs with the editor already hidden and the view ready for another one; the widget itself
    // lives on for reuse. An exception from storing the value skips this and the focus change.
    if (grid_->OnEditExit)
        grid_->OnEditExit(w);
    setFocus();
}

QVariant TZrF9DataGridView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // A negative x means that there is no caret. Otherwise the input method gets its place one
    // pixel wide and a row high, moved from viewport to widget coordinates.
    const gfx::Point p = grid_->CaretPos();
    if (query == Qt::ImCursorRectangle && p.x >= 0)
        return QRect(viewport()->mapTo(this, QPoint(p.x, p.y)), QSize(1, grid_->DefaultRowHeight()));
    return QAbstractScrollArea::inputMethodQuery(query);
}

bool TZrF9DataGridView::eventFilter(QObject* watched, QEvent* e) {
    bool eaten = false;
    // An event whose handling failed goes no further (a failed Enter would
    // otherwise reach the grid and open the editor again).
    if (!core::Guarded(this, [&] { eaten = editorEvent(watched, e); }))
        return true;
    return eaten || QAbstractScrollArea::eventFilter(watched, e);
}

// Handles the open editor's events and answers true for one that must go no further; events of
// editors that are not open pass through.
bool TZrF9DataGridView::editorEvent(QObject* watched, QEvent* e) {
    if (watched == shown_ || (shown_ && watched->parent() == shown_)) {
        if (e->type() == QEvent::ShortcutOverride && shown_ == edit_ &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            // The edit's Escape is the grid's (below), not the page's.
            e->accept();
            return true;
        }
        if (e->type() == QEvent::FocusOut) {
            // Focus moving into the editor's own popup keeps it open.
            if (QWidget* f = QApplication::focusWidget(); f && (f == shown_ || shown_->isAncestorOf(f)))
                return false;
            // Leaving the editor for another control keeps what was typed.
            closeEditor(true);
        } else if (e->type() == QEvent::KeyPress && shown_ == edit_) {
            // Only the line edit's keys are taken over; the other editors handle their own, so
            // Return in a memo starts a new line.
            auto* k = static_cast<QKeyEvent*>(e);
            const std::uint16_t key = VirtualKeyFromQt(*k);
            if (key == vk::Return) {
                closeEditor(true);
                // Eaten, because a Return that went on to the view would open the editor again at
                // once.
                return true;
            }
            if (key == vk::Escape && request_.baseEditor) {
                closeEditor(false);  // the cell keeps its text
                return true;
            }
            if (key == vk::Escape) {
                // Back to the cell's text, then closed as usual: the cell keeps
                // its value (a number comes back in its format).
                QString text;
                if (request_.node && request_.column) {
                    text = qs(request_.text);
                    if (request_.kind == gctNumberEdit)
                        text = qs(TZrF9DataGrid::NumberEditShown(
                            request_.text,
                            static_cast<const TZrF9DataGridNumberEditColumn*>(request_.column)->FormatString));
                }
                edit_->setText(text);
                // Closed with commit, so unlike the base editor above the grid still gets its
                // EditorDone call, with the cell's own text.
                closeEditor(true);
                return true;
            }
            if (request_.kind == gctNumberEdit && !k->text().isEmpty()) {
                // Digits, '.' and backspace edit the number; any other
                // character moves on to the next control first.
                const QChar ch = k->text().at(0);
                // After "12" an "a" closes the edit with 12 in it. Keys without text, such as the
                // arrows, never get this far and move the caret as usual.
                if (!ch.isDigit() && ch != QLatin1Char('.') && key != vk::Back)
                    closeEditor(true);
            }
        }
    }
    return false;
}

}  // namespace widgets
