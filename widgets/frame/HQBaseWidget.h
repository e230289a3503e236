#pragma once

// THQBaseWidget: the base of every quote widget, container, page and
// floating object of a quote page. On top of the graphics object it gives a
// widget its layout attributes (published properties), the lifecycle hooks
// the layout loader and the page frame call in a fixed order, the page-script
// events (the s_on... properties, run in the frame's script context with the
// widget's handle as first argument), a font slot, an optional close button
// and its associated widgets. The code and data operations are filled in by
// the quote data share. Main thread only: the graphics object's
// platform::ThreadAffinity is checked at the code, data, request and script
// entry points (SetCode, StartSetNewIDData, FireDataUpdate, FireRequest,
// DoEvent, DoScriptAsync ...).

#include "widgets/frame/GraphicsObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace quotedata {
class IZrHQSecurityNew;
}

namespace bindoka {
class TBinNode;
}

namespace quarnix {
class IGraphicsObject;
}

namespace widgets {

using quotedata::IZrHQSecurityNew;

class TGPContextMenu;
class TGraphicsObjectIntf;
class TWidgetData;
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
    virtual void InitCodeRelate();
    virtual void InitNotifyCode();
    virtual void OnUserConfigChange(std::uint32_t dwType);
    // A widget's user state in its page's undo record: subclasses store and
    // restore what they need; the base keeps nothing.
    virtual void OnSaveWidgetOperatorData(TWidgetData& data) { (void)data; }
    virtual void OnLoadWidgetOperatorData(TWidgetData& data) { (void)data; }
    virtual void OnBeforeChangeCode();
    virtual void OnChangeCode();
    virtual void OnEndChangeCode() {}
    virtual void OnDataUpdate(bool bSelfUpdate);
    virtual void SetRelateCode(const std::string& v) { FRelateCode = v; }

    // Reads the widget's own children of its layout node: the base builds
    // its context menu from a child named "CONTEXTMENU" in any case.
    virtual void LoadConfig(const bindoka::TBinNode& node);
    // A layout attribute that names no published property: a plug-in host
    // passes it to its plug-in object; the base ignores it (false).
    virtual bool SetExternalProp(const std::string& name, const std::string& value) {
        (void)name;
        (void)value;
        return false;
    }
    // Whether the layout loader hands a container's node to LoadConfig.
    bool HaveParamChild() const { return m_bHaveParamChild; }
    // The widget's context menu (null when none); a new one replaces it.
    TGPContextMenu* ContextMenu() const { return m_menuPopup.get(); }
    TGPContextMenu& NewContextMenu();
    // Shows the context menu at the screen point (nothing without one).
    void PopupMenu(int nX, int nY);
    // The widget's own plug-in interface (made on first use, valid while
    // the widget lives).
    quarnix::IGraphicsObject* GetParentIntf();

    // ---- code relations and data updates ----
    virtual void AddRelateCodeWidget(std::uint32_t ID);
    virtual void DelRelateCodeWidget(std::uint32_t ID);
    // Starts a code pass here with a visited set of its own.
    virtual void FireSetCode(const quotedata::CodeData& Code, bool ANotifyOnly);
    // One step of a pass: takes the code (unless ANotifyOnly) and passes it
    // on to the related, then the notified widgets; true when one of them
    // answered true.
    virtual bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly);
    virtual void SetStrCode(const std::string& AStrCode, bool ANotifyOnly);
    virtual bool StartFireDataUpdate(std::span<const std::uint8_t> modes, std::span<const std::int32_t> fieldIDs);
    virtual bool StartFireDataUpdate();
    virtual bool FireDataUpdate(std::span<const std::uint8_t> modes, std::span<const std::int32_t> fieldIDs,
                                bool bSelfUpdate);
    virtual bool FireDataUpdate(bool bSelfUpdate);
    virtual void FireRequest();
    virtual void FireSubRequest();
    virtual bool IsDataValid() const { return m_bHadLoadedData; }
    virtual bool HadLoadedData() const { return m_bHadLoadedData; }
    // The widget shows or hides itself (a container passes it on), then the
    // frame lays out and resubscribes.
    virtual void FireSetVisible(bool bVisible);

    // Takes the data object, and gives it to the related widgets.
    void StartSetNewIDData(IZrHQSecurityNew* iData);
    // Resolves the field names of `text` into the widget's field list; an
    // unknown name leaves 0 and says so.
    static void ProcessDataList(THQBaseWidget& widget, const std::string& text);
    void ReInitDataListIndex();
    bool HasDataID(std::int32_t nID) const;
    // The fields of every visible widget sharing this widget's data object.
    void CollectAllChildIDList();
    void Resubscribe();
    const std::vector<std::int32_t>& DataIDs() const { return m_DataList; }
    const std::vector<std::int32_t>& AllChildDataList() const { return m_AllChildDataList; }
    // The related and notified widgets' IDs, in key order.
    std::vector<std::uint32_t> RelatedIDs() const;
    // The IDs the related list names, whether the frame still has them or not.
    std::vector<std::uint32_t> RelatedKeyIDs() const;
    std::vector<std::uint32_t> NotifiedIDs() const;
    // The data object is the page frame's (its data pool); not owned.
    void SetDataObject(IZrHQSecurityNew* iData) { m_iData = iData; }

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
    void SetDataList(const std::string& v) {
        FDataList = v;
        ProcessDataList(*this, v);
    }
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
    const quotedata::CodeData& Code() const { return m_code; }
    // The record alone: no change events, no passing on.
    void StoreCode(const quotedata::CodeData& c) { m_code = c; }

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
    quotedata::CodeData m_code{};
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
    // ID text -> handle of the widget (handles, so a freed one is skipped).
    std::map<std::string, std::uint32_t> m_lstRelateCodeWidget;
    std::map<std::string, std::uint32_t> m_lstNotifyCode;
    std::vector<std::int32_t> m_DataList;
    std::set<std::string> m_DataListIndex;
    std::vector<std::int32_t> m_AllChildDataList;
    std::unique_ptr<TGPContextMenu> m_menuPopup;
    std::unique_ptr<TGraphicsObjectIntf> m_intf;

private:
    void ParseIDList(const std::string& text, const char* errorText, const std::function<void(std::uint32_t)>& add);
};

}  // namespace widgets
