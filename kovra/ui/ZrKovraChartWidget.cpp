// The chart control on screen: the model paints into a window surface, the
// widget turns Qt's mouse events into the model's calls and shows what they
// drew; the 48 actions, the two menus, the hint and the text editors.
#include "kovra/ui/ZrKovraChartWidget.h"

#include <QAction>
#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "core/format/UILanguage.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/gfx/ImageCanvas.h"

namespace kovra {

namespace {

// A text object's editor: a borderless multi-line edit on the work space.
class TKovraPlainTextEditor : public QObject, public IZrKovraTextEditor {
public:
    // AHost owns the edit as its parent and can destroy it before this object goes; FEdit is a
    // QPointer that then turns null by itself, so the methods test it before use. The event filter
    // lets this object see the edit's key and focus events.
    TKovraPlainTextEditor(QWidget* AHost, std::function<void(bool)> AOnEditing)
        : FEdit(new QPlainTextEdit(AHost)), FOnEditing(std::move(AOnEditing)) {
        FEdit->setFrameShape(QFrame::NoFrame);
        FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FEdit->setObjectName("kovraTextObjectEditor");
        FEdit->hide();
        FEdit->installEventFilter(this);
    }
    ~TKovraPlainTextEditor() override {
        // Hiding takes the edit off the screen at once, while the filter and FOnEditing still
        // exist to hear of a lost focus. deleteLater keeps the edit alive until the event loop
        // runs again, so this object may be destroyed from inside one of the edit's own events.
        if (FEdit) {
            FEdit->hide();
            FEdit->deleteLater();
        }
    }
    std::vector<std::string> Lines() const override {
        std::vector<std::string> out;
        // An empty document still holds one block; without this test the result would be one empty
        // string and not an empty list.
        if (!FEdit || FEdit->document()->isEmpty())
            return out;
        // A block is a paragraph, so a line that wraps on screen stays one string, and "a", an
        // empty line and "b" give three strings.
        for (QTextBlock b = FEdit->document()->begin(); b.isValid(); b = b.next())
            out.push_back(b.text().toStdString());
        return out;
    }
    void SetLines(const std::vector<std::string>& ALines) override {
        QStringList l;
        for (const auto& s : ALines)
            l << QString::fromStdString(s);
        if (FEdit)
            FEdit->setPlainText(l.join('\n'));
    }
    TBounds Bounds() const override {
        return FEdit ? TBounds{FEdit->x(), FEdit->y(), FEdit->width(), FEdit->height()} : TBounds{};
    }
    void SetBounds(const TBounds& b) override {
        if (FEdit)
            FEdit->setGeometry(b.Left, b.Top, b.Width, b.Height);
    }
    void SetVisible(bool AVisible) override {
        if (FEdit) {
            FEdit->setVisible(AVisible);
            // An edit created on the chart's parent is a sibling of the chart and may lie below it
            // in the stacking order, so it is raised each time it is shown.
            if (AVisible)
                FEdit->raise();
        }
    }
    void SetFocus() override {
        if (FEdit)
            FEdit->setFocus();
    }
    void SelectAll() override {
        if (FEdit)
            FEdit->selectAll();
    }
    // Counts blocks as Lines does, so the number is an index into its result; an empty document
    // gives 0 although Lines then has no entry.
    int CaretLine() const override { return FEdit ? FEdit->textCursor().blockNumber() : 0; }
    void SetFont(const TZrKovraFont& AFont) override {
        if (!FEdit)
            return;
        QFont f(QString::fromStdString(AFont.Name), AFont.Size);
        f.setBold(AFont.Bold), f.setItalic(AFont.Italic), f.setUnderline(AFont.Underline);
        FEdit->setFont(f);
    }
    void SetAlignment(TAlignment AAlignment) override {
        if (!FEdit)
            return;
        // Starts from the current option, so its other settings, such as the wrap mode, survive.
        // As the document's default it covers the paragraphs typed later too. An alignment that is
        // neither left nor right is centred.
        QTextOption o = FEdit->document()->defaultTextOption();
        o.setAlignment(AAlignment == TAlignment::taLeftJustify    ? Qt::AlignLeft
                       : AAlignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                  : Qt::AlignHCenter);
        FEdit->document()->setDefaultTextOption(o);
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        // Waits for the release because the press has by then been handled, so OnKeyUp finds the
        // new text and caret.
        if (AEvent->type() == QEvent::KeyRelease && OnKeyUp)
            OnKeyUp();
        if ((AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut) && FOnEditing)
            FOnEditing(AEvent->type() == QEvent::FocusIn);
        // The base filter returns false, so the edit still gets the event it was only watched for.
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    QPointer<QPlainTextEdit> FEdit;
    std::function<void(bool)> FOnEditing;
};

// The eraser's pointer: our own picture of a rubber.
QCursor eraserCursor() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(0xF0, 0x90, 0xA0));
    g.drawRect(2, 5, 11, 7);
    g.setBrush(Qt::white);
    g.drawRect(2, 5, 4, 7);
    // The hot spot is the lower left corner of the drawn body, which starts at x 2 and ends at y 5
    // + 7 = 12.
    return QCursor(p, 2, 12);
}

// A button that is neither right nor left, side buttons included, counts as the middle one.
TZrKovraMouseButton toButton(Qt::MouseButton b) {
    return b == Qt::RightButton  ? TZrKovraMouseButton::mbRight
           : b == Qt::LeftButton ? TZrKovraMouseButton::mbLeft
                                 : TZrKovraMouseButton::mbMiddle;
}

}  // namespace

