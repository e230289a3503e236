/*
 * Builds the window header: main menu on the left, caption in the middle, then the user toolbar
 * panel and the panel with navigation and window buttons on the right. TZrToolBar does layout,
 * painting, hit testing and clicks for a list of buttons; the bars derived from it here fill that
 * list and set OnButtonClick. TZrUIHeader creates the parts and holds the product id and language
 * that choose their images and texts. Its resize event settles widths through RelayoutControls
 * when needed, and RedockPanels then derives the positions from those widths, so a changed width
 * takes effect on the neighbours only after a redock.
 */
#include "shell/uihead/ui/uZrUIHeader.h"

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/IconImages.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/text/Text.h"
#include "shell/uihead/ui/uZrDM.h"
#include "shell/uihead/ui/uZrUserToolBar.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <system_error>

namespace {

bool IsChs(const std::string& ALangCode) { return platform::text::asciiUpper(ALangCode) == "CHS"; }

// QRect::right() is the last pixel inside, while the result needs the edge just past it: left 10
// and width 24 give 34, not 33.
gfx::Rect ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

// --- TZrToolBar -------------------------------------------------------------

TZrToolBar::TZrToolBar(TZrUIHeader* AHeader, QWidget* AParent) : QWidget(AParent), FUIHeader(AHeader) {
    // Without tracking, move events arrive only while a button is held, and the hot state would
    // not follow the pointer.
    setMouseTracking(true);
    setFixedHeight(TZrUIHeader::kHeight);
}

int TZrToolBar::GetFullWidth() const {
    int sum = 0;
    for (const auto& b : FButtons)
        if (b.Visible)
            sum += b.Width;
    // Two spare pixels follow the visible buttons: widths 30 and 40 give 72.
    return sum + 2;
}

void TZrToolBar::SwitchLanguage(const std::string&) {}

// An index out of range or a hidden button gives an empty rectangle, which contains no point, so
// ButtonAt cannot hit it. Hidden buttons also take no room, and those after them move left.
QRect TZrToolBar::ButtonRect(int AIndex) const {
    if (AIndex < 0 || AIndex >= int(FButtons.size()) || !FButtons[AIndex].Visible)
        return {};
    int x = 0;
    for (int i = 0; i < AIndex; ++i)
        if (FButtons[i].Visible)
            x += FButtons[i].Width;
    // Buttons are at most 24 high and centred, dividers take the full height: in a bar 38 high a
    // button starts at (38 - 24) / 2 = 7.
    const int h = FButtons[AIndex].Divider ? height() : std::min(height(), 24);
    const int top = FButtons[AIndex].Divider ? 0 : (height() - h) / 2;
    return QRect(x, top, FButtons[AIndex].Width, h);
}

// Dividers are skipped, so click handlers never see their index. The result -1 is also the "none"
// value of FHotIndex and FPressedIndex.
int TZrToolBar::ButtonAt(const QPoint& APos) const {
    for (int i = 0; i < int(FButtons.size()); ++i)
        if (!FButtons[i].Divider && ButtonRect(i).contains(APos))
            return i;
    return -1;
}

void TZrToolBar::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            // The background goes first because the buttons are drawn over it.
            DrawBackground(c);
            for (int i = 0; i < int(FButtons.size()); ++i)
                if (FButtons[i].Visible)
                    DrawButton(c, i, ToRect(ButtonRect(i)));
        });
    });
}

void TZrToolBar::DrawBackground(gfx::Canvas& ACanvas) {
    TileStrip(ACanvas, TImageDM::CreateDM().Strip(hsNormal, height(), FUIHeader && FUIHeader->IsS3()),
              {0, 0, width(), height()});
}

