/*
 * Keeps the user's buttons in one ordered list and splits it by available width: the first
 * FVisibleCount items are painted on the bar, the rest appear as rows of a popup. Dragging the
 * grabber, loading a profile or dropping a button leads to Rebuild, which refits the list, sets
 * the panel width and has the header redock its panels. The popup holds no items of its own; it
 * reads and reorders the tail of the same list through the toolbar. Drags travel as plain text
 * with a prefix and an index, so a drop has to parse the text before anything moves.
 */
#include "shell/uihead/ui/uZrUserToolBar.h"

#include "core/ui/ZrQtBoundary.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/text/Text.h"
#include "shell/uihead/uZrUIHeaderCfg.h"
#include "shell/uihead/ui/uZrDM.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace {

// Row height of the popup list, and also the y of the header's bottom edge when the list is
// placed, so it has to stay equal to TZrUIHeader::kHeight.
constexpr int kEntryHeight = 38;

// Adds the width instead of using QRect::right(), which is one less: a QRect at left 24 with width
// 24 must become right = 48, while right() gives 47.
gfx::Rect UserToolBarToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// A null item is not a separator, so SeparatorFlags counts it as a button.
bool IsSeparator(const TMbToolItem* AItem) { return AItem && AItem->FToolType == ttSeperator; }

// Starts a drag of a text; the drop side knows it came from this process
// because Qt gives a source widget only for drags of this application.
void StartTextDrag(QWidget* ASource, const std::string& AText) {
    // Neither object is deleted here: the drag takes ownership of the mime data, and Qt disposes
    // of the drag itself. exec() returns only when the drag has ended, so the drop handlers of
    // this application run inside this call.
    auto* drag = new QDrag(ASource);
    auto* mime = new QMimeData;
    mime->setText(QString::fromStdString(AText));
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

}  // namespace

// --- TZrMoreToolBar --------------------------------------------------------------

TZrMoreToolBar::TZrMoreToolBar(TZrUIHeader* AHeader, QWidget* AParent) : TZrToolBar(AHeader, AParent) {
    FButtons.resize(1);
    FButtons[0].ImageIndex = hiMore;
    setFixedWidth(uihead::kMoreToolBarWidth);
    // With a single button the index carries no information, so it is ignored.
    OnButtonClick = [this](int) { OpenMoreList(); };
}

// The list is created without a parent widget, so Qt will not delete it; this toolbar owns it.
TZrMoreToolBar::~TZrMoreToolBar() { delete FMoreList; }

// Builds a new list on each click instead of reusing the last one, because its width and height
// are fixed at construction from the items that do not fit at that moment.
void TZrMoreToolBar::OpenMoreList() {
    FThread.check();
    TZrUserToolBar* ut = FUIHeader->UserToolBar();
    // The widest caption at 11 pt sets the list's width.
    gfx::Bitmap probe(1, 1);
    gfx::ImageCanvas canvas(probe);
    canvas.setFont(HeaderFont(11, true));
    // 100 is the least width. The 60 added per caption covers the 40 pixels left of the text in
    // TZrMoreList::paintEvent plus 20 on the right: a 150-pixel caption gives a list 210 wide.
    FMaxMIWidth = 100;
    for (int i = ut->VisibleCount(); i < int(ut->UserButtons().size()); ++i)
        FMaxMIWidth = std::max(FMaxMIWidth, canvas.textExtent(ut->ItemCaption(*ut->UserButtons()[i])).cx + 60);
    delete FMoreList;
    FMoreList = new TZrMoreList(ut, FMaxMIWidth);
    // The lower right corner of the button in screen coordinates. The list is later moved left by
    // its own width, so its right edge lines up with the button.
    QPoint anchor = mapToGlobal(QPoint(width(), kEntryHeight));
    const int listHeight = FMoreList->EntryCount() * kEntryHeight;
    if (QScreen* screen = QGuiApplication::screenAt(anchor))
        if (screen->geometry().bottom() < anchor.y() + listHeight)
            anchor.ry() -= kEntryHeight;
    FMoreList->move(anchor.x() - FMaxMIWidth, anchor.y());
    FMoreList->show();
}

