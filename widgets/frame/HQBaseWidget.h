#pragma once

// THQBaseWidget: the base of every quote widget, container, page and
// floating object of a quote page. On top of the graphics object it gives a
// widget its layout attributes (published properties), the lifecycle hooks
// the layout loader and the page frame call in a fixed order, the page-script
// events (the s_on... properties, run in the frame's script context with the
// widget's handle as first argument), a font slot, an optional close button
// and its associated widgets. The code and data operations are filled in by
// the quote data share. Main thread only.

#include "widgets/frame/GraphicsObject.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class IZrHQSecurityNew;

namespace widgets {

class TColorMgrEx;
class TFontMgr;
class TGPButtonClose;

// The widget type codes the page frame searches for.
inline constexpr int kWidgetTypeContainer = 10102;
inline constexpr int kWidgetTypePage = 10050;

class THQBaseWidget : public TGraphicsObject {
public:
    THQBaseWidget();
    ~THQBaseWidget() override;

    std::string_view ClassName() const override { return "THQBaseWidget"; }
    TColorMgrEx* ColorMgr() const override { return m_ColorMgr; }

    // ---- virtual operations added by the widget base ----
    virtual void PreDestroy();
    virtual int GetWidgetType() const { return 0; }
    virtual void OnShortKey();
    virtual void OnCleanData();
    virtual void OnInitialize();
    virtual void OnInitializeShow();
    virtual void OnInitializeOnce();
    virtual void InitCodeRelate() {}
    virtual void InitNotifyCode() {}
    virtual void OnUserConfigChange(std::uint32_t dwType);
    virtual void OnBeforeChangeCode();
    virtual void OnChangeCode();
    virtual void OnEndChangeCode() {}
    virtual void OnDataUpdate(bool bSelfUpdate);
    virtual void SetRelateCode(const std::string& v) { FRelateCode = v; }

    // ---- the graphics object's events, with their script events ----
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    void OnCaptureChanged(std::intptr_t AHandle) override;
    void OnGetFocus() override;
    void OnKillFocus() override;
    void OnFrameGetFocus() override;
    void OnFrameKillFocus() override;
    void OnSizeChange() override;
    void OnPosChange() override;
    void OnGlyphChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnShow() override;
    void OnFirstShow() override;
    void OnFrameShow() override;
    void OnFrameHide() override;
    void OnTrackBoxEnd(const gfx::Rect& rcBoxClient) override;

    // ---- operations ----
    // The nearest page (widget type 10050), the widget itself included.
    THQBaseWidget* GetPage();
    // The font of that description from the page frame's font manager, held
    // under the widget's key until the widget goes; none without a manager.
    std::optional<gfx::Font> GetFont(const std::string& AFontName, const std::string& AFaceName, int AHeight,
                                     int AWidth, std::span<const std::uint8_t> AStyles);
    // (w - 11, 2, w - 2, 11) in object coordinates.
    gfx::Rect GetCloseButtonRect() const;
    // The live widgets associated under a class name; none when the name is
    // not in AssocWidgetList.
    std::optional<std::vector<THQBaseWidget*>> GetAssocWidget(const std::string& objName) const;
    TGPButtonClose* CloseButton() const { return FBtnClose; }

    // Runs a script function now in the frame's script context; `result`
    // gets its answer (untouched without a frame).
    void DoEvent(const std::string& AName, const std::vector<std::string>& AArgs, std::string& result);
    // Queues the call on the frame, which runs it from its message loop.
    void DoScriptAsync(const std::string& AName, const std::vector<std::string>& AArgs);

