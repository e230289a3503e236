#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"

// The owner-drawn controls of the IM windows compute their layout and paint
// over gfx::Canvas without Qt; TIMControlHost shows one in a widget (its
// pixels in a gfx::WindowSurface, so screen dumps list the painted texts)
// and turns mouse and key input into plain calls. Main thread only.
namespace im::ui {

// Posted to a form: it comes to the front and re-enters its editor.
inline constexpr std::uint32_t kIMActivateForm = 3032;

enum class TIMMouseButton { Left, Right, Middle };

// A part of a control that the screen dump names (a strip's button by its picture).
struct TIMNamedPart {
    std::string Name;
    gfx::Rect Rect;
    bool operator==(const TIMNamedPart&) const = default;
};

// The font of the IM windows in points: the chosen IM font, GB2312.
gfx::Font IMUIFont(int APoints, bool ABold = false);
// The first ACount characters (code points) of a UTF-8 text, and its length in them.
std::string Utf8Prefix(std::string_view AText, int ACount);
int Utf8Length(std::string_view AText);

class TIMControl {
public:
    virtual ~TIMControl() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    gfx::Rect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    void SetBounds(int AWidth, int AHeight);

    // Paints what the canvas's clip lets through (all of it without a clip).
    virtual void Paint(gfx::Canvas& ACanvas) = 0;
    virtual void MouseDown(TIMMouseButton, gfx::Point, bool /*ADouble*/) {}
    virtual void MouseMove(gfx::Point) {}
    virtual void MouseUp(TIMMouseButton, gfx::Point) {}
    virtual void MouseLeave() {}
    // Qt key codes.
    virtual void KeyDown(int /*AKey*/) {}
    virtual void Wheel(int /*ADelta*/) {}
    // Its named parts where it is laid out now.
    virtual std::vector<TIMNamedPart> NamedParts() const { return {}; }

    // Where invalid rectangles go (the host); none: nowhere.
    std::function<void(const gfx::Rect&)> OnInvalidate;
    void Invalidate(const gfx::Rect& ARect) {
        if (OnInvalidate && !ARect.isEmpty())
            OnInvalidate(ARect);
    }
    void InvalidateAll() { Invalidate(ClientRect()); }

protected:
    virtual void Resized() {}
    int FWidth = 0;
    int FHeight = 0;
    platform::ThreadAffinity FThread;
};

// A widget that shows one control: the control paints into the surface
// where it is invalid, the widget copies the surface to the screen. Each
// named part gets an empty child of its name over it that lets the mouse
// through, so the screen dump lists it with its place. The control outlives
// its host.
class TIMControlHost : public QWidget {
public:
    explicit TIMControlHost(TIMControl& AControl, QWidget* AParent = nullptr);
    ~TIMControlHost() override;

    TIMControl& Control() { return FControl; }
    const gfx::Bitmap& Surface() const { return FSurface.bitmap(); }
    // Paints what is invalid now (tests and the offscreen walk).
    void PaintNow();
    // Called after each paint (a host's scroll bar follows the control).
    std::function<void()> OnPainted;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    void PlaceNamedParts();

    TIMControl& FControl;
    gfx::WindowSurface FSurface;
    std::vector<TIMNamedPart> FParts;
    std::vector<QWidget*> FPartWidgets;
    gfx::Rect FDirty;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
