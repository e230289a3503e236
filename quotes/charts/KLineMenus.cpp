// The price pane's popup menus through the frame's menu model: the chart
// context menu, the coordinate-type menu over the right scale, and the
// drawing tool's state that the menus and the picker share.

#include "core/contracts/ISession.h"
#include "platform/gfx/ImageList.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <utility>

namespace quotes::charts {

namespace {

// Builds the context menu from the pane's current state and turns the chosen tag back into a state
// change or a frame command. A right press passes through a chain of tests in OnRButtonDown, and
// PopupRightMenu is reached only if the press lies inside the chart area. The menu vector that was
// shown travels on to DoRightMenuCommand, because the checks and captions are read from it. The
// drawing part keeps its mode, picker and line layer in m_ui, which the menu, the picker and the
// delete commands share. The dialogs and the line layer come through process-wide slots that may
// be empty, so their results are tested before use.
constexpr const char* kAddinYBHLD = "KLineOrvaneLightAddin";
constexpr const char* kAddinTargetPrice = "TKLineOrvaneTargetPriceAddin";
constexpr const char* kAddinInfoMine = "TKLineInfoMineAddin";
// The frame's 16 x 16 menu pictures.
constexpr const char* kMenuPictures = "m_imgMenuKLine";

}  // namespace

// Falls back to "A.SH" when there is no source, code or frame, or when the frame knows no type for
// the code, so the caller never gets an empty type.
std::string TGPKLine::MarketType() const {
    const std::string code = m_src ? m_src->SecurityID() : std::string();
    std::string t = ParentFrame() && !code.empty() ? ParentFrame()->GetHQTypeOfCode(code) : std::string();
    return t.empty() ? std::string("A.SH") : t;
}

// Takes a snapshot of the pane into TKLineMenuState and lets BuildKLineContextMenu lay out the
// items. It runs anew for each popup, so the check marks match the state at that moment.
std::vector<widgets::TMenuItem> TGPKLine::UpdateRightMenu() {
    TKLineMenuState s;
    s.MarketType = MarketType();
    s.IsCustomizeMA = m_maSet.IsCustom();
    s.ShowMinuteCycle = FShowMinuteCycle;
    s.Authority = Authority();
    s.Suspention = FSuspention;
    s.ShowVolume = ShowVolumePane();
    s.ShowChip = m_ui.ShowChip;
    // An addin that is not registered counts as switched off, so its item gets a false flag
    // instead of failing.
    const auto enabled = [this](const char* name) {
        const TKLineAddin* a = GetAddinByName(name);
        return a && a->Enabled();
    };
    s.ShowYBHLD = enabled(kAddinYBHLD);
    s.ShowTargetPrice = enabled(kAddinTargetPrice);
    s.ShowInfoMine = enabled(kAddinInfoMine);
    s.UserDraw = m_ui.UserDraw;
    s.Cycle = FCycleType;
    s.ShowMA = m_maSet.Show();
    s.MAGroup = m_maSet.Group();
    s.KLineType = FKLineType;
    s.KLineCoord = KLineCoord();
    // Sector names exist only under a TGraphicsFrameEx whose UserSectorRoot callback is set.
    // Without one, or with a null root, the list stays empty, and null sub-sectors are skipped.
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()); f && f->UserSectorRoot)
        if (ZrPtr<IZrSector> root = f->UserSectorRoot())
            for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
                if (ZrPtr<IZrSector> sub = root->GetSubSector(i))
                    s.UserSectors.push_back(sub->GetSectorName());
    std::vector<widgets::TMenuItem> menu = BuildKLineContextMenu(s);
    // The items' pictures from the frame's menu pictures.
    const gfx::ImageList* images = ParentFrame() ? ParentFrame()->GetImageList(kMenuPictures) : nullptr;
    // Pairs a command tag with its position in the picture list; kTagF10, for one, takes picture
    // 10. If the list or the picture is missing, the item keeps its text and has no icon.
    for (const auto& [tag, index] :
         {std::pair{kTagUserSector, 46}, {kTagRealtime, 13}, {kTagF10, 10}, {kTagUserDraw, 27}})
        for (widgets::TMenuItem& m : menu)
            if (m.Command == tag && images && images->image(index)) {
                m.Icon = *images->image(index);
                m.IconMask = images->transparentColor();
            }
    return menu;
}