TZrKovraChartControlWidget::TZrKovraChartControlWidget(TZrKovraState* AState, const TZrKovraProfile* AUserProfile,
                                                       const TZrKovraProfile* ADefaultProfile, QWidget* AParent)
    : QWidget(AParent),
      FControl(std::make_unique<TZrKovraChartControl>(AState, AUserProfile, ADefaultProfile)),
      FSurface(this) {
    setObjectName("kovraChartControl");
    // Without tracking Qt sends moves only while a button is down, and the model would not see the
    // pointer pass over the chart.
    setMouseTracking(true);
    // Qt need not clear the widget before paintEvent, as the surface has the widget's full size;
    // clearing it first could flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The model calls back through this plain pointer for pointers, menus, hints and editors, so
    // the destructor has to take it away again.
    FControl->Host = this;
    FControl->CanvasMaker = [](gfx::Bitmap& b) -> std::unique_ptr<gfx::Canvas> {
        return std::make_unique<gfx::ImageCanvas>(b);
    };
    FControl->UILanguage = core::format::IsChineseUILanguage() ? 2052 : 1033;
    // The model gets its language before makeActions below copies the captions and hints into the
    // Qt actions.
    FControl->UpdateUILanguage();
    FHintTimer = new QTimer(this);
    FHintTimer->setSingleShot(true);
    FHintTimer->setInterval(kKovraHintTimeoutMs);
    connect(FHintTimer, &QTimer::timeout, this, [this] { FControl->HintTimeout(); });
    FChartMenu = new QMenu(this);
    connect(FChartMenu, &QMenu::aboutToShow, this, [this] { SyncActions(); });
    FObjectMenu = new QMenu(this);
    makeActions();
    FObjectMenu->addAction(FActions[24]);
    FObjectMenu->addAction(FActions[25]);
}

TZrKovraChartControlWidget::~TZrKovraChartControlWidget() {
    // The host goes first, so that clearing the objects finds no widget under destruction to call.
    // HideHint is then called directly, and also stops the timer whose handler uses FControl.
    FControl->Host = nullptr;
    FControl->ClearObjects();
    HideHint();
}

void TZrKovraChartControlWidget::makeActions() {
    // The index ties the parts together: the Qt action at i shows the model's Actions()[i], runs
    // ExecuteAction(i) and is named by it, as in "kovraChartAction24".
    for (int i = 0; i < kKovraActionCount; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QString("kovraChartAction%1").arg(i));
        // The picture of the shared image list, for tool bars that show it.
        if (const int image = FControl->Actions()[i].ImageIndex; image >= 0)
            a->setIcon(KovraImageIcon(image));
        connect(a, &QAction::triggered, this, [this, i] {
            FControl->ExecuteAction(i);
            SyncActions();
            showDirty();
        });
        FActions[i] = a;
    }
    // Must follow the loop, since SyncActions uses every entry of FActions without a test.
    SyncActions();
}

void TZrKovraChartControlWidget::SyncActions() {
    const auto& model = FControl->Actions();
    for (int i = 0; i < kKovraActionCount; ++i) {
        FActions[i]->setText(QString::fromStdString(model[i].Caption));
        FActions[i]->setToolTip(core::ui::PlainToolTip(QString::fromStdString(model[i].Hint)));
        FActions[i]->setEnabled(model[i].Enabled);
    }
    // The submenu exists only once BuildChartMenu has run; makeActions syncs long before that.
    if (FSchemeMenu) {
        FSchemeMenu->setTitle(QString::fromStdString(FControl->GraphSchemeCaption()));
        FSchemeMenu->setEnabled(FControl->IsChartAvailable());
    }
}

