/*
 * Puts a report grid model on screen as Qt widgets: the grid view, its memo pop-up and filter
 * list, a name and value panel beside it, and a window for reading long texts. The view turns a
 * mouse, wheel or key event into a column and row, passes these to the model and paints the
 * model's new state into an off-screen surface, from which paint events are served. A model change
 * therefore shows once Redraw has run. The detail panel has a model of its own that points at the
 * view's grid, and it borrows the view's memo pop-up and the grid's callbacks, so the view has to
 * stay alive while the panel is in use. Model calls wrapped in Safely log a standard exception,
 * and the painting after them still takes place.
 */
#include "reportcentre/ui/URCGridViews.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/paths/Paths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "core/contracts/ZrExceptions.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "platform/gfx/ImageCanvas.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/ReportGridPaint.h"

namespace reportcentre::ui {

namespace {

// Pointer and length are passed, so a text with a zero byte inside is converted whole. U is the
// way back; both sides are UTF-8.
QString Q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string U(const QString& AText) { return AText.toUtf8().toStdString(); }

// Pulls a pop-up of ASize at AGlobal back onto the screen, keeping the
// scroll bars' 19 pixels free.
QPoint OnScreen(QPoint AGlobal, QSize ASize, bool AVertical, bool AHorizontal) {
    // No screen is found for a point outside all of them, for instance in the gap between monitors
    // of different heights; the primary screen then sets the limits.
    const QScreen* screen = QApplication::screenAt(AGlobal);
    if (!screen)
        screen = QApplication::primaryScreen();
    if (!screen)
        return AGlobal;
    const QRect area = screen->availableGeometry();
    // Example: on a screen whose right() is 1919, a pop-up 384 wide with a vertical bar counts as
    // 403, so an x of 1800 becomes 1516.
    const int w = ASize.width() + (AVertical ? 19 : 0), h = ASize.height() + (AHorizontal ? 19 : 0);
    // The lower limit is applied last: a pop-up larger than the screen sticks to the left or top
    // edge and runs over at the other side, which keeps its beginning readable.
    return {std::max(area.left(), std::min(AGlobal.x(), area.right() - w)),
            std::max(area.top(), std::min(AGlobal.y(), area.bottom() - h))};
}

}  // namespace

// --- memo pop-up -------------------------------------------------------------------

TfrmURCMemoPopUpForm::TfrmURCMemoPopUpForm(QWidget* AParent)
    : QWidget(AParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TfrmURCMemoPopUpForm");
    resize(384, 207);
    setStyleSheet("TfrmURCMemoPopUpForm { border: 1px solid black; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    FMemo = new QPlainTextEdit(this);
    FMemo->setReadOnly(true);
    FMemo->setFrameShape(QFrame::NoFrame);
    FMemo->setStyleSheet("background: #E6F2F2;");
    layout->addWidget(FMemo, 1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(29);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(8, 0, 4, 0);
    FProgress = new QLabel("Loading...", bottom);
    FProgress->hide();
    row->addWidget(FProgress);
    row->addStretch(1);
    FButton = new QPushButton("Cl&ose", bottom);
    FButton->setFixedSize(80, 22);
    FButton->setDefault(true);
    row->addWidget(FButton);
    layout->addWidget(bottom);
    // The progress label is hidden with the window, because the same pop-up object is shown again
    // for the next memo.
    QObject::connect(FButton, &QPushButton::clicked, this, [this] {
        FProgress->hide();
        close();
    });
}

void TfrmURCMemoPopUpForm::ShowAt(QPoint AGlobal, bool AVerticalBar, bool AHorizontalBar) {
    FThread.check();
    // Moved before it is shown, so the window doesn't appear at its old place first.
    move(OnScreen(AGlobal, size(), AVerticalBar, AHorizontalBar));
    show();
    raise();
    // The pop-up has to become the active window: changeEvent hides it when it loses the
    // activation, and a window that was not active has none to lose.
    activateWindow();
}

void TfrmURCMemoPopUpForm::changeEvent(QEvent* AEvent) {
    // Hidden, not freed, once it loses the focus.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        hide();
    // The event arrives both on gaining and on losing the activation, hence the isActiveWindow
    // test above. The base class gets it in either case.
    QWidget::changeEvent(AEvent);
}

// --- text editor -------------------------------------------------------------------

std::string LinkedHtml(const std::string& AText) {
    // pre-wrap keeps the line breaks and runs of blanks of the text, yet lets long lines wrap at
    // the window's width.
    std::string out = "<pre style=\"white-space: pre-wrap\">";
    const auto escape = [&](std::string_view APart) { out += core::XmlEscapeText(APart); };
    // A web address runs from "http://" or "https://" to the first blank,
    // control character, quote or angle bracket.
    const auto ends = [](unsigned char c) { return c <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>'; };
    std::size_t at = 0;
    while (at < AText.size()) {
        std::size_t start = std::string::npos;
        for (const char* scheme : {"http://", "https://"}) {
            // Both schemes are searched from the same place and the earlier hit wins, so links
            // come out in text order. A scheme that ends the text, with nothing behind it, is left
            // as plain text.
            const std::size_t p = AText.find(scheme, at);
            if (p != std::string::npos && p < start && AText.size() > p + std::strlen(scheme))
                start = p;
        }
        if (start == std::string::npos) {
            escape(std::string_view(AText).substr(at));
            break;
        }
        // The first character is the "h" of the scheme, which ends no address, so end moves past
        // start and the outer loop advances. The cast to unsigned keeps UTF-8 bytes from 0x80 up
        // from comparing as negative and cutting the address short.
        std::size_t end = start;
        while (end < AText.size() && !ends(static_cast<unsigned char>(AText[end])))
            ++end;
        escape(std::string_view(AText).substr(at, start - at));
        const std::string_view link = std::string_view(AText).substr(start, end - start);
        // The address is escaped in the attribute as well as in the visible text, since an
        // ampersand doesn't end an address and may occur in it.
        out += "<a href=\"";
        escape(link);
        out += "\">";
        escape(link);
        out += "</a>";
        at = end;
    }
    return out + "</pre>";
}

TfrmURCGridEditText::TfrmURCGridEditText(QWidget* AParent) : QDialog(AParent) {
    setObjectName("TfrmURCGridEditText");
    setWindowTitle("文本编辑器");
    resize(548, 391);
    auto* layout = new QVBoxLayout(this);
    FText = new QTextBrowser(this);
    FText->setObjectName("moText");
    FText->setReadOnly(true);
    // With this off a click doesn't make the browser load the address in place of the text; it
    // just emits anchorClicked, which is handed on to OnHyperClick.
    FText->setOpenLinks(false);
    // The filter lets eventFilter see the text losing the focus without a subclass of the browser.
    FText->installEventFilter(this);
    FWeb = new QTextBrowser(this);
    FWeb->setObjectName("webShow");
    FWeb->setOpenLinks(false);
    FWeb->hide();
    layout->addWidget(FText, 1);
    layout->addWidget(FWeb, 1);
    auto* bar = new QHBoxLayout;
    // The two view buttons have their handlers, but nothing shows them.
    FShowWeb = new QToolButton(this);
    FShowWeb->setObjectName("sbShowWeb");
    FShowWeb->setText("HTML");
    FShowWeb->setCheckable(true);
    FShowWeb->setAutoRaise(true);
    FShowWeb->hide();
    FVertical = new QToolButton(this);
    FVertical->setObjectName("sbVertical");
    FVertical->setText("|");
    FVertical->setCheckable(true);
    FVertical->setAutoRaise(true);
    FVertical->hide();
    bar->addWidget(FShowWeb);
    bar->addWidget(FVertical);
    bar->addStretch();
    auto* ok = new QPushButton("确定", this);
    bar->addWidget(ok);
    layout->addLayout(bar);
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(FText, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // What the handler throws goes no further than the click.
        core::Guarded(this, [&] {
            if (OnHyperClick)
                OnHyperClick(U(url.toString()));
        });
    });
    QObject::connect(FShowWeb, &QToolButton::clicked, this,
                     [this](bool ANowDown) { core::Guarded(this, [&] { ShowWebClicked(ANowDown); }); });
    // Button down means a vertical bar alone, with the lines wrapped; button up means both bars,
    // with the lines unwrapped.
    QObject::connect(FVertical, &QToolButton::clicked, this, [this](bool ANowDown) { SetBothBars(!ANowDown); });
}

void TfrmURCGridEditText::SetBothBars(bool ABoth) {
    FThread.check();
    // Wrapping and the horizontal bar go together: unwrapped lines need the bar to be reachable,
    // wrapped ones fit the width and have it switched off. Either choice also brings the text view
    // back in front of the web view.
    FText->setLineWrapMode(ABoth ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    FText->setHorizontalScrollBarPolicy(ABoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    FText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FWeb->hide();
    FText->show();
    FText->raise();
}

std::filesystem::path TfrmURCGridEditText::PageFile() const {
    // Empty while no page has been written, that is before the web view is switched on and after
    // it is switched off or the window is hidden.
    return FPageFile ? FPageFile->path() : std::filesystem::path();
}

void TfrmURCGridEditText::hideEvent(QHideEvent* AEvent) {
    // The browser is taken off the page before the object holding its file is released;
    // ShowWebClicked keeps the same order when switching back.
    FWeb->setSource(QUrl());
    FPageFile.reset();
    QDialog::hideEvent(AEvent);
}

void TfrmURCGridEditText::ShowWebClicked(bool ANowDown) {
    FThread.check();
    // The button is checkable, so the argument is its state after the click: true asks for the web
    // view, false for the text.
    if (!ANowDown) {
        FWeb->setSource(QUrl());
        FPageFile.reset();
        FWeb->hide();
        FText->show();
        FText->raise();
        return;
    }
    // The text as a page of its own in the user's temporary folder, which
    // no other user reads and no other page shares.
    FPageFile.reset();
    // The file is written before the widgets are switched, so when this throws, the text view is
    // still the one on show. Guarded, around the call in the button's handler, receives the
    // EWriteError.
    try {
        FPageFile = std::make_unique<platform::file::PrivateFile>(platform::paths::tmpDir(), "urctext-", ".html",
                                                                  U(FText->toPlainText()));
    } catch (const std::system_error&) {
        throw EWriteError("无法写入文件 " + (platform::paths::tmpDir() / "urctext-*.html").string());
    }
    FWeb->setSource(QUrl::fromLocalFile(QString::fromStdString(FPageFile->path().string())));
    FText->hide();
    FWeb->show();
    FWeb->raise();
}

void TfrmURCGridEditText::showEvent(QShowEvent* AEvent) {
    // setChecked doesn't emit clicked, so neither button handler runs here; SetBothBars(false)
    // below brings the view in line with the pressed vertical button.
    FShowWeb->setChecked(false);
    FVertical->setChecked(true);
    // EditText has to be set before the window is shown, as it is read here. A formatter, if set,
    // fills the browser itself; otherwise the text is escaped and linked, so markup inside it is
    // displayed as characters.
    if (OnFormatRichEdit)
        OnFormatRichEdit(*FText, EditText);
    else
        FText->setHtml(Q(LinkedHtml(EditText)));
    SetBothBars(false);
    QDialog::showEvent(AEvent);
}

bool TfrmURCGridEditText::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Leaving the text keeps what it holds.
    if (AWatched == FText && AEvent->type() == QEvent::FocusOut)
        EditText = U(FText->toPlainText());
    // The event is merely observed: the base class's answer is returned and the browser still
    // handles its focus change.
    return QDialog::eventFilter(AWatched, AEvent);
}

// --- report grid view ----------------------------------------------------------------

TZrURCReportGridView::TZrURCReportGridView(QWidget* AParent)
    : QWidget(AParent), FGrid(std::make_unique<TZrURCReportGrid>()), FSurface(this) {
    setObjectName("TZrURCReportGrid");
    setFocusPolicy(Qt::StrongFocus);
    // Moves are wanted without a pressed button too, for the hand cursor and the caption hints.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, which avoids flicker but obliges
    // the surface to cover the widget; Redraw therefore sizes it to the full width and height.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FMemo = new TfrmURCMemoPopUpForm(this);
    FMemo->hide();
    FMeasure = std::make_unique<gfx::ImageCanvas>(FMeasureBitmap);
    // The model does its layout without a widget and measures text through these two callbacks.
    // They share one canvas, so each sets its font before measuring.
    FGrid->TextWidth = [this](const gfx::Font& AFont, std::string_view AText) {
        FMeasure->setFont(AFont);
        return FMeasure->textExtent(AText).cx;
    };
    FGrid->WrappedTextHeight = [this](const gfx::Font& AFont, std::string_view AText, int AWidth) {
        FMeasure->setFont(AFont);
        // The width is raised to at least 1 so that a zero or negative column width still gives a
        // usable rectangle. DT_CALCRECT draws nothing and just extends the rectangle to the
        // wrapped height.
        gfx::Rect r{0, 0, std::max(1, AWidth), 0};
        FMeasure->drawText(AText, r, gfx::DT_WORDBREAK | gfx::DT_CALCRECT | gfx::DT_NOPREFIX);
        return r.height();
    };
    // The grid says it while binding: the box opens and the binding goes on.
    FGrid->OnMessage = [this](const std::string& text) {
        core::ui::OpenBox(this, core::ui::BoxKind::Warning, "", Q(text), 0, {});
    };
    // Only web addresses reach here (the grid checks); the desktop opens them.
    FGrid->OnOpenUrl = [](const std::string& url) { QDesktopServices::openUrl(QUrl(Q(url))); };
    // Opens the pop-up empty, its top left corner at the lower left corner of the cell, so that no
    // text of an earlier memo shows.
    FGrid->OnShowMemoPopup = [this](int col, int row) {
        FMemo->memoContent()->clear();
        const TSpan xs = ColumnSpan(*FGrid, col), ys = RowSpan(*FGrid, row);
        FMemo->ShowAt(mapToGlobal(QPoint(xs.From, ys.To)), false, false);
    };
}

TZrURCReportGridView::~TZrURCReportGridView() = default;

// Runs one step and logs a standard exception under the given name instead of letting it travel
// into Qt's event loop, which doesn't support exceptions from handlers. Other thrown types pass
// through. The caller carries on, so a failed step must not be taken for a finished one.
void TZrURCReportGridView::Safely(const char* AWhere, const std::function<void()>& AStep) {
    try {
        AStep();
    } catch (const std::exception& e) {
        URCWriteLog(std::string(AWhere) + ": " + e.what());
    }
}

void TZrURCReportGridView::Rebind() {
    FThread.check();
    Safely("Bind", [this] {
        // The width is handed over before binding, so the columns are laid out for the widget's
        // present size.
        FGrid->ClientWidth = width();
        FGrid->Bind();
    });
    Redraw();
}

void TZrURCReportGridView::Redraw() {
    FThread.check();
    // A widget without any area has nothing to paint; the resize event that gives it one calls
    // Redraw again.
    if (width() <= 0 || height() <= 0)
        return;
    FSurface.resize(width(), height());
    {
        std::unique_ptr<gfx::Canvas> canvas = FSurface.canvas();
        // The surface keeps the texts painted into it (the screen dump reads
        // them); a full paint replaces them all.
        FSurface.bitmap().eraseTexts(gfx::Rect{0, 0, width(), height()});
        // The canvas lives just inside this block, so it is closed before the surface is
        // invalidated.
        PaintReportGrid(*canvas, *FGrid, kURCGridColor);
    }
    FSurface.invalidate(gfx::Rect{0, 0, width(), height()});
}

void TZrURCReportGridView::paintEvent(QPaintEvent* AEvent) {
    QPainter p(this);
    // Copies the damaged region from the surface and doesn't ask the model, so uncovering the
    // window costs no new layout.
    FSurface.paint(p, AEvent->region());
}

void TZrURCReportGridView::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // Without AutoWidth the columns keep their widths and the new area is simply painted. With it,
    // the fittable width is worked out from the new client width first and then spread over the
    // columns.
    if (FGrid->AutoWidth) {
        Safely("Resize", [this] {
            FGrid->ClientWidth = width();
            FGrid->SetColumnFittableWidth();
            FGrid->SetGridColumnWidth();
        });
    }
    Redraw();
}

void TZrURCReportGridView::ScrollToRow() {
    FThread.check();
    TZrURCReportGrid& g = *FGrid;
    // Moves TopRow just far enough to show the current row. Example: with TopRow 5 and 10 visible
    // rows, row 17 lies below row 14, so TopRow becomes 17 - 10 + 1 = 8 and rows 8 to 17 show. A
    // row above TopRow becomes the top row itself, but not less than FixedRows.
    const int rows = VisibleDataRows(g, height());
    if (g.Row < g.TopRow)
        g.TopRow = std::max(g.FixedRows(), g.Row);
    else if (g.Row >= g.TopRow + rows)
        g.TopRow = g.Row - rows + 1;
}

void TZrURCReportGridView::mousePressEvent(QMouseEvent* AEvent) {
    setFocus();
    FMemo->hide();
    const QPoint pos = AEvent->position().toPoint();
    TZrURCReportGrid& g = *FGrid;
    // A press on a caption's right border starts a width drag (fixed
    // columns too).
    if (AEvent->button() == Qt::LeftButton) {
        // Tested before the cell, because the border zone lies inside a caption cell: a press
        // there must not sort or open the filter. The column and the distance to the border are
        // kept for mouseReleaseEvent, which applies the width.
        if (const TSizingHit hit = SizingHitAt(g, pos.x(), pos.y(), width()); hit.Col >= 0) {
            FSizingCol = hit.Col;
            FSizingOfs = hit.Offset;
            return;
        }
    }
    const TGridCell cell = CellAt(g, pos.x(), pos.y());
    if (cell.Col < 0)
        return;
    const bool left = AEvent->button() == Qt::LeftButton;
    const bool shift = AEvent->modifiers() & Qt::ShiftModifier, ctrl = AEvent->modifiers() & Qt::ControlModifier;
    Safely("MouseDown", [&] {
        // The row just above the first data row holds the captions. A plain left click there may
        // open the filter or sort, and then the return leaves just this step: no selection
        // follows, but the Redraw at the end does.
        if (cell.Row == g.FirstDataRow() - 1 && left && !shift && !ctrl) {
            const auto click = g.CaptionClick(cell.Col);
            if (click == TZrReportGrid::TCaptionClick::OpenFilter) {
                OpenFilter(cell.Col);
                return;
            }
            if (click == TZrReportGrid::TCaptionClick::Sorted)
                return;
        }
        // A plain left press moves the current cell before SelectionClick runs. Presses with Shift
        // or Ctrl, or with another button, skip this and are left to SelectionClick alone.
        if (cell.Row >= g.FixedRows() && cell.Col >= g.FixedCols() && left && !shift && !ctrl) {
            g.SelectCell(cell.Col, cell.Row);
            if (OnCurrentChanged)
                OnCurrentChanged();
        }
        // A memo cell's text in the pop-up.
        if (left && cell.Row >= g.FirstDataRow()) {
            const TZrGridColumn* column = g.GetVisibleColumnByIndex(cell.Col);
            if (column && column->DataType() == screener::broker::qdtMemo) {
                const std::string memo = g.GetMemoText(column, cell.Row);
                // A memo of nothing but blanks opens no pop-up.
                if (!QString::fromUtf8(memo.c_str()).trimmed().isEmpty()) {
                    FMemo->memoContent()->setPlainText(Q(memo));
                    FMemo->ShowAt(AEvent->globalPosition().toPoint(), false, false);
                }
            }
        }
        g.SelectionClick(cell.Col, cell.Row, shift, ctrl, left);
        if (left)
            g.LeftPress(cell.Col, cell.Row);
    });
    Redraw();
}

void TZrURCReportGridView::mouseMoveEvent(QMouseEvent* AEvent) {
    const QPoint pos = AEvent->position().toPoint();
    TZrURCReportGrid& g = *FGrid;
    // During a width drag the cursor and hints stay as they are, and the column takes its new
    // width on release.
    if (FSizingCol >= 0)
        return;
    const TGridCell cell = CellAt(g, pos.x(), pos.y());
    const TZrGridColumn* column = cell.Col >= 0 ? g.GetVisibleColumnByIndex(cell.Col) : nullptr;
    bool hand = false;
    // The hand marks cells that react to a click: memos, memo addresses, custom cells and address
    // columns. Caption rows and columns without attached data keep the arrow.
    if (column && cell.Row >= g.FirstDataRow() && column->AttachData) {
        const auto type = column->AttachData->DataType;
        hand = type == screener::broker::qdtMemo || type == screener::broker::qdtMemoURL ||
               type == screener::broker::qdtCustom || column->ColumnType() == wctURL;
    }
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Narrow fitted columns: the whole caption as a hint for 3 seconds.
    if (const std::string hint = g.CaptionHint(cell.Col, cell.Row); !hint.empty())
        QToolTip::showText(AEvent->globalPosition().toPoint() + QPoint(0, 20), core::ui::PlainToolTip(Q(hint)), this,
                           {}, 3000);
}

void TZrURCReportGridView::mouseReleaseEvent(QMouseEvent* AEvent) {
    const QPoint pos = AEvent->position().toPoint();
    TURCMouseRelease release;
    if (AEvent->button() == Qt::LeftButton)
        release.Button = mbLeft;
    else if (AEvent->button() == Qt::RightButton)
        release.Button = mbRight;
    else if (AEvent->button() == Qt::MiddleButton)
        release.Button = mbMiddle;
    else
        return;
    release.Shift = core::ShiftStateFromQt(AEvent->modifiers(), AEvent->buttons());
    release.X = pos.x();
    release.Y = pos.y();
    // With no drag under way the release goes to the model with the column under the pointer, and
    // the view isn't repainted here.
    if (FSizingCol < 0) {
        FGrid->MouseRelease(CellAt(*FGrid, pos.x(), pos.y()).Col, release);
        return;
    }
    const int left = ColumnSpan(*FGrid, FSizingCol).From;
    // Adds back the distance between pointer and border at the press, so the border doesn't jump.
    // Example: column left 100, offset 2, release at 230 gives x 232 and a width of 132; in a view
    // 200 wide x is held at 199 and the width is 99.
    const int x = std::min(pos.x() + FSizingOfs, width() - 1);
    FGrid->ApplyDraggedWidth(FSizingCol, x - left);
    // Caption heights are worked out after the new width is in place, as wrapping depends on it.
    FGrid->UpdateCaptionHeight();
    FSizingCol = -1;
    Redraw();
    // The end of a width drag is no release over a cell.
    FGrid->MouseRelease(-1, release);
}

void TZrURCReportGridView::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // Qt's base implementation calls mousePressEvent, so the second press has already selected the
    // cell when OnDblClick looks at the grid.
    QWidget::mouseDoubleClickEvent(AEvent);
    if (FGrid->OnDblClick)
        Safely("DblClick", [this] { FGrid->OnDblClick(*FGrid); });
}

void TZrURCReportGridView::wheelEvent(QWheelEvent* AEvent) {
    // Qt reports 120 units for a usual wheel notch. A delta of 240 gives 2 steps, while 60 gives 0
    // and is dropped. Turning away from the user is positive, hence the changed sign for the model
    // below.
    const int steps = AEvent->angleDelta().y() / 120;
    if (steps == 0)
        return;
    Safely("MouseWheel", [&] {
        FGrid->MouseWheel(-steps);
        // The selection shrinks to the cell the wheel has moved to; otherwise a range selected
        // earlier would stay marked.
        FGrid->Selection = {FGrid->Col, FGrid->Row, FGrid->Col, FGrid->Row};
        ScrollToRow();
    });
    if (OnCurrentChanged)
        OnCurrentChanged();
    Redraw();
}

void TZrURCReportGridView::keyPressEvent(QKeyEvent* AEvent) {
    TZrURCReportGrid& g = *FGrid;
    int row = g.Row;
    const int page = VisibleDataRows(g, height());
    switch (AEvent->key()) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_PageUp:
            row -= page;
            break;
        case Qt::Key_PageDown:
            row += page;
            break;
        // Other keys go to the base class, which leaves them unaccepted so that the parent may use
        // them.
        default:
            QWidget::keyPressEvent(AEvent);
            return;
    }
    // Keeps the row among the data rows. Example: first data row 1, 20 rows, page down by 10 from
    // 15 gives 25, held at 19. The inner max covers a grid without data rows, where the upper
    // bound would fall below the lower one, which std::clamp doesn't allow.
    row = std::clamp(row, g.FirstDataRow(), std::max(g.FirstDataRow(), g.RowCount() - 1));
    Safely("SelectCell", [&] { g.SelectCell(g.Col, row); });
    ScrollToRow();
    if (OnCurrentChanged)
        OnCurrentChanged();
    Redraw();
}

void TZrURCReportGridView::OpenFilter(int ACol) {
    FThread.check();
    TZrURCReportGrid& g = *FGrid;
    TZrGridColumn* column = g.GetVisibleColumnByIndex(ACol);
    if (!column)
        return;
    // Built on the first use and kept; later openings just refill the list. The click handler asks
    // for no column, as FilterChoice gets the text alone.
    if (!FFilterPopup) {
        FFilterPopup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
        FFilterPopup->setObjectName("TfrmURCFilterPopUpForm");
        auto* layout = new QVBoxLayout(FFilterPopup);
        layout->setContentsMargins(1, 1, 1, 1);
        FFilterList = new QListWidget(FFilterPopup);
        FFilterList->setObjectName("list");
        layout->addWidget(FFilterList);
        QObject::connect(FFilterList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // The text is copied out first, because the item belongs to the list and goes when the
            // list is cleared.
            const std::string text = U(item->text());
            FFilterPopup->hide();
            Safely("FilterChoice", [&] { FGrid->FilterChoice(text); });
            Redraw();
        });
    }
    FFilterList->clear();
    for (const std::string& v : g.FilterValues(column))
        FFilterList->addItem(Q(v));
    const TSpan xs = ColumnSpan(g, ACol), ys = RowSpan(g, ACol >= 0 ? g.FirstDataRow() - 1 : 0);
    const QPoint at = mapToGlobal(QPoint(xs.From, ys.To));
    URCWriteLog("ReportGridFilter:" + std::to_string(at.x()));
    // An empty list has a row hint of -1, so 13 pixels is the least height. With rows of 17, 5
    // values give 5 * 17 + 10 = 95 pixels, and 40 values would give 690, which is held at 300.
    const int itemHeight = std::max(13, FFilterList->sizeHintForRow(0));
    FFilterPopup->setGeometry(at.x(), at.y(), column->Width + 18,
                              std::min(300, FFilterList->count() * itemHeight + 10));
    FFilterPopup->show();
}

