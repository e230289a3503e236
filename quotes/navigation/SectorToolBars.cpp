/*
 * Builds sector toolbars from layout elements and turns a click or menu pick into the stock list
 * of a sector. Creating a button reads its element, attaches commands and menu rows and adds it to
 * the toolbar; painting the background then measures the captions again and moves buttons that do
 * not fit into an overflow menu. A click is reported to the toolbar, which clears all toggles, so
 * the button sets its own afterwards. In user-sector mode the buttons carry the user's sector
 * names and are rebuilt when that list changes. A second toolbar class builds and draws layout
 * buttons with the same helpers.
 */
#include "quotes/navigation/SectorToolBars.h"

#include "core/base/ZrTrace.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "quotes/controls/ToolBarBinding.h"
#include "quotes/navigation/NavigationHost.h"
#include "quotes/navigation/SectorTree.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"

#include <algorithm>

namespace quotes::navigation {

using quotes::controls::BkStyles;
using quotes::controls::TBButtonType;
using quotes::controls::TGPToolBar;
using quotes::controls::TGPToolBarButton;
using quotes::controls::TToolBarCommand;
using widgets::TMenuItem;

namespace {

// A missing attribute and an empty one look the same to callers; code that must tell them apart
// asks the node itself.
std::string Attr(const bindoka::TBinNode& node, const char* name) { return node.AttributeValue(name).value_or(""); }

// The match is case-sensitive, unlike the one for background styles, and an unknown or missing
// type gives a normal button.
TBButtonType TypeOf(const std::string& s) {
    if (s == "separate")
        return TBButtonType::btSeparate;
    if (s == "droplist")
        return TBButtonType::btDropList;
    if (s == "dropbutton")
        return TBButtonType::btDropButton;
    return TBButtonType::btNormal;
}

BkStyles BkStyleOf(const std::string& s) {
    if (platform::text::asciiEqualNoCase(s, "bsSolid"))
        return BkStyles::bsSolid;
    if (platform::text::asciiEqualNoCase(s, "bsGradual"))
        return BkStyles::bsGradual;
    if (platform::text::asciiEqualNoCase(s, "bsBitmap"))
        return BkStyles::bsBitmap;
    return BkStyles::bsTransparent;
}

bool HasMenu(TBButtonType t) { return t == TBButtonType::btDropList || t == TBButtonType::btDropButton; }

widgets::TGPButtonCommand ReadBinding(const bindoka::TBinNode& node) {
    widgets::TGPButtonCommand c;
    c.Caption = Attr(node, "caption");
    // Parsed only when the attribute exists, so an element without a bindid keeps the default
    // BindID of the command.
    if (const auto bind = node.AttributeValue("bindid"))
        c.BindID = quotes::controls::ParseBindID(*bind);
    c.PropertyName = Attr(node, "propertyname");
    c.PropertyValue = Attr(node, "propertyvalue");
    c.PropertyType = quotes::controls::ParsePropertyType(Attr(node, "propertytype"));
    c.bToggle = TGPToolBar::GetNodeBoolValue(node, "toggle");
    c.caption_with_childsel = TGPToolBar::GetNodeBoolValue(node, "caption_with_childsel");
    return c;
}

// Colours named by the element; a name left out keeps the button's own.
void SetButtonColors(TGPToolBarButton& b, const bindoka::TBinNode& node) {
    if (const std::string c = Attr(node, "fillcolor1"); !c.empty())
        b.SetFillColor1(c);
    if (const std::string c = Attr(node, "fillcolor2"); !c.empty())
        b.SetFillColor2(c);
    // Text colour differs from the fills: with no name given it is set to MINUTEPRICE.
    const std::string text = Attr(node, "textcolor");
    b.SetTextColorName(text.empty() ? "MINUTEPRICE" : text);
}

// Property kinds given to AddCommand: a sector name travels as a string, while the "true" of the
// tree entry travels as an enumeration.
constexpr std::uint8_t kStringKind = std::uint8_t(core::rtti::TTypeKind::tkString);
constexpr std::uint8_t kBoolKind = std::uint8_t(core::rtti::TTypeKind::tkEnumeration);

}  // namespace

// ---- pure steps ---------------------------------------------------------------------------------

std::vector<TSectorMenuEntry> SectorMenuPlan(const std::vector<std::string>& subs, bool sectorExists, int menusForCol) {
    using K = TSectorMenuEntry::Kind;
    std::vector<TSectorMenuEntry> plan;
    // No columns for -1, and for 0 or below (which would break at every
    // entry or divide by zero).
    const bool columns = menusForCol > 0;
    // A break starts a new menu column before every menusForCol-th entry except the first. With 10
    // names and menusForCol 4 the breaks fall on indexes 4 and 8.
    for (std::size_t i = 0; i < subs.size(); ++i)
        plan.push_back({K::Sector, subs[i], true, columns && i > 0 && i % std::size_t(menusForCol) == 0});
    if (!columns)
        return plan;
    plan.push_back({K::Separator, "-", false, false});
    plan.push_back({K::More, "更多...", true, false});
    if (sectorExists) {
        // Adds b + 1 blank rows. With 5 names and menusForCol 4, b is 4 - 1 = 3, so four rows
        // follow and the plan holds 5 + 2 + 4 = 11 entries. The modulo needs a positive
        // menusForCol, which the return above ensures.
        const int b = menusForCol - int(subs.size() % std::size_t(menusForCol));
        for (int i = 0; i <= b; ++i)
            plan.push_back({K::Empty, "", false, false});
    }
    return plan;
}

// Places buttons from left to right and returns one rectangle and one visible flag per width, in
// input order, so the caller can index them by button.
TToolButtonLayout LayoutToolButtons(const std::vector<int>& fitWidths, const gfx::Rect& client) {
    TToolButtonLayout out;
    int x = 0;
    for (int w : fitWidths) {
        // The last 40 units are kept free for the overflow button, even when all buttons would fit
        // without it. With client.right 200 and three widths of 60, the first two end at 60 and
        // 120; the third would end at 180, beyond 160, and is hidden. Once one button is hidden
        // all later ones are too, however narrow, which keeps the visible buttons an unbroken run
        // from the start.
        if (out.overflow || x + w > client.right - 40) {
            out.overflow = true;
            out.rects.push_back({});
            out.visible.push_back(false);
            continue;
        }
        out.rects.push_back({x, client.top, x + w, client.bottom});
        out.visible.push_back(true);
        x += w;
    }
    // x still marks the end of the last visible button. In the example above it is 120, so the
    // overflow button spans 125 to 165.
    if (out.overflow)
        out.more = {x + 5, client.top, x + 45, client.bottom};
    return out;
}

// ---- TGPMFToolBarButton -------------------------------------------------------------------------

TGPMFReportToolBar* TGPMFToolBarButton::Bar() const { return dynamic_cast<TGPMFReportToolBar*>(FParent); }

// The pointers are borrowed from the command map and last only as long as its entries.
// FCurCommandIndex is a position in this list, so it follows the map's iteration order.
std::vector<TToolBarCommand*> TGPMFToolBarButton::CommandList() const {
    std::vector<TToolBarCommand*> out;
    for (const auto& [id, cmd] : Commands())
        out.push_back(cmd.get());
    return out;
}

// Selects the command whose property value equals the sector name. Without a match nothing
// changes, and the false result lets the toolbar's SetCode switch this button's toggle off.
bool TGPMFToolBarButton::SetCurSector(const std::string& Value) {
    Thread().check();
    const std::vector<TToolBarCommand*> cmds = CommandList();
    const auto match = std::find_if(cmds.begin(), cmds.end(),
                                    [&](const TToolBarCommand* c) { return c->Data.PropertyValue == Value; });
    if (match == cmds.end())
        return false;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const bool hit = cmds[i]->Data.PropertyValue == Value;
        if (hit) {
            FCurCommandIndex = int(i);
            SetCaption(cmds[i]->Data.Caption);
        }
        // Menu rows and commands are paired by position, so both must be added in the same order.
        // The size test covers a menu with fewer rows than commands.
        if (i < Menu().size())
            Menu()[i].Checked = hit;
    }
    return true;
}

