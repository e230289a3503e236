/*
 * Draws the adviser chat button and follows the state reported by the IQXIM object from the cache.
 * OnFirstShow fetches and starts that object, loads the pictures and registers for state changes.
 * A state change only stores the new state and asks for a repaint; PaintBkgnd then picks the
 * picture and starts or stops the flicker timer. Mouse moves drive the hint, hand cursor and
 * capture, and a double click ends the flicker and opens the chat.
 */
#include "quotes/news/UGPIMButton.h"

#include "core/contracts/ICache.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/Canvas.h"
#include "quotes/news/NewsWidgetServices.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::news {

TGPIMButton::TGPIMButton() : FAlive(std::make_shared<TGPIMButton*>(this)) {}

TGPIMButton::~TGPIMButton() {
    // Dropped first, so a state change reported while Stop runs finds the weak pointer expired and
    // does not reach a half-destroyed button.
    FAlive.reset();
    if (FIQXIM)
        FIQXIM->Stop();
    SetTimerRunning(false);
}

void TGPIMButton::SetIMStateFlagValue(std::int32_t v) {
    Thread().check();
    // Values outside the range are ignored and the present state stays. No repaint is requested
    // here.
    if (v >= 0 && v <= static_cast<std::int32_t>(TIMStateFlag::sfConsultation))
        FIMStateFlag = static_cast<TIMStateFlag>(v);
}

void TGPIMButton::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    ZrPtr<IZrCache> cache = NewsCache();
    FIQXIM = cache ? zrQuery<IQXIM>(cache->GetObject(kQXIMKey)) : nullptr;
    if (FIQXIM)
        FIQXIM->Start();
    FFlickerSwapFlag = true;
    FImageWidth = FImageHeight = 16;
    FImages = gfx::ImageList(16, 16, 0);
    // A missing picture is skipped, so the later states' pictures move up.
    for (const char* name : {"IM1.bmp", "IM2.bmp", "IM3.bmp", "IM4.bmp", "IM5.bmp"}) {
        const gfx::Bitmap picture = LoadPictureFile(tools::GetResPath() + name);
        if (!picture.isNull())
            FImages.add(picture);
    }
    // Replaces whatever state SetIMStateFlagValue stored before the first show.
    FIMStateFlag = TIMStateFlag::sfOnLine;
    if (FInterval == 0)
        FInterval = 500;
    FCurImageIndex = 0;
    if (FIQXIM) {
        // The callback may outlive the button, so it holds a weak pointer and does nothing once
        // the button is gone.
        std::weak_ptr<TGPIMButton*> alive = FAlive;
        FIQXIM->SetOnStateChange([alive](std::uint8_t ACode) {
            if (std::shared_ptr<TGPIMButton*> self = alive.lock())
                (*self)->OnStateChange(ACode);
        });
    }
}