void TZrToolBar::DrawImage(gfx::Canvas& ACanvas, int AImageIndex, const gfx::Rect& ARect, int ASize, bool AHot) {
    const TImageDM& dm = TImageDM::CreateDM();
    // Falls back to the normal icon when the hot list has none at this index, which can happen
    // after LoadBmp found fewer files.
    const gfx::ImageList* list = AHot && dm.ImageList4.image(AImageIndex) ? &dm.ImageList4 : &dm.ImageList1;
    // Centres the icon: size 20 in a rectangle 24 wide starts 2 pixels in.
    const int x = ARect.left + (ARect.width() - ASize) / 2;
    const int y = ARect.top + (ARect.height() - ASize) / 2;
    list->draw(ACanvas, AImageIndex, x, y);
}

void TZrToolBar::DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect) {
    const TZrHeaderButton& b = FButtons[AIndex];
    if (b.Divider) {
        // A groove made of one dark column and a lighter rest, kept 8 pixels away from the top and
        // bottom. With the divider width of 2, each part is one pixel wide.
        ACanvas.fillSolid({ARect.left, 8, ARect.left + 1, ARect.bottom - 8}, gfx::rgb(30, 30, 30));
        ACanvas.fillSolid({ARect.left + 1, 8, ARect.right, ARect.bottom - 8}, gfx::rgb(80, 80, 80));
        return;
    }
    DrawImage(ACanvas, b.ImageIndex, ARect, 20, AIndex == FHotIndex);
}

void TZrToolBar::mouseMoveEvent(QMouseEvent* AEvent) {
    const int hot = ButtonAt(AEvent->position().toPoint());
    // Repaints only when the pointer enters another button, not on each move.
    if (hot != FHotIndex) {
        FHotIndex = hot;
        update();
    }
}

void TZrToolBar::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton)
        FPressedIndex = ButtonAt(AEvent->position().toPoint());
}

void TZrToolBar::mouseReleaseEvent(QMouseEvent* AEvent) {
    // The press is cleared before the handler runs, since the handler may open a menu or close the
    // window. A release of any mouse button ends the press.
    const int pressed = FPressedIndex;
    FPressedIndex = -1;
    // A click counts only when press and release hit the same button, so dragging off cancels it.
    // The test for a negative index is needed because a press and a release on empty ground would
    // both give -1 and match.
    if (AEvent->button() != Qt::LeftButton || pressed < 0 || ButtonAt(AEvent->position().toPoint()) != pressed)
        return;
    core::Guarded(this, [&] {
        if (OnButtonClick)
            OnButtonClick(pressed);
    });
}

void TZrToolBar::leaveEvent(QEvent*) {
    if (FHotIndex >= 0) {
        FHotIndex = -1;
        update();
    }
}

bool TZrToolBar::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const int i = ButtonAt(help->pos());
        if (i >= 0 && !FButtons[i].Hint.empty())
            QToolTip::showText(help->globalPos(), core::ui::PlainToolTip(QString::fromStdString(FButtons[i].Hint)),
                               this);
        else
            QToolTip::hideText();
        // Handled in both cases, so QWidget does not go on to show a tooltip of its own.
        return true;
    }
    return QWidget::event(AEvent);
}

// --- TZrMainMenu --------------------------------------------------------------

TZrMainMenu::TZrMainMenu(TZrUIHeader* AHeader, QWidget* AParent) : TZrToolBar(AHeader, AParent) {
    // FActions runs parallel to FButtons, so the button index picks the action. An action with a
    // menu opens it at the button's left edge just below the bar; one without is triggered
    // directly.
    OnButtonClick = [this](int i) {
        QAction* action = i < int(FActions.size()) ? FActions[i].data() : nullptr;
        if (!action || !action->isEnabled())
            return;
        if (QMenu* menu = action->menu())
            menu->popup(mapToGlobal(QPoint(ButtonRect(i).left(), height())));
        else
            action->trigger();
    };
}

