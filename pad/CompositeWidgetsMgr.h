#pragma once

// TCompositeWidgetsMgr: the one pad manager. It keeps the registry of pad
// components (the window each opens, the rights that may open it), the
// catalogue and options of FPConfig.xml, the system and the user view sets,
// the monitors, and the conversions of window positions between the desktop
// and a monitor. The quotes add-in makes it, registers it in the cache
// under widgets::kPadWorkspaceKey and frees it last. Main thread only: the
// manager keeps a platform::ThreadAffinity and checks it at its entry points.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "pad/FreePadIntf.h"
#include "pad/PadHost.h"
#include "pad/PadNames.h"
#include "platform/gfx/Geometry.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/commands/HQCommandHosts.h"

class IZrPrincipal;
class QWidget;

namespace widgets {
class TGraphicsFrameFactory;
}

namespace pad {

enum TCaptionType : std::uint8_t { ctNormal, ctZelmCode, ctSector };

struct TCompositeCommand {
    std::string CommandName;
    std::int32_t nShortKey = 0;  // virtual key F1..F12 (112..123), 0 for none
    bool bActivateMainApp = false;
    std::vector<std::string> Params;
};

// One node of the component catalogue: the root and the groups use only the
// caption and the children.
class TCompositeComponentsList {
public:
    std::int32_t FDefHeight = 0;
    std::string FName;
    std::string FExplain;
    std::int32_t FDefWidth = 0;
    std::string FCaption;
    std::int32_t FCType = 0;
    std::string FInitAction;
    std::string FSignalAction;
    bool FCreateHQFrame = true;
    TCaptionType FCaptionType = ctNormal;
    std::vector<std::unique_ptr<TCompositeComponentsList>> m_lstChild;
    std::vector<std::string> m_aInitParams;
    std::vector<std::string> m_aSignalParams;
    std::vector<std::string> m_aAcceptSignals;
    std::vector<std::string> m_aAcceptHQConfigCommands;
    std::vector<TCompositeCommand> m_aCommands;
};

struct TCompositePageTempInfo {
    std::string Name;
    TFreePadInfo FPLink;
};

class TCompositeWidgetsMgr;
// Makes a component window: the link, the frame factory (null when the
// component makes no frame) and the manager. Null when it cannot.
using TCompositeFormClass =
    std::function<QWidget*(const TFreePadInfo&, widgets::TGraphicsFrameFactory*, TCompositeWidgetsMgr*)>;

struct TCompositeRegInfo {
    TCompositeFormClass FClass;
    std::vector<std::string> FPermission;  // empty: everybody
};

// One monitor: its rectangle and its work area, in desktop coordinates.
struct TMonitorInfo {
    gfx::Rect rcMonitor;
    gfx::Rect rcWork;
};
using TMultipleMonitorInfo = std::vector<TMonitorInfo>;

// Reasons of the last failed window creation.
enum TCreateError : std::int32_t { ceNone = 0, ceNoRight = 1, ceUnknownComponent = 2, ceNoLayoutFile = 3 };

inline constexpr const char* kFPConfigFile = "FPConfig.xml";
inline constexpr const char* kDefViewName = "ZelmPad";
inline constexpr std::int32_t kMinMainHeight = 75;

class TCompositeWidgetsMgr : public TZrRefCounted, public widgets::IPadWorkspace {
public:
    // AMonitors: the monitors in system order, filled once.
    explicit TCompositeWidgetsMgr(TMultipleMonitorInfo AMonitors = {});
    // Writes the user's FPConfig.xml and saves the user's views (after Init).
    ~TCompositeWidgetsMgr() override;

    // Loads both view sets, then the system FPConfig.xml and, when that
    // succeeded, the user's; true when both reads succeeded.
    bool Init(const std::string& ASysConfigPath, const std::string& AUsrConfigPath, const std::string& ASysViewsPath,
              const std::string& AUsrViewsPath);
    bool LoadFPConfig(const std::string& AFPConfigFile);
    bool SaveFPConfig(const std::string& AUsrFPConfigFile);

