#include "quotes/filedata/WidgetHint.h"

#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

namespace quotes::filedata {

namespace {
// The margin between the cursor and the widget's edges that the hint may overlap.
constexpr int kHintMargin = 50;
}  // namespace

gfx::Rect HintBounds(gfx::Point ACursor, const gfx::Rect& AWidget, int AWidth, int AHeight, int AMargin) {
    int left = ACursor.x, top = ACursor.y;
    if (AWidget.right - ACursor.x < AWidth - AMargin)
        left -= AWidth;
    if (AWidget.bottom - ACursor.y < AHeight - AMargin)
        top -= AHeight;
    return {left, top, left + AWidth, top + AHeight};
}

bool ShowHintAtCursor(::widgets::TGraphicsObject& AWidget, int AWidth, int AHeight, THintKind AKind,
                      const std::string& ATextOrUrl) {
    AWidget.Thread().check();
    ::widgets::TGraphicsFrame* frame = AWidget.ParentFrame();
    ::widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    ::widgets::IFrameHint* hint = host ? host->FrameHint() : nullptr;
    if (!hint)
        return false;
    const gfx::Rect r = HintBounds(host->CursorPos(), AWidget.GetControlRect(), AWidth, AHeight, kHintMargin);
    const gfx::Point at = host->ClientToScreen({r.left, r.top});
    const gfx::Rect screen{at.x, at.y, at.x + r.width(), at.y + r.height()};
    if (AKind == THintKind::Page)
        hint->ShowPageAt(screen, ATextOrUrl, &AWidget);
    else
        hint->ShowAt(screen, ATextOrUrl, &AWidget);
    return true;
}

bool WidgetHintShown(const ::widgets::TGraphicsObject& AWidget) {
    const ::widgets::TGraphicsFrame* frame = AWidget.ParentFrame();
    return frame && frame->HintShownBy(&AWidget);
}

bool CloseWidgetHint(const ::widgets::TGraphicsObject& AWidget) {
    AWidget.Thread().check();
    ::widgets::TGraphicsFrame* frame = AWidget.ParentFrame();
    return frame && frame->CloseHintOf(&AWidget);
}

}  // namespace quotes::filedata
