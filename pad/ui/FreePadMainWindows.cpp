// The pad main panel's component windows: creating, closing, activating
// and numbering them, moving them with the panel, and the site they see.

#include "core/base/ZrTrace.h"
#include "pad/FreePadModel.h"
#include "pad/ui/CompositeRules.h"
#include "pad/ui/FormComposite.h"
#include "pad/ui/FreePadMain.h"
#include "pad/ui/PadDialogs.h"
#include "pad/ui/PadPanelRules.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <filesystem>

namespace pad::ui {

namespace fs = std::filesystem;

// ---- component windows ------------------------------------------------------

std::vector<TFormComposite*> TfrmFreePadMain::PageComposites() {
    // Windows of the page that are not a TFormComposite are left out; the rest keep the page's
    // component order.
    std::vector<TFormComposite*> out;
    for (QWidget* w : PageWindows())
        if (auto* c = dynamic_cast<TFormComposite*>(w))
            out.push_back(c);
    return out;
}

TFormComposite* TfrmFreePadMain::OpenComponentWindow(IComponentsLayoutInfo& AInfo,
                                                     const TCompositeComponentsList& ANode) {
    FThread.check();
    // The result is null when no window was made or it is not a TFormComposite, and the layout
    // info is then untouched.
    auto* w = dynamic_cast<TFormComposite*>(FMgr.CreateCompositeForm(LinkFor(ANode.FName, AInfo.GetGUID())));
    if (!w)
        return nullptr;
    // The link from info to window is what PageWindows and CompositeClose search by; without it
    // the window would not be moved, numbered or removed with its page.
    AInfo.SetComposite(w);
    AttachWindow(*w, AInfo, ANode);
    // The window opens on the code and layout page its info saved.
    RunInitAction(*w, ANode, AInfo.GetCode(), AInfo.GetPage());
    // Unlike CreateComponentWith, this path returns with DisableProcessSignal still true and the
    // window neither placed nor shown.
    return w;
}

// Ties a window to its layout entry and to this panel. FCurrentView and FCurrentPage must both be
// set, since their names go into the window's Info unchecked.
void TfrmFreePadMain::AttachWindow(TFormComposite& AWindow, IComponentsLayoutInfo& AInfo,
                                   const TCompositeComponentsList& ANode) {
    AWindow.GUID = AInfo.GetGUID();
    // The parts are joined by colons: caption "Chart", id "3" and short key "F5" give
    // "Chart:3:F5", and without a short key "Chart:3".
    std::string caption = ANode.FCaption + ":" + AInfo.GetGUID();
    if (!AInfo.GetShortKey().empty())
        caption += ":" + AInfo.GetShortKey();
    AWindow.SetCaption(caption);
    AWindow.Info = {FMgr.DefaultStyle(), FCurrentView->GetOrgName(), FCurrentPage->GetName(), ANode.FName,
                    AInfo.GetGUID()};
    AWindow.Site = this;
    AWindow.FreePadMainHandle = this;
    // Entries of windows already deleted are dropped on each attach, so the list does not grow
    // with every window ever opened.
    std::erase_if(FAttached, [](const QPointer<TFormComposite>& w) { return w.isNull(); });
    FAttached.emplace_back(&AWindow);
    AWindow.OnCloseEvent = [this](TFormComposite* w) { CompositeClose(w); };
    // The page marked dirty is the one current when the event arrives, not the one current at
    // attach time. Nothing is marked while the title bar is hidden or the page has default
    // component saving disabled.
    AWindow.OnStateChangeEvent = [this](TFormComposite*) {
        if (FCurrentPage && !FHideFreePadTitleBar && !FCurrentPage->GetDisableSaveDefComponent())
            FCurrentPage->SetSelfIsDirty(true);
    };
    // Signals stay off while the window is being set up; CreateComponentWith turns them on again
    // once the window is complete.
    AWindow.DisableProcessSignal = true;
}

TFormComposite* TfrmFreePadMain::CreateComponent(const std::string& AName) {
    FThread.check();
    quotedata::CodeData code;
    code.Clear();
    if (CurrentCodeData)
        code = CurrentCodeData();
    // The type is a bit mask: 1 for a security code, 2 for a sector, so 3 means both and 0 an
    // empty context.
    code.t = (code.GetZelmCode().empty() ? 0 : 1) | (code.GetSectorName().empty() ? 0 : 2);
    const TCompositeComponentsList* node = FMgr.FindComponentByName(AName);
    if (!node)
        return nullptr;
    // Width and height fall back separately: a node with width 0 and height 500 opens at 400 by
    // 500. The empty page data makes RunInitAction skip the layout command.
    return CreateComponentWith(
        *node, code, {}, {node->FDefWidth > 0 ? node->FDefWidth : 400, node->FDefHeight > 0 ? node->FDefHeight : 300},
        nullptr);
}

TFormComposite* TfrmFreePadMain::CreateComponentWith(const TCompositeComponentsList& ANode,
                                                     const quotedata::CodeData& ACode, const quotedata::PageData& APage,
                                                     gfx::Point ASize, TFormComposite* ACopyFrom) {
    FThread.check();
    if (!FCurrentView || !FCurrentPage)
        return nullptr;
    // The right is checked before any folder, window or layout entry is created, so a refusal
    // leaves the page as it was.
    if (m_nSupportScreenCount == 0) {
        FMgr.ShowMessage("您没有权限创建组件！", "ZelmPad", TPadMsgIcon::Error);
        return nullptr;
    }
    // Ids are gathered across all component types, not just this one, so a number names one window
    // on the page. RunDotCommand and the number overlays rely on that.
    std::vector<std::string> used;
    for (std::int32_t i = 0; i < FCurrentPage->GetComponentCount(); ++i)
        used.push_back(FCurrentPage->GetComponentInfoByIndex(i)->GetGUID());
    const std::string id = LowestFreeComponentID(used);
    // The folder is copied before the window is created, so the settings are in place under the
    // new name when it starts. Copying "Chart_2" to id 5 produces "Chart_5" in the same page
    // folder. A missing source folder is skipped, and a failed copy is only traced: the window is
    // still created.
    if (ACopyFrom && !id.empty()) {
        // The source's settings folder becomes the copy's.
        const fs::path dir = FCurrentPage->GetDir();
        const fs::path from = dir / (ACopyFrom->Info.FrameName + "_" + ACopyFrom->GUID);
        std::error_code ec;
        if (!dir.empty() && fs::is_directory(from, ec)) {
            fs::copy(from, dir / (ANode.FName + "_" + id), fs::copy_options::recursive, ec);
            if (ec)
                core::ZrTrace("[FreePadMain] copying '" + from.string() + "': " + ec.message());
        }
    }
    // An empty id counts as a failed creation. The audit entry below is written before the result
    // is tested, so failed attempts are logged too.
    auto* w = id.empty() ? nullptr : dynamic_cast<TFormComposite*>(FMgr.CreateCompositeForm(LinkFor(ANode.FName, id)));
    FMgr.WriteAudit("ZELMPAD\\CREATECOMPONENT", {"NAME"}, {ANode.FName});
    if (!w) {
        FMgr.ShowMessage("创建组件失败！", "ZelmPad", TPadMsgIcon::Error);
        return nullptr;
    }
    // If the page has gained an entry with this name and id since the ids were listed, it is
    // reused, so that one window does not end up with two entries.
    ZrPtr<IComponentsLayoutInfo> info;
    for (std::int32_t i = 0; i < FCurrentPage->GetComponentCount() && !info; ++i)
        if (ZrPtr<IComponentsLayoutInfo> c = FCurrentPage->GetComponentInfoByIndex(i);
            c->GetComponentName() == ANode.FName && c->GetGUID() == id)
            info = c;
    if (!info) {
        info = ZrPtr<IComponentsLayoutInfo>(new quotedata::TComponentsLayoutInfo);
        info->SetComponentName(ANode.FName);
        info->SetGUID(id);
        FCurrentPage->AddComponentLayoutInfo(info.get());
    }
    info->SetComposite(w);
    AttachWindow(*w, *info, ANode);
    // The copy's first page shows the source as it is now, not as it was
    // last saved.
    if (ACopyFrom && ACopyFrom->Frame() && w->Frame())
        w->Frame()->TakeLiveLayoutOf(*ACopyFrom->Frame());
    // Code and layout page are kept in the entry as well as sent to the frame, because
    // OpenComponentWindow reads them from there when the window is opened again.
    info->SetCode(ACode);
    info->SetPage(APage);
    RunInitAction(*w, ANode, ACode, APage);
    // The cursor becomes the top left corner: at 900,400 a 400 by 300 window spans 900..1300 and
    // 400..700. The permission range is applied before show, so the window first appears at its
    // corrected place.
    const gfx::Point at = CursorPos();
    w->SetWindowRect(gfx::rectXYWH(at.x, at.y, ASize.x, ASize.y));
    w->FixedToPermissionRange();
    w->show();
    w->RefreshCaption();
    w->raise();
    FCurrentPage->SetSelfIsDirty(true);
    // Last of the setup steps on the window, so it processes no signals while its code, layout and
    // position are still being set.
    w->DisableProcessSignal = false;
    FMgr.AddLastComponent(ANode.FName);
    return w;
}

void TfrmFreePadMain::RunInitAction(TFormComposite& AWindow, const TCompositeComponentsList& ANode,
                                    const quotedata::CodeData& ACode, const quotedata::PageData& APage) {
    ICompositeFrame* frame = AWindow.Frame();
    // Without an init action the layout command below is not sent either, even when APage names a
    // layout.
    if (ANode.FInitAction.empty() || !frame)
        return;
    std::vector<std::string> values;
    for (const std::string& param : ANode.m_aInitParams) {
        std::string text = param;
        SubstituteLinkParam(text, ACode);  // the parameter's own text when it does not apply
        values.push_back(text);
    }
    frame->DoHQCommand(ANode.FInitAction, values);
    if (!APage.strPageGroup.empty() || !APage.strPageID.empty()) {
        // The page id is the decimal number it begins with, 0 without one.
        const std::string& id = APage.strPageID;
        // The digits are copied as text, never converted, so long numbers cannot overflow: "12abc"
        // gives "12", "007x" gives "007", and "abc" gives "0".
        std::size_t n = 0;
        while (n < id.size() && id[n] >= '0' && id[n] <= '9')
            ++n;
        frame->DoHQCommand("HQCMD_LOADLAYOUT", {APage.strPageGroup, n ? id.substr(0, n) : "0"});
    }
}

void TfrmFreePadMain::CompositeClose(TFormComposite* AWindow) {
    FThread.check();
    // Runs inside the window's close event: the page frees the window
    // through the window host, which defers the delete past that event.
    if (!FCurrentView)
        return;
    // All pages of the view are searched, not just the current one, and the window is matched by
    // pointer. The return right after the removal matters, because the component count and the
    // indexes have changed by then.
    for (std::int32_t p = 0; p < FCurrentView->GetPageCount(); ++p) {
        ZrPtr<IFreePadPage> page = FCurrentView->GetPageByIndex(p);
        for (std::int32_t i = 0; i < page->GetComponentCount(); ++i)
            if (ZrPtr<IComponentsLayoutInfo> c = page->GetComponentInfoByIndex(i); c->GetComposite() == AWindow) {
                page->RemoveComponentLayoutInfo(c->GetComponentName(), c->GetGUID());
                page->SetSelfIsDirty(true);
                return;
            }
    }
}

// "..3" opens page 3, ".0" activates the panel and ".2" goes to the window whose id is "2". Text
// that does not parse does nothing except hide the overlays.
void TfrmFreePadMain::RunDotCommand(const std::string& AText) {
    FThread.check();
    const std::optional<TDotCommand> cmd = ParseDotCommand(AText);
    if (cmd && cmd->kind == TDotCommand::OpenPage) {
        OpenPageByNumber(cmd->number);
    } else if (cmd && cmd->number == 0) {
        ActivatePanel();
    } else if (cmd) {
        for (TFormComposite* w : PageComposites()) {
            // Ids are compared as text, so number 2 matches "2" but not "02".
            if (w->GUID != std::to_string(cmd->number))
                continue;
            const gfx::Rect r = w->WindowRect();
            // The cursor lands in the middle of the top edge, 5 pixels down: a window at 100,50
            // that is 400 wide gives 300,55.
            if (FMgr.MouseDirect)
                SetCursorPos({r.left + r.width() / 2, r.top + 5});
            if (FMgr.MouseDirectAndFlashWindow)
                ShakeWindow(w, 20);
            else
                w->StartFlash();
            w->raise();
            w->activateWindow();
            break;
        }
    }
    HideNumberOverlays();
}

void TfrmFreePadMain::ShowNumberOverlays() {
    FThread.check();
    // A filled list means the overlays are already up; a second call would otherwise stack another
    // set on top.
    if (!m_lstWindows.empty())
        return;
    for (TFormComposite* w : PageComposites()) {
        auto* number = new TfrmNumber(this);
        number->Text = w->GUID;
        number->setWindowOpacity(200.0 / 255.0);
        // The overlay's top left corner goes 90 pixels left of and 50 above the window's centre,
        // so a centre of 500,300 gives 410,250.
        const gfx::Point c = WindowCentre(w->WindowRect());
        number->move(c.x - 90, c.y - 50);
        number->show();
        m_lstWindows.push_back(number);
    }
}

void TfrmFreePadMain::HideNumberOverlays() {
    // Deletion waits for the event loop, so this may be called from an overlay's own event. The
    // list is emptied at once, and NumberOverlaysShown turns false immediately.
    for (QWidget* w : m_lstWindows)
        w->deleteLater();
    m_lstWindows.clear();
}

void TfrmFreePadMain::BeginPanelDrag() {
    // Cleared even when the windows do not follow the panel, so no positions from an earlier drag
    // are left behind.
    m_lstCompPosInfo.clear();
    m_ptDragStart = WindowRect().topLeft();
    if (!MoveFreePadWithMainForm)
        return;
    for (QWidget* w : PageWindows())
        m_lstCompPosInfo.push_back({w, {w->x(), w->y()}});
}

void TfrmFreePadMain::PanelMovedTo(gfx::Point topLeft) {
    if (!MoveFreePadWithMainForm)
        return;
    // The displacement is measured from the start of the drag, not from the last step, so errors
    // do not add up. From 100,100 to 130,90 is 30,-10, and a window recorded at 400,200 goes to
    // 430,190.
    const int dx = topLeft.x - m_ptDragStart.x, dy = topLeft.y - m_ptDragStart.y;
    // A window may close during the drag, leaving a dangling handle in the record. Handles are
    // therefore only compared with the page's present windows before one is used.
    const std::vector<QWidget*> live = PageWindows();
    for (const TCompPosInfo& c : m_lstCompPosInfo)
        if (std::find(live.begin(), live.end(), c.hHandle) != live.end())
            c.hHandle->move(c.ptWindow.x + dx, c.ptWindow.y + dy);
}

// Both menu buttons are 51 pixels wide and placed leftwards from the option button. With its left
// edge at 500 this one spans 448..499 and the page button 392..443.
gfx::Rect TfrmFreePadMain::ComponentMenuButtonRect() const {
    const gfx::Rect option = ButtonRectsFor(gfx::Rect{0, 0, width(), height()}).option;
    return gfx::Rect{option.left - 1 - 51, 2, option.left - 1, 33};
}

gfx::Rect TfrmFreePadMain::PageMenuButtonRect() const {
    const gfx::Rect comp = ComponentMenuButtonRect();
    return gfx::Rect{comp.left - 5 - 51, 2, comp.left - 5, 33};
}

int TfrmFreePadMain::MenuButtonAt(gfx::Point window) const {
    if (PageMenuButtonRect().contains(window))
        return 1;
    if (ComponentMenuButtonRect().contains(window))
        return 2;
    return 0;
}

void TfrmFreePadMain::NcLButtonDown(int code, gfx::Point screen) {
    // A press on a menu button opens its menu below it instead of a drag.
    const gfx::Rect w = WindowRect();
    if (const int menu = MenuButtonAt({screen.x - w.left, screen.y - w.top})) {
        QMenu* m = menu == 1 ? BuildPageMenu() : BuildComponentsMenu();
        const gfx::Rect r = menu == 1 ? PageMenuButtonRect() : ComponentMenuButtonRect();
        // popup returns without waiting for a choice. The press ends here, so neither a drag
        // record nor the base class's handling follows.
        m->popup(QPoint(w.left + r.left, w.top + 32));
        return;
    }
    // The start positions must be recorded before the base class handles the press, since
    // PanelMovedTo measures each later step against them.
    BeginPanelDrag();
    TfrmFreePadBase::NcLButtonDown(code, screen);
}

void TfrmFreePadMain::PaintCaptionText(gfx::Canvas& c, const gfx::Rect&) {
    const gfx::ScopedFont font(c, CaptionFont());
    c.setBkMode(gfx::BkMode::Transparent);
    // Painting uses the same rectangles as MenuButtonAt, which keeps the drawn buttons and the
    // areas that react to a press identical.
    for (const auto& [r, text] :
         {std::pair{PageMenuButtonRect(), "页面"}, std::pair{ComponentMenuButtonRect(), "组件"}}) {
        c.fillSolid(r, gfx::rgb(40, 60, 96));
        c.frameRect(r, gfx::Brush::solid(gfx::rgb(120, 150, 200)));
        c.setTextColor(gfx::rgb(255, 255, 255));
        gfx::Rect t = r;
        c.drawText(text, t, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    }
}

void TfrmFreePadMain::Moving(gfx::Rect& r) {
    // The base class goes first because it may change r; the component windows then follow the
    // position the panel really takes.
    TfrmFreePadBase::Moving(r);
    PanelMovedTo(r.topLeft());
}

// ---- IPadWindowSite ---------------------------------------------------------

std::vector<gfx::Rect> TfrmFreePadMain::MonitorRects() {
    std::vector<gfx::Rect> out;
    for (const TMonitorInfo& m : FMgr.MonitorInfo())
        out.push_back(m.rcMonitor);
    return out;
}

std::vector<gfx::Rect> TfrmFreePadMain::MonitorWorkRects() {
    std::vector<gfx::Rect> out;
    for (const TMonitorInfo& m : FMgr.MonitorInfo())
        out.push_back(m.rcWork);
    return out;
}

// Entries without a window are skipped, so a position in this list need not equal the component's
// index on the page. Without a current page the list is empty.
std::vector<QWidget*> TfrmFreePadMain::PageWindows() {
    std::vector<QWidget*> out;
    if (FCurrentPage)
        for (std::int32_t i = 0; i < FCurrentPage->GetComponentCount(); ++i)
            if (QWidget* w = FCurrentPage->GetComponentInfoByIndex(i)->GetComposite())
                out.push_back(w);
    return out;
}

// Returns 0 without a page or without groups. RemoveFromGroup and AddToGroup depend on this: an
// index below the count proves that both exist before they are dereferenced.
int TfrmFreePadMain::GroupCount() {
    ZrPtr<IFreePadGroups> g = FCurrentPage ? FCurrentPage->GetGroups() : nullptr;
    return g ? g->GetGroupCount() : 0;
}

void TfrmFreePadMain::RemoveFromGroup(int index, const std::string& name, const std::string& guid) {
    FThread.check();
    if (index >= 0 && index < GroupCount())
        FCurrentPage->GetGroups()->GetGroupByIndex(index)->RemoveComponentByName(TComponentNameID{name, guid});
}

void TfrmFreePadMain::AddToGroup(int index, const std::string& entry) {
    FThread.check();
    if (index >= 0 && index < GroupCount())
        FCurrentPage->GetGroups()->GetGroupByIndex(index)->AddComponentName(entry);
}

std::vector<PadPageShortKey> TfrmFreePadMain::PageShortKeys() {
    std::vector<PadPageShortKey> out;
    if (FCurrentView)
        for (std::int32_t i = 0; i < FCurrentView->GetPageCount(); ++i) {
            ZrPtr<IFreePadPage> p = FCurrentView->GetPageByIndex(i);
            // Pages without a short key are listed too, with an empty key.
            out.push_back({p->GetName(), p->GetShortKey()});
        }
    return out;
}

PadMenuData TfrmFreePadMain::MenuData() {
    PadMenuData d;
    // False in just one case: a view is open and has no unsaved changes.
    d.canSave = !FCurrentView || FCurrentView->GetIsDirty();
    for (const TCompositePageTempInfo& t : FMgr.PageTemplates())
        d.pageTemplates.push_back(t.Name);
    const auto names = [this](IFreePadViews& set, std::vector<std::string>& out) {
        // The main frame's own view is kept out of both the user and the system list.
        for (std::int32_t i = 0; i < set.GetViewCount(); ++i)
            if (const std::string n = set.GetViewByIndex(i)->GetOrgName(); n != FMgr.MainFrameInfo().ViewName)
                out.push_back(n);
    };
    names(*FMgr.UsrViews(), d.userViews);
    names(*FMgr.SysViews(), d.systemViews);
    d.recentViews = FMgr.LastViews();
    if (const TCompositeComponentsList* root = FMgr.ComponentsList()) {
        // Recommended names that the catalogue does not know are dropped without a message.
        for (const std::string& n : FMgr.RecommendComponents())
            if (const TCompositeComponentsList* c = FMgr.FindComponentByName(n))
                d.recommended.push_back({c->FCaption, c->FName});
        // The menu has two levels: the root's children become groups and their children the
        // entries. Anything nested deeper is not listed.
        for (const auto& group : root->m_lstChild) {
            PadMenuComponentGroup g{group->FCaption, {}};
            for (const auto& c : group->m_lstChild)
                g.components.push_back({c->FCaption, c->FName});
            d.groups.push_back(std::move(g));
        }
    }
    return d;
}

gfx::Point TfrmFreePadMain::CursorPos() {
    if (CursorPosOverride)
        return *CursorPosOverride;
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// This moves the real cursor even when CursorPosOverride is set, while CursorPos goes on returning
// the override.
void TfrmFreePadMain::SetCursorPos(gfx::Point p) { QCursor::setPos(p.x, p.y); }

}  // namespace pad::ui
