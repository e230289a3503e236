#pragma once

// The screen capture: the screen frozen as a picture, a rectangle dragged
// over it (moved and resized by its handles), then finished into a chat or
// onto the clipboard, saved to a file, or left. The drawable objects
// compute their rectangles and paint through gfx::Canvas; the Qt window
// (TScreenCutForm) only turns events into points and shows what they drew.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "im/addin/IMForms.h"
#include "im/user/IMMessages.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"

namespace im {
class TConfigerData;
}

namespace im::ui {

// The capture's message back to the main window (wParam: the chat id).
inline constexpr std::uint32_t WM_SCREENCUT_DONE = 5025;

enum TCutState { tsPrepare, tsMouseMove, tsRect, tsCut, tsExit };
enum TMapResizeCommand { rcLeft, rcRight, rcTop, rcBottom, rcTopLeft, rcTopRight, rcBottomLeft, rcBottomRigth, rcMove };
enum TMapObjectAction { maDelete, maUpdate, maSelect };
enum TMapObjectState { obResize, obRun };
enum TMapObjectStyle : unsigned { mpSizeable = 1, mpBorder = 2 };
using TMapObjectStyles = unsigned;

enum class TCutMouseButton { Left, Right, Middle };
// The cursors the capture shows.
enum class TCutCursor { Arrow, Cross, ScreenCut, SizeWE, SizeNS, SizeNWSE, SizeNESW, SizeAll };

// Copies a part of the frozen screen into a canvas at the canvas's (0, 0).
using TGetBackGroundEvent = std::function<void(gfx::Canvas& ACanvas, const gfx::Rect& ARect)>;
using TUpdateRectEvent = std::function<void(const gfx::Rect& ARect)>;
using TButtonActionEvent = std::function<void(const void* ASender, int AActionEventId)>;

// What the objects ask of the window they sit on.
class IMapObjectHost {
public:
    virtual ~IMapObjectHost() = default;
    virtual void InvalidateRect(const gfx::Rect& ARect) = 0;
    virtual void ReceiveObjectNotify(int AIndex, TMapObjectAction AAction) = 0;
    virtual void SetCutCursor(TCutCursor ACursor) = 0;
    virtual void MoveMouseBy(int ADx, int ADy) = 0;
    virtual void ShowToolHint(const void* ASender, const std::string& AHint) = 0;
    virtual void CloseToolHint(const void* ASender) = 0;
};

class TMapObject {
public:
    TMapObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight);
    virtual ~TMapObject() = default;
    TMapObject(const TMapObject&) = delete;
    TMapObject& operator=(const TMapObject&) = delete;

    // The handles, the drag state and the first occupied area.
    void AfterConstruction();
    void Draw(gfx::Canvas& ACanvas);
    void SetBound(int ALeft, int ATop, int AWidth, int AHeight);
    void SetIndex(int AIndex) { FIndex = AIndex; }
    void SetSelected(bool ASelected) { FSelected = ASelected; }
    void SetGetBackDataEvent(TGetBackGroundEvent AEvent) { FGetBackDataEvent = std::move(AEvent); }

    virtual void OnMouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y);
    virtual void OnMouseMove(int X, int Y);
    virtual void OnMouseUp(TCutMouseButton AButton, int X, int Y);
    // Qt key codes.
    virtual void OnKeyDown(int AKey);

    int Index() const { return FIndex; }
    bool Selected() const { return FSelected; }
    TMapObjectState ObState() const { return FObState; }
    TMapResizeCommand ResizeCommand() const { return FMapResizeCommand; }
    const gfx::Rect& UIRect() const { return FUIRect; }
    // The object's rectangle.
    gfx::Rect Bound() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    // The 8 handles: top-left, top, top-right, right, bottom-right, bottom,
    // bottom-left, left.
    const std::vector<gfx::Rect>& ControlPoints() const { return FControlPointsArray; }
    std::optional<TMapResizeCommand> HitTest(int X, int Y) const;

protected:
    virtual void InitStyle() {}
    virtual void DrawBackground(gfx::Canvas& ACanvas);
    virtual void DrawContent(gfx::Canvas&) {}
    virtual void DrawFrame(gfx::Canvas& ACanvas);
    virtual void CalcUIRect(int ALeft, int ATop, int AWidth, int AHeight, gfx::Rect& ARect);
    void CalcControlPoints();
    void Notify(TMapObjectAction AAction) { FParent.ReceiveObjectNotify(FIndex, AAction); }

    IMapObjectHost& FParent;
    TMapObjectState FObState = obRun;
    gfx::Rect FUIRect;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<gfx::Rect> FControlPointsArray;
    TMapResizeCommand FMapResizeCommand = rcBottomRigth;
    gfx::Point FStartPos;
    gfx::Point FLastMovePoint;
    bool FSelected = false;
    int FIndex = -1;
    TMapObjectStyles FObjectStyle = 0;
    TGetBackGroundEvent FGetBackDataEvent;
};