// Expects the same menu vector that was on screen. The toggles set the opposite of the item's
// shown check, and a tag not found in the menu counts as unchecked.
void TGPKLine::DoRightMenuCommand(int tag, const std::vector<widgets::TMenuItem>& menu) {
    const widgets::TMenuItem* item = FindMenuItem(menu, tag);
    const bool checked = item && item->Checked;
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    const std::string code = m_src ? m_src->SecurityID() : std::string();
    const auto toggleAddin = [this](const char* name, bool v) {
        if (TKLineAddin* a = GetAddinByName(name); a && a->Enabled() != v) {
            a->SetEnable(v);
            Refresh(false);
        }
    };
    // This range has no upper end, as there may be any number of sectors. The sector is passed on
    // by its caption, not by its number, so nothing is sent if the item cannot be found.
    if (tag >= kUserSectorCommandBase) {
        if (frame && item)
            frame->DoHQCommand("HQCMD_ADDTOUSERSECTOR", {ZrVariant(item->Caption), ZrVariant(code)});
        return;
    }
    // The ranged tags carry their value as an offset from the first tag: 103 selects group 2, and
    // 202 below selects line type 1.
    if (tag >= 101 && tag <= 105) {
        SetMAGroup(tag - 101);
        return;
    }
    if (tag >= 201 && tag <= 203) {
        SetKLineType(tag - 201);
        Refresh(true);
        return;
    }
    if (tag >= 301 && tag <= 306) {
        SetKLineCoord(tag - 301);
        Refresh(false);
        return;
    }
    // Cycle tags are handed over unchanged, unlike the ranges above, which are brought down to
    // zero.
    if (tag >= 1120 && tag <= 1128) {
        SetCycleType(tag);
        return;
    }
    switch (tag) {
        case kTagRealtime:
            if (frame)
                frame->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("Minute"))});
            break;
        case kTagF10:
            if (frame)
                frame->DoHQCommand("HQCMD_NAVTOURL", {ZrVariant(std::string("[F10_URL]"))});
            break;
        case kTagNoAdjust:
        case kTagBackAdjust:
        case kTagForwardAdjust:
            // The value is the tag's distance from kTagNoAdjust, so the three adjustment tags must
            // keep their order and spacing.
            SetAuthority(tag - kTagNoAdjust);
            Refresh(false);
            break;
        case kTagAnyAdjust:
            if (ParentFrame()) {
                ParentFrame()->MessageBox(kAdjustHelpText, kAdjustHelpCaption, widgets::MB_OK);
                // The message box takes the keyboard focus; giving it back to the host lets the
                // chart's keys work again.
                if (ParentFrame()->Host())
                    ParentFrame()->Host()->SetFocus();
            }
            break;
        case kTagSuspension:
            SetSuspention(!checked);
            Refresh(false);
            break;
        case kTagVolume:
            SetShowVolumePane(!checked);
            break;
        case kTagChip:
            m_ui.ShowChip = !checked;
            Refresh(false);
            break;
        case kTagIncIndex:
            IncIndexGlyph();
            break;
        case kTagDecIndex:
            DecIndexGlyph();
            break;
        case kTagIndexConfig:
            IndexConfigDlg();
            break;
        case kTagYBHLD:
            toggleAddin(kAddinYBHLD, !checked);
            break;
        case kTagTargetPrice:
            toggleAddin(kAddinTargetPrice, !checked);
            break;
        case kTagTargetPriceAccess:
            if (frame)
                frame->RunAppCommand(21763);
            break;
        case kTagUserDraw:
            SetUserDraw(!checked);
            break;
        case kTagInfoMine:
            toggleAddin(kAddinInfoMine, !checked);
            break;
        case kTagAreaStat:
            AreaStatDlg();
            break;
        case kTagHideMA:
            // A checked item means the lines are hidden: the click shows them.
            ShowMA(checked, true);
            break;
        default:
            break;
    }
}

// Tries the targets from the most specific to the most general: a selected line, a drawn line, the
// right scale, the addins, then the chart menu. With a custom average set, the base handling and
// both line steps are skipped.
bool TGPKLine::OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    if (!m_maSet.IsCustom())
        TGPKLineBase::OnRButtonDown(uFlags, ptMouse);
    if (!ShowRButtonMenu())
        return true;
    // With a line selected, the press only clears the selection on all child lines and opens no
    // menu; the next press can open one.
    if (!m_maSet.IsCustom() && m_bSelectLine) {
        if (m_pContainer)
            for (const auto& l : m_pContainer->AllChildLines())
                l.Line->Selected = false;
        m_bSelectLine = false;
        Refresh(true);
        return true;
    }
    widgets::TGraphicsFrame* frame = ParentFrame();
    widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    // Hit testing needs client coordinates while the popup needs screen ones. The press is used up
    // once a drawn line is hit, even if the menu is dismissed; 9 is the menu's delete choice.
    if (!m_maSet.IsCustom() && m_ui.UserLines && m_ui.UserLines->SelectAt(WindowPoint2ClientPoint(ptMouse))) {
        Refresh(true);
        if (host && host->PopupMenu(BuildUserLineMenu(), host->ClientToScreen(ptMouse)) == 9)
            DeleteCurrentLine();
        return true;
    }
    // The scale is taken as the rightmost 56 pixels: with a right edge at 800 it starts at 744.
    gfx::Rect scale = GetControlRect();
    scale.left = scale.right - 56;
    if (scale.contains(ptMouse) && host) {
        const int tag = host->PopupMenu(BuildCoordTypeMenu(KLineCoord()), host->ClientToScreen(ptMouse));
        // This menu numbers the six coordinate types 3 to 8, where the context menu uses 301 to
        // 306. Both come down to 0 to 5, so tag 5 here equals 303 there.
        if (tag >= 3 && tag <= 8) {
            SetKLineCoord(tag - 3);
            Refresh(false);
            if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(frame))
                f->UpdateToolBarStatus();
        }
    }
    m_lstKLineAddin.ForEach([&](TKLineAddin& a) { a.OnRButtonDown(uFlags, ptMouse); });
    gfx::Rect chart = GetControlRect();
    // Cuts off the right indent, so that the chart menu opens only over the plot side of the pane.
    chart.right -= m_nGpKLine_Right_Indent + 1;
    if (chart.contains(ptMouse))
        PopupRightMenu(ptMouse);
    return true;
}

