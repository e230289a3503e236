/*
 * Lets frame tests run without a real window. A test attaches a TestHost to a TestFrame, adds
 * Probe objects and calls the frame's message methods; the frame passes the event to the probes,
 * and what it asks of the window ends up in the host's public fields for the test to read. Several
 * overrides note the call and then go on to the base class, so the real behaviour still runs. The
 * host should be declared before the frame, so that it is still there when the frame's destructor
 * removes the objects.
 */
#pragma once

// What the frame's tests share: a window stand-in that records what the
// frame asks of it (over a recording canvas or a real surface), a frame with
// the page frame's services, and widgets that log their events.

#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets::test {

// Requests are noted, not carried out: Update and Repaint paint nothing, and a timer set here
// never fires by itself. The test has to send the message that would follow.
class TestHost : public IFrameHost {
public:
    // A recording canvas shows what was drawn; a real one, the pixels.
    TestHost(int width, int height, bool recording) : surface_(width, height, 0xF0F0F0) {
        if (recording)
            canvas_ = std::make_unique<gfx::RecordingCanvas>(width, height);
        else
            canvas_ = std::make_unique<gfx::ImageCanvas>(surface_);
    }

    // Only for a host made with recording set to true; the cast is unchecked and would be
    // undefined behaviour on the image canvas.
    gfx::RecordingCanvas& Recording() { return static_cast<gfx::RecordingCanvas&>(*canvas_); }

    // Present in both modes, but what is drawn on the recording canvas does not reach its pixels.
    gfx::Bitmap* Surface() override { return &surface_; }
    gfx::Canvas* WindowDC() override { return canvas_.get(); }
    gfx::Rect ClientRect() const override { return surface_.rect(); }
    void Update(const gfx::Rect& r) override { updates.push_back(r); }
    void Repaint(const gfx::Rect& r) override { repaints.push_back(r); }
    void SetCapture() override { capture = true; }
    void ReleaseCapture() override { capture = false; }
    bool HasCapture() const override { return capture; }
    void SetCursor(TCursor c) override { cursor = c; }
    gfx::Point CursorPos() const override { return cursorPos; }
    // The fixed offset keeps screen and client points apart: (20, 20) becomes (1020, 1020).
    gfx::Point ClientToScreen(gfx::Point p) const override { return {p.x + 1000, p.y + 1000}; }
    // A null rectangle ends the clipping; the rectangle itself is not kept.
    void ClipCursor(const gfx::Rect* screen) override { clipped = screen != nullptr; }
    void SetFocus() override { focus = true; }
    bool HasFocus() const override { return focus; }
    void SetTimer(std::uint32_t id, std::uint32_t intervalMs) override { timers[id] = intervalMs; }
    void KillTimer(std::uint32_t id) override { timers.erase(id); }
    // Answers at once with IDOK, so the caller goes on without waiting, and keeps the box as
    // "caption|text".
    int MessageBox(const std::string& text, const std::string& caption, int) override {
        boxes.push_back(caption + "|" + text);
        return IDOK;
    }
    int PopupMenu(const std::vector<TMenuItem>&, gfx::Point) override { return 0; }

    std::vector<gfx::Rect> updates;
    std::vector<gfx::Rect> repaints;
    std::vector<std::string> boxes;
    std::map<std::uint32_t, std::uint32_t> timers;  // id -> interval
    bool capture = false;
    bool focus = false;
    bool clipped = false;
    TCursor cursor = TCursor::crDefault;
    gfx::Point cursorPos;

private:
    // Must stay ahead of canvas_: the image canvas is built on this bitmap, and members are
    // destroyed in reverse order, so the canvas goes first.
    gfx::Bitmap surface_;
    std::unique_ptr<gfx::Canvas> canvas_;
};

// The page frame's services as the widgets read them.
class TestFrame : public TGraphicsFrame {
public:
    // Removing here, while the object is still a TestFrame, lets virtual calls made on the way
    // reach the overrides and lists below; from the base destructor they would reach the base
    // versions.
    ~TestFrame() override { RemoveAllGraphics(); }

    std::string GetFrameName() const override { return name; }
    void SetHintText(const std::string& text) override { hint = text; }
    void SetShowHint(bool show) override { hintShown = show; }
    std::string EvalScriptText(const std::string& text) override {
        scripts.push_back(text);
        return TGraphicsFrame::EvalScriptText(text);
    }
    // Stores the ID and not the pointer, so the list can still be read after the object is freed.
    void OnAddGraphics(TGraphicsObject* obj) override { added.push_back(obj->ID()); }
    void OnRemoveGraphics(TGraphicsObject* obj) override { removed.push_back(obj->ID()); }

    std::string name = "F";
    std::string hint;
    bool hintShown = false;
    std::vector<std::string> scripts;
    std::vector<std::uint32_t> added;
    std::vector<std::uint32_t> removed;
};

// A widget that logs "<ID>:<event>" into a shared log.
class Probe : public THQBaseWidget {
public:
    // The log is borrowed and must outlive the probe; with null nothing is logged.
    Probe(std::uint32_t id, std::vector<std::string>* log = nullptr, TAlign align = TAlign::alNone) : log_(log) {
        SetID(id);
        SetAlign(align);
        SetVisible(true);
    }
    std::string_view ClassName() const override { return "Probe"; }

    bool OnMouseMove(std::uint32_t f, gfx::Point& p) override {
        note("move");
        return THQBaseWidget::OnMouseMove(f, p);
    }
    bool OnLButtonDown(std::uint32_t f, gfx::Point& p) override {
        note("down");
        // Runs before the base handler, in the middle of the frame's dispatch. The base is called
        // on this object afterwards, so the hook must not destroy the probe on the spot.
        if (onDown)
            onDown();
        return THQBaseWidget::OnLButtonDown(f, p);
    }
    void OnTrackBoxEnd(const gfx::Rect& rc) override {
        trackBox = rc;
        THQBaseWidget::OnTrackBoxEnd(rc);
    }
    void OnInitializeOnce() override {
        ++initOnce;
        THQBaseWidget::OnInitializeOnce();
    }
    void OnDataUpdate(bool self) override {
        ++dataUpdates;
        THQBaseWidget::OnDataUpdate(self);
    }
    void OnClickedCloseButton(TGPVirtualControl*, gfx::Point) override { ++closeClicks; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect& inv) override {
        ++backgrounds;
        if (fill != gfx::kInvalidColor)
            dc.fillSolid(rc, fill);
        else
            THQBaseWidget::PaintBkgnd(dc, rc, inv);
    }

    std::function<void()> onDown;
    // Starts at an unusual value, so that even a call with an empty rectangle shows as a change.
    gfx::Rect trackBox{-7, -7, -7, -7};
    int initOnce = 0;
    int dataUpdates = 0;
    int closeClicks = 0;
    int backgrounds = 0;
    gfx::Color fill = gfx::kInvalidColor;

private:
    void note(const char* what) {
        if (log_)
            log_->push_back(std::to_string(ID()) + ":" + what);
    }
    std::vector<std::string>* log_;
};

// Asks by handle because a pointer to a deleted object must not be used. Take the handle while the
// object still lives.
inline bool alive(std::uint32_t handle) { return FrameGlobals().Handles.Find(handle) != nullptr; }

}  // namespace widgets::test
