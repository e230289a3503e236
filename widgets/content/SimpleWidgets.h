#pragma once

// Small widgets that layouts combine with the quote widgets: a container
// shown only for some quote types, a container with a caption line, a
// placeholder and a hot line, a gradient demonstration, an empty filler with
// an optional logo, a handle that collapses another widget, and the content
// widgets (a formatted text table, a clock, a bitmap). Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "platform/gfx/Bitmap.h"
#include "widgets/content/IContentLayout.h"
#include "widgets/frame/ContainerObject.h"

#include <memory>
#include <set>
#include <string>

namespace widgets {

class TGPAutoVisibleContainer : public TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPAutoVisibleContainer"; }
    void OnChangeCode() override;
    // The quote types it shows for, comma-separated (write only).
    void SetName(const std::string& v);
    const std::string& NameText() const { return m_strName; }

private:
    std::set<std::string> m_NameList;
    std::string m_strName;
};

class TGPCaptionContainer : public TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPCaptionContainer"; }
    gfx::Rect GetClientRect() const override;
    void OnInitialize() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    int CaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int v) { FCaptionHeight = v; }
    // "alRight" 2, "alCenter" 1, "alLeft" 0 (any case); other text 1.
    int TextAlign() const { return FTextAlign; }
    void SetTextAlignText(const std::string& v);
    std::string TextAlignText() const;
    const std::string& ColorText() const { return FColorTextStr; }
    void SetColorText(const std::string& v);
    const std::string& ColorBkg() const { return FColorBkgStr; }
    void SetColorBkg(const std::string& v);

private:
    int FCaptionHeight = 18;
    int FTextAlign = 0;
    std::string FColorTextStr;
    std::string FColorBkgStr;
    std::optional<gfx::Color> m_crText;
    std::optional<gfx::Color> m_crBkg;
};

class TGPTempHqBaseWidget : public THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPTempHqBaseWidget"; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
};

class TGPHotLine : public TGPTempHqBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPHotLine"; }
    const std::string& TextColor() const { return m_strTextColor; }
    void SetTextColor(const std::string& v) {
        if (!v.empty())
            m_strTextColor = v;
    }

private:
    std::string m_strTextColor;
};

// Nine labelled samples of the gradient fill in its three modes.
class TGPTestGradientObject : public THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPTestGradientObject"; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
};

class TGPBlankWidget : public THQBaseWidget {
public:
    std::string_view ClassName() const override { return "TGPBlankWidget"; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool IsShowLogo() const { return FIsShowLogo; }
    void SetIsShowLogo(bool v) { FIsShowLogo = v; }

private:
    bool FIsShowLogo = false;
};

enum class TShrinkType { tsLeft = 0, tsRight = 1, tsTop = 2, tsBottom = 3, tsLR = 4, tsTB = 5 };

class TGPShrinkObject : public THQBaseWidget {
public:
    TGPShrinkObject();
    std::string_view ClassName() const override { return "TGPShrinkObject"; }

    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The shrink type, turned to the opposite side while the target is
    // hidden. `report` shows a missing target in a message box; painting
    // logs it instead (a box per paint would never end).
    TShrinkType GetArrowDirection(bool report = true);
    // The part of the control rectangle that takes a press (frame coordinates).
    gfx::Rect HotRect() const;

    TShrinkType ShrinkType() const { return FShrinkType; }
    void SetShrinkType(TShrinkType v) { FShrinkType = v; }
    int ShrinkObjId() const { return FShrinkObjId; }
    void SetShrinkObjId(int v) { FShrinkObjId = v; }
    bool IsShrink();
    void SetIsShrink(bool v);

private:
    // The target, or null after the message (or log line) that says why.
    THQBaseWidget* Target(bool report);
    TShrinkType FShrinkType = TShrinkType::tsLeft;
    int FShrinkObjId = 0;
    gfx::Point m_ptPress;
    bool FIsClick = false;
};

// Shows the resource library's "IDB_HQ_ETN" picture, unscaled and centred.
class TGPBMPContent : public THQBaseWidget {
public:
    TGPBMPContent();
    std::string_view ClassName() const override { return "TGPBMPContent"; }
    int GetWidgetType() const override { return 10019; }
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    const gfx::Bitmap& Picture() const { return Fbmp; }

private:
    gfx::Bitmap Fbmp;
};

// A clock: the application clock's time, "hh:nn:ss", renewed each second
// by a timer of its frame from initialisation until it leaves the frame.
class TGPTimeContent : public THQBaseWidget {
public:
    TGPTimeContent();
    ~TGPTimeContent() override;
    std::string_view ClassName() const override { return "TGPTimeContent"; }
    int GetWidgetType() const override { return 10020; }
    void OnInitialize() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    const std::string& TimeText() const { return FStrTime; }
    static constexpr std::uint32_t kTickMs = 1000;

protected:
    // The server clock when there is a context, else the machine's.
    virtual double Now() const;

private:
    void OnClockTimer() { OnDataUpdate(true); }
    std::string FStrTime;
    std::uint32_t m_timer = 0;
};

class TGPContent : public THQBaseWidget {
public:
    ~TGPContent() override;
    std::string_view ClassName() const override { return "TGPContent"; }
    int GetWidgetType() const override { return 1008; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // Takes the frame's layout under the widget's Key (its own copy in a
    // free-pad frame) and collects the fields its texts use.
    void RefreshLayout(bool IsInvalidate);
    IContentLayout* Layout() const { return m_layout; }

private:
    IContentLayout* m_layout = nullptr;
    std::unique_ptr<IContentLayout> m_ownLayout;  // the free-pad copy
};

}  // namespace widgets