// An index of -1 or one past the end means no selection and gives an empty string.
std::string TGPMFToolBarButton::CurSector() const {
    const std::vector<TToolBarCommand*> cmds = CommandList();
    return FCurCommandIndex >= 0 && std::size_t(FCurCommandIndex) < cmds.size()
               ? cmds[std::size_t(FCurCommandIndex)]->Data.PropertyValue
               : std::string();
}

// Fills the menu from the subsectors the named sector has now. An unknown sector gives no names,
// but with a positive FMenusForCol the plan still adds the separator and the entry that opens the
// sector tree.
void TGPMFToolBarButton::BuildSectorMenu(const std::string& ASectorName) {
    widgets::TGraphicsFrame* f = FParent ? FParent->ParentFrame() : nullptr;
    const ZrPtr<IZrSector> sector = SectorByName(f, ASectorName);
    std::vector<std::string> subs;
    if (sector)
        for (std::int32_t i = 0; i < sector->GetSubSectorTotal(); ++i)
            if (ZrPtr<IZrSector> s = sector->GetSubSector(i))
                subs.push_back(s->GetSectorName());
    const std::int32_t bind = Command().Data.BindID;
    using K = TSectorMenuEntry::Kind;
    for (const TSectorMenuEntry& e : SectorMenuPlan(subs, bool(sector), FMenusForCol)) {
        // Each plan entry gets a command and a menu row in the same turn, blanks and separators
        // included, because later lookups rely on equal positions. The id must not be zero, which
        // PopupMenu's callers read as no choice.
        const std::int32_t id = widgets::NewButtonCommandID();
        const bool more = e.kind == K::More;
        AddCommand(e.Caption, id,
                   e.kind == K::Sector ? "StockListBySector"
                   : more              ? "ShowSectorTree"
                                       : "",
                   e.kind == K::Sector ? e.Caption
                   : more              ? "true"
                                       : "",
                   more ? kBoolKind : kStringKind);
        // AddCommand must have registered the command under this id; at() throws otherwise.
        TToolBarCommand& cmd = *Commands().at(id);
        cmd.Data.BindID = bind;
        cmd.Data.caption_with_childsel = e.kind == K::Sector || more;
        cmd.Data.bMenuItemBreak = e.Break;
        TMenuItem item;
        item.Command = id;
        item.Caption = e.Caption;
        item.Enabled = e.Enabled;
        item.Separator = e.kind == K::Separator;
        item.Break = e.Break;
        Menu().push_back(std::move(item));
    }
    // The first subsector becomes the default, so a sector without any sets none.
    if (!subs.empty())
        SetDefaultSector(subs.front());
}

