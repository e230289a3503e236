#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "im/ui/IMControl.h"
#include "platform/gfx/Bitmap.h"

// A strip of owner-drawn buttons, vertical or horizontal, each with up to
// three pictures (normal, under the pointer, selected or pressed), a hint in
// the IM hint window, an optional toggle and a click event; and the pop-up
// panel that shows its children in a Qt popup window until Esc, a click
// outside or Close. Main thread only.
namespace im::ui {

enum TPageButtonMode { tmVert, tmHotl };
// Sender: the strip for a toggle's press, null for a click.
using TPageButtonClickEvent = std::function<void(const void* ASender, int ATag)>;

struct TPageButtonInfo {
    // The screen dump's name of the button (empty: none).
    std::string Name;
    std::string Caption;
    std::string Hint;
    int Tag = 0;
    std::array<std::optional<gfx::Bitmap>, 3> ImgList;
    TPageButtonClickEvent Event;
    int Default = 20;
    bool IsDownOnCheck = false;
    // The first picture there is, or null.
    const gfx::Bitmap* FirstImage() const;
};

struct TPageToolButtonStruct {
    gfx::Rect Bound;
    TPageButtonInfo Info;
    bool IsDown = false;
};

class TPageToolButton : public TIMControl {
public:
    TPageToolButton(TPageButtonMode AMode, bool ANeedDrawSpit, bool AAlignWithImg);
    ~TPageToolButton() override;

    void InitButtons(std::vector<TPageButtonInfo> AEventList);
    int AddAButton(TPageButtonInfo AButtonInfo);
    void UpdateButtonInfo(int AIndex, TPageButtonInfo AButtonInfo);
    void ChangeButtonDown(int AIndex);
    void ClickButton(int AIndex);
    void SetBackImg(std::optional<gfx::Bitmap> AImg);
    void SetBackColor(gfx::Color AColor) { FBackColor = AColor; }

    int Distance() const { return FDistance; }
    void SetDistance(int v) {
        FDistance = v;
        Layout();
    }
    int EdgeTop() const { return FEdgeTop; }
    void SetEdgeTop(int v) {
        FEdgeTop = v;
        Layout();
    }
    int EdgeLeft() const { return FEdgeLeft; }
    void SetEdgeLeft(int v) {
        FEdgeLeft = v;
        Layout();
    }
    bool DrawSelectArrow() const { return FDrawSelectArrow; }
    void SetDrawSelectArrow(bool v) { FDrawSelectArrow = v; }
    int ButtonCount() const { return int(FButtonList.size()); }
    int SelIndex() const { return FSelectButtonIndex; }
    int FocusIndex() const { return FFocusIndex; }
    const TPageToolButtonStruct& Button(int AIndex) const { return FButtonList.at(std::size_t(AIndex)); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }

    void Paint(gfx::Canvas& ACanvas) override;
    // Painting in a parent's canvas (the chat header paints its strips).
    void PaintButtons(gfx::Canvas& ACanvas);
    void MouseDown(TIMMouseButton AButton, gfx::Point APoint, bool ADouble) override;
    void MouseMove(gfx::Point APoint) override;
    void MouseUp(TIMMouseButton AButton, gfx::Point APoint) override;
    void MouseLeave() override;
    std::vector<TIMNamedPart> NamedParts() const override;

protected:
    void Resized() override { Layout(); }

private:
    void Layout();
    int ButtonAt(gfx::Point APoint) const;
    void RepaintSelection(int AOld, int ANew);
    void CloseOwnHint();

    TPageButtonMode FButtonMode;
    std::vector<TPageToolButtonStruct> FButtonList;
    int FSelectButtonIndex = -1;
    int FFocusIndex = -1;
    int FDistance = 0;
    bool FNeedDrawSpit;
    bool FAlignWithImg;
    int FEdgeTop = 0;
    int FEdgeLeft = 0;
    std::optional<gfx::Bitmap> FBackImg;
    bool FDrawSelectArrow = false;
    gfx::Color FBackColor = 0xFFFFFF;
    bool FEnabled = true;
    int FCheckHintId = 0;
};

// Where a pop-up of ASize opens for a control's screen rectangle: above it
// (X, Y -1: aligned by AAlign, 0 left, 1 right, 2 centre; else X to the
// right of its left), kept inside the work area.
gfx::Point PopupPlace(const gfx::Rect& AControl, gfx::Size ASize, int AX, int AY, int AAlign,
                      const gfx::Rect& AWorkArea);

// Shows its child widget in a popup window. The popup never blocks: Esc or
// a click outside dismisses it, Close accepts it; OnClose tells which.
class TPopupPanel : public QWidget {
public:
    explicit TPopupPanel(QWidget* AParent = nullptr);
    ~TPopupPanel() override;

    // The panel's content (reparented into the popup while it shows).
    void SetContent(QWidget* AContent);
    bool Popup(QWidget* APopupControl, int AX = -1, int AY = -1);
    void Close();
    bool Active() const { return FPopup != nullptr; }
    QWidget* PopupWindow() const { return FPopup; }
    // 0 left, 1 right, 2 centre.
    int Alignment = 0;

    std::function<void()> OnPopup;
    // True when Close ended it.
    std::function<void(bool AAccepted)> OnClose;

private:
    friend class TPopupWindow;
    void Ended(bool AAccepted);

    QPointer<QWidget> FContent;
    QPointer<QWidget> FPopup;
    QPointer<QWidget> FFocusBefore;
    bool FAccepted = false;
};

}  // namespace im::ui
