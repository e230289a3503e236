/*
 * Runs the pad workspace: it holds the registry of pad components, the recent lists, a system and
 * a user view set, and the monitor list used to place windows. Init stores the paths, loads the
 * view sets and reads the configuration; the destructor writes the user's side back only after
 * Init was called. Window creation joins registry, principal, catalogue and layout folder, so
 * these have to be filled beforehand. Positions are stored relative to a monitor and pass through
 * one pair of point conversions, both when saved and when restored.
 */
#include "pad/CompositeWidgetsMgr.h"

#include <cmath>
#include <filesystem>

#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "pad/FreePadModel.h"
#include "platform/paths/Paths.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace pad {

// Starts with an empty catalogue root, so a component lookup made before any configuration is
// loaded finds nothing instead of following a null pointer. Both view sets get a pointer to this
// manager here, which the destructor clears again.
TCompositeWidgetsMgr::TCompositeWidgetsMgr(TMultipleMonitorInfo AMonitors)
    : FMonitorInfo(std::move(AMonitors)), FComponentsList(std::make_unique<TCompositeComponentsList>()) {
    ZrPtr<TFreePadViews> sys = zrMake<TFreePadViews>();
    ZrPtr<TFreePadViews> usr = zrMake<TFreePadViews>();
    sys->SetMgr(this);
    usr->SetMgr(this);
    FSysViews = sys;
    FUsrViews = usr;
}

TCompositeWidgetsMgr::~TCompositeWidgetsMgr() {
    FThread.check();
    // Without Init the paths are still empty, and joining an empty folder with the file name gives
    // a bare relative path, so the file would land in the process's current directory.
    if (FInitDone) {
        SaveFPConfig((fs::path(FUsrConfigPath) / kFPConfigFile).string());
        FUsrViews->Save();
    }
    // Views still held elsewhere must not reach a manager that is gone.
    FSysViews->SetMgr(nullptr);
    FUsrViews->SetMgr(nullptr);
}

bool TCompositeWidgetsMgr::Init(const std::string& ASysConfigPath, const std::string& AUsrConfigPath,
                                const std::string& ASysViewsPath, const std::string& AUsrViewsPath) {
    FThread.check();
    FSysConfigPath = ASysConfigPath;
    FUsrConfigPath = AUsrConfigPath;
    FSysViewsPath = ASysViewsPath;
    FUsrViewsPath = AUsrViewsPath;
    FInitDone = true;
    std::string err;
    FSysViews->LoadViewsDir(ASysViewsPath, err);
    FSysViews->SetIsUsers(false);
    FUsrViews->LoadViewsDir(AUsrViewsPath, err);
    FUsrViews->SetIsUsers(true);
    // With no system folder the user's configuration is not read either, but both view sets are
    // loaded by now.
    if (ASysConfigPath.empty())
        return false;
    // Installation files are found whatever their letter case.
    const fs::path sysFile = fs::path(ASysConfigPath) / kFPConfigFile;
    const std::optional<fs::path> found = platform::paths::findNoCase(sysFile);
    // When no spelling matches, the path as built is passed on, so the outcome is still decided by
    // LoadFPConfig.
    if (!LoadFPConfig((found ? *found : sysFile).string()))
        return false;
    return LoadFPConfig((fs::path(AUsrConfigPath) / kFPConfigFile).string());
}

void TCompositeWidgetsMgr::RegisterFreePad(const std::string& AName, TCompositeFormClass AClass,
                                           std::vector<std::string> APermission) {
    FThread.check();
    // The map's emplace would quietly keep the first entry and drop the new one, so a duplicate is
    // caught beforehand. Names are compared exactly, letter case included.
    if (FFreePadRegInfo.contains(AName))
        throw EConfigurationError("Duplicate pad component: " + AName);
    FFreePadRegInfo.emplace(AName, TCompositeRegInfo{std::move(AClass), std::move(APermission)});
}