void TGPMFToolBarButton::OnClicked(widgets::TGPVirtualControl*, gfx::Point ptMouse) {
    if (!FEnable)
        return;
    TGPMFReportToolBar* bar = Bar();
    widgets::TGraphicsFrame* f = bar ? bar->ParentFrame() : nullptr;
    if (HasMenu(ButtonType())) {
        // The rightmost 16 units of a menu button are its drop-down strip. With the right edge at
        // 100, x from 84 to 99 opens the menu, and a click further left runs the sector already
        // selected.
        if (ptMouse.x >= FControlRect.right - 16 && ptMouse.x < FControlRect.right) {
            if (f && f->Host()) {
                const gfx::Rect abs = FParent->ClientRect2WindowRect(FControlRect);
                // The menu opens at the button's lower left corner. The rectangle is relative to
                // the toolbar, so it is converted to window and then to screen coordinates.
                const int chosen = f->Host()->PopupMenu(Menu(), f->Host()->ClientToScreen({abs.left, abs.bottom}));
                if (chosen)
                    OnMenuItemClick(chosen);
            }
            return;
        }
        // The toolbar is told first because its handler clears the toggles of all buttons; a
        // toggle set before this call would be lost.
        if (bar)
            bar->OnButtonClicked(this);
        const std::string cur = CurSector();
        if (!cur.empty())
            RunStockList(f, cur);
        SetPressed(false);
        SetToggle(true);
        return;
    }
    if (bar)
        bar->OnButtonClicked(this);
    SetToggle(true);
    // A button without a menu uses its caption as the sector name.
    RunStockList(f, Caption());
    SetPressed(false);
}

