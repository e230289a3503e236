#pragma once

// Light check box and radio button controls a widget owns and draws inside
// its own area, and the two demonstration widgets that put them in layouts.
// Radio buttons of one GroupID exclude one another. Main thread only; the
// graphics object and virtual control bases check it
// (platform::ThreadAffinity).

#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/VirtualControl.h"

#include <functional>
#include <string>

namespace quotes::navigation {

using OnCheckStateChanged = std::function<void(bool checked)>;

class TGPCheckControl : public widgets::TGPVirtualControl {
public:
    TGPCheckControl(widgets::TGraphicsObject* AOwner, int boxSize, int initialHeight);

    // Left 0, Top <= 0, Width <= 0 and Height <= 0 take the value from R.
    gfx::Rect ControlRectIn(const gfx::Rect& R) const;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;

    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    std::string Caption;
    int GroupID = 0;
    OnCheckStateChanged OnCheckChanged;

    bool Checked() const { return FChecked; }
    // Calls OnCheckChanged whether or not the value changes.
    void SetChecked(bool v);

protected:
    // Whether a click at an owner point counts.
    bool Hit(gfx::Point pt) const;
    gfx::Rect BoxArea(const gfx::Rect& R) const;
    void DrawCaption(gfx::Canvas& dc, const gfx::Rect& box, const gfx::Rect& ctl);
    gfx::Color Scheme(const char* key) const;

    int m_nBox;
    bool FChecked = false;
};

class TGPCheckBox : public TGPCheckControl {
public:
    explicit TGPCheckBox(widgets::TGraphicsObject* AOwner) : TGPCheckControl(AOwner, 12, 0) {}
    std::string_view ClassName() const override { return "TGPCheckBox"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
};

class TGPRadio : public TGPCheckControl {
public:
    explicit TGPRadio(widgets::TGraphicsObject* AOwner) : TGPCheckControl(AOwner, 14, 12) {}
    std::string_view ClassName() const override { return "TGPRadio"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    int SelectedID = -1;
};

class TGPCheckBoxTest : public widgets::THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPCheckBoxTest"; }
    void OnFirstShow() override;
    TGPCheckBox* m_CheckBox = nullptr;
    TGPCheckBox* m_CheckBox1 = nullptr;
    TGPCheckBox* m_CheckBox2 = nullptr;
};

class TGPRadioTest : public widgets::THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPRadioTest"; }
    void OnFirstShow() override;
    TGPRadio* m_RadioList = nullptr;
    TGPRadio* m_RadioList1 = nullptr;
    TGPRadio* m_RadioList2 = nullptr;
};

}  // namespace quotes::navigation