// --- TZrGrabber -----------------------------------------------------------------

TZrGrabber::TZrGrabber(TZrUIHeader* AHeader, QWidget* AParent) : QWidget(AParent), FUIHeader(AHeader) {
    setFixedSize(uihead::kGrabberWidth, TZrUIHeader::kHeight);
    setCursor(Qt::SizeHorCursor);
}

void TZrGrabber::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            // The strip covers the whole widget and must go first, or it would paint over the edge
            // lines.
            TileStrip(c, TImageDM::CreateDM().Strip(hsNormal, height(), FUIHeader->IsS3()), {0, 0, width(), height()});
            // A raised inner edge: light left and top, dark right and bottom.
            c.fillSolid({0, 3, 3, 4}, gfx::rgb(128, 128, 128));
            c.fillSolid({0, 3, 1, height() - 3}, gfx::rgb(128, 128, 128));
            // The dark lines come last and win the shared corner pixels. At a height of 38 the
            // edge spans rows 3 to 34, as right and bottom of a rectangle are exclusive.
            c.fillSolid({2, 3, 3, height() - 3}, gfx::rgb(20, 20, 20));
            c.fillSolid({0, height() - 4, 3, height() - 3}, gfx::rgb(20, 20, 20));
        });
    });
}

// A resize trades width between the user panel and the caption, so with a caption of zero width
// there is nothing to trade and the drag does not begin.
void TZrGrabber::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() != Qt::LeftButton || FUIHeader->Caption()->width() == 0)
        return;
    FMousePressed = true;
    // Screen coordinates are used because each step redocks the panels under the cursor, which
    // would shift widget coordinates in the middle of a drag.
    FLastX = int(AEvent->globalPosition().x());
    setCursor(Qt::SplitHCursor);
}

void TZrGrabber::mouseMoveEvent(QMouseEvent* AEvent) {
    // A threshold of 1 skips moves that leave x unchanged.
    if (FMousePressed)
        core::Guarded(this, [&] { ResizeStep(int(AEvent->globalPosition().x()), 1); });
}

void TZrGrabber::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (!FMousePressed)
        return;
    // A threshold of 0 lets the step run even if x did not change since the last move: Rebuild is
    // then skipped, but the panels are redocked and the profile is stored.
    core::Guarded(this, [&] { ResizeStep(int(AEvent->globalPosition().x()), 0); });
    FMousePressed = false;
    setCursor(Qt::SizeHorCursor);
}

// Applies one step of the drag. The panel is docked on the right, so its left edge follows the
// mouse and moving left widens it.
void TZrGrabber::ResizeStep(int AScreenX, int AThreshold) {
    FThread.check();
    TZrUserToolBar* ut = FUIHeader->UserToolBar();
    TZrCaption* caption = FUIHeader->Caption();
    QWidget* panel = FUIHeader->UserToolBarPanel();
    const int x = AScreenX;
    if (std::abs(x - FLastX) < AThreshold)
        return;
    // Moving right widens the caption, moving left narrows it; the step is dropped once the
    // caption is at the limit for that direction.
    if (x > FLastX && caption->width() >= caption->MaxWidth())
        return;
    if (x < FLastX && caption->width() <= TZrCaption::MinWidth())
        return;
    // With a panel of 300, FLastX 500 and x 480 the new width is 320. Only the bound the panel is
    // moving towards is applied: the minimum when it shrinks, the maximum when it grows.
    int w = panel->width() + FLastX - x;
    w = x > FLastX ? std::max(ut->MinWidth(), w) : std::min(ut->MaxWidth(), w);
    if (x != FLastX)
        ut->Rebuild(w);
    FUIHeader->RedockPanels();
    // Updated only by a completed step. The early returns leave it alone, so a cursor that ran on
    // past a limit must first come back to this x before the width changes the other way.
    FLastX = x;
    // Stores into the header's profile in memory; the profile file is not written during a drag.
    ut->SaveProfile(FUIHeader->MaximizedProfile());
}

// --- TZrUserToolBar --------------------------------------------------------------

