#pragma once

// TfrmSkinBaseForm: a frameless top-level window that paints its own title
// bar, frame and title-bar buttons through gfx::Canvas into its window
// surface, and moves and sizes itself: a press on the title bar or a frame
// zone starts a drag, and every step of it passes through Moving or Sizing
// (the size limits, and in derived windows the snapping) before the window
// takes the rectangle. The pad windows derive from it. Main thread only.
//
// Construct with Make<T>(...), which runs the create hook once the derived
// object exists; a derived destructor runs its own destroy hook.

#include "pad/ui/SkinGeometry.h"
#include "pad/ui/SkinPaint.h"

#include "platform/gfx/WindowSurface.h"
#include "platform/thread/ThreadAffinity.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace pad::ui {

class TfrmSkinBaseForm : public QWidget {
public:
    explicit TfrmSkinBaseForm(QWidget* owner = nullptr);
    ~TfrmSkinBaseForm() override;

    template <class T, class... A>
    static T* Make(A&&... args) {
        T* form = new T(std::forward<A>(args)...);
        form->FormCreate();
        return form;
    }

    // The area inside the frame that derived windows fill.
    QWidget* ClientArea() const { return client_; }

    // The window rectangle on the screen (no system frame: the widget's own).
    gfx::Rect WindowRect() const;
    void SetWindowRect(const gfx::Rect& r);

    bool ActiveForm() const { return FActiveForm; }
    int MinHeight = 22;
    int MaxWidth = -1;
    int MinWidth = 60;
    int MaxHeight = -1;
    bool ShowMinButton = true;
    bool ShowMaxButton = true;
    bool ShowFileButton = true;
    bool ShowOptionButton = true;
    bool ShowHelpButton = true;
    bool ShowGroupButton = true;
    int GroupID() const { return FGroupID; }
    void SetGroupID(int id);
    bool HideTitleBar() const { return FHideTitleBar; }
    void SetHideTitleBar(bool hide);
    const SkinBorders& Borders() const { return borders_; }
    int BorderFlashCount() const { return FBorderFlashCount; }

    // The first title-bar button of that name, or null.
    TSkinVirtualButton* GetMenuButton(const std::string& name);
    const std::vector<TSkinVirtualButton>& Buttons() const { return FBtnList; }
    // The named button takes the state, every other one bsNormal.
    void SetButtonStates(const std::string& name, TBtnState state);

    // What the system asked of the frame, as calls. HitTest takes a screen
    // point and updates the buttons' states and the hint as the pointer
    // moves; NcLButtonDown acts on a press with that code.
    int HitTest(gfx::Point screen);
    virtual void NcLButtonDown(int code, gfx::Point screen);
    // A step of a sizing drag (`edge` a sizing hit code) or of a move, in
    // screen coordinates; the rectangle may be changed.
    virtual void Sizing(int edge, gfx::Rect& r);
    virtual void Moving(gfx::Rect& r);

    // Drags as the mouse handlers drive them (tests call them directly).
    void BeginDrag(int code, gfx::Point screen);
    void DragTo(gfx::Point screen);
    void EndDrag();
    bool Dragging() const { return dragCode_ != HTNOWHERE; }
    // Ends a drag without a release (mouse capture given up).
    void ReleaseCapture() { EndDrag(); }

    // Paints the whole window into its surface and returns it.
    const gfx::Bitmap& Render();
    // The hint shown for a title-bar button, empty when none.
    std::string HintText() const;
    bool HintVisible() const;

    // Deletes the window once the event that is running has returned (an
    // explicit free of a form, safe from its own close handler).
    void Release();

protected:
    // Hooks, empty unless said otherwise.
    virtual void SkinFormCreate() {}
    virtual void SkinFormResize() {}
    virtual void SkinFormActivate() {}
    virtual void SkinFormClose() {}
    virtual void SkinFormShow();  // builds the title-bar buttons
    virtual void SkinFormHide() {}
    virtual void SkinFormMove() {}
    virtual void SkinFormCloseQuery(bool& /*canClose*/) {}
    virtual void PaintFrame(gfx::Canvas& c, const gfx::Rect& window);
    virtual void PaintCaptionText(gfx::Canvas& /*c*/, const gfx::Rect& /*window*/) {}
    virtual void PaintTitleBar(gfx::Canvas& c, const gfx::Rect& title);
    virtual void PaintLeftBorder(gfx::Canvas& c, const gfx::Rect& r);
    virtual void PaintRightBorder(gfx::Canvas& c, const gfx::Rect& r);
    virtual void PaintBottomBorder(gfx::Canvas& c, const gfx::Rect& r);
    virtual std::string GetFileButtonHint() { return {}; }
    virtual std::string GetOptionButtonHint() { return {}; }
    virtual std::string GetHelpButtonHint() { return {}; }
    virtual std::string GetGroupButtonHint() { return {}; }
    virtual void FileButtonClick() {}
    virtual void OptionButtonClick() {}
    virtual void HelpButtonClick() {}
    virtual void GroupButtonClick() {}
    virtual void AfterCloseButtonClick() {}
    virtual const gfx::ImageList& GetCloseButtonImages();
    virtual const gfx::ImageList& GetMaxButtonImages();
    virtual const gfx::ImageList& GetMinButtonImages();
    virtual const gfx::ImageList& GetHelpButtonImages();
    virtual const gfx::ImageList& GetOptionButtonImages();
    virtual const gfx::ImageList& GetFileButtonImages();
    virtual const gfx::ImageList& GetGroupButtonImages();
    virtual const gfx::Bitmap& GetTitleActiveImage();
    virtual const gfx::Bitmap& GetTitleImage();
    virtual const gfx::Bitmap& GetTitleHighLightImage();
    virtual int GetTitleHeight() { return 22; }
    virtual int GetBottomBorderWidth() { return 2; }
    virtual int GetLeftBorderWidth() { return 2; }
    virtual int GetRightBorderWidth() { return 2; }
    virtual void MinimizeWindow();
    // A double click on the non-client area (code as HitTest gives it).
    virtual void NcLButtonDblClk(int /*code*/, gfx::Point /*screen*/) {}

    SkinButtonFlags Flags() const;
    // The button rectangles for a window rectangle (screen or (0, 0)).
    TitleButtonRects ButtonRectsFor(const gfx::Rect& window) const;
    const gfx::Font& CaptionFont() const { return FCaptionFont; }
    void SetBorderFlashCount(int step) { FBorderFlashCount = step; }
    void SetActiveForm(bool active);
    void RepaintFrame();

    bool FIsFreePadMain = false;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    platform::ThreadAffinity FThread;

private:
    void FormCreate();
    void LayoutClient();
    void ShowHint(const std::string& text, gfx::Point at);
    void HideHint();
    void UpdateCursor(int code);

    enum THintPos { hpNull, hpFile, hpOption, hpHelp, hpGroup };

    gfx::Font FCaptionFont;
    int FBorderFlashCount = -1;
    bool FActiveForm = false;
    bool FHideTitleBar = false;
    int FGroupID = 0;
    std::vector<TSkinVirtualButton> FBtnList;
    SkinBorders borders_;
    QTimer* FHintTimer = nullptr;
    QLabel* FHintWindow = nullptr;
    THintPos FHintPos = hpNull;
    QWidget* client_ = nullptr;
    gfx::WindowSurface surface_;
    int dragCode_ = HTNOWHERE;
    gfx::Rect dragStartRect_;
    gfx::Point dragStartCursor_;
};

}  // namespace pad::ui