void TZrMainMenu::SetItems(const std::vector<QAction*>& AItems) {
    FThread.check();
    FButtons.clear();
    FActions.clear();
    // This bitmap is never shown; it only carries a canvas for measuring text outside a paint
    // event. The font must match the one in DrawButton, or the widths would not fit the captions.
    gfx::Bitmap probe(1, 1);
    gfx::ImageCanvas c(probe);
    c.setFont(HeaderFont(10, true));
    for (QAction* action : AItems) {
        // Skipped for both lists alike, which keeps their indexes in step.
        if (!action || action->isSeparator())
            continue;
        // Access-key marks are not drawn: "&&" is "&", a single "&" goes.
        QString text = action->text();
        // The double mark is parked as a private-use character while single marks are removed,
        // then turned into one "&": "R&&D &Log" becomes "R&D Log".
        text.replace("&&", QString(QChar(0xE000))).remove('&').replace(QChar(0xE000), "&");
        TZrHeaderButton b;
        b.Caption = text.toStdString();
        // The caption is drawn centred, so the extra 16 leaves 8 pixels on each side.
        b.Width = c.textExtent(b.Caption).cx + 16;
        b.Visible = action->isVisible();
        FButtons.push_back(b);
        FActions.emplace_back(action);
    }
    // Only the menu's own width changes here; the caption beside it is placed by the header's next
    // RedockPanels.
    setFixedWidth(GetFullWidth());
    update();
}

void TZrMainMenu::DrawBackground(gfx::Canvas& ACanvas) { TZrToolBar::DrawBackground(ACanvas); }

