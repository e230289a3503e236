#pragma once

// The combo box of the page layouts: a label on the left, a box showing the
// chosen item's caption with a drop button, and an optional text button on
// the right. The items drop down as the window's pop-up menu; a choice
// becomes a page-script event of the widget. Main thread only; the graphics
// object and virtual control bases check it (platform::ThreadAffinity).

#include "widgets/frame/GPButton.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

struct TComboMenuItem {
    std::string Caption;
    std::uint32_t Tag = 0;
    std::string StringData;
};

class TGPComboBoxControl : public TGPVirtualControl {
public:
    explicit TGPComboBoxControl(TGraphicsObject* AOwner);

    std::string_view ClassName() const override { return "TGPComboBoxControl"; }

    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Shows the menu, then calls Clicked.
    void OnClicked(gfx::Point ptMouse);

    void AppendItem(const std::string& ACaption, std::uint32_t ADwordData, const std::string& AStringData);
    // Removes the items and the selection; the caption stays.
    void ClearItems();
    int CurSel() const { return FCurSel; }
    // Past the last item, or below 0: no selection and no caption.
    void SetCurSel(int Value);
    // A choice from the menu.
    void OnInnerSelItem(int index);
    const std::vector<TComboMenuItem>& Items() const { return m_items; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& v) { FCaption = v; }
    const std::optional<gfx::Font>& DefFont() const { return FDefFont; }
    void SetDefFont(const std::optional<gfx::Font>& f) { FDefFont = f; }
    // The colour set, else the scheme's HQC_COMBOX_TEXT of the moment.
    gfx::Color TextColor() const;
    void SetTextColor(gfx::Color c) { FTextColor = c; }
    bool Pressed() const { return m_bPressed; }

    bool IsMousePos = false;
    bool IsTopAlign = false;
    std::uint32_t TextAlign = 0;
    TGPNotifyProc Clicked;
    std::function<void(const TComboMenuItem& item)> OnSelItem;

private:
    void Paint(gfx::Canvas& dc);
    void Repaint();
    gfx::Color Scheme(const char* key) const;

    std::string FCaption;
    std::optional<gfx::Font> FDefFont;
    std::optional<gfx::Color> FTextColor;
    std::vector<TComboMenuItem> m_items;
    int FCurSel = -1;
    bool m_bPressed = false;
};

class TGPComBoBox : public THQBaseWidget {
public:
    static constexpr int kWidgetType = 10023;

    TGPComBoBox();

    std::string_view ClassName() const override { return "TGPComBoBox"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    void AppendItem(const std::string& ACaption, std::uint32_t ADwordData, const std::string& AStringData) {
        m_box->AppendItem(ACaption, ADwordData, AStringData);
    }
    void ClearItems() { m_box->ClearItems(); }
    int CurSel() const { return m_box->CurSel(); }
    void SetCurSel(int v) { m_box->SetCurSel(v); }
    std::string OutText() const { return m_box->Caption(); }
    void SetOutText(const std::string& v);
    void SetEnable(bool AEnable);
    bool GetEnable() const { return m_box->Enable(); }
    // The box's and the button's rectangles in the widget (box, button).
    std::pair<gfx::Rect, gfx::Rect> CalcComboRect() const;
    TGPComboBoxControl* Box() const { return m_box; }
    TGPButton* Button() const { return m_button; }

    std::string beforeText;
    int beforeTextLen = 0;
    int behindButtonLen = 0;
    std::string behindButton;
    int ControlMaxLen = 190;
    std::string s_onselitem;
    TGPNotifyProc ButtonClicked;

private:
    void OnInnerSelItem(const TComboMenuItem& item);
    void PlaceControls();

    TGPComboBoxControl* m_box;
    TGPButton* m_button;
};

}  // namespace widgets