// --- detail panel ----------------------------------------------------------------

TZrURCDetailPanel::TZrURCDetailPanel(TZrURCReportGridView& AMain, QWidget* AParent) : QWidget(AParent), FMain(AMain) {
    setObjectName("TZrURCDetailPanel");
    FModel.MainGrid = &AMain.grid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTable = new QTableWidget(this);
    FTable->setObjectName("TZrURCDetailGrid");
    FTable->setColumnCount(2);
    FTable->horizontalHeader()->hide();
    FTable->verticalHeader()->hide();
    FTable->verticalHeader()->setDefaultSectionSize(16);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTable->setStyleSheet("QTableWidget { background: #E6F2F2; }");
    layout->addWidget(FTable);
    QObject::connect(FTable, &QTableWidget::cellClicked, this, [this](int row, int col) {
        // Column 0 holds the names; just the values act on a click.
        if (col != 1)
            return;
        TZrURCReportGrid& main = FMain.grid();
        const TZrURCDetailGrid::TClick click = FModel.ClickRow(row);
        const QRect cell = FTable->visualItemRect(FTable->item(row, col));
        // visualItemRect answers in viewport coordinates, so the viewport does the mapping. The
        // pop-up then opens right under the clicked value.
        const QPoint below = FTable->viewport()->mapToGlobal(cell.bottomLeft());
        switch (click.kind) {
            case TZrURCDetailGrid::TClick::Url:
                if (main.OnOpenUrl)
                    main.OnOpenUrl(click.text);
                break;
            case TZrURCDetailGrid::TClick::Memo:
                FMain.MemoPopup().memoContent()->setPlainText(Q(click.text));
                FMain.MemoPopup().ShowAt(below, false, false);
                break;
            case TZrURCDetailGrid::TClick::Custom:
                if (main.OnCustomClick)
                    main.OnCustomClick(click.text);
                break;
            case TZrURCDetailGrid::TClick::MemoUrl:
                // Running loads are stopped before the pop-up is emptied for the new memo, and
                // also when there is no address. The pop-up is on show before OnLoadMemo is
                // called, so a handler that answers at once finds it ready.
                main.StopGridThreads();
                if (!click.text.empty()) {
                    FMain.MemoPopup().memoContent()->clear();
                    FMain.MemoPopup().ShowAt(below, false, false);
                    if (main.OnLoadMemo)
                        main.OnLoadMemo(main, click.text);
                }
                break;
            default:
                break;
        }
    });
    QObject::connect(FTable, &QTableWidget::currentCellChanged, this,
                     [this](int row, int col, int prevRow, int prevCol) {
                         core::Guarded(this, [&] {
                             // CanBeCurrent takes the column first, while Qt's signal gives the
                             // row first. A row of -1 means no current cell and goes on to
                             // PlaceEllipsis, which clears the editor.
                             if (row >= 0 && !FModel.CanBeCurrent(col, row)) {
                                 // Names and acting values never hold the current cell.
                                 const QSignalBlocker quiet(FTable);
                                 // Setting the current cell here would emit this same signal
                                 // again, so the table is silenced meanwhile. The previous cell is
                                 // restored if it may be current, otherwise there is none; the
                                 // in-place editor isn't touched.
                                 if (FModel.CanBeCurrent(prevCol, prevRow))
                                     FTable->setCurrentCell(prevRow, prevCol);
                                 else
                                     FTable->setCurrentCell(-1, -1);
                                 return;
                             }
                             PlaceEllipsis(row, col);
                         });
                     });
    hide();
}