void TZrMainMenu::DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect) {
    // The given rectangle is only the centred button part; the highlight covers the whole height
    // of the bar.
    const gfx::Rect full{ARect.left, 0, ARect.right, height()};
    // A pressed item counts as hot even when the pointer has moved off it.
    const bool hot = AIndex == FHotIndex || AIndex == FPressedIndex;
    TileStrip(ACanvas, TImageDM::CreateDM().Strip(hot ? hsHot : hsNormal, height(), FUIHeader->IsS3()), full);
    gfx::ScopedFont font(ACanvas, HeaderFont(10, true));
    ACanvas.setTextColor(gfx::rgb(255, 255, 255));
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = full;
    ACanvas.drawText(FButtons[AIndex].Caption, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

// --- TZrSysToolBar --------------------------------------------------------------

TZrSysToolBar::TZrSysToolBar(TZrUIHeader* AHeader, QWidget* AParent) : TZrToolBar(AHeader, AParent) {
    FButtons.resize(3);
    FButtons[btnMinimize].ImageIndex = hiMinimize;
    FButtons[btnMaximize].ImageIndex = hiMaximize;
    FButtons[btnClose].ImageIndex = hiClose;
    // The same constant sizes the panel and places this bar within it, so the width is fixed and
    // not summed from the buttons.
    setFixedWidth(TZrUIHeader::kSysToolBarWidth);
    OnButtonClick = [this](int i) {
        QWidget* form = FUIHeader->MainForm();
        if (!form)
            return;
        if (i == btnMinimize)
            form->showMinimized();
        else if (i == btnMaximize)
            FUIHeader->ToggleMaximize();
        else if (i == btnClose)
            form->close();
    };
}

void TZrSysToolBar::SwitchLanguage(const std::string& ALangCode) {
    FThread.check();
    const bool chs = IsChs(ALangCode);
    FButtons[btnMinimize].Hint = chs ? "最小化" : "Minimize";
    FButtons[btnClose].Hint = chs ? "关闭" : "Close";
    // The hint of the maximize button depends on the window state as well, so it is set there.
    // That method reads the language from the header, not from the argument here.
    UpdateMaximizeButton();
}

void TZrSysToolBar::UpdateMaximizeButton() {
    FThread.check();
    const bool s3 = FUIHeader->IsS3();
    const bool chs = IsChs(FUIHeader->LangCode());
    if (s3) {
        FButtons[btnClose].ImageIndex = hiCloseS3;
        FButtons[btnMinimize].ImageIndex = hiMinimizeS3;
    }
    QWidget* form = FUIHeader->MainForm();
    // A minimized window counts as not normal, the same test as in ToggleMaximize, so the picture
    // and hint agree with what a click does. Without a form the button offers to maximize.
    const bool normal = !form || !(form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    auto& max = FButtons[btnMaximize];
    if (!normal) {
        max.ImageIndex = s3 ? hiRestoreS3 : hiRestore;
        max.Hint = chs ? "向下还原" : "Normalize";
    } else {
        max.ImageIndex = s3 ? hiMaximizeS3 : hiMaximize;
        max.Hint = chs ? "最大化" : "Maximize";
    }
    update();
}

// --- TZrAppToolBar --------------------------------------------------------------

TZrAppToolBar::TZrAppToolBar(TZrUIHeader* AHeader, QWidget* AParent, int AMonitorId) : TZrToolBar(AHeader, AParent) {
    FButtons.resize(5);
    FButtons[btnDivider].Divider = true;
    FButtons[btnDivider].Width = 2;
    // The monitor id selects the icon: id 2 gives index 14.
    FButtons[btnMultiMonitor].ImageIndex = hiMonitorBase + AMonitorId;
    FButtons[btnHome].ImageIndex = hiHome;
    FButtons[btnBackward].ImageIndex = hiBackward;
    FButtons[btnForward].ImageIndex = hiForward;
    setFixedWidth(TZrUIHeader::kAppToolBarWidth);
    OnButtonClick = [this](int i) {
        // The header's callbacks are looked up at click time, so they may be assigned or replaced
        // after construction. An empty one makes the click do nothing.
        const std::function<void()>* action = nullptr;
        switch (i) {
            case btnMultiMonitor:
                action = &FUIHeader->OnCreateMonitor;
                break;
            case btnHome:
                action = &FUIHeader->OnHome;
                break;
            case btnBackward:
                action = &FUIHeader->OnBackward;
                break;
            case btnForward:
                action = &FUIHeader->OnForward;
                break;
            default:
                break;
        }
        if (action && *action)
            (*action)();
    };
}

void TZrAppToolBar::SwitchLanguage(const std::string& ALangCode) {
    FThread.check();
    const bool chs = IsChs(ALangCode);
    FButtons[btnHome].Hint = chs ? "首页(`)" : "Home Page(`)";
    FButtons[btnForward].Hint = chs ? "前进" : "Forward";
    FButtons[btnBackward].Hint = chs ? "后退" : "Backward";
    FButtons[btnMultiMonitor].Hint = chs ? "创建窗口" : "Create Monitor";
}

// --- TZrCaption -------------------------------------------------------------------

TZrCaption::TZrCaption(TZrUIHeader* AHeader, QWidget* AParent) : QWidget(AParent), FUIHeader(AHeader) {
    setFixedHeight(TZrUIHeader::kHeight);
}

TZrCaption::~TZrCaption() = default;

// The room left for the caption if the user toolbar shrank to its minimum; without a user toolbar
// nothing is taken off for it.
int TZrCaption::MaxWidth() const {
    const auto* ut = FUIHeader->UserToolBar();
    return FUIHeader->width() - FUIHeader->MainMenu()->GetFullWidth() - (ut ? ut->MinWidth() : 0) -
           FUIHeader->ToolBarPanel()->width();
}

namespace {

void LoadTitle(const std::string& AFileName, std::unique_ptr<gfx::Bitmap>& ABitmap) {
    std::error_code ec;
    // An empty or missing name leaves the earlier picture in memory, but paintEvent tests the name
    // and file again and then draws text instead.
    if (AFileName.empty() || !std::filesystem::exists(AFileName, ec))
        return;
    if (!ABitmap)
        ABitmap = std::make_unique<gfx::Bitmap>();
    // A picture that fails to load is dropped, so paintEvent falls back to the text caption.
    if (!LoadImageFile(AFileName, *ABitmap))
        ABitmap.reset();
}

}  // namespace

void TZrCaption::SetTitleFileName(const std::string& AFileName) {
    FTitleFileName = AFileName;
    LoadTitle(AFileName, FTitleImage);
    update();
}

void TZrCaption::SetTitleFileName_EN(const std::string& AFileName) {
    FTitleFileName_EN = AFileName;
    LoadTitle(AFileName, FTitleImage_EN);
    update();
}

void TZrCaption::SetLangCode(const std::string& ALangCode) {
    FLangCode = ALangCode;
    update();
}

void TZrCaption::paintEvent(QPaintEvent*) {
    // Hidden behind the user toolbar: nothing to paint.
    if (x() >= FUIHeader->UserToolBarPanel()->x())
        return;
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            TileStrip(c, TImageDM::CreateDM().Strip(hsNormal, height(), FUIHeader->IsS3()), {0, 0, width(), height()});
            const bool chs = IsChs(FLangCode);
            const std::string& file = chs ? FTitleFileName : FTitleFileName_EN;
            const gfx::Bitmap* title = chs ? FTitleImage.get() : FTitleImage_EN.get();
            std::error_code ec;
            // The file is looked for at each paint, although the picture comes from memory; once
            // it is gone, the text caption returns.
            if (title && !file.empty() && std::filesystem::exists(file, ec)) {
                int x = (width() - title->width()) / 2;
                // For S3 the title is centred over the whole header and then shifted into caption
                // coordinates: header 1000, title 200 and caption at 300 give 400 - 300 = 100. The
                // floor of 0 keeps its left edge inside the caption.
                if (FUIHeader->IsS3())
                    x = std::max(0, (FUIHeader->width() - title->width()) / 2 - this->x());
                c.blit({x, 0, x + title->width(), title->height()}, *title, {0, 0});
                return;
            }
            std::string text;
            if (GetCaptionEvent)
                GetCaptionEvent(text);
            else
                text = QApplication::applicationDisplayName().toStdString();
            gfx::ScopedFont font(c, HeaderFont(12, true));
            // The 20 covers the 18-pixel icon and a gap of 2, so icon and text are centred as one
            // group: width 300 and text 80 put the icon at 100 and the text at 120.
            const int x0 = (width() - (c.textExtent(text).cx + 20)) / 2;
            gfx::iconImageList(QApplication::windowIcon(), 18).draw(c, 0, x0, 8);
            c.setTextColor(gfx::rgb(205, 205, 205));
            c.setBkMode(gfx::BkMode::Transparent);
            c.textOut(x0 + 20, 10, text);
        });
    });
}