void TGPMFToolBarButton::OnMenuItemClick(int tag) {
    const auto it = Commands().find(tag);
    if (it == Commands().end())
        return;
    TToolBarCommand& cmd = *it->second;
    if (cmd.Data.PropertyName == "ShowSectorTree") {
        if (TGPMFReportToolBar* bar = Bar())
            bar->SetShowSectorTree(true);
        return;
    }
    if (cmd.Data.PropertyName == "StockListBySector") {
        // The caption changes before the toolbar is told, because in user-sector mode the toolbar
        // remembers the button's caption as the current sector.
        SetCaption(cmd.Data.Caption);
        const std::vector<TToolBarCommand*> cmds = CommandList();
        // The search is by address, so two commands with equal captions or values still give the
        // position of the one picked.
        FCurCommandIndex = int(std::find(cmds.begin(), cmds.end(), &cmd) - cmds.begin());
    }
    TGPToolBarButton::OnMenuItemClick(tag);
    if (TGPMFReportToolBar* bar = Bar())
        bar->OnButtonClicked(this);
    SetToggle(true);
    const std::vector<TToolBarCommand*> cmds = CommandList();
    // For other commands FCurCommandIndex is unchanged, so the check mark stays on the sector
    // selected earlier.
    for (std::size_t i = 0; i < Menu().size() && i < cmds.size(); ++i)
        Menu()[i].Checked = int(i) == FCurCommandIndex;
    RedrawNow(true);
}

// ---- TGPMFReportToolBar -------------------------------------------------------------------------

TGPMFReportToolBar::TGPMFReportToolBar() = default;

// Buttons of other types are left out, so positions here can differ from those in Buttons().
// DefaultSector and SetDefaultSector both count by this list.
std::vector<TGPMFToolBarButton*> TGPMFReportToolBar::MFButtons() const {
    std::vector<TGPMFToolBarButton*> out;
    for (TGPToolBarButton* b : Buttons())
        if (auto* m = dynamic_cast<TGPMFToolBarButton*>(b))
            out.push_back(m);
    return out;
}

void TGPMFReportToolBar::OnInitialize() {
    Thread().check();
    TGPReportToolBar::OnInitialize();
}

TGPMFToolBarButton* TGPMFReportToolBar::NewButton(const bindoka::TBinNode& node, bool sectorList) {
    // Everything that can fail is read first: a bad number skips the button.
    TBButtonType type;
    int width, image, perCol = -1;
    widgets::TGPButtonCommand cmd;
    // Reading ends before the button is allocated, so an exception leaves no half-built control
    // under the toolbar. The caller gets null and goes on without this button.
    try {
        type = TypeOf(Attr(node, "type"));
        image = GetNodeValueInt(node, "image", -1);
        width = GetNodeValueInt(node, "width", 0);
        if (sectorList)
            perCol = GetNodeValueInt(node, "menusforcol", -1);
        if (type != TBButtonType::btSeparate)
            cmd = ReadBinding(node);
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[SectorToolBar] button skipped: ") + e.what());
        return nullptr;
    }
    auto* b = new TGPMFToolBarButton(this);
    b->SetButtonType(type);
    b->SetBkStyle(BkStyleOf(Attr(node, "bkstyle")));
    SetButtonColors(*b, node);
    b->SetCaption(Attr(node, "caption"));
    b->SetName(b->Caption());
    b->SetImageID(image);
    b->SetImageName(Attr(node, "imagename"));
    b->SetTooltip(Attr(node, "tooltip"));
    b->SetFitWidth(width);
    b->SetMenusForCol(perCol);
    b->Command().Data = cmd;
    // The handler keeps a plain pointer to the button that stores it, so the pointer cannot
    // outlive its target.
    b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(b); };
    return b;
}