    // ---- properties ----
    bool SaveProp() const { return FSaveProp; }
    void SetSaveProp(bool v) { FSaveProp = v; }
    int TimeTick() const { return FTimeTick; }
    void SetTimeTick(int v) { FTimeTick = v; }
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool v) { FShowCloseButton = v; }
    bool RequestMaster() const { return FRequestMaster; }
    void SetRequestMaster(bool v) { FRequestMaster = v; }
    bool RequestHis() const { return FRequestHis; }
    void SetRequestHis(bool v) { FRequestHis = v; }
    bool DisableAutoRequest() const { return FDisableAutoRequest; }
    void SetDisableAutoRequest(bool v) { FDisableAutoRequest = v; }
    const std::string& Key() const { return FKey; }
    void SetKey(const std::string& v) { FKey = v; }
    bool UpdateOnChangeCode() const { return FUpdateOnChangeCode; }
    void SetUpdateOnChangeCode(bool v) { FUpdateOnChangeCode = v; }
    const std::string& RelateCode() const { return FRelateCode; }
    const std::string& NotifyCode() const { return FNotifyCode; }
    void SetNotifyCode(const std::string& v) { FNotifyCode = v; }
    const std::string& AssocWidgetList() const { return FAssocWidgetList; }
    void SetAssocWidgetList(const std::string& v) { FAssocWidgetList = v; }
    const std::string& DataList() const { return FDataList; }
    void SetDataList(const std::string& v) { FDataList = v; }
    bool IfHadDataOnShowDontRequest() const { return m_b_If_Had_Data_OnShow_Dont_Request; }
    void SetIfHadDataOnShowDontRequest(bool v) { m_b_If_Had_Data_OnShow_Dont_Request = v; }
    bool BeRelated() const { return FBeRelated; }
    void SetBeRelated(bool v) { FBeRelated = v; }
    const std::string& ShortKeyHex() const { return FShortKey; }
    // Hexadecimal text; text that is not (or too long) throws EConvertError
    // and changes nothing. An empty text keeps the short key.
    void SetShortKeyHex(const std::string& v);
    std::uint32_t ShortKey() const { return m_dwShortKey; }
    bool NoDataObj() const { return FNoDataObj; }
    void SetNoDataObj(bool v);
    const std::string& AssocWidgetID() const { return FAssocWidgetID; }
    void SetAssocWidgetID(const std::string& v) { FAssocWidgetID = v; }
    bool ShouldDoInitializeShow() const { return FShouldDoInitializeShow; }
    void SetShouldDoInitializeShow(bool v) { FShouldDoInitializeShow = v; }
    bool OnInitializeShowed() const { return FOnInitializeShowed; }
    bool ShouldUpdate() const { return m_bShouldUpdate; }
    void SetShouldUpdate(bool v) { m_bShouldUpdate = v; }
    IZrHQSecurityNew* DataObject() const { return m_iData; }
    const quotes::data::CodeData& Code() const { return m_code; }

    // The 32 script events, by property name ("s_onshow"...), in
    // declaration order; empty = no script.
    static const std::vector<std::string>& ScriptEventNames();
    const std::string& ScriptEvent(std::size_t index) const { return m_scriptEvents.at(index); }
    void SetScriptEvent(std::size_t index, const std::string& v) { m_scriptEvents.at(index) = v; }

protected:
    enum TScriptEvent : std::size_t {
        s_oninitializeshow,
        s_onglyphchange,
        s_onrbuttondown,
        s_onkeydown,
        s_onshortkey,
        s_onlbuttondblclk,
        s_onfirstshow,
        s_onuserconfigchange,
        s_oninitialize,
        s_onrbuttonup,
        s_onkeyup,
        s_onframeshow,
        s_onshow,
        s_onkillfocus,
        s_onpredestroy,
        s_onlbuttondown,
        s_ondestroy,
        s_onframehide,
        s_onframekillfocus,
        s_ontrackboxend,
        s_onchangevisible,
        s_onmousemove,
        s_onlbuttonup,
        s_oncreate,
        s_onframegetfocus,
        s_ongetfocus,
        s_onposchange,
        s_oncleandata,
        s_onsizechange,
        s_oncapturechanged,
        s_onmousewheel,
        s_oninitializeonce,
        kScriptEventCount
    };
    // Runs an event's script with the handle and `args` (nothing when the
    // property is empty or there is no frame).
    void RunEvent(TScriptEvent e, std::vector<std::string> args = {});
    void RunMouseEvent(TScriptEvent e, std::uint32_t uFlags, gfx::Point pt);
    void InitAssocWidgets();

    TColorMgrEx* m_ColorMgr = nullptr;
    TFontMgr* m_fontMgr = nullptr;
    quotes::data::CodeData m_code{};
    std::string m_strFontOwner;
    bool m_bShouldUpdate = false;
    bool m_bCodeChanged = true;
    bool m_bHaveParamChild = false;
    // Class name -> the handles of its associated widgets.
    std::map<std::string, std::vector<std::uint32_t>> m_dicAssocWidget;
    int FTimeTick = 0;
    bool FShowCloseButton = false;
    TGPButtonClose* FBtnClose = nullptr;
    bool FRequestMaster = false;
    std::string FKey;
    bool FSaveProp = false;
    bool FUpdateOnChangeCode = false;
    bool FRequestHis = false;
    bool FDisableAutoRequest = false;
    bool FOnInitializeShowed = false;
    bool FShouldDoInitializeShow = false;
    bool m_bInitializeShowed = false;
    std::string FRelateCode;
    std::uint32_t dwLastRefreshTick = 0;
    std::string FAssocWidgetList;
    std::string FDataList;
    std::string FNotifyCode;
    bool FBeRelated = false;
    std::string FShortKey;
    std::string FAssocWidgetID;
    bool FNoDataObj = false;
    std::vector<std::string> m_scriptEvents;
    std::int32_t m_nTickCount = 0;
    IZrHQSecurityNew* m_iData = nullptr;
    bool m_bFireSource = false;
    std::uint32_t m_dwShortKey = 0;
    bool m_b_If_Had_Data_OnShow_Dont_Request = false;
    bool m_bHadLoadedData = false;
};

}  // namespace widgets