// Looks exactly two levels down: the root holds groups and the groups hold components. A group's
// own name is never matched, and the first component with the name wins. The catalogue keeps
// ownership of the returned node.
TCompositeComponentsList* TCompositeWidgetsMgr::FindComponentByName(const std::string& AName) {
    FThread.check();
    for (const auto& group : FComponentsList->m_lstChild)
        for (const auto& c : group->m_lstChild)
            if (c->FName == AName)
                return c.get();
    return nullptr;
}

// The checks run in a fixed order: registration, rights, then the layout file. The first that
// fails sets the error code, so a user without the right gets ceNoRight even when the layout file
// is absent too.
QWidget* TCompositeWidgetsMgr::CreateCompositeForm(const TFreePadInfo& AInfo) {
    FThread.check();
    const auto it = FFreePadRegInfo.find(AInfo.FrameName);
    if (it == FFreePadRegInfo.end()) {
        FLastCreateError = ceUnknownComponent;
        return nullptr;
    }
    if (!it->second.FPermission.empty()) {
        bool granted = false;
        // One granted right out of the list is enough. With no principal set nothing is granted,
        // so a component that lists rights is refused.
        for (const std::string& right : it->second.FPermission)
            if (FPrincipal && FPrincipal->IsAuthorized(right)) {
                granted = true;
                break;
            }
        if (!granted) {
            FLastCreateError = ceNoRight;
            return nullptr;
        }
    }
    TCompositeComponentsList* node = FindComponentByName(AInfo.FrameName);
    // A registered component that the catalogue does not list is treated as making a frame, the
    // same as the default of FCreateHQFrame, and therefore needs a layout file.
    const bool makesFrame = !node || node->FCreateHQFrame;
    if (makesFrame) {
        const fs::path layout = fs::path(FLayoutPath) / (AInfo.FrameName + ".hqc");
        std::error_code ec;
        // The exact name is tried first, and the search that ignores letter case runs only when
        // that fails. The error code overload of exists keeps a file system error from throwing;
        // it then counts as not found.
        if (FLayoutPath.empty() || !(fs::exists(layout, ec) || platform::paths::findNoCase(layout))) {
            FLastCreateError = ceNoLayoutFile;
            return nullptr;
        }
    }
    if (!it->second.FClass)
        return nullptr;
    return it->second.FClass(AInfo, makesFrame ? FFrameFactory : nullptr, this);
}

namespace {

// Puts a new name at the front; a name already listed keeps its place. One entry is dropped before
// the insert, so a list that starts empty holds at most ADropIndex + 1 names. With index 2, adding
// d to c, b, a removes a and gives d, c, b.
void AddRecent(std::vector<std::string>& AList, const std::string& AName, std::size_t ADropIndex) {
    for (const std::string& s : AList)
        if (s == AName)
            return;
    if (AList.size() > ADropIndex)
        AList.erase(AList.begin() + static_cast<std::ptrdiff_t>(ADropIndex));
    AList.insert(AList.begin(), AName);
}

}  // namespace

void TCompositeWidgetsMgr::AddLastView(const std::string& AViewName) { AddRecent(m_lstLastViews, AViewName, 2); }

void TCompositeWidgetsMgr::AddLastComponent(const std::string& AName) { AddRecent(m_lstLastComponents, AName, 4); }

void TCompositeWidgetsMgr::SetPrincipal(IZrPrincipal* AValue) { FPrincipal = AValue; }

void TCompositeWidgetsMgr::SetFreePadMainInitHeight(std::int32_t AValue) {
    FThread.check();
    FFreePadMainInitHeight = AValue < kMinMainHeight ? kMinMainHeight : AValue;
}

// Turns rights into a number of monitors: the unnumbered right gives 1000, in effect no limit, and
// otherwise the lowest numbered right granted decides. Holding F_ZELMPAD3 and F_ZELMPAD5 gives 3.
// Zero means no such right, or no principal.
std::int32_t TCompositeWidgetsMgr::GetSupportScreenCount() {
    if (!FPrincipal)
        return 0;
    if (FPrincipal->IsAuthorized("F_ZELMPAD"))
        return 1000;
    for (std::int32_t n = 2; n <= 50; ++n)
        if (FPrincipal->IsAuthorized("F_ZELMPAD" + std::to_string(n)))
            return n;
    return 0;
}