void TZrURCDetailPanel::PlaceEllipsis(int ARow, int ACol) {
    FThread.check();
    // At most one cell has an editor. The table owns it together with its button, so the pointer
    // to the button is dropped once the editor is removed.
    if (FEllipsisRow >= 0)
        FTable->removeCellWidget(FEllipsisRow, 1);
    FEllipsisRow = -1;
    FEllipsis = nullptr;
    // Takes the column first, unlike this method. It has to turn down a negative row, because
    // Rows() is indexed with the row afterwards.
    if (!FModel.HasEllipsis(ACol, ARow))
        return;
    // The cell's in-place editor: its text, read only, and the button.
    auto* editor = new QWidget(FTable);
    auto* row = new QHBoxLayout(editor);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* text = new QLineEdit(Q(FModel.Rows()[ARow].Value), editor);
    text->setReadOnly(true);
    text->setFrame(false);
    row->addWidget(text, 1);
    FEllipsis = new QToolButton(editor);
    FEllipsis->setText("...");
    FEllipsis->setFixedWidth(18);
    row->addWidget(FEllipsis);
    FTable->setCellWidget(ARow, 1, editor);
    FEllipsisRow = ARow;
    // The row is captured by value and its text read from the model at the click. That index stays
    // good because Refill removes the editor before it changes the rows.
    QObject::connect(FEllipsis, &QToolButton::clicked, this, [this, ARow] {
        core::Guarded(this, [&] {
            // One window for the occasion; the value is for reading only,
            // so the cell keeps its text whatever the window returns.
            auto* editor = new TfrmURCGridEditText(this);
            // Has to be set before the window runs, since its showEvent formats this text.
            editor->EditText = FModel.Rows()[ARow].Value;
            core::ui::ExecWatched(editor);
        });
    });
}

