#pragma once

// Switch bars: a one-line row of named tabs with a current item, scrolled so
// the current item stays visible, and small buttons in a left and a right
// group at the ends. TGPSwitchBar is the base; TGPSectorSwitchBar hands the
// chosen sector to a report widget, TGPSectorToolBar runs the page's
// stock-list command and keeps a history of visited sectors.
//
// Where tabs go is a pure step over the items and a text measure
// (SwitchBarLayout), so the scrolling rules are testable without pixels.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "widgets/frame/GPButton.h"
#include "widgets/frame/HQBaseWidget.h"

#include <functional>
#include <string>
#include <vector>

namespace quotes::navigation {

struct TSwitchDataItem {
    std::string SDIName;
    std::string SDICaption;
    std::string SDIHint;
    int SDIWidth = 0;
};

// Measures a text in pixels (the tab font's extent).
using TTextWidth = std::function<int(const std::string&)>;

namespace SwitchBarLayout {
inline constexpr int kButtonSize = 16;
inline constexpr int kButtonPitch = 18;
inline constexpr int kRightInterval = 58;
// Button i of a group (0 at the bar's end), in client coordinates.
gfx::Rect ButtonRect(const gfx::Rect& client, int i, bool isLeft);
// The tab band: rcRect less (width + 4) per left and right button, or the
// left interval and 58 for an empty group.
gfx::Rect TabBand(const gfx::Rect& rcRect, const std::vector<int>& leftWidths, const std::vector<int>& rightWidths,
                  int leftInterval);
// Stores each measured width (text + 25) from `start` on; the last index
// that fits (at least `start`).
int CalcVisibleRange(std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& band, const TTextWidth& measure);
// Moves the start until `current` is visible; after 50 adjustments or more
// the start falls back to 0. Returns the start; `end` gets the last visible.
int ScrollToCurrent(std::vector<TSwitchDataItem>& items, int start, int current, const gfx::Rect& band,
                    const TTextWidth& measure, int& end, int* adjustments = nullptr);
struct TTab {
    int index;
    gfx::Rect rect;  // [x, x + SDIWidth] from the band's top
};
// The tabs drawn from `start`, by stored widths; a tab that reaches the
// band's right end is not drawn. `allDrawn` tells whether none was cut.
std::vector<TTab> Tabs(const std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& band, bool& allDrawn);
// The item under a client point over the hit band [left + interval,
// right - 58], -1 when none.
int ItemAt(const std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& client, int leftInterval,
           gfx::Point pt);
}  // namespace SwitchBarLayout

class TGPSwitchBar : public widgets::THQBaseWidget {
public:
    TGPSwitchBar();
    ~TGPSwitchBar() override;

    std::string_view ClassName() const override { return "TGPSwitchBar"; }

    // ---- virtual operations, in slot order ----
    virtual void AddItem(int AOrd, const std::string& AName, const std::string& ACaption, const std::string& AHint);
    virtual void DeleteItem(int AOrd);
    virtual void OnSelItem(const std::string& AName) { (void)AName; }
    // Frame-window point; -1 when no item is there.
    virtual int ItemAtPoint(gfx::Point pt) const;
    virtual void UpdateScrollButtons() {}
    virtual void SetCurrentName(const std::string& Value) { FCurrentName = Value; }

    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnSizeChange() override;
    void OnFirstShow() override;
    void OnInitialize() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;

    void AddControl(widgets::TGPVirtualControl* ACtrl, bool AIsLeft);
    int Count() const { return int(FItemList.size()); }
    int GetIndexByName(const std::string& AName) const;
    void ClearItems() { FItemList.clear(); }
    void ModifyCurrent(int LIndex);
    const std::vector<TSwitchDataItem>& Items() const { return FItemList; }
    const std::vector<widgets::TGPVirtualControl*>& RightButtons() const { return FRightBtnList; }
    const std::vector<widgets::TGPVirtualControl*>& LeftButtons() const { return FLeftBtnList; }

