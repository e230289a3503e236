/*
 * Builds toolbar buttons from a layout element, draws them, and turns clicks into property changes
 * and script calls. LoadConfig only keeps the element; OnInitialize fetches the frame's image
 * lists and then reads the children into buttons and menus. A click or menu choice applies its
 * command, runs its script, and then has the frame's toolbars update themselves, so toggles, check
 * marks and captions follow the property values and not the click. The report variant reads the
 * same children under other element names and shows or hides itself by the current sector.
 */
#include "quotes/controls/GPToolBar.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/gfx/ImageList.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/controls/CallHandles.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>

namespace quotes::controls {

namespace {

using platform::text::asciiEqualNoCase;
using widgets::TGPButtonCommand;
using widgets::TMenuItem;

// A missing attribute and an empty one look the same here. Where the difference matters, as for
// bindid and the integer attributes, the callers ask the node directly.
std::string attr(const bindoka::TBinNode& node, std::string_view name) {
    return node.AttributeValue(name).value_or(std::string());
}

bool isBracketed(const std::string& caption) {
    const std::string_view t = platform::text::trim(caption);
    // Three characters are the least that leave something between the brackets: " [UserSector] "
    // passes, "[]" does not.
    return t.size() >= 3 && t.front() == '[' && t.back() == ']';
}

// The comparison is exact, unlike the one for background styles below: "droplist" gives a list
// button, but "DropList" falls through to btNormal.
TBButtonType buttonTypeOf(const std::string& s) {
    if (s == "separate")
        return TBButtonType::btSeparate;
    if (s == "droplist")
        return TBButtonType::btDropList;
    if (s == "dropbutton")
        return TBButtonType::btDropButton;
    return TBButtonType::btNormal;
}

BkStyles bkStyleOf(const std::string& s) {
    if (asciiEqualNoCase(s, "bsSolid"))
        return BkStyles::bsSolid;
    if (asciiEqualNoCase(s, "bsGradual"))
        return BkStyles::bsGradual;
    if (asciiEqualNoCase(s, "bsBitmap"))
        return BkStyles::bsBitmap;
    return BkStyles::bsTransparent;
}

bool hasMenu(TBButtonType t) { return t == TBButtonType::btDropList || t == TBButtonType::btDropButton; }

// Copies of an image side by side from the rectangle's left edge, each at
// most as wide and as high as the rectangle; only copies that end before its
// right edge are drawn, so a gap narrower than one copy may stay.
void tileImage(gfx::Canvas& dc, const gfx::ImageList* list, int index, const gfx::Rect& r) {
    if (!list || !list->image(index) || list->width() <= 0)
        return;
    const int w = std::min(list->width(), r.width()), h = std::min(list->height(), r.height());
    if (w <= 0 || h <= 0)
        return;
    // The test is strict: with 10-pixel copies in a rectangle from 0 to 30, the copies at 0 and 10
    // are drawn and the one at 20 is not, as it would end on the edge. The check for w above also
    // keeps this loop moving forward.
    for (int x = r.left; x + w < r.right; x += w) {
        gfx::ScopedClip clip(dc, {x, r.top, x + w, r.top + h});
        list->draw(dc, index, x, r.top);
    }
}

// The command fields a button or menu element carries.
TGPButtonCommand readCommand(const bindoka::TBinNode& node) {
    TGPButtonCommand c;
    c.Caption = attr(node, "caption");
    // Without the attribute BindID keeps its default. A malformed value makes the conversion
    // throw, so a caller has to expect this function to fail.
    if (const auto bind = node.AttributeValue("bindid"))
        c.BindID = ParseBindID(*bind);
    c.PropertyName = attr(node, "propertyname");
    c.PropertyValue = attr(node, "propertyvalue");
    c.PropertyType = ParsePropertyType(attr(node, "propertytype"));
    c.bToggle = TGPToolBar::GetNodeBoolValue(node, "toggle");
    c.func_enable_test = attr(node, "func_enable_test");
    c.caption_with_childsel = TGPToolBar::GetNodeBoolValue(node, "caption_with_childsel");
    return c;
}

// Runs the script function of a click with its objects as numbers valid for
// the call only.
void runClickScript(widgets::THQBaseWidget* bar, const std::string& fn, core::rtti::TPublished* first,
                    core::rtti::TPublished* target) {
    if (!bar || fn.empty())
        return;
    TCallHandleScope scope;
    // The script receives the clicked object first, a button or a menu command, and the object its
    // command is bound to second.
    const std::vector<std::string> args{quotedata::ScriptInteger(scope.Handle(first)),
                                        quotedata::ScriptInteger(scope.Handle(target))};
    std::string ignored;
    bar->DoEvent(fn, args, ignored);
}

}  // namespace

// ---- TGPToolBarButton -------------------------------------------------------------------

TGPToolBarButton::TGPToolBarButton(widgets::TGraphicsObject* AOwner) : widgets::TGPButton(AOwner) {
    // Default text colours. A textcolor attribute later replaces the normal one through
    // SetTextColorName, while the highlight colour stays.
    if (m_ColorMgr) {
        m_crText = m_ColorMgr->GetColor("HQC_MINUTEPRICE");
        m_crTextHighlight = m_ColorMgr->GetColor("HQC_TABHIGHLIGHTCOLOR_FG");
    }
}

TGPToolBar* TGPToolBarButton::ToolBar() const { return dynamic_cast<TGPToolBar*>(FParent); }

void TGPToolBarButton::SetFillColor1(const std::string& v) {
    Thread().check();
    // An empty name changes nothing, so AddButtonFromNode can pass on a missing attribute without
    // losing the default. The next two setters follow the same rule.
    if (v.empty())
        return;
    FFillColor1 = v;
    if (m_ColorMgr)
        FColor1 = m_ColorMgr->GetColor(v);
}

void TGPToolBarButton::SetFillColor2(const std::string& v) {
    Thread().check();
    if (v.empty())
        return;
    FFillColor2 = v;
    if (m_ColorMgr)
        FColor2 = m_ColorMgr->GetColor(v);
}

void TGPToolBarButton::SetTextColorName(const std::string& v) {
    Thread().check();
    if (v.empty())
        return;
    FTextColor = v;
    if (m_ColorMgr)
        m_crText = m_ColorMgr->GetColor(v);
}

void TGPToolBarButton::SetImageName(const std::string& v) {
    Thread().check();
    FImageName = v;
    if (v.empty())
        return;
    // Before the button has such a frame only the name is stored; AddButton repeats the call after
    // setting the parent to fetch the pictures. An empty name leaves an earlier list in place.
    if (auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(Frame()))
        FToolBarNewImage = frame->GetToolBarImageList(v);
}

void TGPToolBarButton::AddCommand(const std::string& Caption, std::int32_t CommandID, const std::string& PropertyName,
                                  const std::string& PropertyValue, std::uint8_t PropertyType) {
    Thread().check();
    // The first command with an id wins; a second one with the same id is dropped without notice.
    if (m_lstCommands.count(CommandID))
        return;
    auto c = std::make_unique<TToolBarCommand>();
    c->Data.Caption = Caption;
    c->Data.CommandID = CommandID;
    c->Data.PropertyName = PropertyName;
    c->Data.PropertyValue = PropertyValue;
    c->Data.PropertyType = PropertyType;
    m_lstCommands[CommandID] = std::move(c);
}

TToolBarCommand& TGPToolBarButton::NewCommand(TGPButtonCommand data) {
    // Overwrites any id in the data with a new one, which is also the menu item's command and the
    // key OnMenuItemClick looks up. The returned reference stays valid while the map holds the
    // entry.
    data.CommandID = widgets::NewButtonCommandID();
    auto c = std::make_unique<TToolBarCommand>();
    c->Data = std::move(data);
    TToolBarCommand& ref = *c;
    m_lstCommands[ref.Data.CommandID] = std::move(c);
    return ref;
}

void TGPToolBarButton::AddDynamicItems(const std::string& caption, const bindoka::TBinNode& node,
                                       std::vector<TMenuItem>& items) {
    Thread().check();
    std::vector<std::string> names;
    const auto& g = widgets::FrameGlobals();
    // Turns a placeholder entry into one menu item per name. A bracketed caption other than these
    // two, or a name source that is not set, adds no items.
    if (caption == "[UserSector]" && g.UserSectorNames)
        names = g.UserSectorNames();
    else if (caption == "[HisSector]" && g.HistorySectorNames)
        names = g.HistorySectorNames(ToolBar() ? ToolBar()->ParentFrame() : nullptr);
    if (names.empty())
        return;
    // The element serves as a pattern: its binding and property name are shared, while caption and
    // value come from the name. A sector called "Tech" becomes an item "Tech" that sets the
    // property to "Tech".
    TGPButtonCommand pattern = readCommand(node);
    const std::string permission = attr(node, "permission");
    TGPToolBar* bar = ToolBar();
    for (const std::string& n : names) {
        if (!PermissionPasses(permission, bar ? bar->RightsCheck : TRightsCheck()))
            continue;
        TGPButtonCommand d = pattern;
        d.Caption = n;
        d.PropertyValue = n;
        const TToolBarCommand& c = NewCommand(std::move(d));
        TMenuItem item;
        item.Command = c.Data.CommandID;
        item.Caption = n;
        items.push_back(std::move(item));
    }
}

void TGPToolBarButton::ReadItems(const bindoka::TBinNode& node, std::vector<TMenuItem>& items) {
    TGPToolBar* bar = ToolBar();
    const TRightsCheck rights = bar ? bar->RightsCheck : TRightsCheck();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        if (child.NodeType() != bindoka::TBinNodeType::ntElement)
            continue;
        const std::string name = child.Name();
        if (name != "Command" && name != "CommandList")
            continue;
        const std::string caption = attr(child, "caption");
        // Placeholders leave the loop before the permission test below because AddDynamicItems
        // makes that test itself. The flag tells OnClicked to build the menu again before showing
        // it.
        if (name == "Command" && isBracketed(caption)) {
            m_bDynamicMenu = true;
            AddDynamicItems(std::string(platform::text::trim(caption)), child, items);
            continue;
        }
        // A refused CommandList is dropped together with its whole submenu, since its children are
        // never read.
        if (!PermissionPasses(attr(child, "permission"), rights))
            continue;
        TGPButtonCommand d = readCommand(child);
        if (name == "Command") {
            d.bMenuItemBreak = TGPToolBar::GetNodeBoolValue(child, "menuitembreak");
            d.s_doCommand = attr(child, "s_docommand");
        }
        // A CommandList gets a command too, although it only opens a submenu: updateItems skips
        // items whose command it cannot find, and needs this one for caption_with_childsel.
        const TToolBarCommand& c = NewCommand(std::move(d));
        TMenuItem item;
        item.Command = c.Data.CommandID;
        item.Caption = caption;
        item.Enabled = !caption.empty();
        if (name == "CommandList")
            ReadItems(child, item.Items);
        items.push_back(std::move(item));
    }
}