    // Throws EConfigurationError for a name registered twice.
    void RegisterFreePad(const std::string& AName, TCompositeFormClass AClass,
                         std::vector<std::string> APermission = {});
    TCompositeComponentsList* FindComponentByName(const std::string& AName);
    // The new window, or null with LastCreateError set.
    QWidget* CreateCompositeForm(const TFreePadInfo& AInfo);
    static std::vector<std::string> DecodeActionParams(const std::string& AText) { return SplitPadList(AText, ','); }
    void AddLastView(const std::string& AViewName);
    void AddLastComponent(const std::string& AName);

    std::int32_t GetSupportScreenCount();
    std::int32_t ScreenIDFromPoint(gfx::Point APoint) const;
    std::int32_t ScreenIDFromPointPermission(gfx::Point APoint);
    bool RelatePointToScreenPoint(gfx::Point ARelate, std::int32_t AScreenID, gfx::Point& AScreen) const;
    bool ScreenPointToRelatePoint(gfx::Point AScreen, std::int32_t AScreenID, gfx::Point& ARelate) const;
    // The placement rules on plain records; the window forms below read
    // and write the window through the window host.
    bool PlacementToLayout(const TWindowPlacement& APlacement, IComponentsLayoutInfo& APosInfo) const;
    bool LayoutToPlacement(IComponentsLayoutInfo& APosInfo, TWindowPlacement& APlacement) const;
    bool LayoutToPlacementEx(IComponentsLayoutInfo& APosInfo, const TResolution& ASrcReso, const TResolution& ADesReso,
                             TWindowPlacement& APlacement) const;
    bool SaveWindowPlacement(QWidget* AForm, IComponentsLayoutInfo& APosInfo);
    bool ResumeWindowPlacement(QWidget* AForm, IComponentsLayoutInfo& APosInfo);
    bool ResumeWindowPlacementEx(QWidget* AForm, IComponentsLayoutInfo& APosInfo, const TResolution& ASrcReso,
                                 const TResolution& ADesReso);
    // The first view of ASet whose original name is the link's view; null
    // when none.
    static ZrPtr<IFreePadView> GetViewByInfo(IFreePadViews& ASet, const TFreePadInfo& ALink);
    // Copies the link's view from the system set into the user's views
    // folder and adds it to the user's set; false when the view, the user's
    // views folder or the copy is missing.
    bool MakeUsrViews(const TFreePadInfo& ALink);

    // Asks to move the main panel back on screen when neither its top-left
    // nor its top-right corner lies in a work area.
    void FixPosPrompt();

    // IPadWorkspace: the frame of the pad window last activated.
    widgets::IHQCommandFrame* GetActiveHQFrame() override { return FActiveHQFrame; }
    int MonitorIndexAt(gfx::Point p) override { return ScreenIDFromPoint(p); }
    std::optional<gfx::Rect> MonitorWorkArea(int index) override {
        if (index < 0 || index >= static_cast<int>(FMonitorInfo.size()))
            return std::nullopt;
        return FMonitorInfo[static_cast<std::size_t>(index)].rcWork;
    }

