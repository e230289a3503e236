#pragma once

// Containers that show one child at a time behind a strip of tabs (the
// tab family: custom, auto, auto-ext, array) and the container with a title
// bar. Tab records are the container's own; the auto container rebuilds
// them from its children at each layout, the array container only adds.
// Geometry is computed apart from painting (TabStripLayout), so the strip's
// rules are testable without pixels. Main thread only; the graphics object
// base checks it (platform::ThreadAffinity).

#include "widgets/frame/ContainerObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

class TGPVirtualControl;

enum class TABTypes { tabnone = 0, tabstretch = 1 };
enum class TABLayout { layLeft = 0, layTop = 1, layRight = 2, layBottom = 3 };
enum class TABStyles { tabnormal = 0, tabrect = 1, tabpolygon = 2, tabimage = 3 };

struct CustomTabData {
    std::uint32_t dwID = 0;
    std::string strName;
    std::uint32_t dwData = 0;
    std::string strData;
    std::string strShortName;
};

// Where the tabs of a strip go: the tabs drawn (in drawing order, the
// current one last), the "other" tab standing for the hidden ones, and the
// length left for the post control. Rectangles in strip coordinates.
struct TTabStripLayout {
    struct Tab {
        std::size_t index;
        gfx::Rect rect;
        bool active;
    };
    std::vector<Tab> tabs;
    int otherStart = -1;  // first hidden tab, -1 when all fit
    gfx::Rect otherRect;
    int rest = 0;
};

class TCustomTabContainer : public TContainerObject {
public:
    TCustomTabContainer();
    ~TCustomTabContainer() override;

    std::string_view ClassName() const override { return "TCustomTabContainer"; }

    void AddPage(int nOrd, const std::string& strName, std::uint32_t dwID, std::uint32_t dwData = 0,
                 const std::string& strData = {}, const std::string& strShortName = {});
    void RemovePage(std::uint32_t dwID, bool bInvalidate);
    void Clear();
    const CustomTabData* GetPageByID(std::uint32_t dwID) const;
    const CustomTabData* GetPageByOrder(int nOrd) const;
    // The first tab of that exact name, -1 when none.
    int GetPageIDByName(const std::string& AValue) const;
    int Count() const { return int(m_lstPages.size()); }
    void AddVirtualControl(TGPVirtualControl* Ctrl, bool bPrefix, bool bAutoFit, int nMinLength);

    gfx::Rect GetClientRect() const override;
    void RelayOut(bool bFireSizeChange) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void OnInitialize() override;

    // The tab under a window point, -1 when none (a point on the "other" tab
    // opens its menu).
    virtual int HitTest(gfx::Point ptMouse);
    // The menu of the hidden tabs at a window point.
    virtual void OnOtherTab(gfx::Point pt);
    virtual void OnSelPage(std::uint32_t dwID);
    // Selects the tab after the current one (the first when none is current).
    virtual void SwitchTabPage();

    // The strip's layout for a strip rectangle (tabs measured with `dc`).
    TTabStripLayout LayoutStrip(gfx::Canvas& dc, const gfx::Rect& strip) const;
    // The strip's rectangle in object coordinates.
    gfx::Rect StripRect() const;
    // The len pixels of a strip rectangle from `from` on along the strip,
    // the strip's start edge inset by 1 first (as the tabs lie).
    gfx::Rect StripSlice(const gfx::Rect& strip, int from, int len) const;

    TABTypes TabType() const { return FTabType; }
    void SetTabType(TABTypes v) { FTabType = v; }
    TABLayout TabLayout() const { return FTabLayout; }
    void SetTabLayout(TABLayout v) { FTabLayout = v; }
    TABStyles TabStyle() const { return FTabStyle; }
    void SetTabStyle(TABStyles v) { FTabStyle = v; }
    bool TabOther() const { return FTabOther; }
    void SetTabOther(bool v) { FTabOther = v; }
    int TabSize() const { return FTabSize; }
    void SetTabSize(int v) { FTabSize = v; }
    int CurTabID() const { return FCurTabID; }
    void SetCurTabID(int v);
    int OtherTabStart() const { return m_nOtherTabStartOrd; }
    // The current tab without re-laying out (the layout routines' own step).
    void SetCurTabIDQuiet(int v) { FCurTabID = v; }
    bool ClickTab() const { return m_bClickTab; }

protected:
    bool Horizontal() const { return FTabLayout == TABLayout::layTop || FTabLayout == TABLayout::layBottom; }
    gfx::Size GetTabSize(gfx::Canvas& dc, const gfx::Rect& rcDraw, const CustomTabData& data) const;
    int GetOtherTabLength(const gfx::Rect& r) const;
    virtual void DrawTab(gfx::Canvas& dc, const gfx::Rect& rcDraw, bool bActive);
    virtual void DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw, const CustomTabData* pData);
    void DrawOtherTab(gfx::Canvas& dc, const gfx::Rect& rect, bool active);
    void SelectTabFont(gfx::Canvas& dc) const;
    int IndexOf(std::uint32_t dwID) const;

    std::vector<std::unique_ptr<CustomTabData>> m_lstPages;
    std::map<std::string, CustomTabData*> m_hashID2Page;
    int m_nOtherTabStartOrd = -1;
    int m_nOtherLen = 0;
    bool m_bClickTab = false;
    TGPVirtualControl* m_gpPrefix = nullptr;
    TGPVirtualControl* m_gpPostpos = nullptr;
    bool m_bPreAutoFit = false;
    int m_nPreMini = 0;
    bool m_bPostAutoFit = false;
    int m_nPostMini = 0;
    // The post control's size as it was handed over: painting stretches its
    // rectangle over the rest of the strip, which must not feed back into
    // where the tabs go at the next paint.
    gfx::Size m_szPost;
    PenHandle m_hPenBorder;
    BrushHandle m_hBrushTab;
    BrushHandle m_hBrushTabHighlight;
    BrushHandle m_hBrushBKGND;
    gfx::Color m_crTabNormal = 0;
    gfx::Color m_crTabHighlight = 0;