void TGPToolBarButton::BuildMenu() {
    m_menu.clear();
    // ReadItems sets the flag again if it meets a placeholder, so a dynamic menu stays dynamic
    // after a rebuild.
    m_bDynamicMenu = false;
    if (m_node)
        ReadItems(m_node, m_menu);
}

void TGPToolBarButton::OnHoverChange() {
    TGPButton::OnHoverChange();
    RedrawNow(false);
}

void TGPToolBarButton::OnPressedChange() {
    TGPButton::OnPressedChange();
    RedrawNow(false);
}

void TGPToolBarButton::OnClicked(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) {
    TGPButton::OnClicked(Sender, ptMouse);
    if (!hasMenu(FButtonType))
        return;
    // Names such as the user's sectors may have changed since the last click, so a menu with
    // placeholders is read again. A fixed menu is shown as it was built, with the marks from the
    // last status update.
    if (m_bDynamicMenu)
        BuildMenu();
    widgets::TGraphicsFrame* frame = Frame();
    if (!frame || !frame->Host() || !FParent)
        return;
    const gfx::Rect abs = FParent->ClientRect2WindowRect(FControlRect);
    // The menu opens at the button's lower left corner, converted from bar to window to screen
    // coordinates.
    const gfx::Point screen = frame->Host()->ClientToScreen({abs.left, abs.bottom});
    if (const int chosen = frame->Host()->PopupMenu(m_menu, screen))
        OnMenuItemClick(chosen);
}