    const std::string& CurrentName() const { return FCurrentName; }
    const std::string& ReportID() const { return FReportID; }
    void SetReportID(const std::string& v) { FReportID = v; }
    int StartIndex() const { return FStartIndex; }
    void SetStartIndex(int v) { FStartIndex = v; }
    int EndIndex() const { return FEndIndex; }
    int BarLeftInterval() const { return FBarLeftInterval; }

protected:
    void PlaceButtons();
    void Repaint();
    widgets::TGPButtonText* NewTextButton(const std::string& text, int fontID, const char* textColorKey, bool isLeft);

    std::vector<TSwitchDataItem> FItemList;
    std::vector<widgets::TGPVirtualControl*> FRightBtnList;
    std::vector<widgets::TGPVirtualControl*> FLeftBtnList;
    int FStartIndex = 0;
    int FEndIndex = 0;
    std::string FCurrentName;
    std::string FReportID;
    int FBarLeftInterval = 20;
};

class TGPSectorSwitchBar : public TGPSwitchBar {
public:
    std::string_view ClassName() const override { return "TGPSectorSwitchBar"; }

    void OnInitialize() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void OnShortKey() override;
    void OnSelItem(const std::string& AName) override;
    void UpdateScrollButtons() override;

    // The buttons' clicks.
    void CloseCurrent();
    void ShowPrior();
    void ShowNext();
    void ToggleSectorTrees();

    widgets::TGPButtonText* BtnShrink() const { return FBtnShrink; }
    widgets::TGPButtonText* BtnLeft() const { return FBtnLeft; }
    widgets::TGPButtonText* BtnRight() const { return FBtnRight; }

private:
    widgets::TGPButtonText* FBtnShrink = nullptr;
    widgets::TGPButtonText* FBtnRight = nullptr;
    widgets::TGPButtonText* FBtnLeft = nullptr;
    bool m_bBadReportIDLogged = false;
};

class TGPSectorToolBar : public TGPSwitchBar {
public:
    static constexpr std::size_t kHistoryLimit = 10;

    std::string_view ClassName() const override { return "TGPSectorToolBar"; }

    void OnSelItem(const std::string& AName) override;
    void OnInitialize() override;
    void OnInitializeShow() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void OnUserConfigChange(std::uint32_t dwType) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void UpdateScrollButtons() override;
    void SetCurrentName(const std::string& Value) override;

    void RebuildItems();
    void ShowSectorTree();

    const std::string& ItemsText() const { return FItems; }
    void SetItemsText(const std::string& v) { FItems = v; }
    std::string HisSecortStr() const;
    void SetHisSecortStr(const std::string& v);
    const std::vector<std::string>& History() const { return FHisSector; }
    const std::string& SectorTreeID() const { return FSectorTreeID; }
    void SetSectorTreeID(const std::string& v) { FSectorTreeID = v; }
    bool IsUserSector() const { return FIsUserSector; }
    widgets::TGPButtonText* BtnMore() const { return FBtnMore; }
    widgets::TGPButtonText* BtnLeft() const { return FBtnLeft; }
    widgets::TGPButtonText* BtnRight() const { return FBtnRight; }

private:
    std::string FItems;
    std::string FSectorTreeID;
    bool FHasShowHint = false;
    bool FIsUserSector = false;
    widgets::TGPButtonText* FBtnRight = nullptr;
    widgets::TGPButtonText* FBtnLeft = nullptr;
    widgets::TGPButtonText* FBtnMore = nullptr;
    std::vector<std::string> FHisSector;
};

// The "Wingdings 3" arrows of the toolbar's buttons, as drawn here.
inline constexpr const char* kGlyphDown = "▼";
inline constexpr const char* kGlyphRight = "▶";
inline constexpr const char* kGlyphLeft = "◀";

// The widget with that decimal ID on the frame; text that is no integer
// names no widget (logged once per caller through `logged`).
widgets::THQBaseWidget* WidgetByIDText(widgets::TGraphicsFrame* frame, const std::string& idText, bool* logged);

}  // namespace quotes::navigation