TZrUserToolBar::TZrUserToolBar(TZrUIHeader* AHeader, QWidget* AParent) : TZrToolBar(AHeader, AParent) {
    setAcceptDrops(true);
    // The "more" button and the grabber are siblings of this toolbar under AParent, which deletes
    // them as Qt parent. The button stays hidden until BuildVisibleButtons finds that the items do
    // not fit.
    FMoreToolBar = new TZrMoreToolBar(AHeader, AParent);
    FMoreToolBar->hide();
    FGrabber = new TZrGrabber(AHeader, AParent);
    FGrabber->setVisible(TZrUIHeaderCfg::CreateInstanse().IsShowGrabber());
    // The index of a painted button is also its index in FUserButtons, since the visible buttons
    // are the front of that list. Clicks are ignored while a drag is over the toolbar.
    OnButtonClick = [this](int i) {
        if (!FIsDragging && OnToolButtonAction && i < FVisibleCount && FUserButtons[i])
            OnToolButtonAction(std::uint32_t(FUserButtons[i]->FID));
    };
}

TZrUserToolBar::~TZrUserToolBar() = default;

// Only the pointers are kept and nothing here deletes the items, so they must stay alive as long
// as the toolbar shows them.
void TZrUserToolBar::SetUserButtons(std::vector<PMbToolItem> AButtons) {
    FThread.check();
    FUserButtons = std::move(AButtons);
    FUIHeader->RelayoutFromScratch();
}

// Either manager may be null: ItemImageIndex then gives -1, and DrawButton falls back from the hot
// image to the normal one and from that to the caption.
void TZrUserToolBar::SetImages(TZrImgResManager* AImages, TZrImgResManager* AHotImages) {
    FThread.check();
    FImages = AImages;
    FHotImages = AHotImages;
    update();
}

int TZrUserToolBar::MinWidth() const {
    return TZrUIHeaderCfg::CreateInstanse().AppBarMinWidth() + uihead::kGrabberWidth + uihead::kMoreToolBarWidth + 2;
}

// What remains of the header after the menu, the narrowest caption and the toolbar panel. A header
// too narrow for all of these gives MinWidth(), so the maximum cannot fall below the minimum.
int TZrUserToolBar::MaxWidth() const {
    return std::max(MinWidth(), FUIHeader->width() - FUIHeader->MainMenu()->width() - TZrCaption::MinWidth() -
                                    FUIHeader->ToolBarPanel()->width());
}

// One flag per item in list order, the form in which the fitting functions take the items.
std::vector<bool> TZrUserToolBar::SeparatorFlags() const {
    std::vector<bool> flags;
    for (const TMbToolItem* item : FUserButtons)
        flags.push_back(IsSeparator(item));
    return flags;
}

// Counts the whole list, including the items now in the popup.
int TZrUserToolBar::GetFullWidth() const { return uihead::FullWidth(SeparatorFlags()); }

// AFit must come from the current FUserButtons, because its VisibleCount indexes that list
// directly. Separators get an entry in FButtons too; leaving them out would shift the indexes that
// painting, clicks and drops share.
void TZrUserToolBar::BuildVisibleButtons(const uihead::TZrFitResult& AFit) {
    FCollapsed = AFit.Collapsed;
    FVisibleCount = AFit.VisibleCount;
    FButtons.clear();
    for (int i = 0; i < FVisibleCount; ++i) {
        TZrHeaderButton b;
        b.Width = uihead::kUserButtonWidth;
        b.Tag = std::uint32_t(FUserButtons[i]->FID);
        b.Caption = ItemCaption(*FUserButtons[i]);
        FButtons.push_back(b);
    }
    // Tests the whole list, not the visible part: the panel stays as long as there is an item,
    // even if all of them are in the popup.
    FUIHeader->UserToolBarPanel()->setVisible(!FUserButtons.empty());
    FMoreToolBar->setVisible(FCollapsed && TZrUIHeaderCfg::CreateInstanse().IsShowMoreToolBar());
    update();
}

