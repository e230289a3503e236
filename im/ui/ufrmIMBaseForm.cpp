/*
 * Draws and drives the IM's frameless windows with Qt: the form lays out its own title strip, and
 * mouse events on its panels pass through an event filter that turns them into a cursor, a system
 * resize or a system move. A window's constructor takes an id, enters the form in a registry and
 * builds the strip; the last constructor in the chain then calls FinishCreate. A modal dialog runs
 * from the dialog service through ShowOut, where a button sets the answer and CloseForm ends the
 * loop. The form registry, the id counter, the host window and the hint window are shared by all
 * forms, so everything stays on one thread.
 */
#include "im/ui/ufrmIMBaseForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "im/common/uIMConfiger.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMHint.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/ImageCanvas.h"

namespace im::ui {

namespace {
// Compared with a strict less-than, so distances 0 to 15 from a side are inside the border and 16
// is not.
constexpr int kBorderDepth = 16;
constexpr gfx::Color kFrameColor = gfx::rgb(128, 128, 128);
constexpr gfx::Color kFormColor = gfx::rgb(192, 192, 192);

// One checker guards the form registry, the id counter and the host pointer together. It is built
// on first use, not during static initialisation.
platform::ThreadAffinity& RegistryThread() {
    static platform::ThreadAffinity single;
    return single;
}
std::uint32_t GNextFormId = 0;

// A picture of the skin's "TIMBaseForm" element, fuchsia made transparent;
// null when the skin has none.
QPixmap TitlePicture(const char* AName) {
    const std::optional<TConfigImage> found = TConfigerData::CreateConfigData().GetConfigImage("TIMBaseForm", AName);
    if (!found)
        return {};
    QImage image(QString::fromStdString(found->File.string()));
    if (image.isNull())
        return {};
    // The loop below reads each scan line as 32-bit QRgb values and writes an alpha of 0, so the
    // picture needs this format first, whatever the file held.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(255, 0, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The alpha is forced to opaque before comparing, so 0x00FF00FF and 0xFFFF00FF both become
        // 0, while a near shade such as 0xFFFE00FF stays as it is.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

}  // namespace

// A title-strip button drawn from its up, hot and down pictures; without
// them it keeps its glyph text.
class TIMTitleButton : public QToolButton {
public:
    explicit TIMTitleButton(QWidget* AParent) : QToolButton(AParent) {}
    // The up picture decides: when it is null the button paints its text, even if a hot or down
    // picture was given.
    void SetPictures(QPixmap AUp, QPixmap AHot, QPixmap ADown) {
        FUp = std::move(AUp);
        FHot = std::move(AHot);
        FDown = std::move(ADown);
        update();
    }
    bool HasPictures() const { return !FUp.isNull(); }

protected:
    void paintEvent(QPaintEvent* AEvent) override {
        if (!HasPictures()) {
            QToolButton::paintEvent(AEvent);
            return;
        }
        // Pressed comes before hovered. A null down picture falls through to the hot one, and a
        // null hot picture to the up one, so a partial set still draws.
        const QPixmap& picture = isDown() && !FDown.isNull() ? FDown : underMouse() && !FHot.isNull() ? FHot : FUp;
        QPainter p(this);
        p.drawPixmap(0, 0, picture);
    }
    // Painting depends on underMouse(), so both entering and leaving ask for a repaint; otherwise
    // the hot picture could stay behind.
    void enterEvent(QEnterEvent* AEvent) override {
        QToolButton::enterEvent(AEvent);
        update();
    }
    void leaveEvent(QEvent* AEvent) override {
        QToolButton::leaveEvent(AEvent);
        update();
    }

private:
    QPixmap FUp, FHot, FDown;
};

namespace {

// Corners are compared as exact pairs before the single sides. The looser tests below would also
// match a corner: top and left together would already give the vertical cursor.
Qt::CursorShape CursorFor(Qt::Edges AEdges) {
    if (AEdges == (Qt::TopEdge | Qt::LeftEdge) || AEdges == (Qt::BottomEdge | Qt::RightEdge))
        return Qt::SizeFDiagCursor;
    if (AEdges == (Qt::TopEdge | Qt::RightEdge) || AEdges == (Qt::BottomEdge | Qt::LeftEdge))
        return Qt::SizeBDiagCursor;
    if (AEdges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    if (AEdges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    return Qt::ArrowCursor;
}

// The shared hint for tool buttons: enter and move show the button's hint
// text, leave closes it (a frame's press closes it too).
bool HandleToolButtonHint(QObject* AWatched, QEvent* AEvent, bool APressCloses) {
    auto* button = qobject_cast<QToolButton*>(AWatched);
    if (!button)
        return false;
    const std::string text = button->toolTip().toStdString();
    switch (AEvent->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            if (!text.empty()) {
                TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
                // Moves arrive in a stream, so a move shows the hint only when the hint's target
                // is another button. An enter shows it again even for the same button.
                if (AEvent->type() == QEvent::Enter || hint.Target() != button) {
                    hint.SetTarget(button);
                    hint.DoShowHint(button, text);
                }
            }
            break;
        case QEvent::Leave:
            // Exists is asked first, so leaving a button never calls CreateHintWindow when there
            // is no hint to close.
            if (TIMHintWindow::Exists())
                TIMHintWindow::CreateHintWindow().DoCloseHint(button);
            break;
        case QEvent::MouseButtonPress:
            if (APressCloses && !text.empty() && TIMHintWindow::Exists())
                TIMHintWindow::CreateHintWindow().DoCloseHint(button);
            break;
        case QEvent::ToolTip:
            return true;  // the IM hint shows it instead
        default:
            break;
    }
    // Enter, move, leave and press are only observed. Passing them on lets the button keep its
    // hover state and its click.
    return false;
}
}  // namespace

// QRect's right() and bottom() are the last pixels inside. For a window at (100, 100) of 200 x
// 100, right() is 299: a cursor at x 284, y 150 is 15 away and gives the right edge, while x 283
// is 16 away and gives none.
Qt::Edges BorderHitTest(const QRect& AWindow, const QPoint& ACursor, bool AMaximised) {
    if (AMaximised || !AWindow.contains(ACursor))
        return {};
    const int dl = ACursor.x() - AWindow.left();
    const int dt = ACursor.y() - AWindow.top();
    const int dr = AWindow.right() - ACursor.x();
    const int db = AWindow.bottom() - ACursor.y();
    const bool l = dl < kBorderDepth, t = dt < kBorderDepth, r = dr < kBorderDepth, b = db < kBorderDepth;
    // The order settles overlaps in a small window. At 20 pixels wide, x offset 10 lies within 16
    // of both sides, and left is tested before right.
    if (t && l)
        return Qt::TopEdge | Qt::LeftEdge;
    if (t && r)
        return Qt::TopEdge | Qt::RightEdge;
    if (b && l)
        return Qt::BottomEdge | Qt::LeftEdge;
    if (b && r)
        return Qt::BottomEdge | Qt::RightEdge;
    if (t)
        return Qt::TopEdge;
    if (l)
        return Qt::LeftEdge;
    if (b)
        return Qt::BottomEdge;
    if (r)
        return Qt::RightEdge;
    return {};
}

// The height is cut at the bottom and the top-left corner stays: 1920 x 1040 available gives 1920
// x 1032 on the primary screen.
QRect MaximisedGeometry(const QRect& AAvailable, bool APrimary) {
    QRect r = AAvailable;
    if (APrimary)
        r.setHeight(r.height() - 8);
    return r;
}

// The constructor adds an entry and the destructor erases it. The map is returned by reference, so
// a caller that walks it must expect it to change when a form is made or freed in between.
std::map<std::uint32_t, QPointer<TIMBaseForm>>& GetIMFormList() {
    RegistryThread().check();
    static std::map<std::uint32_t, QPointer<TIMBaseForm>> single;
    return single;
}

std::uint32_t NextFormId() {
    RegistryThread().check();
    return GNextFormId++;
}

namespace {

// The QPointer turns null when the widget is destroyed, so IMHostWidget can return null at any
// time and its callers must test for it.
QPointer<QWidget>& HostWidget() {
    RegistryThread().check();
    static QPointer<QWidget> host;
    return host;
}

}  // namespace

void SetIMHostWidget(QWidget* AWidget) { HostWidget() = AWidget; }

QWidget* IMHostWidget() { return HostWidget(); }

// Qt::Window keeps the form a window of its own even when it has a parent; the parent then only
// owns it and keeps it above itself.
TIMBaseForm::TIMBaseForm(QWidget* AParent) : QDialog(AParent, Qt::FramelessWindowHint | Qt::Window) {
    FFormId = NextFormId();
    GetIMFormList()[FFormId] = this;
    // Closing must not free the object: CloseForm hides a non-modal form, and ShowNormal shows
    // that same object again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle("iZelm");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(0);
    setStyleSheet("TIMBaseForm { background: rgb(192, 192, 192); }");
    FTitle = new QWidget(this);
    FTitle->setObjectName("pnlTitle");
    FTitle->setFixedHeight(25);
    FTitle->setAutoFillBackground(true);
    FTitle->setStyleSheet(
        "#pnlTitle { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(239, 239, 239), "
        "stop:1 rgb(207, 207, 207)); }");
    auto* bar = new QHBoxLayout(FTitle);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    // The window's icon, hidden unless a window shows it.
    FIcon = new QLabel(FTitle);
    FIcon->setObjectName("imgIcon");
    FIcon->setTextFormat(Qt::PlainText);
    FIcon->setFixedSize(25, 25);
    FIcon->setAlignment(Qt::AlignCenter);
    FIcon->hide();
    FCaption = new QLabel(FTitle);
    FCaption->setObjectName("lblFormCaption");
    // Captions come from callers as free text; plain format shows angle brackets as typed and does
    // not read them as rich text.
    FCaption->setTextFormat(Qt::PlainText);
    FCaption->setText("iZelm");
    QFont captionFont("Tahoma");
    captionFont.setPixelSize(15);
    FCaption->setFont(captionFont);
    auto makeButton = [&](const char* AName, const char* AGlyph, const char* AHint, int AWidth) {
        auto* b = new TIMTitleButton(FTitle);
        b->setObjectName(AName);
        b->setText(QString::fromUtf8(AGlyph));
        b->setAutoRaise(true);
        b->setToolTip(core::ui::PlainToolTip(QString::fromUtf8(AHint)));
        b->setFixedSize(AWidth, 17);
        return b;
    };
    FMin = makeButton("btnMin", "–", "最小化", 26);
    FRestore = makeButton("btnRestore", "□", "最大化", 26);
    FClose = makeButton("btnClose", "×", "关闭", 38);
    // These two buttons keep one set of pictures for good. The restore button's set changes with
    // the window state, so ShowRestoreGlyph picks it from FTitleGlyphs.
    static_cast<TIMTitleButton*>(FMin)->SetPictures(TitlePicture("btnMin_up"), TitlePicture("btnMin_hot"),
                                                    TitlePicture("btnMin_down"));
    static_cast<TIMTitleButton*>(FClose)->SetPictures(TitlePicture("btnClose_up"), TitlePicture("btnClose_hot"),
                                                      TitlePicture("btnClose_down"));
    // Four entries are added even when the skin lacks a picture; a null one leaves the restore
    // button with its text.
    for (const char* glyph : {"imgTitle0", "imgTitle1", "imgTitle2", "imgTitle3"})
        FTitleGlyphs.push_back(TitlePicture(glyph));
    // Must follow the loop above, since it does nothing until all four glyphs are loaded.
    ShowRestoreGlyph(false);
    bar->addWidget(FIcon);
    bar->addWidget(FCaption, 1);
    bar->addWidget(FMin, 0, Qt::AlignTop);
    bar->addWidget(FRestore, 0, Qt::AlignTop);
    bar->addWidget(FClose, 0, Qt::AlignTop);
    // CloseForm is virtual and the click comes after construction, so a subclass's override is the
    // one that runs.
    QObject::connect(FClose, &QToolButton::clicked, this, [this] { core::Guarded(this, [&] { CloseForm(); }); });
    QObject::connect(FMin, &QToolButton::clicked, this, [this] { core::Guarded(this, [&] { btnMinClick(); }); });
    QObject::connect(FRestore, &QToolButton::clicked, this,
                     [this] { core::Guarded(this, [&] { btnRestoreClick(); }); });
    FTitle->installEventFilter(this);
    FCaption->installEventFilter(this);
    outer->addWidget(FTitle);
    FMain = new QWidget(this);
    FMain->setObjectName("pnlMain");
    FMain->setAutoFillBackground(true);
    QPalette p = FMain->palette();
    p.setColor(QPalette::Window, QColor(249, 250, 252));
    FMain->setPalette(p);
    outer->addWidget(FMain, 1);
    AddSizingSurface(this);
    AddSizingSurface(FTitle);
    AddSizingSurface(FCaption);
    AddSizingSurface(FMain);
    resize(530, 445);
}

// The child widgets are destroyed only after this body, so the search for the hint's button still
// finds them here.
TIMBaseForm::~TIMBaseForm() {
    CloseToolButtonHint();
    auto& list = GetIMFormList();
    if (auto it = list.find(FFormId); it != list.end())
        list.erase(it);
}

// Call it at the end of the most derived constructor: during a base constructor a virtual call
// does not reach the subclass's override. InitForm comes first because the hint step covers only
// tool buttons that already exist.
void TIMBaseForm::FinishCreate() {
    InitForm();
    InitToolButtonHints();
    ApplyPrincipals();
}

void TIMBaseForm::AddSizingSurface(QWidget* AWidget) {
    // Without tracking, Qt sends moves only while a button is held, and the resize cursor would
    // not appear on a plain hover.
    AWidget->setMouseTracking(true);
    if (AWidget != this)
        AWidget->installEventFilter(this);
    FSizing.push_back(AWidget);
}

// The search goes through all levels of children, but a button made later gets no hint filter
// until this runs again.
void TIMBaseForm::InitToolButtonHints() {
    for (QToolButton* b : findChildren<QToolButton*>())
        b->installEventFilter(this);
}

// The hint window is shared, so it is closed only when its target is one of this form's own
// buttons; a hint over another window stays.
void TIMBaseForm::CloseToolButtonHint() {
    if (!TIMHintWindow::Exists())
        return;
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    for (QToolButton* b : findChildren<QToolButton*>())
        if (hint.Target() == b) {
            hint.DoCloseHint(b);
            return;
        }
}

void TIMBaseForm::SetFormCaption(const std::string& ACaption) {
    FThread.check();
    FCaption->setText(QString::fromStdString(ACaption));
    setWindowTitle(QString::fromStdString(ACaption));
}

std::string TIMBaseForm::Title() const { return FCaption->text().toStdString(); }

void TIMBaseForm::CloseForm() {
    FThread.check();
    CloseToolButtonHint();
    // A modal form must end through reject(), which leaves its event loop. FIsHiden is set on the
    // non-modal path only.
    if (isModal()) {
        reject();
        return;
    }
    hide();
    FIsHiden = true;
}

void TIMBaseForm::btnMinClick() {
    FThread.check();
    showMinimized();
}

void TIMBaseForm::btnRestoreClick() {
    FThread.check();
    // A double click on the title also lands here, so hiding the button switches off both ways of
    // maximising. isHidden() tells an explicit hide from a window that is just not shown yet.
    if (FRestore->isHidden())
        return;
    // Maximising here is a plain setGeometry, so Qt's own isMaximized() does not report it. That
    // is why other methods test FMaximised as well.
    if (FMaximised) {
        FMaximised = false;
        setGeometry(FNormalGeometry);
        FRestore->setText("□");
        FRestore->setToolTip("最大化");
        ShowRestoreGlyph(false);
        return;
    }
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Saved before setGeometry replaces it; the way back to normal has no other source for the old
    // place and size.
    FNormalGeometry = geometry();
    FMaximised = true;
    setGeometry(MaximisedGeometry(screen->availableGeometry(), screen == QGuiApplication::primaryScreen()));
    FRestore->setText("❐");
    FRestore->setToolTip("还原");
    ShowRestoreGlyph(true);
}

// For a maximised window hot is 2, so the up picture is entry 3, and entry 2 serves as both hot
// and down.
void TIMBaseForm::ShowRestoreGlyph(bool AMaximised) {
    // imgTitle: 0 and 1 the maximise glyph (hot and down, up), 2 and 3 the restore glyph.
    const std::size_t hot = AMaximised ? 2 : 0;
    if (FTitleGlyphs.size() == 4)
        static_cast<TIMTitleButton*>(FRestore)->SetPictures(FTitleGlyphs[hot + 1], FTitleGlyphs[hot],
                                                            FTitleGlyphs[hot]);
}

void TIMBaseForm::StayOverIMWindow() {
    FOverIMWindow = true;
    // Only the window type bits are replaced, so the frameless hint survives. Qt hides a visible
    // window whose flags change, so call this before the first show.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void TIMBaseForm::setVisible(bool AVisible) {
    // A window without a transient parent may open behind the IM's window,
    // which the docked main window keeps on top. A parented dialog is kept
    // over its parent's window by Qt; the transient parent is a weak
    // reference, so the host window may go first.
    if (AVisible && FOverIMWindow && !isVisible() && isWindow() && !parentWidget()) {
        // The host is looked up at each show, since its widget may have moved to another window. A
        // hidden or minimised host is not used.
        QWidget* host = IMHostWidget() ? IMHostWidget()->window() : nullptr;
        const bool over = host && host != this && host->isVisible() && !(host->windowState() & Qt::WindowMinimized);
        // Called for its effect: it forces the native window to exist, without which
        // windowHandle() could still be null before the first show.
        winId();
        if (QWindow* own = windowHandle())
            own->setTransientParent(over ? host->windowHandle() : nullptr);
    }
    QDialog::setVisible(AVisible);
}

void TIMBaseForm::ShowNormal() {
    FThread.check();
    // Only the minimised bit is cleared. The geometry and FMaximised are untouched, so a maximised
    // form comes back maximised.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    FIsHiden = false;
    raise();
    activateWindow();
}

void TIMBaseForm::ActivateWindow() {
    FThread.check();
    raise();
    activateWindow();
}

void TIMBaseForm::PostActivate() {
    // The zero timer fires once control is back in the event loop. With the form as context, Qt
    // drops the call if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { ActivateWindow(); }); });
}

// A style without rslSizable yields no edges, so a press near the rim of the title strip then
// moves the window instead of resizing it.
Qt::Edges TIMBaseForm::SizingEdgesAt(const QPoint& AGlobal) const {
    if (!(RunStyle() & rslSizable))
        return {};
    return BorderHitTest(frameGeometry(), AGlobal, FMaximised || isMaximized());
}

void TIMBaseForm::resizeEvent(QResizeEvent* AEvent) {
    QDialog::resizeEvent(AEvent);
    if (!(RunStyle() & rslRoundCorner))
        return;
    QRegion mask;
    // A mask has a fixed shape, so it is rebuilt for each new size, as the union of the rectangles
    // that make up the rounded region.
    const gfx::Region round = gfx::Region::roundRect({0, 0, width(), height()}, 5, 5);
    for (const gfx::Rect& r : round.rects())
        mask += QRect(r.left, r.top, r.width(), r.height());
    setMask(mask);
}

void TIMBaseForm::paintEvent(QPaintEvent* AEvent) {
    QDialog::paintEvent(AEvent);
    if (!(RunStyle() & rslRoundCorner) || width() <= 0 || height() <= 0)
        return;
    // The frame shows in the two-pixel margin around the panels.
    gfx::Bitmap frame(width(), height(), kFormColor);
    {
        gfx::ImageCanvas c(frame);
        c.setPen(gfx::Pen::solid(kFrameColor));
        // With a null brush only the outline is drawn, and the inside keeps the form colour the
        // bitmap was filled with.
        c.setBrush(gfx::Brush::null());
        c.roundRect({0, 0, width(), height()}, 8, 8);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(frame));
}

bool TIMBaseForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Hints are handled first because tool buttons are not sizing surfaces. A press on a form's
    // button leaves the hint open, unlike in a frame.
    if (HandleToolButtonHint(AWatched, AEvent, false))
        return true;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    const bool surface = widget && std::find(FSizing.begin(), FSizing.end(), widget) != FSizing.end();
    if (!surface)
        return QDialog::eventFilter(AWatched, AEvent);
    const auto type = AEvent->type();
    if (type == QEvent::MouseMove) {
        const Qt::Edges edges = SizingEdgesAt(static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint());
        // The cursor is set on each move, so it goes back to the arrow as soon as the mouse leaves
        // the border. The move itself is passed on.
        widget->setCursor(CursorFor(edges));
    } else if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        const auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Edges win over moving. The title strip covers window rows 2 to 26, so in a sizable
        // window rows 2 to 15 resize and rows 16 to 26 move, away from the sides.
        const Qt::Edges edges = SizingEdgesAt(mouse->globalPosition().toPoint());
        if (edges && windowHandle()) {
            // The window system takes over the drag from here, so the press is consumed and does
            // not reach the panel.
            windowHandle()->startSystemResize(edges);
            return true;
        }
        if ((widget == FTitle || widget == FCaption) && !FMaximised && !isMaximized() && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
    } else if (type == QEvent::MouseButtonDblClick && (widget == FTitle || widget == FCaption)) {
        btnRestoreClick();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

TfrmIMBaseFrame::TfrmIMBaseFrame(QWidget* AParent) : QFrame(AParent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FImageBase = new QWidget(this);
    FImageBase->setObjectName("pnlImageBase");
    // A plain QWidget takes no focus by default; this panel must accept it because FocusFrame
    // gives it the focus on behalf of the whole frame.
    FImageBase->setFocusPolicy(Qt::StrongFocus);
    outer->addWidget(FImageBase);
    auto* inner = new QVBoxLayout(FImageBase);
    inner->setContentsMargins(0, 0, 0, 0);
    FBase = new QWidget(FImageBase);
    FBase->setObjectName("pnlBase");
    FBase->setStyleSheet(
        "#pnlBase { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(207, 207, 207), "
        "stop:1 rgb(175, 175, 175)); }");
    QFont font("宋体");
    font.setPixelSize(11);
    FBase->setFont(font);
    inner->addWidget(FBase);
    resize(320, 240);
}

void TfrmIMBaseFrame::FocusFrame() {
    FThread.check();
    if (FImageBase->isVisible() && FImageBase->isEnabled())
        FImageBase->setFocus();
}

void TfrmIMBaseFrame::PostFocus() {
    QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { FocusFrame(); }); });
}

void TfrmIMBaseFrame::Perform(std::uint32_t AMsg, std::int64_t) {
    FThread.check();
    // FocusFrame is virtual, so a subclass with another focus target can override that alone and
    // leave the message handling as it is.
    if (AMsg == kIMActivateForm)
        FocusFrame();
}

void TfrmIMBaseFrame::PostMessage(std::uint32_t AMsg, std::int64_t AWParam) {
    // The message and its parameter are captured by value, because the handler runs after this
    // call has returned.
    QTimer::singleShot(0, this, [this, AMsg, AWParam] { core::Guarded(this, [&] { Perform(AMsg, AWParam); }); });
}

void TfrmIMBaseFrame::FocusWhenAble(QWidget* AWidget) {
    if (AWidget && AWidget->isVisible() && AWidget->isEnabled())
        AWidget->setFocus();
}

// Covers the buttons that exist at the time of the call; the frame's constructor does not make
// that call.
void TfrmIMBaseFrame::InitToolButtonHints() {
    for (QToolButton* b : findChildren<QToolButton*>())
        b->installEventFilter(this);
}

bool TfrmIMBaseFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (HandleToolButtonHint(AWatched, AEvent, true))
        return true;
    return QFrame::eventFilter(AWatched, AEvent);
}

TIMDialogBaseForm::TIMDialogBaseForm(QWidget* AParent) : TIMBaseForm(AParent) {
    // Comes before anything can show the dialog, so the change of window flags never hides an open
    // window.
    StayOverIMWindow();
    btnMin()->hide();
    btnRestore()->hide();
    auto* layout = new QVBoxLayout(pnlMain());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMiddle = new QWidget(pnlMain());
    FMiddle->setObjectName("pnlMiddle");
    FMiddle->setStyleSheet("#pnlMiddle { background: white; }");
    FMiddle->setAutoFillBackground(true);
    layout->addWidget(FMiddle, 1);
    FBottom = new QWidget(pnlMain());
    FBottom->setObjectName("pnlBottom");
    FBottom->setFixedHeight(35);
    FBottom->setStyleSheet(
        "#pnlBottom { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #DFDFDF, "
        "stop:1 #BFBFBF); }");
    auto* bar = new QHBoxLayout(FBottom);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->addStretch(1);
    FOK = new QPushButton("确定", FBottom);
    FOK->setObjectName("btnOK");
    // Makes Enter in the dialog press this button.
    FOK->setDefault(true);
    FCancel = new QPushButton("取消", FBottom);
    FCancel->setObjectName("btnCancel");
    bar->addWidget(FOK);
    bar->addWidget(FCancel);
    layout->addWidget(FBottom);
    QObject::connect(FOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnOKClick(); }); });
    QObject::connect(FCancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCancelClick(); }); });
    // The middle and bottom panels cover the main panel completely, so without their own filter
    // the resize borders would not work over them.
    AddSizingSurface(FMiddle);
    AddSizingSurface(FBottom);
    // The 4 is the two-pixel margin on both sides and the 25 is the title strip. That makes 297 x
    // 192, with 128 of the height left for the middle panel above the bar of 35.
    resize(293 + 4, 163 + 25 + 4);
}