// The press-and-drag hint that follows the mouse.
class TSelOrginObject : public TMapObject {
public:
    TSelOrginObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight);
    // At rest, following the mouse from where it is.
    void Rest(gfx::Point AMouse);
    void OnMouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y) override;
    void OnMouseMove(int X, int Y) override;
    void OnMouseUp(TCutMouseButton AButton, int X, int Y) override;

protected:
    void DrawContent(gfx::Canvas& ACanvas) override;
};

struct TMapToolButtonInfo {
    gfx::Rect Bound;
    int ImgIndex = 0;
    std::string Hint;
    bool IsDown = false;
    int Action = 0;
};

// The selection's tool bar: undo, save, leave, done.
class TMapToolBar {
public:
    explicit TMapToolBar(const gfx::ImageList* AImagelist, IMapObjectHost* AHintHost = nullptr);
    void Draw(gfx::Canvas& ACanvas);
    // Lays the bar out right-aligned in the rectangle.
    void UpdateBound(const gfx::Rect& ARect);
    void CheckMouseLeave();
    void OnMouseDown(TCutMouseButton AButton, int X, int Y);
    void OnMouseMove(int X, int Y);
    void OnMouseUp(TCutMouseButton AButton, int X, int Y);
    void SetUpdateRectEvent(TUpdateRectEvent AEvent) { FUpdateRectEvent = std::move(AEvent); }
    void SetOnButtonClickEvent(TButtonActionEvent AEvent) { FOnButtonClickEvent = std::move(AEvent); }

    const gfx::Rect& ToobarRect() const { return FToobarRect; }
    const std::vector<TMapToolButtonInfo>& Buttons() const { return FButtonRectArray; }
    int FocusButtonIndex() const { return FFocusButtonIndex; }

private:
    int ButtonAt(int X, int Y) const;
    void Update(int AButton);

    gfx::Rect FToobarRect;
    int FButtonWidth = 24;
    int FButtonHeigth = 24;
    int FFocusButtonIndex = -1;
    const gfx::ImageList* FToobarImgList;
    std::vector<TMapToolButtonInfo> FButtonRectArray;
    TUpdateRectEvent FUpdateRectEvent;
    IMapObjectHost* FHintHost;
    TButtonActionEvent FOnButtonClickEvent;
};

// The selection rectangle with its size label and tool bar.
class TSelRectObject : public TMapObject {
public:
    TSelRectObject(IMapObjectHost& AParent, int AOrgX, int AOrgY, int AWidth, int AHeight,
                   const gfx::ImageList* AToolImages);
    // The selected area with its right and bottom edges.
    gfx::Bitmap GetCutData() const;
    void SetOnActionEvent(TButtonActionEvent AEvent) { FOnActionEvent = std::move(AEvent); }
    TMapToolBar& ToolBar() { return FToolBar; }

    void OnMouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y) override;
    void OnMouseMove(int X, int Y) override;
    void OnMouseUp(TCutMouseButton AButton, int X, int Y) override;

protected:
    void InitStyle() override { FObjectStyle = mpSizeable | mpBorder; }
    void DrawContent(gfx::Canvas& ACanvas) override;
    void CalcUIRect(int ALeft, int ATop, int AWidth, int AHeight, gfx::Rect& ARect) override;

private:
    gfx::Rect FCoordinateRect;
    TMapToolBar FToolBar;
    TButtonActionEvent FOnActionEvent;
};

// Slots of objects; a deleted object leaves its slot empty.
class TMapObjectList {
public:
    TMapObjectList() : FList(4) {}
    int Add(std::unique_ptr<TMapObject> AMapObject);
    // Empties the slot and hands its object back (null for none).
    std::unique_ptr<TMapObject> Delete(int AIndex);
    int GetCount() const { return int(FList.size()); }
    TMapObject* Get(int AIndex) const;

private:
    std::vector<std::unique_ptr<TMapObject>> FList;
};

// A frozen picture of the virtual desktop, with the desktop's top-left.
struct TScreenPicture {
    gfx::Bitmap Picture;
    gfx::Point Origin;
};

class IScreenSource {
public:
    virtual ~IScreenSource() = default;
    // nullopt when the screens cannot be read (Wayland, offscreen).
    virtual std::optional<TScreenPicture> Grab() = 0;
};