// Shrinks the panel to the width the fit returns, unlike Rebuild, which keeps the width asked for.
void TZrUserToolBar::SetFittableWidth(int AWidth) {
    FThread.check();
    const auto fit = uihead::FitButtons(SeparatorFlags(), AWidth, MinWidth());
    BuildVisibleButtons(fit);
    FUIHeader->UserToolBarPanel()->setFixedWidth(fit.PanelWidth);
    // RedockPanels places the children by their current widths, so the panel must have its new
    // width first.
    FUIHeader->RedockPanels();
}

void TZrUserToolBar::Rebuild(int AWidth) {
    FThread.check();
    const auto fit = uihead::FitButtons(SeparatorFlags(), AWidth, MinWidth());
    BuildVisibleButtons(fit);
    // The panel keeps the width it was given; the buttons fit inside it.
    FUIHeader->UserToolBarPanel()->setFixedWidth(std::max(MinWidth(), AWidth));
    FUIHeader->RedockPanels();
}

std::string TZrUserToolBar::ItemCaption(const TMbToolItem& AItem) const {
    // Any language code other than "CHS" gets the English caption.
    return ToolItemCaption(AItem, FUIHeader->LangCode() == "CHS" ? "CHS" : "ENG");
}

// Gives -1 when there is no manager or no name, which callers take as "no image".
int TZrUserToolBar::ItemImageIndex(const TMbToolItem& AItem, bool AHot) const {
    TZrImgResManager* images = AHot ? FHotImages : FImages;
    if (!images)
        return -1;
    // "normal;hot": both names trimmed; without ";" all of it is the normal one.
    std::string normal = AItem.FIcon, hot;
    if (auto semi = normal.find(';'); semi != std::string::npos) {
        // The hot name must be copied before the resize cuts it off. "a.png; b.png" gives "a.png"
        // and, after the trim, "b.png"; plain "a.png" leaves the hot name empty, so the hot lookup
        // returns -1.
        hot = normal.substr(semi + 1);
        normal.resize(semi);
    }
    const std::string name{platform::text::trim(AHot ? hot : normal)};
    if (name.empty())
        return -1;
    return images->GetImageIndex((ResourcePath / name).string());
}

void TZrUserToolBar::DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect) {
    const TMbToolItem* item = AIndex < int(FUserButtons.size()) ? FUserButtons[AIndex] : nullptr;
    // The slot of a separator or null item keeps just the background.
    if (!item || IsSeparator(item))
        return;
    const gfx::Rect full{ARect.left, 0, ARect.right, height()};
    const bool hot = AIndex == FHotIndex;
    const int size = TZrUIHeaderCfg::CreateInstanse().AppButtonWidth();
    int index = hot ? ItemImageIndex(*item, true) : -1;
    // An index is valid only in the manager that gave it, so both are chosen together: if the hot
    // lookup fails, images is already FImages when the normal index is looked up below.
    TZrImgResManager* images = index >= 0 ? FHotImages : FImages;
    if (index < 0)
        index = ItemImageIndex(*item, false);
    if (index >= 0 && images) {
        // Centred across the slot, 2 pixels from the top: a 32-pixel image in a slot 40 wide
        // starts 4 pixels in.
        images->ImageList().draw(ACanvas, index, full.left + (full.width() - size) / 2, full.top + 2);
        return;
    }
    // No image: the caption alone.
    gfx::ScopedFont font(ACanvas, HeaderFont(9, false));
    ACanvas.setTextColor(hot ? gfx::rgb(255, 255, 255) : gfx::rgb(205, 205, 205));
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    gfx::Rect r = full;
    ACanvas.drawText(FButtons[AIndex].Caption, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

void TZrUserToolBar::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            DrawBackground(c);
            for (int i = 0; i < int(FButtons.size()); ++i) {
                // Slots have a fixed pitch, the same arithmetic as in VisibleIndexAt; change both
                // together or clicks and drops will miss the painted buttons.
                const QRect r(i * uihead::kUserButtonWidth, 0, uihead::kUserButtonWidth, height());
                DrawButton(c, i, UserToolBarToRect(r));
            }
            // -1 means no mark. It is drawn after the buttons so that they do not cover it.
            if (FInsertMarkX >= 0) {
                gfx::ScopedPen pen(c, gfx::Pen::solid(gfx::rgb(255, 255, 255)));
                for (const auto& s : uihead::InsertMarkSegments(FInsertMarkX, 0)) {
                    // Both ends drawn: the line omits its last pixel.
                    c.moveTo({s.x1, s.y1});
                    // A segment from x 2 to x 6 is drawn to 7, so that pixel 6 is set; a
                    // coordinate that does not grow is left as it is.
                    c.lineTo({s.x2 + (s.x2 > s.x1 ? 1 : 0), s.y2 + (s.y2 > s.y1 ? 1 : 0)});
                }
            }
        });
    });
}