void TGPToolBarButton::OnMenuItemClick(int tag) {
    // An id that is not in the map, or a button outside a toolbar, does nothing.
    const auto it = m_lstCommands.find(tag);
    TGPToolBar* bar = ToolBar();
    if (it == m_lstCommands.end() || !bar)
        return;
    TToolBarCommand& cmd = *it->second;
    widgets::TGraphicsFrame* frame = bar->ParentFrame();
    // The property is set before the script runs, so the script sees the new value. The toolbars
    // come last and therefore show what both of them changed.
    ApplyCommand(frame, cmd.Data);
    runClickScript(bar, cmd.Data.s_doCommand, &cmd, ResolveBindTarget(frame, cmd.Data.BindID));
    if (frame)
        for (const auto& [key, obj] : frame->Objects())
            if (auto* other = dynamic_cast<widgets::IToolBar*>(obj))
                other->UpdateAllToolBarStatus();
}

void TGPToolBarButton::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    const gfx::Rect r = FControlRect;
    // A toggled button is drawn like a pressed one throughout, apart from the shift of a numbered
    // image below.
    const bool up = !m_bLButtonDown && !FToggle;
    TGPToolBar* bar = ToolBar();
    if (bar && bar->BkStyle() == BkStyles::bsBitmap) {
        tileImage(dc, bar->BkgndImages(!up), 0, r);
    } else {
        const gfx::Pen border = m_ColorMgr ? gfx::Pen::solid(m_ColorMgr->GetColor("HQC_BORDER")) : gfx::Pen::solid(0);
        gfx::ScopedPen pen(dc, border);
        gfx::ScopedBrush brush(dc, gfx::Brush::solid(FColor1));
        dc.rectangle(r);
    }
    // From here on each part drawn at an end takes its width off this rectangle, so the order
    // matters: picture on the left, separator on the right, arrow to the left of the separator,
    // and the caption centred in what remains.
    gfx::Rect text = r;
    if (FImageID < 0 && FToolBarNewImage) {
        // Picture 0 is the normal state, 1 the hovered one and 2 the pressed or toggled one. A
        // named picture is used only when no image number is given.
        FToolBarNewImage->draw(dc, up ? (m_bMouseHover ? 1 : 0) : 2, r.left, r.top);
        text.left += FToolBarNewImage->width();
    } else if (FImageID >= 0 && bar && bar->Images()) {
        // Only a held mouse button moves the image, by one pixel each way; a toggle does not.
        const int shift = m_bLButtonDown ? 1 : 0;
        bar->Images()->draw(dc, FImageID, r.left + 2 + shift, r.top + 2 + shift);
        text.left += 20;
    }
    if (const gfx::ImageList* sep = bar ? bar->SeparateImages() : nullptr; sep && !FHideSeparate) {
        sep->draw(dc, 0, r.right - sep->width(), r.top);
        text.right -= sep->width();
    }
    if (hasMenu(FButtonType)) {
        if (const gfx::ImageList* drop = bar ? bar->DropDownImages() : nullptr) {
            const int x = text.right - 3 - drop->width();
            // The pressed picture of an arrow lies two places after its normal one in the list.
            drop->draw(dc, up ? FDropDownImageID : FDropDownImageID + 2, x, r.top);
            text.right = x;
        } else {
            // Without the frame's arrows: a small triangle 3 pixels in from
            // the right end.
            const int cx = text.right - 3 - 4, cy = r.top + r.height() / 2;
            const gfx::Point tri[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
            gfx::ScopedPen pen(dc, gfx::Pen::solid(up ? m_crText : m_crTextHighlight));
            gfx::ScopedBrush brush(dc, gfx::Brush::solid(up ? m_crText : m_crTextHighlight));
            dc.polygon(tri);
            text.right -= 12;
        }
    }
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(4))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(up ? m_crText : m_crTextHighlight);
    text.top += 2;
    // Moves the caption one pixel right and down, without resizing its rectangle, to make the
    // button look pushed in.
    if (!up)
        text = {text.left + 1, text.top + 1, text.right + 1, text.bottom + 1};
    dc.drawText(FCaption, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
}