// Under X11 every screen's picture composed into one virtual-desktop image.
std::unique_ptr<IScreenSource> MakeQtScreenSource();

// The save dialog's answer: the file name typed and the filter chosen
// (1 bitmap, 2 JPEG).
struct TCutSaveChoice {
    std::string FileName;
    int FilterIndex = 1;
};
// Opens the save dialog over AOwner without a nested loop: AChosen gets the
// answer when one is given (never once AOwner went); a cancel gives none.
using TCutSaveDialog = std::function<void(QWidget* AOwner, std::function<void(const TCutSaveChoice& AChoice)> AChosen)>;

// The name the picture is written under: ".bmp" or ".jpg" added unless the
// name already ends in that filter's extension (any case).
std::string CutFileName(const std::string& AFileName, int AFilterIndex);
// Writes the picture when the chosen folder exists; false when nothing was
// written.
bool SaveCutData(const gfx::Bitmap& APicture, const TCutSaveChoice& AChoice);

// The tool bar's glyphs (undo, mail, save, leave, done): the skin's, or
// the built-in tool pictures where the skin has none.
gfx::ImageList MakeCutToolImages(const TConfigerData& ASkin);

// The process-wide capture window is the add-in's dialog of its kind,
// freed with the others when the add-in shuts down.
class TScreenCutForm : public QWidget, public IMapObjectHost, public IIMDialog {
public:
    static TScreenCutForm& CreateScreenCutForm();

    explicit TScreenCutForm(std::unique_ptr<IScreenSource> ASource = MakeQtScreenSource());
    ~TScreenCutForm() override;

    // Starts a capture for the chat (0: the clipboard); its result is
    // posted to AMain as 5025.
    void InitScreen(TIMWindowSink AMain, std::uint32_t ACutId);
    const gfx::Bitmap& GetScreenCutData() const { return FCutData; }
    void EndScreen();

    void SetScreenSource(std::unique_ptr<IScreenSource> ASource) { FSource = std::move(ASource); }
    void SetSaveDialog(TCutSaveDialog ADialog) { FSaveDialog = std::move(ADialog); }
    const gfx::ImageList& ToolImages() const { return FToolImages; }

    // The window's input, in its own coordinates.
    void MouseDown(TCutMouseButton AButton, bool ADouble, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(TCutMouseButton AButton, int X, int Y);
    void KeyDown(int AKey);
    // The frozen screen and the objects of a rectangle onto a canvas whose
    // (0, 0) is the rectangle's top-left.
    void PaintRect(gfx::Canvas& ACanvas, const gfx::Rect& ARect);

    TCutState State() const { return FState; }
    std::uint32_t CutId() const { return FCutId; }
    bool IsScreenInit() const { return FIsScreenInit; }
    const TMapObjectList& MapObjects() const { return FMapObjectList; }
    TMapObject* SelectedObject() const;
    TCutCursor CutCursor() const { return FCursor; }
    const gfx::Rect& SaveInvalidRect() const { return FSaveInvalidRect; }

    // IMapObjectHost
    void InvalidateRect(const gfx::Rect& ARect) override;
    void ReceiveObjectNotify(int AIndex, TMapObjectAction AAction) override;
    void SetCutCursor(TCutCursor ACursor) override;
    void MoveMouseBy(int ADx, int ADy) override;
    void ShowToolHint(const void* ASender, const std::string& AHint) override;
    void CloseToolHint(const void* ASender) override;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void SetState(TCutState ANew);
    void Reset();
    void OnSelAction(const void* ASender, int AAction);
    void GetBackground(gfx::Canvas& ACanvas, const gfx::Rect& ARect) const;
    // Frees the object once its own handling has returned.
    void Release(std::unique_ptr<TMapObject> AObject);
    void SaveToLocal(TSelRectObject& ASelection);
    gfx::Point MousePos() const;

    TIMWindowSink FMainHandle;
    std::uint32_t FCutId = 0;
    gfx::Bitmap FCutData;
    int FFullScreenWidth = 0;
    int FFullScreenHeight = 0;
    gfx::Point FOrigin;
    gfx::Rect FSaveInvalidRect;
    TMapObjectList FMapObjectList;
    TCutState FState = tsPrepare;
    bool FIsScreenInit = false;
    gfx::Bitmap FSourceData;
    gfx::Bitmap FPaintBuffer;
    std::unique_ptr<IScreenSource> FSource;
    TCutSaveDialog FSaveDialog;
    gfx::ImageList FToolImages;
    TCutCursor FCursor = TCutCursor::Arrow;
    gfx::Point FMousePos;
    std::vector<std::unique_ptr<TMapObject>> FReleased;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