int TZrUserToolBar::VisibleIndexAt(int AX) const {
    // Left and right edges both belong to a button, so the first of two
    // buttons that share an edge takes it.
    for (int i = 0; i < FVisibleCount; ++i) {
        const int left = i * uihead::kUserButtonWidth;
        // For a button width W, x = W hits button 0 and W + 1 hits button 1. The right edge of the
        // last button still counts as that button.
        if (AX >= left && AX <= left + uihead::kUserButtonWidth)
            return i;
    }
    return -1;
}

void TZrUserToolBar::mousePressEvent(QMouseEvent* AEvent) {
    TZrToolBar::mousePressEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton) {
        FDownButton = VisibleIndexAt(int(AEvent->position().x()));
        FDownPos = AEvent->globalPosition().toPoint();
    }
}

void TZrUserToolBar::mouseMoveEvent(QMouseEvent* AEvent) {
    TZrToolBar::mouseMoveEvent(AEvent);
    if (FIsDragging || FDownButton < 0 || !(AEvent->buttons() & Qt::LeftButton))
        return;
    const QPoint d = AEvent->globalPosition().toPoint() - FDownPos;
    // Up to 2 pixels of movement on both axes still counts as a click; the third pixel on either
    // axis starts the drag.
    if (std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2)
        return;
    // The press state is cleared before the drag starts, because the drop happens inside
    // StartTextDrag and may reorder the list, after which the old index would name another item.
    const int source = FDownButton;
    FDownButton = -1;
    FPressedIndex = -1;
    core::Guarded(this,
                  [&] { StartTextDrag(this, std::string(uihead::kToolButtonDragPrefix) + std::to_string(source)); });
}

void TZrUserToolBar::mouseReleaseEvent(QMouseEvent* AEvent) {
    TZrToolBar::mouseReleaseEvent(AEvent);
    FDownButton = -1;
}

// Any text is let in here; whether it names a button is decided in DropText.
void TZrUserToolBar::dragEnterEvent(QDragEnterEvent* AEvent) {
    if (!AEvent->mimeData()->hasText())
        return;
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
    FIsDragging = true;
}

void TZrUserToolBar::dragMoveEvent(QDragMoveEvent* AEvent) {
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
    const int i = VisibleIndexAt(int(AEvent->position().x()));
    // The mark stands at the left edge of the button under the cursor, or behind the last one:
    // with 3 visible buttons of width W, a cursor beyond them puts it at 3 * W. Without visible
    // buttons there is no mark.
    FInsertMarkX =
        i >= 0 ? i * uihead::kUserButtonWidth : (FVisibleCount > 0 ? FVisibleCount * uihead::kUserButtonWidth : -1);
    update();
}

void TZrUserToolBar::dragLeaveEvent(QDragLeaveEvent*) {
    FIsDragging = false;
    FInsertMarkX = -1;
    update();
}

void TZrUserToolBar::dropEvent(QDropEvent* AEvent) {
    core::Guarded(this, [&] {
        // Only drags of this application have a source widget.
        const bool startedHere = AEvent->source() != nullptr;
        if (DropText(AEvent->mimeData()->text().toStdString(), int(AEvent->position().x()), startedHere))
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    });
    FIsDragging = false;
    FInsertMarkX = -1;
    update();
}