namespace {

// Picks the monitor whose centre is closest, not the one whose rectangle holds the point, so a
// point off every screen still gets an index. With two 1920 x 1080 monitors side by side, (1900,
// 540) is 940 from the first centre and 980 from the second, giving 0. A tie keeps the lower
// index, and an empty list also gives 0, so callers must still check the index.
std::int32_t NearestMonitor(const TMultipleMonitorInfo& AMonitors, std::size_t ACount, gfx::Point APoint) {
    std::int32_t result = 0;
    double best = 99999999;
    // ACount may exceed the real number of monitors, for instance 1000 from GetSupportScreenCount,
    // hence the second bound.
    for (std::size_t i = 0; i < ACount && i < AMonitors.size(); ++i) {
        const gfx::Rect& r = AMonitors[i].rcMonitor;
        const double dx = double(r.left + r.width() / 2) - APoint.x;
        const double dy = double(r.top + r.height() / 2) - APoint.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < best) {
            best = d;
            result = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

}  // namespace

std::int32_t TCompositeWidgetsMgr::ScreenIDFromPoint(gfx::Point APoint) const {
    return NearestMonitor(FMonitorInfo, FMonitorInfo.size(), APoint);
}

std::int32_t TCompositeWidgetsMgr::ScreenIDFromPointPermission(gfx::Point APoint) {
    const std::int32_t n = GetSupportScreenCount();
    // Zero selects among all monitors here; passed on as a count, it would make the search skip
    // its loop and always answer 0.
    if (n == 0)
        return ScreenIDFromPoint(APoint);
    return NearestMonitor(FMonitorInfo, static_cast<std::size_t>(n), APoint);
}

// Adds the monitor's origin: on a monitor whose left edge is 1920 and top is 0, (80, 100) becomes
// (2000, 100). For an index outside the list it returns false and leaves AScreen untouched.
bool TCompositeWidgetsMgr::RelatePointToScreenPoint(gfx::Point ARelate, std::int32_t AScreenID,
                                                    gfx::Point& AScreen) const {
    if (AScreenID < 0 || AScreenID >= static_cast<std::int32_t>(FMonitorInfo.size()))
        return false;
    const gfx::Rect& r = FMonitorInfo[static_cast<std::size_t>(AScreenID)].rcMonitor;
    AScreen = {ARelate.x + r.left, ARelate.y + r.top};
    return true;
}

// Inverse of RelatePointToScreenPoint, with the same index check. Results can be negative when the
// point lies left of or above the monitor.
bool TCompositeWidgetsMgr::ScreenPointToRelatePoint(gfx::Point AScreen, std::int32_t AScreenID,
                                                    gfx::Point& ARelate) const {
    if (AScreenID < 0 || AScreenID >= static_cast<std::int32_t>(FMonitorInfo.size()))
        return false;
    const gfx::Rect& r = FMonitorInfo[static_cast<std::size_t>(AScreenID)].rcMonitor;
    ARelate = {AScreen.x - r.left, AScreen.y - r.top};
    return true;
}

bool TCompositeWidgetsMgr::PlacementToLayout(const TWindowPlacement& APlacement,
                                             IComponentsLayoutInfo& APosInfo) const {
    APosInfo.SetFlags(APlacement.flags);
    APosInfo.SetShowCmd(APlacement.showCmd);
    const gfx::Rect& r = APlacement.rcNormalPosition;
    // The window's centre chooses the monitor, while its top-left corner gives the stored offset.
    // A window 800 x 600 at (2000, 100), with monitors 1920 x 1080 starting at 0 and 1920, has its
    // centre at (2400, 400) and is saved as screen 1, offset (80, 100).
    const std::int32_t screen = ScreenIDFromPoint({r.left + r.width() / 2, r.top + r.height() / 2});
    gfx::Point rel;
    // Fails when there are no monitors, since index 0 is then out of range. Flags and show command
    // have been written by this point, so a false result can leave APosInfo partly updated.
    if (!ScreenPointToRelatePoint(r.topLeft(), screen, rel))
        return false;
    APosInfo.SetScreenID(screen);
    APosInfo.SetRelateX(rel.x);
    APosInfo.SetRelateY(rel.y);
    APosInfo.SetWidth(r.width());
    APosInfo.SetHeight(r.height());
    return true;
}

namespace {

// Working copy of a stored layout, with x and y relative to the monitor. Scaling changes this
// copy, so the caller's layout object keeps its saved numbers.
struct Layout {
    std::int32_t flags, showCmd, screen, x, y, w, h;
};

// Converts the point before writing anything, so APlacement is unchanged when the stored screen no
// longer exists.
bool Place(const TCompositeWidgetsMgr& AMgr, const Layout& L, TWindowPlacement& APlacement) {
    gfx::Point pt;
    if (!AMgr.RelatePointToScreenPoint({L.x, L.y}, L.screen, pt))
        return false;
    APlacement.flags = L.flags;
    APlacement.showCmd = L.showCmd;
    APlacement.ptMinPosition = pt;
    APlacement.rcNormalPosition = gfx::rectXYWH(pt.x, pt.y, L.w, L.h);
    return true;
}

Layout LayoutOf(IComponentsLayoutInfo& I) {
    return {I.GetFlags(), I.GetShowCmd(), I.GetScreenID(), I.GetRelateX(), I.GetRelateY(), I.GetWidth(), I.GetHeight()};
}

// Nearest integer, halves to the even neighbour.
std::int32_t RoundEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

}  // namespace

bool TCompositeWidgetsMgr::LayoutToPlacement(IComponentsLayoutInfo& APosInfo, TWindowPlacement& APlacement) const {
    return Place(*this, LayoutOf(APosInfo), APlacement);
}

bool TCompositeWidgetsMgr::LayoutToPlacementEx(IComponentsLayoutInfo& APosInfo, const TResolution& ASrcReso,
                                               const TResolution& ADesReso, TWindowPlacement& APlacement) const {
    Layout L = LayoutOf(APosInfo);
    // A zero in either resolution turns scaling off, which also avoids dividing by zero; equal
    // resolutions keep the numbers exactly as stored.
    if ((ASrcReso.nWidth != ADesReso.nWidth || ASrcReso.nHeight != ADesReso.nHeight) && ASrcReso.nWidth != 0 &&
        ASrcReso.nHeight != 0 && ADesReso.nWidth != 0 && ADesReso.nHeight != 0) {
        const double sx = double(ADesReso.nWidth) / ASrcReso.nWidth;
        const double sy = double(ADesReso.nHeight) / ASrcReso.nHeight;
        // Scaling is applied to the offset within the monitor, before Place adds the monitor's
        // origin, so the origin itself is never scaled. From 1920 to 1280 wide, x 100 becomes
        // 66.67 and rounds to 67, and a width of 900 becomes 600.
        L.x = RoundEven(L.x * sx);
        L.w = RoundEven(L.w * sx);
        L.y = RoundEven(L.y * sy);
        L.h = RoundEven(L.h * sy);
    }
    return Place(*this, L, APlacement);
}

bool TCompositeWidgetsMgr::SaveWindowPlacement(QWidget* AForm, IComponentsLayoutInfo& APosInfo) {
    FThread.check();
    TWindowPlacement wp;
    if (!WindowHost || !WindowHost->GetWindowPlacement(AForm, wp))
        return false;
    return PlacementToLayout(wp, APosInfo);
}

bool TCompositeWidgetsMgr::ResumeWindowPlacement(QWidget* AForm, IComponentsLayoutInfo& APosInfo) {
    FThread.check();
    TWindowPlacement wp;
    // The current placement is read first so that whatever the layout does not set keeps the
    // window's present value. If the layout cannot be placed, the window is not touched.
    if (!WindowHost || !WindowHost->GetWindowPlacement(AForm, wp) || !LayoutToPlacement(APosInfo, wp))
        return false;
    return WindowHost->SetWindowPlacement(AForm, wp);
}

bool TCompositeWidgetsMgr::ResumeWindowPlacementEx(QWidget* AForm, IComponentsLayoutInfo& APosInfo,
                                                   const TResolution& ASrcReso, const TResolution& ADesReso) {
    FThread.check();
    TWindowPlacement wp;
    if (!WindowHost || !WindowHost->GetWindowPlacement(AForm, wp) ||
        !LayoutToPlacementEx(APosInfo, ASrcReso, ADesReso, wp))
        return false;
    return WindowHost->SetWindowPlacement(AForm, wp);
}

ZrPtr<IFreePadView> TCompositeWidgetsMgr::GetViewByInfo(IFreePadViews& ASet, const TFreePadInfo& ALink) {
    for (std::int32_t i = 0; i < ASet.GetViewCount(); ++i)
        if (ZrPtr<IFreePadView> v = ASet.GetViewByIndex(i); v->GetOrgName() == ALink.ViewName)
            return v;
    return nullptr;
}

bool TCompositeWidgetsMgr::MakeUsrViews(const TFreePadInfo& ALink) {
    FThread.check();
    ZrPtr<IFreePadView> sys = GetViewByInfo(*FSysViews, ALink);
    // The view name becomes a folder name under the user's views path, so it has to pass the name
    // check before the path is built.
    if (!sys || !IsValidPadName(ALink.ViewName) || FUsrViewsPath.empty())
        return false;
    std::error_code ec;
    fs::create_directories(FUsrViewsPath, ec);
    // The result of creating the folders is judged by this test, which also accepts a folder that
    // was there before.
    if (!fs::is_directory(FUsrViewsPath, ec))
        return false;
    const std::string target = (fs::path(FUsrViewsPath) / ALink.ViewName).string();
    // The copy comes first, so a view is added to the user's set only once its folder has been
    // copied.
    if (!PadFolderOp(this, sys->GetDir(), target, quotedata::FO_COPY, true))
        return false;
    return FUsrViews->AddView(ALink.ViewName, target);
}

void TCompositeWidgetsMgr::FixPosPrompt() {
    FThread.check();
    const gfx::Point a{FreePadMainInitX, FreePadMainInitY};
    const gfx::Point b{FreePadMainInitX + FreePadMainInitWidth, FreePadMainInitY};
    // One upper corner inside any work area is enough to leave the panel alone.
    for (const TMonitorInfo& m : FMonitorInfo)
        if (m.rcWork.contains(a) || m.rcWork.contains(b))
            return;
    if (FMonitorInfo.empty())
        return;
    if (ShowMessage(
            "ZelmPad 检测到主面板位于您的桌面显示范围之外，这可能导致您的操作不便，想自动校正其位置请点击“是”按钮。",
            "ZelmPad", TPadMsgIcon::Information, TPadMsgButtons::YesNo) == TPadMsgResult::Yes) {
        // Only the position changes, to the first monitor's work area corner. Without dialogs
        // ShowMessage answers No to this question, so a headless run never moves the panel.
        FreePadMainInitX = FMonitorInfo.front().rcWork.left;
        FreePadMainInitY = FMonitorInfo.front().rcWork.top;
    }
}

TPadMsgResult TCompositeWidgetsMgr::ShowMessage(const std::string& AText, const std::string& ACaption,
                                                TPadMsgIcon AIcon, TPadMsgButtons AButtons) {
    if (Dialogs)
        return Dialogs->MessageBox(AText, ACaption, AIcon, AButtons);
    PadLog(AText);
    return AButtons == TPadMsgButtons::Ok ? TPadMsgResult::Ok : TPadMsgResult::No;
}

void TCompositeWidgetsMgr::WriteAudit(const std::string& AKey, const std::vector<std::string>& ANames,
                                      const std::vector<std::string>& AValues) {
    if (Audit)
        Audit->WriteAuditLog(AKey, ANames, AValues);
}

}  // namespace pad