void TZrKovraChartControlWidget::BuildChartMenu() {
    // Makes a second call harmless: PopupChartMenu calls this each time, and the items must not be
    // added twice.
    if (!FChartMenu->isEmpty())
        return;
    FChartMenu->addAction(FActions[36]);
    FChartMenu->addSeparator();
    FChartMenu->addSeparator();
    // The list gives the menu's order, not the index order: 7 stands before 6.
    for (int i : {1, 2, 3, 4, 5, 7, 6})
        FChartMenu->addAction(FActions[i]);
    FSchemeMenu = FChartMenu->addMenu(QString::fromStdString(FControl->GraphSchemeCaption()));
    for (int i : {45, 46, 47})
        FSchemeMenu->addAction(FActions[i]);
    // Hiding the menu's own action removes its entry from the chart menu while the submenu itself
    // stays built.
    FSchemeMenu->menuAction()->setVisible(FControl->IsGraphSettingVisible);
}

void TZrKovraChartControlWidget::SetGraphSettingVisible(bool AValue) {
    // The model keeps the value, so a call made before the menu is built still counts when
    // BuildChartMenu reads it.
    FControl->IsGraphSettingVisible = AValue;
    if (FSchemeMenu)
        FSchemeMenu->menuAction()->setVisible(AValue);
}

void TZrKovraChartControlWidget::SetHintTimeout(int AMs) { FHintTimer->setInterval(AMs); }

void TZrKovraChartControlWidget::RepaintChart() {
    // FCanvas is null until the first resizeEvent makes it. That event ends with a repaint, so an
    // earlier call loses nothing.
    if (!FCanvas)
        return;
    FControl->Paint();
    showDirty();
}

// Draws nothing itself: it asks for the whole widget to be shown again from what the surface
// already holds.
void TZrKovraChartControlWidget::showDirty() { FSurface.invalidate({0, 0, width(), height()}); }

void TZrKovraChartControlWidget::paintEvent(QPaintEvent* AEvent) {
    QPainter p(this);
    FSurface.paint(p, AEvent->region());
}

void TZrKovraChartControlWidget::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // The canvas draws on the surface's present bitmap. Both model pointers are cleared and the
    // canvas is freed before the surface changes size, so nobody holds a canvas over the old one.
    FControl->Canvas = nullptr;
    FControl->Chart->Canvas = nullptr;
    FCanvas.reset();
    FSurface.resize(width(), height(), 0xFFFFFF);
    FCanvas = FSurface.canvas();
    FControl->Canvas = FCanvas.get();
    FControl->Chart->Canvas = FCanvas.get();
    // The model learns its new bounds before RepaintChart, which would otherwise paint at the old
    // size.
    FControl->SetBounds(x(), y(), width(), height());
    RepaintChart();
}

void TZrKovraChartControlWidget::moveEvent(QMoveEvent* AEvent) {
    QWidget::moveEvent(AEvent);
    // A move leaves the size and the picture alone, so only the position is passed on and nothing
    // is repainted.
    FControl->Left = x();
    FControl->Top = y();
}

// What the control throws while it handles the mouse goes no further than
// the event.
void TZrKovraChartControlWidget::mousePressEvent(QMouseEvent* AEvent) {
    // QWidget's handler ignores the event, so once this method returns Qt offers the press to the
    // parent too; in a TZrKovraChartWorkSpace that takes the keyboard focus.
    QWidget::mousePressEvent(AEvent);
    const QPoint p = AEvent->position().toPoint();
    core::Guarded(this, [&] { FControl->MouseDown(toButton(AEvent->button()), p.x(), p.y()); });
    // Stands outside the guard, so whatever was drawn before a throw still reaches the screen.
    showDirty();
}

void TZrKovraChartControlWidget::mouseMoveEvent(QMouseEvent* AEvent) {
    QWidget::mouseMoveEvent(AEvent);
    const QPoint p = AEvent->position().toPoint();
    core::Guarded(this, [&] { FControl->MouseMove(p.x(), p.y()); });
    showDirty();
}

void TZrKovraChartControlWidget::mouseReleaseEvent(QMouseEvent* AEvent) {
    QWidget::mouseReleaseEvent(AEvent);
    const QPoint p = AEvent->position().toPoint();
    core::Guarded(this, [&] { FControl->MouseUp(toButton(AEvent->button()), p.x(), p.y()); });
    showDirty();
}

void TZrKovraChartControlWidget::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // Stays false when DblClick throws. The base handler then calls mousePressEvent, so an
    // unhandled double click reaches the model as another MouseDown.
    bool handled = false;
    core::Guarded(this, [&] { handled = FControl->DblClick(); });
    if (!handled)
        QWidget::mouseDoubleClickEvent(AEvent);
    showDirty();
}

// --- host calls ------------------------------------------------------------------