void TGPToolBarButton::DrawMini(gfx::Canvas& dc, const gfx::Rect& rcAbsRect, gfx::Rect& rcUpdate) {
    TGPButton::DrawMini(dc, rcAbsRect, rcUpdate);
    gfx::Rect r = rcAbsRect;
    Draw(dc, r, r);
}

// ---- TGPToolBar ---------------------------------------------------------------------------

TGPToolBar::TGPToolBar() = default;

bool TGPToolBar::GetNodeBoolValue(const bindoka::TBinNode& node, const char* strAttribute) {
    // Only "true", in any letter case, counts as set; a missing attribute, "1" and "yes" all give
    // false.
    return platform::text::asciiLower(attr(node, strAttribute)) == "true";
}

int TGPToolBar::GetNodeValueInt(const bindoka::TBinNode& node, const char* strAttribute, int nDefValue) {
    const auto v = node.AttributeValue(strAttribute);
    // Only a missing attribute gives the default. One that is present but empty or bracketed
    // throws, which makes AddButtonFromNode skip the button.
    if (!v)
        return nDefValue;
    // Same conversion and error as a bind id given as a number.
    if (v->empty() || v->front() == '[')
        throw EConvertError("'" + *v + "' is not a valid integer value");
    return ParseBindID(*v);
}