void TGPIMButton::OnStateChange(std::uint8_t ACode) {
    const std::optional<TIMStateFlag> state = IMStateOfCode(ACode);
    if (!state)
        return;
    FIMStateFlag = *state;
    // The picture is part of the background, so the painted mark must be cleared for it to be
    // drawn again.
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

void TGPIMButton::SetTimerRunning(bool ARun) {
    Thread().check();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    // PaintBkgnd calls this on every pass, so a request for the state the timer already has must
    // do nothing. Beyond this line a running timer can only mean stop, and no timer can only mean
    // start.
    if (ARun == (FTimer != 0) || !frame)
        return;
    if (FTimer) {
        frame->KillWidgetTimer(this, FTimer);
        FTimer = 0;
        return;
    }
    FTimer = frame->SetWidgetTimer(this, static_cast<std::uint32_t>(FInterval > 0 ? FInterval : 500), [this] {
        FFlickerSwapFlag = !FFlickerSwapFlag;
        SetHasPaintedBkgnd(false);
        Invalidate(true);
    });
}

void TGPIMButton::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    const gfx::Rect& r = rcRect;
    {
        ::widgets::PenHandle border = m_ColorMgr ? m_ColorMgr->pen("HQC_BORDER") : ::widgets::PenHandle{};
        gfx::ScopedPen pen(dc, border ? *border : gfx::Pen::solid(0x3C3C3C));
        dc.moveTo({r.left, r.top});
        dc.lineTo({r.right, r.top});
    }
    // Without pictures the timer is never started from here.
    if (FImages.count() < 1)
        return;
    const bool flicker = FIMStateFlag == TIMStateFlag::sfFlicker;
    SetTimerRunning(flicker);
    if (flicker && !FFlickerSwapFlag) {
        // The dark half of the flicker covers the picture but begins one pixel lower, which keeps
        // the border line just drawn.
        dc.fillSolid({r.left, r.top + 1, r.right, r.bottom}, m_ColorMgr ? m_ColorMgr->GetColor("HQC_BACKGD") : 0);
        return;
    }
    const int index = IMPictureIndex(FIMStateFlag);
    if (!flicker)
        FCurImageIndex = index;
    // Centres the picture: a width of 40 and a 16 pixel picture give an offset of 12. In a smaller
    // rectangle it starts at the left edge.
    const int x = r.width() > FImageWidth ? r.left + (r.width() - FImageWidth) / 2 : r.left;
    const int y = r.height() > FImageHeight ? r.top + (r.height() - FImageHeight) / 2 : r.top;
    FImages.draw(dc, index, x, y);
}

bool TGPIMButton::Inside(gfx::Point ptMouse) const {
    const gfx::Rect r = GetControlRect();
    // The mouse point is converted to client coordinates, so the rectangle is rebuilt at 0, 0
    // instead of using the control's own position.
    return GetVisible() && gfx::Rect{0, 0, r.width(), r.height()}.contains(WindowPoint2ClientPoint(ptMouse));
}

// Undoes what OnMouseMove set up; without releasing the capture, the button would keep receiving
// the mouse input meant for others.
void TGPIMButton::Leave() {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (FShowHandCursor)
        FIsMouseHover = false;
    if (!frame)
        return;
    frame->SetShowHint(false);
    frame->SetScreenCursor(::widgets::TCursor::crDefault);
    frame->ReleaseCapture();
}

void TGPIMButton::UpdateHint(gfx::Point ptMouse) {
    Thread().check();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame)
        return;
    if (Inside(ptMouse)) {
        frame->SetHintText(FIQXIM && FIQXIM->GetState() == 1 ? "您的投资顾问在线" : "您的投资顾问不在线");
        frame->SetShowHint(true);
    } else {
        frame->SetShowHint(false);
    }
}

bool TGPIMButton::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool result = THQBaseWidget::OnMouseMove(uFlags, ptMouse);
    UpdateHint(ptMouse);
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (Inside(ptMouse)) {
        if (!FIsMouseHover && FShowHandCursor && frame) {
            // The capture lets moves outside the button still arrive here, so that the hover can
            // end. FIsMouseHover keeps it from being taken again on every move.
            frame->SetCapture();
            frame->SetScreenCursor(::widgets::TCursor::crHandPoint);
            FIsMouseHover = true;
            frame->SetShowHint(true);
        }
    } else if (FIsMouseHover) {
        Leave();
    }
    return result;
}

bool TGPIMButton::OnLButtonDown(std::uint32_t, gfx::Point& ptMouse) {
    // Pressing gives up capture and hand cursor; with FShowHandCursor set, the next move inside
    // takes them again.
    if (Inside(ptMouse))
        Leave();
    return false;
}

bool TGPIMButton::OnLButtonDblClk(std::uint32_t, gfx::Point& ptMouse) {
    if (Inside(ptMouse))
        Activate();
    return false;
}

void TGPIMButton::Activate() {
    // Opening the chat answers the flicker, so the state returns to online and the timer stops at
    // once, without waiting for the next paint.
    if (FIMStateFlag == TIMStateFlag::sfFlicker) {
        FIMStateFlag = TIMStateFlag::sfOnLine;
        SetTimerRunning(false);
        SetHasPaintedBkgnd(false);
        Invalidate(true);
    }
    if (FIQXIM)
        FIQXIM->ShowChat();
}

}  // namespace quotes::news
