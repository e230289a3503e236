#pragma once

// TFrameWindow: the one real window of a quote component. It owns the window
// surface that everything of its graphics frame is drawn into, turns Qt's
// input into the frame's message handlers (mouse points in client
// coordinates, keys as virtual-key codes) and paints by copying the surface.
// It serves the frame capture, cursors, screen conversion, timers on an
// injectable clock, the drain of the frame's posted messages on the Qt loop,
// message boxes and popup menus (tests replace these two with hooks), and
// the frame's one hint window, made and freed with the window.
// Every handler, timer and posted message is a catch boundary: what it
// throws goes to the application's exception handler.
//
// The window must go before its frame. Main thread only.

#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/Clock.h"
#include "widgets/frame/FrameTypes.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace widgets {

class TFrameHint;

class TFrameWindow : public QWidget, public IFrameHost {
public:
    explicit TFrameWindow(TGraphicsFrame& frame, QWidget* parent = nullptr,
                          const platform::Clock& clock = platform::systemClock());
    ~TFrameWindow() override;

    TGraphicsFrame& Frame() { return frame_; }
    // The window of a frame, or null.
    static TFrameWindow* Of(TGraphicsFrame& frame);

    // IFrameHost
    gfx::Bitmap* Surface() override;
    gfx::Canvas* WindowDC() override;
    gfx::Rect ClientRect() const override;
    void Update(const gfx::Rect& r) override;
    void Repaint(const gfx::Rect& r) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return capture_; }
    void SetCursor(TCursor c) override;
    gfx::Point CursorPos() const override { return lastPos_; }
    gfx::Point ClientToScreen(gfx::Point p) const override;
    void ClipCursor(const gfx::Rect* screen) override;
    void SetFocus() override;
    bool HasFocus() const override;
    void SetTimer(std::uint32_t id, std::uint32_t intervalMs) override;
    void KillTimer(std::uint32_t id) override;
    int MessageBox(const std::string& text, const std::string& caption, int buttons) override;
    int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point screen) override;
    IFrameHint* FrameHint() override;
    void ShowWindowHint(const std::string& text, bool show) override;

    // Runs the timers due on the clock (the window's own tick calls it).
    void PumpTimers();
    TCursor Cursor() const { return cursor_; }
    // The confinement of mouse points, in client coordinates.
    const std::optional<gfx::Rect>& CursorClip() const { return clip_; }

    // Set, they stand in for the modal box and menu (tests record and pick).
    std::function<int(const std::string& text, const std::string& caption, int buttons)> MessageBoxHook;
    std::function<int(const std::vector<TMenuItem>& items, gfx::Point screen)> PopupMenuHook;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Tab and the arrow keys reach the frame (it wants every key).
    bool focusNextPrevChild(bool next) override;

private:
    struct Timer {
        std::int64_t intervalMs;
        std::int64_t dueMs;
    };
    // The event's point in client coordinates, kept inside the cursor clip.
    gfx::Point pointOf(const QMouseEvent& e);
    static std::uint32_t keysOf(const QMouseEvent& e);
    using TButtonMessage = void (TGraphicsFrame::*)(std::uint32_t, gfx::Point);
    void dispatchButton(QMouseEvent* e, TButtonMessage left, TButtonMessage right);
    void restartTick();

    TGraphicsFrame& frame_;
    const platform::Clock& clock_;
    gfx::WindowSurface surface_;
    std::unique_ptr<gfx::Canvas> canvas_;
    bool capture_ = false;
    TCursor cursor_ = TCursor::crDefault;
    gfx::Point lastPos_;
    std::optional<gfx::Rect> clip_;
    std::map<std::uint32_t, Timer> timers_;
    QTimer* tick_;
    std::unique_ptr<TFrameHint> hint_;
    platform::ThreadAffinity FUiThread;
};

// The top-level window above a window handle (a widget's address, as window
// handles are here) takes the focus and comes to the front; false when the
// handle names no live widget. Frames reach the application's main window
// through it.
bool ActivateTopLevelWindow(std::intptr_t AHandle);

}  // namespace widgets