// The answer must be set before CloseForm, which ends the modal loop through reject() for both
// buttons.
void TIMDialogBaseForm::btnOKClick() {
    FIsOK = true;
    CloseForm();
}

void TIMDialogBaseForm::btnCancelClick() {
    FIsOK = false;
    CloseForm();
}

// Centring example: on an available area of 1920 x 1040 at the origin the centre is (959, 519),
// and a 297 x 192 dialog has its own at (148, 95), so it moves to (811, 424).
bool TIMDialogBaseForm::ShowOut() {
    FThread.check();
    // Only this run's "确定" answers yes: the title strip's close leaves it false.
    FIsOK = false;
    // Centred on the screen before it shows, unless its owner placed it: a
    // window the desktop places itself lands later, under clicks meant for it.
    if (pos().isNull())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    raise();
    // The loop may free the dialog (its owner went): no answer then.
    const std::optional<int> ran = core::ui::ExecWatched(this, /*AKeep=*/true);
    // Test ran first: it is empty when the dialog was freed, and FIsOK is then no longer there to
    // read. The loop's result code is not used, since "确定" also ends in reject().
    return ran && FIsOK;
}

TIMConfirmForm::TIMConfirmForm(const std::string& AInfoText, QWidget* AParent) : TIMDialogBaseForm(AParent) {
    FInfo = new QLabel(pnlMiddle());
    FInfo->setObjectName("lblInfo");
    FInfo->setTextFormat(Qt::PlainText);
    FInfo->setText(QString::fromStdString(AInfoText));
    FInfo->move(16, 6);
    // No layout manages this label, so it has to take its size from the text itself.
    FInfo->adjustSize();
    resize(width(), 93 + 25 + 4);
    // Comes last, when the label and the final size are in place for whatever InitForm does.
    FinishCreate();
}