void TZrCaption::mousePressEvent(QMouseEvent* AEvent) {
    QWidget* form = FUIHeader->MainForm();
    // A maximized window is not dragged; it has to be restored first.
    if (AEvent->button() != Qt::LeftButton || !form || form->isMaximized())
        return;
    // The window system carries out the move from here on. The handle is null until the native
    // window exists.
    if (QWindow* w = form->windowHandle())
        w->startSystemMove();
}

void TZrCaption::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton)
        core::Guarded(this, [&] { FUIHeader->ToggleMaximize(); });
}

// --- TZrUIHeader --------------------------------------------------------------------

TZrUIHeader::TZrUIHeader(QWidget* AMainForm, int AMonitorId) : QWidget(AMainForm), FMainForm(AMainForm) {
    setFixedHeight(kHeight);
    FMainMenu = new TZrMainMenu(this, this);
    FToolBarPanel = new QWidget(this);
    FUserToolBarPanel = new QWidget(this);
    FSysToolBar = new TZrSysToolBar(this, FToolBarPanel);
    FAppToolBar = new TZrAppToolBar(this, FToolBarPanel, AMonitorId);
    FToolBarPanel->setFixedSize(kSysToolBarWidth + kAppToolBarWidth, kHeight);
    FUserToolBar = new TZrUserToolBar(this, FUserToolBarPanel);
    FUserToolBarPanel->setFixedSize(FUserToolBar->MinWidth(), kHeight);
    FCaption = new TZrCaption(this, this);
    // Must come last: it reaches into the menu, both button bars and the caption, and then redocks
    // all panels.
    SwitchLanguage(FLangCode);
}

// The child widgets are deleted by the QWidget destructor after this body, so the user toolbar
// still exists here.
TZrUIHeader::~TZrUIHeader() {
    // The toolbar keeps its state for the next start.
    core::Guarded(this, [&] { FUserToolBar->SaveProfile(); });
}

bool TZrUIHeader::IsS3() const { return platform::text::asciiUpper(FProductId) == "S3"; }