// Returns false only if the text does not parse to an item. Dropping a button on itself changes no
// order but still counts as accepted.
bool TZrUserToolBar::DropText(const std::string& AText, int AX, bool AStartedHere) {
    FThread.check();
    const int userCount = int(FUserButtons.size());
    const auto source = uihead::ParseDropText(AText, AStartedHere, FVisibleCount, userCount);
    FIsDragging = false;
    FInsertMarkX = -1;
    if (!source)
        return false;
    const int hit = VisibleIndexAt(AX);
    // A drop beyond the visible buttons targets the place right after them: with 5 visible, t is
    // 5.
    const int t = hit >= 0 ? hit : FVisibleCount;
    if (source->UserIndex != t) {
        uihead::MoveItem(FUserButtons, std::size_t(source->UserIndex), std::size_t(t));
        // Refits at the present panel width, so a reorder does not undo the width the user dragged
        // to.
        Rebuild(FUIHeader->UserToolBarPanel()->width());
    }
    // An open list shows the buttons past the visible ones as they are now.
    if (TZrMoreList* list = FMoreToolBar->MoreList())
        list->update();
    update();
    return true;
}

// Restores window, button order and panel width from the profile file. Without a file the form is
// maximized; a file that cannot be read as a profile leaves the form's state alone. Both cases
// return false.
bool TZrUserToolBar::ApplyProfile() {
    FThread.check();
    // The menu gets its full width before the layout, since MaxWidth and the docking of the other
    // parts depend on it.
    FUIHeader->MainMenu()->setFixedWidth(FUIHeader->MainMenu()->GetFullWidth());
    QWidget* form = FUIHeader->MainForm();
    // With an error code exists() does not throw; a path that cannot be checked counts as missing.
    std::error_code ec;
    if (FProfileFileName.empty() || !std::filesystem::exists(FProfileFileName, ec)) {
        if (form)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
        return false;
    }
    const auto profile = uihead::ReadProfileFile(FProfileFileName);
    if (!profile)
        return false;
    const auto& f = profile->FormState;
    if (form) {
        // The second point probed is the middle of the form's top, 10 pixels down. A form 1000
        // wide at (-8, -8) has its corner off the screen, but (492, 2) is on it, so the position
        // is kept.
        QPoint topLeft(f.MainFormLeft, f.MainFormTop);
        // A monitor that is no longer attached: the form opens at (0, 0).
        if (!QGuiApplication::screenAt(topLeft) &&
            !QGuiApplication::screenAt(topLeft + QPoint(f.MainFormWidth / 2, 10)))
            topLeft = QPoint(0, 0);
        // Moved before the state is set, so that a maximized form fills the monitor it was saved
        // on.
        form->move(topLeft);
        if (f.WindowState == swsMaximized) {
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
            FUIHeader->SysToolBar()->UpdateMaximizeButton();
        } else {
            form->resize(f.MainFormWidth, f.MainFormHeight);
            form->setWindowState(f.WindowState == swsMinimized ? Qt::WindowMinimized : Qt::WindowNoState);
        }
    }
    // Runs parallel to FUserButtons, with 0 for a null item, so the indexes OrderByIds returns can
    // be used on that list.
    std::vector<std::int32_t> ids;
    for (const TMbToolItem* item : FUserButtons)
        ids.push_back(item ? item->FID : 0);
    // The new order is built apart, because the indexes refer to the old one. An item whose index
    // is not returned drops out of the toolbar.
    std::vector<PMbToolItem> reordered;
    for (std::size_t i : uihead::OrderByIds(ids, profile->ButtonIds))
        reordered.push_back(FUserButtons[i]);
    FUserButtons = std::move(reordered);
    FUIHeader->RelayoutControls();
    // Comes after RelayoutControls so that the saved panel width is the one that remains.
    Rebuild(std::max(MinWidth(), f.UserToolPanelWidth));
    SaveProfile(FUIHeader->MaximizedProfile());
    return true;
}

// Takes only the panel width from the profile; the window state and button ids in it are not
// applied.
bool TZrUserToolBar::ApplyProfile(const TZrUserToolbarProfile& AProfile) {
    FThread.check();
    FUIHeader->MainMenu()->setFixedWidth(FUIHeader->MainMenu()->GetFullWidth());
    FUIHeader->RelayoutControls();
    Rebuild(std::max(MinWidth(), AProfile.FormState.UserToolPanelWidth));
    return true;
}