void ShowIMMessageBox(const std::string& AText) {
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8("提示"), QString(), QMessageBox::Ok);
    // Texts may carry what other users typed: never markup.
    box->setTextFormat(Qt::PlainText);
    // Set after the plain format, with an empty string given to the constructor, so the text is at
    // no time read as markup.
    box->setText(QString::fromStdString(AText));
    // Nobody keeps a pointer to the box, so closing it has to free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

namespace {

// The window's child, answering in a slot: a window freed while it is open
// takes it along, and no answer comes.
void OpenFolderDialog(QWidget* AParent, const std::string& ATitle, const std::string& AStart,
                      std::function<void(const std::string&)> AChosen) {
    auto* dialog = new QFileDialog(AParent, QString::fromStdString(ATitle), QString::fromStdString(AStart));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Cancelling does not emit fileSelected, so AChosen is then not called at all. The callback is
    // moved into the connection and lives as long as the dialog.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(AChosen)](const QString& ADir) {
        if (!ADir.isEmpty() && chosen)
            chosen(ADir.toStdString());
    });
    dialog->open();
}

// A list of allowed schemes: a file link, or text without a scheme, is refused before it reaches
// the desktop. False can also mean that the desktop could not open the link.
bool OpenOwnUrl(const std::string& AUrl) {
    const QUrl url(QString::fromStdString(AUrl));
    const QString scheme = url.scheme().toLower();
    if (scheme != "mailto" && scheme != "http" && scheme != "https")
        return false;
    return QDesktopServices::openUrl(url);
}

// Run goes back through the service's RunModal, so a replacement set there answers these questions
// too.
bool ConfirmInForm(const std::string& AQuestion) {
    TIMWatchedDialog<TIMConfirmForm> form(AQuestion);
    return form.Run();
}

bool RunDialog(TIMDialogBaseForm& ADialog) { return ADialog.ShowOut(); }

}  // namespace

// Returned by reference: replacing a member changes what later callers get, for the rest of the
// program or until it is set back.
TIMDialogService& TIMDialogService::Instance() {
    static TIMDialogService single{OpenFolderDialog, OpenOwnUrl, ConfirmInForm, RunDialog};
    return single;
}

}  // namespace im::ui