void TGPToolBar::SetColorGrad1(const std::string& v) {
    Thread().check();
    // The name is kept even when no colour can be looked up yet, and OnInitialize passes it in
    // again to resolve it. An empty name leaves the colour as it was.
    FColorGrad1 = v;
    if (m_ColorMgr && !v.empty())
        FColor1 = m_ColorMgr->GetColor(v);
}

void TGPToolBar::SetColorGrad2(const std::string& v) {
    Thread().check();
    FColorGrad2 = v;
    if (m_ColorMgr && !v.empty())
        FColor2 = m_ColorMgr->GetColor(v);
}

void TGPToolBar::LoadConfig(const bindoka::TBinNode& node) {
    Thread().check();
    THQBaseWidget::LoadConfig(node);
    // Kept for OnInitialize, which builds the buttons after it has fetched the frame's image
    // lists.
    m_binNode = node;
}

void TGPToolBar::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    SetColorGrad1(FColorGrad1);
    SetColorGrad2(FColorGrad2);
    if (widgets::TGraphicsFrame* frame = ParentFrame()) {
        m_imlImages = frame->GetImageList("m_imgMenuKLine");
        m_imlToolBarBkgnd1 = frame->GetImageList("m_imlToolBarBkgnd1");
        m_imlToolBarBkgnd2 = frame->GetImageList("m_imlToolBarBkgnd2");
        m_imlToolBarSeparate = frame->GetImageList("m_imlToolBarSeparate");
        m_imlToolBarDropDown = frame->GetImageList("m_imlToolBarDropDown");
    }
    if (m_binNode)
        LoadToolBar(m_binNode);
}