void TZrURCDetailPanel::Refill() {
    FThread.check();
    // The editor goes first, as its row may hold another value or be gone after the refill.
    PlaceEllipsis(-1, -1);
    FModel.ClearData();
    FModel.AddValues();
    // CalcGridSize works from the rows and the width, so both are in place before it; the column
    // widths it leaves in ColWidths are applied at the end.
    FModel.CaleClientWidth = FTable->viewport()->width();
    FModel.CalcGridSize();
    const auto& rows = FModel.Rows();
    FTable->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        auto* name = new QTableWidgetItem(Q(rows[r].Name));
        name->setBackground(QColor(0xF0, 0xF0, 0xF0));
        // Enabled but neither selectable nor editable. setItem hands the item to the table, which
        // deletes the one it replaces.
        name->setFlags(Qt::ItemIsEnabled);
        FTable->setItem(r, 0, name);
        auto* value = new QTableWidgetItem(Q(rows[r].Value));
        // A value that can't be current stays enabled, because a disabled cell would report no
        // click and its action would be out of reach.
        value->setFlags(FModel.CanBeCurrent(1, r) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        FTable->setItem(r, 1, value);
    }
    FTable->setColumnWidth(0, FModel.ColWidths[0]);
    FTable->setColumnWidth(1, FModel.ColWidths[1]);
}

void TZrURCDetailPanel::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // The widths follow the panel without a refill: the values, the current cell and an open
    // editor stay as they are.
    FModel.CaleClientWidth = FTable->viewport()->width();
    FModel.CalcGridSize();
    FTable->setColumnWidth(0, FModel.ColWidths[0]);
    FTable->setColumnWidth(1, FModel.ColWidths[1]);
}

void TZrURCDetailPanel::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        // Hiding runs hideEvent, so the owner learns of it through OnVisableChanged as with any
        // other way of hiding.
        hide();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TZrURCDetailPanel::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    // The callback carries no state and showEvent uses the same one, so the receiver has to ask
    // the panel whether it is visible. Qt also sends these events when a parent window is hidden
    // or shown.
    if (OnVisableChanged)
        OnVisableChanged();
}

void TZrURCDetailPanel::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    if (OnVisableChanged)
        OnVisableChanged();
}

}  // namespace reportcentre::ui