void TZrUserToolBar::SaveProfile(TZrUserToolbarProfile& AProfile) const {
    // Starts from an empty profile, or repeated saves into the same object would append the ids
    // again. Without a form the window fields keep their defaults.
    AProfile = TZrUserToolbarProfile{};
    if (QWidget* form = FUIHeader->MainForm()) {
        const Qt::WindowStates s = form->windowState();
        // Qt can report maximized and minimized together; maximized is tested first, so a
        // maximized window that is now minimized is saved as maximized.
        AProfile.FormState.WindowState = (s & Qt::WindowMaximized)   ? swsMaximized
                                         : (s & Qt::WindowMinimized) ? swsMinimized
                                                                     : swsNormal;
        const QRect g = form->geometry();
        AProfile.FormState.MainFormLeft = g.x();
        AProfile.FormState.MainFormTop = g.y();
        AProfile.FormState.MainFormWidth = g.width();
        AProfile.FormState.MainFormHeight = g.height();
    }
    AProfile.FormState.UserToolPanelWidth = FUIHeader->UserToolBarPanel()->width();
    for (const TMbToolItem* item : FUserButtons)
        AProfile.ButtonIds.push_back(item ? item->FID : 0);
}

void TZrUserToolBar::SaveProfile() {
    FThread.check();
    // An empty file name means that nothing is stored on disk.
    if (FProfileFileName.empty())
        return;
    TZrUserToolbarProfile p;
    SaveProfile(p);
    uihead::WriteProfileFile(FProfileFileName, p);
}

// --- TZrMoreList -----------------------------------------------------------------

TZrMoreList::TZrMoreList(TZrUserToolBar* AUserToolBar, int AWidth)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), FUserToolBar(AUserToolBar) {
    // Closing must only hide the list: TZrMoreToolBar still holds the pointer and deletes it
    // later, and mouseReleaseEvent goes on using members after close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, and the row under the
    // cursor would not be highlighted.
    setMouseTracking(true);
    // At least one row high, so an empty list does not get a height of 0.
    resize(AWidth, std::max(1, EntryCount()) * kEntryHeight);
}

int TZrMoreList::EntryCount() const {
    // Computed on each call, so the entries follow the toolbar when its visible count changes
    // while the list is open.
    return std::max(0, int(FUserToolBar->UserButtons().size()) - FUserToolBar->VisibleCount());
}

PMbToolItem TZrMoreList::Entry(int APosition) const {
    if (APosition < 0 || APosition >= EntryCount())
        return nullptr;
    // With 8 buttons of which 5 are visible there are 3 entries, and position 1 is button 6.
    return FUserToolBar->UserButtons()[std::size_t(FUserToolBar->VisibleCount() + APosition)];
}

// Moves an entry within the popup's part of the list; the visible buttons keep their places, so no
// Rebuild is needed. Positions out of range are ignored.
void TZrMoreList::MoveEntry(int s, int t) {
    const int n = EntryCount();
    if (s < 0 || s >= n || t < 0 || t >= n || s == t)
        return;
    const std::size_t base = std::size_t(FUserToolBar->VisibleCount());
    auto& buttons = FUserToolBar->UserButtons();
    PMbToolItem item = buttons[base + std::size_t(s)];
    buttons.erase(buttons.begin() + std::ptrdiff_t(base + std::size_t(s)));
    // t is the final position, counted after the removal: moving 0 to 2 in A B C D leaves B C D,
    // then gives B C A D.
    buttons.insert(buttons.begin() + std::ptrdiff_t(base + std::size_t(t)), item);
    update();
}