void TGPToolBar::LoadToolBar(const bindoka::TBinNode& nodeToolBar) {
    Thread().check();
    // An element with another name is ignored here; TGPReportToolBar reads such elements itself.
    if (!nodeToolBar || nodeToolBar.Name() != "ToolBar")
        return;
    m_nButtonLeft = 0;
    m_nButtonRight = 0;
    ReadChildren(nodeToolBar);
}

void TGPToolBar::ReadChildren(const bindoka::TBinNode& node) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        if (child.NodeType() != bindoka::TBinNodeType::ntElement)
            continue;
        const std::string name = child.Name();
        if (name == "Button")
            AddButtonFromNode(child);
        else if (name == "SectorListButton")
            AddSectorListButton(child);
    }
}

void TGPToolBar::AddButtonFromNode(const bindoka::TBinNode& node) {
    Thread().check();
    if (!PermissionPasses(attr(node, "permission"), RightsCheck))
        return;
    // Read everything that can fail before the button exists, so a bad
    // element leaves nothing behind.
    TBButtonType type;
    int width, image, dropImage;
    TGPButtonCommand cmd;
    try {
        type = buttonTypeOf(attr(node, "type"));
        width = GetNodeValueInt(node, "width", 0);
        image = GetNodeValueInt(node, "image", -1);
        dropImage = GetNodeValueInt(node, "dropdownimgid", 0);
        // A separator keeps an empty command, so a bad bindid on it cannot get it skipped.
        if (type != TBButtonType::btSeparate)
            cmd = readCommand(node);
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[ToolBar] button skipped: ") + e.what());
        // Gives up this button only; ReadChildren goes on with the next element.
        return;
    }
    // The bar is the button's owner; m_arrToolBarBtn holds just a bare pointer for arranging and
    // updating.
    auto* btn = new TGPToolBarButton(this);
    btn->SetButtonType(type);
    btn->SetBkStyle(bkStyleOf(attr(node, "bkstyle")));
    btn->SetFillColor1(attr(node, "fillcolor1"));
    btn->SetFillColor2(attr(node, "fillcolor2"));
    btn->SetTextColorName(attr(node, "textcolor"));
    btn->SetCaption(attr(node, "caption"));
    btn->SetImageID(image);
    btn->SetDropDownImageID(dropImage);
    btn->SetImageName(attr(node, "imagename"));
    btn->SetHideSeparate(GetNodeBoolValue(node, "HideSeparate"));
    btn->SetTooltip(attr(node, "tooltip"));
    btn->SetFitWidth(width);
    btn->SetPermission(attr(node, "permission"));
    btn->SetS_doCommand(attr(node, "s_docommand"));
    btn->FCommand.Data = cmd;
    btn->Clicked = [this, btn](widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(btn); };
    if (hasMenu(type)) {
        // The element is kept with the button because a dynamic menu is read from it again on each
        // click.
        btn->m_node = node;
        btn->BuildMenu();
    }
    AddButton(btn);
}

void TGPToolBar::AddButton(TGPToolBarButton* btn) {
    Thread().check();
    m_arrToolBarBtn.push_back(btn);
    btn->SetParent(this);
    // Its named pictures are the frame's, known now that it has one.
    btn->SetImageName(btn->ImageName());
    ArrangeButtons();
}