private:
    TABTypes FTabType = TABTypes::tabnone;
    TABLayout FTabLayout = TABLayout::layBottom;
    TABStyles FTabStyle = TABStyles::tabimage;
    bool FTabOther = true;
    int FCurTabID = -1;
    int FTabSize = 17;
};

class TAutoTabContainer : public TCustomTabContainer {
public:
    std::string_view ClassName() const override { return "TAutoTabContainer"; }
    int GetWidgetType() const override { return 1034; }
    void RelayOut(bool bFireSizeChange) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void OnSelPage(std::uint32_t dwID) override;
    bool IsOnTabSwitch() const { return FIsOnTabSwitch; }
    void SetIsOnTabSwitch(bool v) { FIsOnTabSwitch = v; }

private:
    bool FIsOnTabSwitch = false;
};

class TAutoTabContainerExt : public TAutoTabContainer {
public:
    std::string_view ClassName() const override { return "TAutoTabContainerExt"; }
    int GetWidgetType() const override { return 10025; }
};

class TArrayTabContainer : public TCustomTabContainer {
public:
    std::string_view ClassName() const override { return "TArrayTabContainer"; }
    gfx::Rect GetClientRect() const override;
    void RelayOut(bool bFireSizeChange) override;
    int HitTest(gfx::Point ptMouse) override;
    void OnSelPage(std::uint32_t dwID) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    int TabDefWidth() const { return FTabDefWidth; }
    void SetTabDefWidth(int v) { FTabDefWidth = v; }
    int TabDefHeight() const { return FTabDefHeight; }
    void SetTabDefHeight(int v) { FTabDefHeight = v; }
    int LineCount() const { return m_nLineCount; }
    int CountPerLine() const { return m_nCountPerLine; }
    gfx::Size CellSize() const { return m_szTab; }

private:
    void CalcTabGrid();
    int FTabDefWidth = 60;
    int FTabDefHeight = 24;
    gfx::Size m_szTab{60, 24};
    int m_nLineCount = 1;
    int m_nCountPerLine = 0;
};

enum class TextAlignTypes { taLeft = 0, taCenter = 1, taRight = 2 };
enum class ControlAlignTypes { caLeft = 0, caRight = 1 };

class TTitleBarContainer : public TContainerObject {
public:
    std::string_view ClassName() const override { return "TTitleBarContainer"; }
    int GetWidgetType() const override { return 10026; }
    gfx::Rect GetClientRect() const override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    TextAlignTypes TextAlign() const { return FTextAlign; }
    void SetTextAlign(TextAlignTypes v) { FTextAlign = v; }
    int TitleHeight() const { return FTitleHeight; }
    void SetTitleHeight(int v) { FTitleHeight = v; }
    int LInterval() const { return FLInterval; }
    void SetLInterval(int v) { FLInterval = v; }
    int RInterval() const { return FRInterval; }
    void SetRInterval(int v) { FRInterval = v; }
    ControlAlignTypes ControlAlign() const { return FControlAlign; }
    void SetControlAlign(ControlAlignTypes v) { FControlAlign = v; }
    int MInterval() const { return FMInterval; }
    void SetMInterval(int v) { FMInterval = v; }

    // A button of the title bar (null is ignored): the container becomes its
    // owner, which frees it; the list only orders them.
    void AddVirtualControl(TGPVirtualControl* Ctrl);
    int GetBtnCount() const { return int(LiveButtons().size()); }
    // Null outside 0..count-1.
    TGPVirtualControl* GetButtonByIndex(int AIndex) const;

protected:
    // The GDI manager's font of the caption.
    virtual int TitleFontID() const { return 4; }

private:
    TextAlignTypes FTextAlign = TextAlignTypes::taCenter;
    int FTitleHeight = 0;
    ControlAlignTypes FControlAlign = ControlAlignTypes::caRight;
    int FRInterval = 10;
    int FLInterval = 10;
    int FMInterval = 20;
    std::vector<TGPVirtualControl*> LiveButtons() const;
    std::vector<TGPVirtualControl*> m_lstButton;
};

}  // namespace widgets