void TZrUIHeader::SetProductId(const std::string& AProductId) {
    FThread.check();
    FProductId = AProductId;
    const bool s7 = platform::text::asciiUpper(AProductId) == "S7";
    auto& monitor = FAppToolBar->Buttons()[TZrAppToolBar::btnMultiMonitor];
    // Widths change only when the visibility does, so setting the same product twice does not
    // shrink the bar twice. Bar and panel change by the same 24 pixels because the bar is placed
    // inside the panel.
    if (monitor.Visible && !s7) {
        monitor.Visible = false;
        FAppToolBar->setFixedWidth(FAppToolBar->width() - 24);
        FToolBarPanel->setFixedWidth(FToolBarPanel->width() - 24);
    } else if (!monitor.Visible && s7) {
        monitor.Visible = true;
        FAppToolBar->setFixedWidth(FAppToolBar->width() + 24);
        FToolBarPanel->setFixedWidth(FToolBarPanel->width() + 24);
    }
    FSysToolBar->UpdateMaximizeButton();
    RedockPanels();
    update();
}

void TZrUIHeader::HideAppToolBar() {
    FThread.check();
    FAppToolBar->hide();
    FToolBarPanel->setFixedWidth(kSysToolBarWidth);
    // The panel is docked by its right edge, so a new width also means a new left position for it
    // and its neighbours.
    RedockPanels();
}

void TZrUIHeader::SwitchLanguage(const std::string& ALangCode) {
    FThread.check();
    // Stored before the bars are told, because UpdateMaximizeButton asks the header for the
    // language.
    FLangCode = ALangCode;
    FAppToolBar->SwitchLanguage(ALangCode);
    FSysToolBar->SwitchLanguage(ALangCode);
    FCaption->SetLangCode(ALangCode);
    FMainMenu->setFixedWidth(FMainMenu->GetFullWidth());
    RedockPanels();
}

// True after ToggleMaximize has asked for a layout, or when the present widths would leave the
// caption less than its minimum.
bool TZrUIHeader::IsNeedRelayout() const {
    return FIsNeedRelayout ||
           width() - FMainMenu->width() - FToolBarPanel->width() - FUserToolBarPanel->width() < TZrCaption::MinWidth();
}

void TZrUIHeader::RelayoutControls() {
    FThread.check();
    FIsNeedRelayout = false;
    // While minimized neither branch below runs: the widths stay as they are and the panels are
    // only redocked.
    const bool minimized = FMainForm && FMainForm->isMinimized();
    const int w = width();
    if (FIsRelayouted && !minimized) {
        const int free = w - FMainMenu->width() - TZrCaption::MinWidth() - FToolBarPanel->width();
        // After the first layout the user toolbar keeps its width as long as the caption minimum
        // fits and the panel is no wider than MaxWidth; otherwise it is refitted to that limit.
        if (!(free >= 0 && FUserToolBar->MaxWidth() >= FUserToolBarPanel->width()))
            FUserToolBar->SetFittableWidth(FUserToolBar->MaxWidth());
    } else if ((w != FLastWidth || height() != FLastHeight) && !minimized) {
        FMainMenu->setFixedWidth(FMainMenu->GetFullWidth());
        // The caption's share if the user toolbar showed everything: 1000 - 200 - 150 - 500 leaves
        // 150. If that is below the caption minimum, the toolbar gets what remains after reserving
        // the minimum and the more button; otherwise it gets its full width plus the grabber.
        const int rest = w - FMainMenu->width() - FToolBarPanel->width() - FUserToolBar->GetFullWidth();
        if (rest < TZrCaption::MinWidth())
            FUserToolBar->SetFittableWidth(w - FMainMenu->width() - FToolBarPanel->width() - uihead::kMoreToolBarWidth -
                                           TZrCaption::MinWidth());
        else
            FUserToolBar->SetFittableWidth(FUserToolBar->GetFullWidth() + uihead::kGrabberWidth + 2);
        FLastWidth = w;
        FLastHeight = height();
    }
    RedockPanels();
    FSysToolBar->UpdateMaximizeButton();
    FIsRelayouted = true;
}