void TGPMFReportToolBar::AddSectorListButton(const bindoka::TBinNode& node) {
    Thread().check();
    TGPMFToolBarButton* b = NewButton(node, true);
    if (!b)
        return;
    // The menu comes from the named sector, whereas AddButtonFromNode has it built from the
    // element itself.
    if (HasMenu(b->ButtonType()))
        b->BuildSectorMenu(Attr(node, "sectorname"));
    AddButton(b);
}

void TGPMFReportToolBar::AddButtonFromNode(const bindoka::TBinNode& node) {
    Thread().check();
    // A refused element creates no button at all. Later buttons then move up one place, which
    // matters to SetDefaultSector because it assigns names by position.
    if (!quotes::controls::PermissionPasses(Attr(node, "permission"), RightsCheck))
        return;
    TGPMFToolBarButton* b = NewButton(node, false);
    if (!b)
        return;
    b->SetPermission(Attr(node, "permission"));
    if (HasMenu(b->ButtonType())) {
        b->SetNode(node);
        b->BuildMenu();
    }
    AddButton(b);
    b->SetDefaultSector(Attr(node, "defaultsector"));
}

void TGPMFReportToolBar::MeasureButtons(gfx::Canvas& dc) {
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(12))
        dc.setFont(*f);
    // Replaces the width from the element, or the fixed one of user-sector buttons, with the
    // caption's width plus 24. A caption 48 wide gives 72.
    for (TGPToolBarButton* b : Buttons())
        b->SetFitWidth(dc.textExtent(b->Caption()).cx + 24);
    LayoutButtons();
}

void TGPMFReportToolBar::LayoutButtons() {
    const gfx::Rect client = WindowRect2ClientRect(GetControlRect());
    std::vector<int> widths;
    for (TGPToolBarButton* b : Buttons())
        widths.push_back(b->FitWidth());
    const TToolButtonLayout l = LayoutToolButtons(widths, client);
    std::vector<TGPMFToolBarButton*> hidden;
    for (std::size_t i = 0; i < Buttons().size(); ++i) {
        TGPToolBarButton* b = Buttons()[i];
        b->SetVisible(l.visible[i]);
        b->SetRect(l.rects[i]);
        // Hidden buttons are collected in toolbar order, which becomes the order of the overflow
        // menu.
        if (!l.visible[i])
            if (auto* m = dynamic_cast<TGPMFToolBarButton*>(b))
                hidden.push_back(m);
    }
    if (l.overflow) {
        // Created at the first overflow and kept, hidden when everything fits again. The handler
        // reads m_btnMore at click time, so it uses the rectangle of the latest layout.
        if (!m_btnMore) {
            // Not in the button list: it is the toolbar's own control.
            m_btnMore = new TGPToolBarButton(this);
            m_btnMore->SetCaption(" 更多...");
            m_btnMore->SetTextColorName("MINUTEPRICE");
            m_btnMore->Clicked = [this](widgets::TGPVirtualControl*, gfx::Point) {
                widgets::TGraphicsFrame* f = ParentFrame();
                if (!f || !f->Host())
                    return;
                const gfx::Rect abs = ClientRect2WindowRect(m_btnMore->ControlRect());
                if (const int chosen =
                        f->Host()->PopupMenu(m_morePopupMenu, f->Host()->ClientToScreen({abs.left, abs.bottom})))
                    OnMoreMenuChoice(chosen);
            };
        }
        // Rebuilt with each overflowing layout, since the set of hidden buttons and their captions
        // may have changed.
        RebuildMoreMenu(hidden);
        m_btnMore->SetRect(l.more);
        m_btnMore->SetVisible(true);
    } else if (m_btnMore) {
        m_btnMore->SetVisible(false);
    }
}