void TGPKLine::PopupRightMenu(gfx::Point ptMouse) {
    widgets::TGraphicsFrame* frame = ParentFrame();
    widgets::IFrameHost* host = frame ? frame->Host() : nullptr;
    if (!host)
        return;
    const std::vector<widgets::TMenuItem> menu = UpdateRightMenu();
    // Zero means that the menu was closed without a choice.
    if (const int tag = host->PopupMenu(menu, host->ClientToScreen(ptMouse)); tag != 0)
        DoRightMenuCommand(tag, menu);
}

// ---- drawing tool ----

IKLineDialogs*& KLineDialogs() {
    // Returning a reference to the static pointer lets start-up code assign the dialogs through
    // this same function. Until then it is null, and callers must test it.
    static IKLineDialogs* dialogs = nullptr;
    return dialogs;
}

TKLineUserLineFactory& KLineUserLineFactory() {
    // An empty factory means no line layer can be made; UserLines tests for that before calling
    // it.
    static TKLineUserLineFactory factory;
    return factory;
}

TKLineAreaPanelFactory& KLineAreaPanelFactory() {
    static TKLineAreaPanelFactory factory;
    return factory;
}

// The picker is told only when bNotify is set; the mode itself changes either way.
void TGPKLine::SetUserDrawType(int nType, bool bNotify) {
    m_ui.UserLineMode = nType;
    if (bNotify && m_ui.Picker)
        m_ui.Picker->SetLineType(nType);
}

// The picker is made on the first switch-on and afterwards only hidden and shown. Without dialogs
// the mode still turns on, just with no picker.
void TGPKLine::SetUserDraw(bool v) {
    m_ui.UserDraw = v;
    if (v) {
        if (!m_ui.Picker)
            if (IKLineDialogs* d = Dialogs())
                m_ui.Picker = d->CreateDrawToolPicker(
                    *this, ParentFrame() ? ParentFrame()->GetImageList(kMenuPictures) : nullptr);
        if (m_ui.Picker)
            m_ui.Picker->SetPickerVisible(true);
        if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
            f->UpdateToolBarStatus();
        return;
    }
    if (m_ui.Picker)
        m_ui.Picker->SetPickerVisible(false);
    // Leaving the mode also drops the chosen tool, in the picker as well, so a later switch-on
    // starts with type 0.
    SetUserDrawType(0, true);
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->UpdateToolBarStatus();
}

void TGPKLine::DeleteCurrentLine() {
    // The price pane's selected line, else that of the first indicator pane holding one.
    bool done = m_ui.UserLines && m_ui.UserLines->DeleteCurrent();
    if (!done && m_pContainer)
        for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
            if (IKLineUserLineLayer* lines = p->UserLines(); lines && lines->DeleteCurrent()) {
                // The deletion is passed on to the pane's twins before repainting, and the loop
                // then stops so that one command removes one line.
                p->ShareUserLinesWithTwins();
                p->Refresh(true);
                break;
            }
    Refresh(true);
}

void TGPKLine::DeleteAllUserLine() {
    // Uses the member and not UserLines(), which would create a layer merely to empty it.
    if (m_ui.UserLines)
        m_ui.UserLines->DeleteAll();
    if (m_pContainer)
        for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
            if (IKLineUserLineLayer* lines = p->UserLines()) {
                lines->DeleteAll();
                p->Refresh(true);
            }
    Refresh(true);
}

// Creates the layer on first use and keeps ownership in m_ui; the caller gets a borrowed pointer.
// It returns null while no factory is set, and a later call tries again.
IKLineUserLineLayer* TGPKLine::UserLines() {
    if (!m_ui.UserLines && KLineUserLineFactory())
        m_ui.UserLines = KLineUserLineFactory()(*this);
    return m_ui.UserLines.get();
}

}  // namespace quotes::charts