void TZrUIHeader::RelayoutFromScratch() {
    FIsRelayouted = false;
    // No real size is -1, so the size test in RelayoutControls is sure to see a change and take
    // the first-layout branch.
    FLastWidth = -1;
    FLastHeight = -1;
    RelayoutControls();
}

void TZrUIHeader::RedockPanels() {
    FThread.check();
    const int w = width();
    const int tpw = FToolBarPanel->width();
    const int upw = FUserToolBarPanel->width();
    // Placed from the right edge inwards: with header 1000, button panel 150 and user panel 250,
    // the panels start at 850 and 600, and the caption fills from the menu to 600.
    FToolBarPanel->move(w - tpw, 0);
    FSysToolBar->move(tpw - kSysToolBarWidth, 0);
    FAppToolBar->move(tpw - kSysToolBarWidth - FAppToolBar->width(), 0);
    FUserToolBarPanel->move(w - tpw - upw, 0);
    FMainMenu->setGeometry(0, 0, FMainMenu->width(), kHeight);
    const int captionLeft = FMainMenu->width();
    // When the menu and panels use up the header, the caption gets width 0 rather than a negative
    // one.
    FCaption->setGeometry(captionLeft, 0, std::max(0, w - tpw - upw - captionLeft), kHeight);
    // Inside the user-toolbar panel: the grabber left, the more button right.
    int left = 0;
    // A child of a window not yet shown is not visible, yet not hidden either, so these tests
    // allow placing it before the first show.
    if (FUserToolBar->Grabber()->isVisibleTo(FUserToolBarPanel) || !FUserToolBar->Grabber()->isHidden()) {
        FUserToolBar->Grabber()->setGeometry(0, 0, uihead::kGrabberWidth, kHeight);
        left = uihead::kGrabberWidth;
    }
    int right = upw;
    if (!FUserToolBar->MoreToolBar()->isHidden()) {
        right -= uihead::kMoreToolBarWidth;
        FUserToolBar->MoreToolBar()->setGeometry(right, 0, uihead::kMoreToolBarWidth, kHeight);
    }
    FUserToolBar->setGeometry(left, 0, std::max(0, right - left), kHeight);
    update();
}

void TZrUIHeader::ToggleMaximize() {
    FThread.check();
    // Set before the window state changes, because the resize that follows asks IsNeedRelayout
    // whether to do a full pass.
    FIsNeedRelayout = true;
    if (FMainForm && (FMainForm->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        NormalizeMainWindow();
    else
        MaximizeMainWindow();
    FSysToolBar->UpdateMaximizeButton();
}

void TZrUIHeader::MaximizeMainWindow() {
    // Clears the minimized flag and adds the maximized one; other state flags stay as they were.
    if (FMainForm)
        FMainForm->setWindowState((FMainForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    FUserToolBar->ApplyProfile(FMaximizedProfile);
    if (OnMaximized)
        OnMaximized();
}

void TZrUIHeader::NormalizeMainWindow() {
    if (FMainForm)
        FMainForm->setWindowState(FMainForm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

// After the first visible layout, a full pass runs only if IsNeedRelayout says so or none has run
// yet. Other size changes just move the panels and leave the user toolbar's width alone.
void TZrUIHeader::resizeEvent(QResizeEvent*) {
    core::Guarded(this, [&] {
        // Widths before the header was first shown meant nothing: the first
        // visible size is laid out as a first layout.
        if (!FIsLaidOutVisible && isVisible()) {
            FIsLaidOutVisible = true;
            RelayoutFromScratch();
        } else if (IsNeedRelayout() || !FIsRelayouted)
            RelayoutControls();
        else
            RedockPanels();
    });
}

void TZrUIHeader::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            // Covers the ground behind the child widgets with the same strip that the bars and the
            // caption use, so gaps between them do not show.
            TileStrip(c, TImageDM::CreateDM().Strip(hsNormal, height(), IsS3()), {0, 0, width(), height()});
        });
    });
}