void TGPMFReportToolBar::RebuildMoreMenu(const std::vector<TGPMFToolBarButton*>& hidden) {
    Thread().check();
    m_morePopupMenu.clear();
    for (TGPMFToolBarButton* b : hidden) {
        TMenuItem item;
        item.Caption = b->Caption();
        if (FIsUserSector) {
            // User sectors are chosen by caption: the entry's command is its place.
            item.Command = -int(m_morePopupMenu.size()) - 1;
            item.Checked = b->Caption() == FCurUserSector;
        } else {
            // Each hidden button becomes a submenu of its own commands. Blank filler rows have an
            // empty caption and come out disabled, and a caption of "-" becomes a separator.
            for (TToolBarCommand* c : b->CommandList()) {
                TMenuItem sub;
                sub.Command = c->Data.CommandID;
                sub.Caption = c->Data.Caption;
                sub.Enabled = !c->Data.Caption.empty();
                sub.Separator = c->Data.Caption == "-";
                item.Items.push_back(std::move(sub));
            }
        }
        m_morePopupMenu.push_back(std::move(item));
    }
}

void TGPMFReportToolBar::OnMoreMenuChoice(int ACommand) {
    if (ACommand < 0) {
        // Reverses the numbering of RebuildMoreMenu: -2 gives 2 - 1 = 1, the second entry. The
        // caption is then used as the sector name, so the menu must not be rebuilt between popup
        // and choice.
        const std::size_t i = std::size_t(-ACommand - 1);
        if (i >= m_morePopupMenu.size())
            return;
        FCurUserSector = m_morePopupMenu[i].Caption;
        ClearToggles();
        RunStockList(ParentFrame(), FCurUserSector);
        UpdateAllToolBarStatus();
        SetHasPaintedBkgnd(false);
        Invalidate(false);
        return;
    }
    // A positive id belongs to a hidden button, and passing it on gives the same result as a pick
    // from that button's own menu. The search is by map key, so a command's CommandID must equal
    // its key.
    for (TGPMFToolBarButton* b : MFButtons())
        if (b->Commands().count(ACommand)) {
            b->OnMenuItemClick(ACommand);
            return;
        }
}

void TGPMFReportToolBar::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // Layout depends on text widths, which need a canvas, so it runs before the base class paints
    // and the button rectangles are current by then.
    MeasureButtons(dc);
    TGPReportToolBar::PaintBkgnd(dc, rcRect, rcInvalidate);
}

void TGPMFReportToolBar::ClearToggles() {
    Thread().check();
    for (TGPToolBarButton* b : Buttons())
        b->SetToggle(false);
}