void TGPToolBar::ArrangeButtons() {
    const gfx::Rect rc = GetControlRect();
    const int h = rc.height();
    // Both alignments keep the buttons in reading order. In a bar 200 wide, widths 40 and 60 give
    // 0-40 and 40-100 from the left; from the right the walk goes backwards and gives 140-200 to
    // the second, then 100-140 to the first.
    if (FButtonAlign == TButtonAlign::baLeft) {
        int x = 0;
        for (TGPToolBarButton* b : m_arrToolBarBtn) {
            b->SetRect({x, 0, x + b->FitWidth(), h});
            x += b->FitWidth();
        }
    } else {
        int x = rc.width();
        for (auto it = m_arrToolBarBtn.rbegin(); it != m_arrToolBarBtn.rend(); ++it) {
            (*it)->SetRect({x - (*it)->FitWidth(), 0, x, h});
            x -= (*it)->FitWidth();
        }
    }
}

void TGPToolBar::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // The bar's size may differ from what it was when the buttons were added, so they are placed
    // again.
    ArrangeButtons();
}

void TGPToolBar::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    ArrangeButtons();
}

void TGPToolBar::OnChangeVisible(bool bFireSource) {
    Thread().check();
    THQBaseWidget::OnChangeVisible(bFireSource);
    // Comes after the base has handled the change, so the frame collects its toolbars with the new
    // visibility in effect.
    if (auto* ex = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        ex->RecollectToolBars();
}

void TGPToolBar::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    if (FBkStyle == BkStyles::bsGradual) {
        // Starts one pixel in, which leaves the top and left edge lines of the base's background
        // uncovered.
        const gfx::Rect r{rcRect.left + 1, rcRect.top + 1, rcRect.right, rcRect.bottom};
        dc.gradientFill(r, FColor1, FColor2, false);
    } else if (FBkStyle == BkStyles::bsBitmap) {
        // The extra pixel makes up for the strict test in tileImage: for a bar from 0 to 30 and
        // 10-pixel copies the limit becomes 31, and the copy ending at 30 is drawn.
        tileImage(dc, m_imlToolBarBkgnd1, 0, {rcRect.left, rcRect.top, rcRect.right + 1, rcRect.bottom + 1});
    }
}

// A command can change a property that buttons on other bars show, so the whole frame is updated.
// Without a frame the bar updates just itself.
void TGPToolBar::UpdateFrameToolBars() {
    Thread().check();
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame) {
        UpdateAllToolBarStatus();
        return;
    }
    for (const auto& [key, obj] : frame->Objects())
        if (auto* bar = dynamic_cast<widgets::IToolBar*>(obj))
            bar->UpdateAllToolBarStatus();
}

void TGPToolBar::OnButtonClicked(TGPToolBarButton* button) {
    if (!button)
        return;
    widgets::TGraphicsFrame* frame = ParentFrame();
    const TGPButtonCommand& cmd = button->Command().Data;
    // A btDropList button only opens its menu, so its own command is not applied here; its script,
    // if it has one, still runs.
    if (button->ButtonType() == TBButtonType::btNormal || button->ButtonType() == TBButtonType::btDropButton)
        ApplyCommand(frame, cmd);
    runClickScript(this, cmd.s_doCommand, button, ResolveBindTarget(frame, cmd.BindID));
    UpdateFrameToolBars();
}

namespace {

// Checks and enables the items; a parent with caption_with_childsel takes
// the caption of its checked child (the last one wins).
void updateItems(widgets::TGraphicsFrame* frame, const std::map<int, std::unique_ptr<TToolBarCommand>>& cmds,
                 std::vector<TMenuItem>& items, TMenuItem* parent, const TGPButtonCommand* parentCmd) {
    for (TMenuItem& item : items) {
        const auto it = cmds.find(item.Command);
        if (it == cmds.end())
            continue;
        const TGPButtonCommand& c = it->second->Data;
        // An item with a submenu is not checked or enabled itself. It is passed down as the
        // parent, so that a checked child can replace its caption.
        if (!item.Items.empty()) {
            updateItems(frame, cmds, item.Items, &item, &c);
            continue;
        }
        item.Checked = CommandPropertyEquals(frame, c);
        // An item without a caption stays disabled whatever its command says, as ReadItems set it
        // up.
        item.Enabled = !item.Caption.empty() && CommandEnabled(frame, c);
        if (item.Checked && parent && parentCmd && parentCmd->caption_with_childsel)
            parent->Caption = item.Caption;
    }
}

}  // namespace