    // Properties.
    QWidget* ActiveHQForm() const { return FActiveHQForm; }
    void SetActiveHQForm(QWidget* AForm, widgets::IHQCommandFrame* AFrame) {
        FActiveHQForm = AForm;
        FActiveHQFrame = AFrame;
    }
    widgets::TGraphicsFrameFactory* FrameFactory() const { return FFrameFactory; }
    // The factory (owned by the add-in) and the folder of its layout files.
    void SetFrameFactory(widgets::TGraphicsFrameFactory* AFactory, const std::string& ALayoutPath) {
        FFrameFactory = AFactory;
        FLayoutPath = ALayoutPath;
    }
    const std::string& LayoutPath() const { return FLayoutPath; }
    IZrPrincipal* Principal() const { return FPrincipal.get(); }
    void SetPrincipal(IZrPrincipal* AValue);
    std::int32_t LastCreateError() const { return FLastCreateError; }
    ZrPtr<IFreePadViews> SysViews() const { return FSysViews; }
    ZrPtr<IFreePadViews> UsrViews() const { return FUsrViews; }
    const std::string& SysViewsPath() const { return FSysViewsPath; }
    const std::string& UsrViewsPath() const { return FUsrViewsPath; }
    const std::string& SysConfigPath() const { return FSysConfigPath; }
    const std::string& UsrConfigPath() const { return FUsrConfigPath; }
    const TMultipleMonitorInfo& MonitorInfo() const { return FMonitorInfo; }
    TCompositeComponentsList* ComponentsList() const { return FComponentsList.get(); }
    const TFreePadInfo& MainFrameInfo() const { return FMainFrameInfo; }
    const std::string& DefaultStyle() const { return FDefaultStyle; }
    void SetDefaultStyle(const std::string& AValue) { FDefaultStyle = AValue; }
    std::int32_t FreePadMainInitX = 0;
    std::int32_t FreePadMainInitY = 0;
    std::int32_t FreePadMainInitWidth = 300;
    std::int32_t FreePadMainInitHeight() const { return FFreePadMainInitHeight; }
    // Raises anything below 75 to 75.
    void SetFreePadMainInitHeight(std::int32_t AValue);
    std::string DefView = kDefViewName;
    std::string DefPage;
    bool MoveWithFreePadMain = false;
    bool LinkWindow = false;
    bool HideCaption = false;
    bool MouseDirect = false;
    bool MouseDirectAndFlashWindow = false;
    bool AutoStartFreePad = false;
    const std::vector<TCompositePageTempInfo>& PageTemplates() const { return m_lstPageTemp; }
    const std::vector<std::string>& LastViews() const { return m_lstLastViews; }
    const std::vector<std::string>& LastComponents() const { return m_lstLastComponents; }
    const std::vector<std::string>& RecommendComponents() const { return m_lstRecommendComponents; }

    // What the windows above provide; none in headless use.
    IPadWindowHost* WindowHost = nullptr;
    IPadDialogs* Dialogs = nullptr;
    IPadAudit* Audit = nullptr;

    // A box through the dialogs; Ok (or No for a question) without them.
    TPadMsgResult ShowMessage(const std::string& AText, const std::string& ACaption, TPadMsgIcon AIcon,
                              TPadMsgButtons AButtons = TPadMsgButtons::Ok);
    void WriteAudit(const std::string& AKey, const std::vector<std::string>& ANames,
                    const std::vector<std::string>& AValues);

private:
    bool ReadFPConfig(const std::string& AFPConfigFile);

    widgets::TGraphicsFrameFactory* FFrameFactory = nullptr;
    std::string FLayoutPath;
    QWidget* FActiveHQForm = nullptr;
    widgets::IHQCommandFrame* FActiveHQFrame = nullptr;
    std::string FDefaultStyle;
    std::int32_t FLastCreateError = ceNone;
    std::map<std::string, TCompositeRegInfo> FFreePadRegInfo;
    ZrPtr<IZrPrincipal> FPrincipal;
    std::string FSysViewsPath;
    std::string FUsrViewsPath;
    ZrPtr<IFreePadViews> FSysViews;
    ZrPtr<IFreePadViews> FUsrViews;
    TMultipleMonitorInfo FMonitorInfo;
    std::unique_ptr<TCompositeComponentsList> FComponentsList;
    std::string FSysConfigPath;
    std::string FUsrConfigPath;
    TFreePadInfo FMainFrameInfo;
    std::int32_t FFreePadMainInitHeight = 90;
    std::vector<TCompositePageTempInfo> m_lstPageTemp;
    std::vector<std::string> m_lstLastViews;
    std::vector<std::string> m_lstLastComponents;
    std::vector<std::string> m_lstRecommendComponents;
    bool FInitDone = false;
    platform::ThreadAffinity FThread;
};

}  // namespace pad