void TGPMFReportToolBar::OnButtonClicked(TGPToolBarButton* button) {
    TGPReportToolBar::OnButtonClicked(button);
    // The caption is stored before the toolbars are refreshed, so code that reads the current user
    // sector during the refresh gets the new one.
    if (FIsUserSector && button)
        FCurUserSector = button->Caption();
    ClearToggles();
    UpdateAllToolBarStatus();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPMFReportToolBar::SwitchTabButton() {
    Thread().check();
    const auto& bs = Buttons();
    for (std::size_t i = 0; i < bs.size(); ++i) {
        if (!bs[i]->Toggle())
            continue;
        // Moves to the next button, or back to the first at the end of the list or at a hidden
        // button. With five buttons of which three are visible, index 2 goes to 0. The point {0,
        // 0} lies outside the drop-down strip of a button whose right edge is beyond 16, so its
        // sector runs and no menu opens.
        TGPToolBarButton* next = i + 1 < bs.size() && bs[i + 1]->Visible() ? bs[i + 1] : bs.front();
        next->OnClicked(next, {0, 0});
        // The click has moved the toggle to the next button, so continuing the loop could find it
        // there and step again.
        return;
    }
}

// Makes the buttons match the user's sector names and toggles the one called AName. The result is
// false only when the buttons were rebuilt and AName was not among the names; kMyUserSector is
// then looked for instead.
bool TGPMFReportToolBar::ShowUserSectorButtons(const std::string& AName) {
    Thread().check();
    widgets::TGraphicsFrame* f = ParentFrame();
    const std::vector<std::string> names = UserSectorNames(f);
    const auto& bs = Buttons();
    // Names and order must both agree. If they do, the buttons are kept and only the toggles move.
    bool same = bs.size() == names.size();
    for (std::size_t i = 0; same && i < bs.size(); ++i)
        same = bs[i]->Caption() == names[i];
    if (same) {
        for (TGPToolBarButton* b : bs)
            b->SetToggle(b->Caption() == AName);
        return true;
    }
    const bool known = std::find(names.begin(), names.end(), AName) != names.end();
    const std::string name = known ? AName : std::string(kMyUserSector);
    // All controls go, the overflow button with them.
    while (!Controls().empty())
        delete Controls().back();
    // Both the overflow pointer and the button list referred to controls just deleted, so they are
    // reset before new buttons are added.
    m_btnMore = nullptr;
    m_arrToolBarBtn.clear();
    for (const std::string& n : names) {
        auto* b = new TGPMFToolBarButton(this);
        b->SetButtonType(TBButtonType::btNormal);
        b->SetBkStyle(BkStyles::bsTransparent);
        if (m_binNode)
            SetButtonColors(*b, m_binNode);
        else
            b->SetTextColorName("MINUTEPRICE");
        b->SetCaption(n);
        b->SetName(n);
        b->SetFitWidth(75);
        b->SetVisible(true);
        b->Command().Data.bToggle = true;
        b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(b); };
        AddButton(b);
        if (n == name) {
            b->SetToggle(true);
            FCurUserSector = n;
        }
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return known;
}

void TGPMFReportToolBar::OnUserConfigChange(std::uint32_t dwType) {
    Thread().check();
    TGPReportToolBar::OnUserConfigChange(dwType);
    if (!FIsUserSector || dwType != 1)
        return;
    // The caption is copied into a string because the rebuild may delete the button it came from.
    std::string toggled;
    for (TGPToolBarButton* b : Buttons())
        if (b->Toggle()) {
            toggled = b->Caption();
            break;
        }
    // False means the selected sector is gone from the list, so the stock list moves to
    // kMyUserSector too.
    if (!ShowUserSectorButtons(toggled))
        RunStockList(ParentFrame(), kMyUserSector);
}

bool TGPMFReportToolBar::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    TGPReportToolBar::SetCode(Code, ANotifyOnly);
    if (!(Code.t & 2))
        return false;
    const std::string sector = Code.GetSectorName();
    if (FIsUserSector) {
        if (IsUserSectorName(ParentFrame(), sector, true)) {
            // Buttons are brought up to date before the toolbar is shown, so it does not appear
            // with an old selection.
            ShowUserSectorButtons(sector);
            SetVisible(true);
        } else {
            SetVisible(false);
        }
    } else if (Code.t == 2) {
        for (TGPMFToolBarButton* b : MFButtons())
            b->SetToggle(b->SetCurSector(sector));
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return false;
}

std::string TGPMFReportToolBar::DefaultSector() const {
    std::vector<std::string> cur;
    for (TGPMFToolBarButton* b : MFButtons())
        cur.push_back(b->CurSector());
    std::string out;
    // A button without a selection adds an empty item, so places are kept: "A", none and "C" give
    // "A,,C".
    for (std::size_t i = 0; i < cur.size(); ++i)
        out += (i ? "," : "") + cur[i];
    return out;
}

void TGPMFReportToolBar::SetDefaultSector(const std::string& v) {
    Thread().check();
    const std::vector<std::string> names = platform::text::splitDelimited(v);
    const std::vector<TGPMFToolBarButton*> bs = MFButtons();
    // Names are matched to buttons by position. Surplus names are ignored, buttons beyond the last
    // name stay as they are, and a name its button does not offer changes nothing.
    for (std::size_t i = 0; i < names.size() && i < bs.size(); ++i)
        bs[i]->SetCurSector(names[i]);
}

// Setting the property also runs the list, even when the value is the one already stored.
void TGPMFReportToolBar::SetStockListBySector(const std::string& v) {
    Thread().check();
    FStockListBySector = v;
    RunStockList(ParentFrame(), v);
}

// The argument is not read: a call shows the first associated tree, or does nothing if there is
// none.
void TGPMFReportToolBar::SetShowSectorTree(bool) {
    Thread().check();
    if (auto trees = GetAssocWidget("TGPSectorTree"); trees && !trees->empty())
        trees->front()->FireSetVisible(true);
}

// ---- TGPSwitchLayout ----------------------------------------------------------------------------

void TGPSwitchLayout::AddButtonFromNode(const bindoka::TBinNode& node) {
    Thread().check();
    TBButtonType type;
    int width;
    widgets::TGPButtonCommand cmd;
    // As in NewButton, values that may fail to parse are read before the button exists, so a bad
    // element is logged and skipped.
    try {
        type = TypeOf(Attr(node, "type"));
        width = GetNodeValueInt(node, "width", 0);
        if (type != TBButtonType::btSeparate)
            cmd = ReadBinding(node);
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[SwitchLayout] button skipped: ") + e.what());
        return;
    }
    auto* b = new TGPLayoutButton(this);
    b->SetButtonType(type);
    b->SetBkStyle(BkStyleOf(Attr(node, "bkstyle")));
    SetButtonColors(*b, node);
    b->SetCaption(Attr(node, "caption"));
    b->SetImageName(Attr(node, "imagename"));
    b->SetTooltip(Attr(node, "tooltip"));
    b->SetFitWidth(width);
    b->Command().Data = cmd;
    b->Clicked = [this, b](widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(b); };
    if (HasMenu(type)) {
        b->SetNode(node);
        b->BuildMenu();
        // Only a dynamic menu reads its element again, at every click.
        if (!b->DynamicMenu())
            b->SetNode({});
    }
    // Counting comes before the comparison, so the first normal button is number 1. With FLockItem
    // 2 and the types normal, separator, normal, droplist, normal, the counts are 1, 1, 2, 2, 3
    // and the third and fourth buttons are selected.
    if (type == TBButtonType::btNormal)
        ++FNormalBtnCount;
    // The LockItem-th normal button and what follows it up to the next one.
    b->SetIsSelected(FNormalBtnCount == FLockItem);
    AddButton(b);
}

void TGPLayoutButton::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    const gfx::Rect r = FControlRect;
    widgets::TColorMgrEx* cm = m_ColorMgr;
    const gfx::Color border = cm ? cm->GetColor("BORDER") : 0;
    gfx::ScopedPen pen(dc, gfx::Pen::solid(border));
    auto* bar = dynamic_cast<TGPToolBar*>(FParent);
    switch (BkStyle()) {
        case BkStyles::bsSolid: {
            gfx::ScopedBrush brush(dc, gfx::Brush::solid(Color1()));
            dc.rectangle(r);
            break;
        }
        case BkStyles::bsGradual:
            // Without a colour manager or a second colour name both ends use Color1, which gives
            // an even fill.
            dc.gradientFill(r, Color1(), cm && !FillColor2().empty() ? cm->GetColor(FillColor2()) : Color1(), false);
            break;
        default: {
            // The box is moved one unit left and made one taller, so its left border falls on the
            // neighbouring button's edge. A button at {100, 0, 160, 20} is drawn at {99, 0, 159,
            // 21}.
            const gfx::Rect wide{r.left - 1, r.top, r.right - 1, r.bottom + 1};
            gfx::ScopedBrush brush(dc, gfx::Brush::solid(cm ? cm->GetColor("BACKGD") : 0));
            dc.rectangle(wide);
            if (bar && bar->BkStyle() == BkStyles::bsGradual)
                dc.gradientFill({wide.left + 1, wide.top + 1, wide.right - 1, wide.bottom - 1}, bar->Color1(),
                                bar->Color2(), false);
        }
    }
    // Text is drawn without its own background, which would otherwise cover the fill just painted.
    dc.setBkMode(gfx::BkMode::Transparent);
    if (DefFont())
        dc.setFont(*DefFont());
    dc.setTextColor(FIsSelected ? gfx::rgb(255, 168, 0) : TextColor());
    gfx::Rect text = r;
    dc.drawText(Caption(), text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

}  // namespace quotes::navigation