void TZrMoreList::paintEvent(QPaintEvent*) {
    core::Guarded(this, [&] {
        PaintThroughCanvas(this, [&](gfx::Canvas& c) {
            const TImageDM& dm = TImageDM::CreateDM();
            for (int i = 0; i < EntryCount(); ++i) {
                const int top = i * kEntryHeight;
                const bool selected = i == FSelected;
                TileStrip(c, dm.Strip(selected ? hsMoreSelected : hsMoreNormal, kEntryHeight),
                          {0, top, width(), top + kEntryHeight});
                const TMbToolItem* item = Entry(i);
                const int index = FUserToolBar->ItemImageIndex(*item, selected);
                // Must follow the same flag as the index above, which belongs to that manager.
                // There is no fallback here: a selected row without a hot image shows its caption
                // alone.
                TZrImgResManager* images = selected ? FUserToolBar->HotImages() : FUserToolBar->Images();
                if (index >= 0 && images)
                    images->ImageList().draw(c, index, 3, top + 2);
                gfx::ScopedFont font(c, HeaderFont(11, false));
                c.setTextColor(gfx::rgb(255, 255, 255));
                c.setBkMode(gfx::BkMode::Transparent);
                gfx::Rect r{40, top, width(), top + kEntryHeight};
                c.drawText(FUserToolBar->ItemCaption(*item), r, gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
            }
        });
    });
}

void TZrMoreList::mousePressEvent(QMouseEvent* AEvent) {
    // An open popup also receives presses outside its area, and such a press closes it.
    if (!rect().contains(AEvent->position().toPoint())) {
        close();
        return;
    }
    FDownEntry = EntryAt(int(AEvent->position().y()));
    FDownPos = AEvent->position().toPoint();
}

void TZrMoreList::mouseMoveEvent(QMouseEvent* AEvent) {
    const int hover = EntryAt(int(AEvent->position().y()));
    if (hover != FSelected) {
        FSelected = hover;
        update();
    }
    // Hover moves arrive here as well, so a drag needs both a remembered row and the left button
    // held.
    if (FDownEntry < 0 || !(AEvent->buttons() & Qt::LeftButton))
        return;
    const QPoint d = AEvent->position().toPoint() - FDownPos;
    if (std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2)
        return;
    // The index sent is a position in the list, not in FUserButtons; the prefix, different from
    // that of the toolbar's own drags, lets ParseDropText tell them apart.
    const int source = FDownEntry;
    FDownEntry = -1;
    core::Guarded(this,
                  [&] { StartTextDrag(this, std::string(uihead::kMenuItemDragPrefix) + std::to_string(source)); });
}

void TZrMoreList::mouseReleaseEvent(QMouseEvent* AEvent) {
    const int entry = FDownEntry;
    FDownEntry = -1;
    // A click counts only if press and release hit the same row. After a drag FDownEntry is
    // already -1, so no action runs.
    if (entry < 0 || EntryAt(int(AEvent->position().y())) != entry)
        return;
    // The item is fetched and the popup closed before the action runs, so the action does not
    // start with the list still open.
    const TMbToolItem* item = Entry(entry);
    close();
    if (item && FUserToolBar->OnToolButtonAction)
        core::Guarded(this, [&] { FUserToolBar->OnToolButtonAction(std::uint32_t(item->FID)); });
}

void TZrMoreList::dragEnterEvent(QDragEnterEvent* AEvent) {
    // Only the list's own rows are taken; a button dragged from the toolbar is refused here.
    if (AEvent->source() == this && AEvent->mimeData()->hasText())
        AEvent->acceptProposedAction();
}

void TZrMoreList::dragMoveEvent(QDragMoveEvent* AEvent) { AEvent->acceptProposedAction(); }

void TZrMoreList::dropEvent(QDropEvent* AEvent) {
    core::Guarded(this, [&] {
        const auto source =
            uihead::ParseDropText(AEvent->mimeData()->text().toStdString(), AEvent->source() == this,
                                  FUserToolBar->VisibleCount(), int(FUserToolBar->UserButtons().size()));
        if (!source || !source->FromList)
            return;
        // A target below the last row is limited to that row; a negative one is passed on and
        // rejected by MoveEntry.
        MoveEntry(source->Position, std::min(EntryCount() - 1, EntryAt(int(AEvent->position().y()))));
        AEvent->acceptProposedAction();
    });
}