void TGPToolBar::UpdateAllToolBarStatus() {
    Thread().check();
    widgets::TGraphicsFrame* frame = ParentFrame();
    for (TGPToolBarButton* b : m_arrToolBarBtn) {
        const TGPButtonCommand& cmd = b->Command().Data;
        // A toggle button looks pressed exactly when the bound property equals its value. This
        // test comes first, so the menu marks of a toggle button are not refreshed here.
        if (cmd.bToggle) {
            b->SetToggle(CommandPropertyEquals(frame, cmd));
            b->RedrawNow(false);
        } else if (hasMenu(b->ButtonType())) {
            updateItems(frame, b->Commands(), b->Menu(), nullptr, nullptr);
        }
        // Relies on the check marks updateItems has just set. It looks at the top level of the
        // menu only, and the first checked item wins, where a submenu's parent takes the last.
        if (cmd.caption_with_childsel) {
            for (const TMenuItem& item : b->Menu())
                if (item.Checked && item.Caption != "-") {
                    b->SetCaption(item.Caption);
                    break;
                }
            b->RedrawNow(false);
        }
    }
}

// ---- TGPReportToolBar ----------------------------------------------------------------------

void TGPReportToolBar::OnInitialize() {
    Thread().check();
    TGPToolBar::OnInitialize();
    // An element named "ToolBar" was read by the base already; reading it
    // again would double every button.
    if (m_binNode && m_binNode.Name() != "ToolBar" &&
        (m_binNode.Name() == "ReportToolBar" || m_binNode.ChildCount() > 0)) {
        m_nButtonLeft = 0;
        // Goes straight to the children, because LoadToolBar would turn this element away for its
        // name.
        ReadChildren(m_binNode);
    }
}

bool TGPReportToolBar::SetCode(const quotedata::CodeData& Code, bool) {
    Thread().check();
    // A code without this bit leaves the bar as it is. The result is false on each path, whether
    // or not the visibility changed.
    if (!(Code.t & 2))
        return false;
    const std::string sector = Code.GetSectorName();
    std::vector<std::string> groups;
    if (widgets::FrameGlobals().UserSectorNames)
        groups = widgets::FrameGlobals().UserSectorNames();
    // Whether the sector is one of the user's own groups, compared by exact name. Without a source
    // of names the list is empty and no sector counts as one.
    const bool user = std::find(groups.begin(), groups.end(), sector) != groups.end();
    if (!FFixed) {
        // A bar that is not fixed is the general one: it shows for other sectors and makes way for
        // the user's groups.
        SetVisible(!user);
        return false;
    }
    // A fixed bar assigned to this very group replaces the page's other report bars. With
    // FAssignSector "A", the group "A" shows it, while group "B" and ordinary sectors hide it.
    if (user && !FAssignSector.empty() && sector == FAssignSector) {
        if (widgets::TGraphicsFrame* frame = ParentFrame()) {
            std::vector<widgets::THQBaseWidget*> bars;
            widgets::TGraphicsFrameEx::GetPageWidget(frame->GetCurPage(), kWidgetReportToolBar, bars);
            for (widgets::THQBaseWidget* b : bars)
                b->SetVisible(false);
        }
        // Must follow the loop, because the bars collected from the page may include this one.
        SetVisible(true);
    } else if (user) {
        // For a group other than the assigned one, a fixed bar shows only if it has no assignment,
        // which makes it the bar for user groups in general.
        SetVisible(FAssignSector.empty());
    } else {
        SetVisible(false);
    }
    return false;
}

}  // namespace quotes::controls