void TZrKovraChartControlWidget::SetCursor(TZrKovraCursor ACursor) {
    switch (ACursor) {
        case TZrKovraCursor::crDefault:
            setCursor(Qt::ArrowCursor);
            break;
        case TZrKovraCursor::crSizeAll:
            setCursor(Qt::SizeAllCursor);
            break;
        // Qt names the diagonals by their slant: FDiag runs from top left to bottom right, BDiag
        // the other way.
        case TZrKovraCursor::crSizeNWSE:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case TZrKovraCursor::crSizeNS:
            setCursor(Qt::SizeVerCursor);
            break;
        case TZrKovraCursor::crSizeNESW:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case TZrKovraCursor::crSizeWE:
            setCursor(Qt::SizeHorCursor);
            break;
        case TZrKovraCursor::crCross:
            setCursor(Qt::CrossCursor);
            break;
        case TZrKovraCursor::crIBeam:
            setCursor(Qt::IBeamCursor);
            break;
        case TZrKovraCursor::crErase:
            setCursor(eraserCursor());
            break;
    }
}

std::unique_ptr<IZrKovraTextEditor> TZrKovraChartControlWidget::CreateEditor() {
    // The editor goes on the same widget that HostClientSize measures, so its bounds are in the
    // parent's coordinates, not the chart's. OnTextEditing is looked up at each call and may be
    // set after the editor is made.
    return std::make_unique<TKovraPlainTextEditor>(parentWidget() ? parentWidget() : this, [this](bool AEditing) {
        if (OnTextEditing)
            OnTextEditing(AEditing);
    });
}

gfx::Size TZrKovraChartControlWidget::HostClientSize() const {
    const QWidget* host = parentWidget() ? parentWidget() : this;
    return {host->width(), host->height()};
}

void TZrKovraChartControlWidget::FocusHost() {
    if (parentWidget())
        parentWidget()->setFocus();
}

void TZrKovraChartControlWidget::PopupChartMenu(int X, int Y) {
    // Building comes first, so that the sync also reaches the scheme submenu on the first popup.
    BuildChartMenu();
    SyncActions();
    // popup returns at once, without waiting for a choice; the chosen action runs later through
    // its triggered signal.
    FChartMenu->popup(mapToGlobal(QPoint(X, Y)));
}

void TZrKovraChartControlWidget::PopupObjectMenu(int X, int Y) {
    // The object menu has no aboutToShow handler, so its actions are brought up to date here.
    SyncActions();
    FObjectMenu->popup(mapToGlobal(QPoint(X, Y)));
}

void TZrKovraChartControlWidget::ShowHint(const std::string& AText, int X, int Y) {
    if (!FHint) {
        FHint = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        FHint->setObjectName("kovraChartHint");
        FHint->setStyleSheet("background: #ffffe1; color: black;");
    }
    const QString text = QString::fromStdString(AText);
    core::ui::SetOutsideText(FHint, text);
    const QFontMetrics m(FHint->font());
    // The tooltip flag makes the label a window of its own, hence the screen coordinates. Text 60
    // pixels wide in a font 15 high gives a window of 70 x 16.
    FHint->setGeometry(QRect(mapToGlobal(QPoint(X, Y)), QSize(m.horizontalAdvance(text) + 10, m.height() + 1)));
    FHint->show();
    // The time runs afresh from the latest hint, so a hint that replaces another gets its full
    // interval.
    FHintTimer->stop();
    FHintTimer->start();
}

void TZrKovraChartControlWidget::hideEvent(QHideEvent* AEvent) {
    HideHint();
    QWidget::hideEvent(AEvent);
}

void TZrKovraChartControlWidget::HideHint() {
    if (FHint) {
        // The label lives until the event loop deletes it, but the pointer is cleared now: a
        // second call does nothing, and the next ShowHint makes a new label.
        FHint->deleteLater();
        FHint = nullptr;
    }
    // The constructor sets Host before it makes the timer, so a call from the model in between
    // would find none.
    if (FHintTimer)
        FHintTimer->stop();
}

bool TZrKovraChartControlWidget::ShowChartDialog(int AAction) {
    // With no dialogs set the answer is the same as for a cancelled one.
    if (!Dialogs)
        return false;
    TZrKovraChartControl& c = *FControl;
    // The numbers do not follow the order of the interface: 6 is the options and 7 the axes. Any
    // number outside 1 to 7 shows nothing and returns false.
    switch (AAction) {
        case 1:
            return Dialogs->SelectGraphType(c);
        case 2:
            return Dialogs->GraphTitle(c);
        case 3:
            return Dialogs->GraphFont(c);
        case 4:
            return Dialogs->GraphSeries(c);
        case 5:
            return Dialogs->GraphDate(c);
        case 6:
            return Dialogs->GraphOption(c);
        case 7:
            return Dialogs->GraphAxes(c);
        default:
            return false;
    }
}

bool TZrKovraChartControlWidget::ShowObjectDialog(TZrKovraChartUserObject& AObject) {
    return Dialogs && Dialogs->FormatObject(AObject);
}

}  // namespace kovra
