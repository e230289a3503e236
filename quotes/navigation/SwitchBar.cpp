/*
 * Draws a row of tabs between two groups of buttons and turns clicks on them into sector choices.
 * The layout functions work on plain rectangles and widths; painting measures the names, scrolls
 * the current tab into view and stores the tab widths with the first and last visible index.
 * Clicks and scroll buttons then rely on those stored values, so they describe the last paint. The
 * two concrete bars create their buttons during initialisation and differ in what a choice does:
 * one sends a code to a report widget, the other clears the page's code and runs a stock list. The
 * second also rebuilds its tabs from a configured list, the user's sectors and a history.
 */
#include "quotes/navigation/SwitchBar.h"

#include "core/base/ZrTrace.h"
#include "platform/text/Text.h"
#include "quotes/navigation/NavigationHost.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::navigation {

using widgets::TGPButtonText;
using widgets::TGPVirtualControl;

namespace SwitchBarLayout {

// Left buttons count from the left edge and right buttons from the right edge, so the right button
// added first is the outermost. With client.left 0, left button 0 starts at 2; each button is 16
// high.
gfx::Rect ButtonRect(const gfx::Rect& client, int i, bool isLeft) {
    const int left = isLeft ? client.left + 2 + kButtonPitch * i : client.right - 2 - kButtonPitch * i - kButtonSize;
    return {left, client.top + 2, left + kButtonSize, client.top + 18};
}

// Each button takes its width plus 4, so two left buttons of width 16 move the band's left edge by
// 40. A side without buttons uses its fixed interval instead.
gfx::Rect TabBand(const gfx::Rect& rcRect, const std::vector<int>& leftWidths, const std::vector<int>& rightWidths,
                  int leftInterval) {
    gfx::Rect band = rcRect;
    int left = 0, right = 0;
    for (int w : leftWidths)
        left += w + 4;
    for (int w : rightWidths)
        right += w + 4;
    band.left += leftWidths.empty() ? leftInterval : left;
    band.right -= rightWidths.empty() ? kRightInterval : right;
    return band;
}

// Stores the width of each tab it measures, up to and including the first that does not fit; later
// tabs keep their old width. With a band from 0 to 100 and names 15 wide, each tab is 40: two end
// at 40 and 80, the third would end at 120, so the result is start + 1. A tab ending exactly on
// the right edge counts as not fitting.
int CalcVisibleRange(std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& band, const TTextWidth& measure) {
    int end = int(items.size()) - 1;
    int x = band.left;
    for (int i = std::max(start, 0); i < int(items.size()); ++i) {
        // The string size adds 10, the tab 15 more.
        const int w = measure(items[std::size_t(i)].SDIName) + 10 + 15;
        items[std::size_t(i)].SDIWidth = w;
        if (x + w >= band.right) {
            end = i - 1;
            break;
        }
        x += w;
    }
    // Never below start, even if the first tab alone is too wide. ScrollToCurrent needs this to
    // end its loop.
    return std::max(end, start);
}

int ScrollToCurrent(std::vector<TSwitchDataItem>& items, int start, int current, const gfx::Rect& band,
                    const TTextWidth& measure, int& end, int* adjustments) {
    end = CalcVisibleRange(items, start, band, measure);
    int steps = 0;
    if (current >= 0 && current < int(items.size())) {
        for (;;) {
            // A current tab left of the range becomes the first one at once; one to the right is
            // reached by moving the start one tab at a time. If three tabs fit from 0 and the
            // current one is 5, start goes to 3 in three steps. The loop ends at the latest when
            // start equals current, because end is then at least current.
            if (current < start)
                start = current;
            else if (current > end)
                ++start;
            else
                break;
            ++steps;
            end = CalcVisibleRange(items, start, band, measure);
        }
        if (steps >= 50) {
            start = 0;
            end = CalcVisibleRange(items, start, band, measure);
        }
    }
    if (adjustments)
        *adjustments = steps;
    return start;
}

// Uses the widths stored by CalcVisibleRange and the same edge test, so it must run after it with
// the same start and band. allDrawn is also true for an empty list.
std::vector<TTab> Tabs(const std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& band, bool& allDrawn) {
    std::vector<TTab> tabs;
    allDrawn = true;
    int x = band.left;
    for (int i = std::max(start, 0); i < int(items.size()); ++i) {
        const int w = items[std::size_t(i)].SDIWidth;
        if (x + w >= band.right) {
            allDrawn = false;
            break;
        }
        tabs.push_back({i, {x, band.top, x + w, band.bottom}});
        x += w;
    }
    return tabs;
}

int ItemAt(const std::vector<TSwitchDataItem>& items, int start, const gfx::Rect& client, int leftInterval,
           gfx::Point pt) {
    const int right = client.right - kRightInterval;
    int x = client.left + leftInterval;
    for (int i = std::max(start, 0); i < int(items.size()); ++i) {
        const int w = items[std::size_t(i)].SDIWidth;
        if (x + w > right)
            return -1;
        // The right edge is exclusive: with tabs of 40 and 50 starting at 10, x = 49 hits the
        // first and x = 50 the second.
        if (pt.x >= x && pt.x < x + w && pt.y >= client.top && pt.y < client.bottom)
            return i;
        x += w;
    }
    return -1;
}

}  // namespace SwitchBarLayout

// A null flag keeps a bad id silent, and so does a flag that is already true; otherwise it is
// traced once and the flag is set.
widgets::THQBaseWidget* WidgetByIDText(widgets::TGraphicsFrame* frame, const std::string& idText, bool* logged) {
    if (!frame)
        return nullptr;
    const std::optional<std::int64_t> id = platform::text::parseInt64(idText);
    // The bounds keep the cast below from wrapping: 4294967296 would turn into 0 and ask for a
    // different widget.
    if (!id || *id < 0 || *id > 0xFFFFFFFFll) {
        // A layout value that names no widget: nothing to inform.
        if (logged && !*logged) {
            core::ZrTrace("[SwitchBar] widget id is no integer: \"" + idText + "\"");
            *logged = true;
        }
        return nullptr;
    }
    return frame->FindWidget(std::uint32_t(*id));
}

// ---- TGPSwitchBar ------------------------------------------------------------------------------

TGPSwitchBar::TGPSwitchBar() = default;
TGPSwitchBar::~TGPSwitchBar() = default;

// A name already present, ignoring ASCII case, is dropped and keeps its old place. A position
// outside the existing indexes appends, which is why callers pass -1 or Count() + 1 for the end.
void TGPSwitchBar::AddItem(int AOrd, const std::string& AName, const std::string&, const std::string&) {
    Thread().check();
    if (GetIndexByName(AName) >= 0)
        return;
    TSwitchDataItem item;
    item.SDIName = AName;
    if (AOrd >= 0 && AOrd < Count())
        FItemList.insert(FItemList.begin() + AOrd, std::move(item));
    else
        FItemList.push_back(std::move(item));
}

// Accepts the -1 of a failed name search and does nothing then. The current name is left as it is,
// so a caller that deletes the current tab has to choose another.
void TGPSwitchBar::DeleteItem(int AOrd) {
    if (AOrd >= 0 && AOrd < Count())
        FItemList.erase(FItemList.begin() + AOrd);
}

int TGPSwitchBar::GetIndexByName(const std::string& AName) const {
    for (int i = 0; i < Count(); ++i)
        if (platform::text::asciiEqualNoCase(FItemList[std::size_t(i)].SDIName, AName))
            return i;
    return -1;
}

// Moves without wrapping: at either end, or when the current name has no tab, nothing happens. It
// does not repaint; the callers do.
void TGPSwitchBar::ModifyCurrent(int LIndex) {
    if (LIndex == 0 || FCurrentName.empty())
        return;
    const int cur = GetIndexByName(FCurrentName);
    if (cur < 0)
        return;
    const int target = cur + LIndex;
    if (target < 0 || target >= Count())
        return;
    FCurrentName = FItemList[std::size_t(target)].SDIName;
    OnSelItem(FCurrentName);
}

// The position in the list decides the slot that PlaceButtons gives the control, so the order of
// these calls is the order on screen.
void TGPSwitchBar::AddControl(TGPVirtualControl* ACtrl, bool AIsLeft) {
    Thread().check();
    (AIsLeft ? FLeftBtnList : FRightBtnList).push_back(ACtrl);
}

int TGPSwitchBar::ItemAtPoint(gfx::Point pt) const {
    const gfx::Rect client = WindowRect2ClientRect(GetControlRect());
    return SwitchBarLayout::ItemAt(FItemList, FStartIndex, client, FBarLeftInterval, WindowPoint2ClientPoint(pt));
}

bool TGPSwitchBar::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    const std::string before = FCurrentName;
    const int i = ItemAtPoint(ptMouse);
    if (i >= 0)
        FCurrentName = FItemList[std::size_t(i)].SDIName;
    // A click on the current tab or beside the tabs leaves the name equal, so no selection is sent
    // again.
    if (FCurrentName != before) {
        Repaint();
        OnSelItem(FCurrentName);
    }
    return true;
}

// Recomputes every button from the present client area. It has to run again after a resize and
// after buttons are added, since creating one gives it no position.
void TGPSwitchBar::PlaceButtons() {
    const gfx::Rect client = WindowRect2ClientRect(GetControlRect());
    for (std::size_t i = 0; i < FRightBtnList.size(); ++i)
        FRightBtnList[i]->SetRect(SwitchBarLayout::ButtonRect(client, int(i), false));
    for (std::size_t i = 0; i < FLeftBtnList.size(); ++i)
        FLeftBtnList[i]->SetRect(SwitchBarLayout::ButtonRect(client, int(i), true));
}

void TGPSwitchBar::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    PlaceButtons();
}

void TGPSwitchBar::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    PlaceButtons();
}

void TGPSwitchBar::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
}

void TGPSwitchBar::Repaint() {
    // The tabs are drawn as part of the background, so its painted mark must be cleared for an
    // invalidation to draw them afresh.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TGPSwitchBar::SetCode(const quotedata::CodeData&, bool) {
    Thread().check();
    return false;
}

// Without a font or colour manager the button keeps its own defaults. The caller still has to call
// PlaceButtons.
TGPButtonText* TGPSwitchBar::NewTextButton(const std::string& text, int fontID, const char* textColorKey, bool isLeft) {
    auto* b = new TGPButtonText(this);
    b->Text = text;
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(fontID))
        b->TextFont = *f;
    if (widgets::TColorMgrEx* cm = ColorMgr()) {
        b->SetTextColor(cm->GetColor(textColorKey));
        if (widgets::PenHandle p = cm->pen("HQC_BORDER"))
            b->PenRect = *p;
    }
    AddControl(b, isLeft);
    return b;
}

void TGPSwitchBar::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    auto color = [cm](const char* key) { return cm ? cm->GetColor(key) : gfx::Color(0); };
    const gfx::Pen border = cm && cm->pen("HQC_BORDER") ? *cm->pen("HQC_BORDER") : gfx::Pen::solid(color("BORDER"));
    dc.setPen(border);
    dc.setBrush(gfx::Brush::solid(color("BACKGD")));
    dc.rectangle(rcRect);

    // The band follows the actual widths of the controls, so buttons must be placed before the
    // tabs are painted.
    std::vector<int> left, right;
    for (TGPVirtualControl* c : FLeftBtnList)
        left.push_back(c->ControlRect().width());
    for (TGPVirtualControl* c : FRightBtnList)
        right.push_back(c->ControlRect().width());
    gfx::Rect band = SwitchBarLayout::TabBand(rcRect, left, right, FBarLeftInterval);
    band.top += 2;
    // Selected before measuring, because the widths come from the canvas's current font; another
    // order would make tabs that do not match their text.
    if (const gfx::Font* f = widgets::TGdiMgr::GetInstance().GetFont(6))
        dc.setFont(*f);
    dc.setBkMode(gfx::BkMode::Transparent);
    const auto measure = [&dc](const std::string& s) { return dc.textExtent(s).cx; };
    // Writes the tab widths, the start and the end index, which the drawing below, hit testing and
    // the scroll buttons read. Without a current tab the start stays where it was.
    FStartIndex = SwitchBarLayout::ScrollToCurrent(FItemList, FStartIndex, GetIndexByName(FCurrentName), band, measure,
                                                   FEndIndex);
    bool all = false;
    for (const SwitchBarLayout::TTab& t : SwitchBarLayout::Tabs(FItemList, FStartIndex, band, all)) {
        const TSwitchDataItem& item = FItemList[std::size_t(t.index)];
        const bool current = item.SDIName == FCurrentName;
        dc.setPen(border);
        dc.setBrush(gfx::Brush::solid(color(current ? "TABHIGHLIGHTCOLOR_BG" : "TABCOLOR")));
        // The lower edge lies 20 below the band, so only the upper corners show.
        dc.roundRect({t.rect.left, t.rect.top, t.rect.right, t.rect.bottom + 20}, 13, 13);
        dc.setTextColor(color(current ? "TABHIGHLIGHTCOLOR_FG" : "TABCOLOR_FG"));
        gfx::Rect text = t.rect;
        dc.drawText(item.SDIName, text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
    }
    // For an empty list starting at 0 the range calculation gives an end of 0; this sets it to -1,
    // matching Count() - 1.
    if (all)
        FEndIndex = Count() - 1;
    // Comes last because the buttons' state depends on the final start and end index.
    UpdateScrollButtons();
}

// ---- TGPSectorSwitchBar ------------------------------------------------------------------------

void TGPSectorSwitchBar::OnInitialize() {
    Thread().check();
    TGPSwitchBar::OnInitialize();
    // Creation order runs inwards from the right edge, so the three right buttons read 左, 右, x on
    // screen.
    auto* close = NewTextButton("x", 4, "TEXT", false);
    close->Clicked = [this](TGPVirtualControl*, gfx::Point) { CloseCurrent(); };
    FBtnRight = NewTextButton("右", 4, "TEXT", false);
    FBtnRight->Clicked = [this](TGPVirtualControl*, gfx::Point) { ShowNext(); };
    FBtnLeft = NewTextButton("左", 4, "TEXT", false);
    FBtnLeft->Clicked = [this](TGPVirtualControl*, gfx::Point) { ShowPrior(); };
    FBtnShrink = NewTextButton("开", 4, "TEXT", true);
    FBtnShrink->Clicked = [this](TGPVirtualControl*, gfx::Point) { ToggleSectorTrees(); };
    PlaceButtons();
}

void TGPSectorSwitchBar::CloseCurrent() {
    Thread().check();
    // The last tab cannot be closed, so the list still has an entry after the deletion below.
    if (Count() < 2)
        return;
    const int cur = GetIndexByName(FCurrentName);
    if (cur >= 0) {
        DeleteItem(cur);
        // The left neighbour becomes current: closing tab 2 selects tab 1. Closing tab 0 gives
        // max(-1, 0) = 0, the tab that followed it.
        FCurrentName = FItemList[std::size_t(std::max(cur - 1, 0))].SDIName;
    } else {
        FCurrentName = FItemList.front().SDIName;
    }
    OnSelItem(FCurrentName);
    Repaint();
}

// Works only while tabs are hidden on the left, the same condition that enables the button. It
// moves the current tab, and the next paint scrolls if that tab is out of view.
void TGPSectorSwitchBar::ShowPrior() {
    Thread().check();
    if (FStartIndex > 0) {
        ModifyCurrent(-1);
        Repaint();
    }
}

void TGPSectorSwitchBar::ShowNext() {
    Thread().check();
    if (FEndIndex < Count() - 1) {
        ModifyCurrent(1);
        Repaint();
    }
}

void TGPSectorSwitchBar::ToggleSectorTrees() {
    widgets::TGraphicsFrame* f = ParentFrame();
    widgets::TGraphicsObject* page = f ? f->GetCurPage() : nullptr;
    if (!page)
        return;
    std::vector<widgets::THQBaseWidget*> trees;
    widgets::TGraphicsFrameEx::GetPageWidget(page, widgets::kWidgetSectorTree, trees);
    bool shown = false;
    for (widgets::THQBaseWidget* t : trees) {
        // Each tree is flipped on its own and then asked again for its state; with several trees
        // the last one decides the button's text.
        t->FireSetVisible(!t->SelfVisible());
        shown = t->SelfVisible();
    }
    if (trees.empty())
        return;
    // The button names what the next click does, at once.
    FBtnShrink->Text = shown ? "关" : "开";
    Repaint();
}

void TGPSectorSwitchBar::UpdateScrollButtons() {
    Thread().check();
    // The buttons are tested for null because the base class paints through this method whether or
    // not they have been created.
    if (FBtnLeft)
        FBtnLeft->SetEnable(FStartIndex > 0);
    if (FBtnRight)
        FBtnRight->SetEnable(FEndIndex < Count() - 1);
}

bool TGPSectorSwitchBar::SetCode(const quotedata::CodeData& Code, bool) {
    Thread().check();
    const std::string name = Code.GetSectorName();
    // Count() + 1 lies past the end, so a new sector is appended; a known one stays in place and
    // merely becomes current. OnSelItem is not called, so the incoming code is not sent out again.
    AddItem(Count() + 1, name, "", name);
    FCurrentName = name;
    Repaint();
    return false;
}

void TGPSectorSwitchBar::OnShortKey() {
    THQBaseWidget::OnShortKey();
    const int cur = GetIndexByName(FCurrentName);
    if (Count() < 2 || cur < 0)
        return;
    // Wraps around: with three tabs, index 2 leads to (2 + 1) % 3 = 0.
    FCurrentName = FItemList[std::size_t((cur + 1) % Count())].SDIName;
    Repaint();
}

void TGPSectorSwitchBar::OnSelItem(const std::string& AName) {
    quotedata::CodeData code{};
    code.t = 2;
    code.SetSectorName(AName);
    // The flag is a member, so a bad report id is traced once per bar and not at every selection.
    if (widgets::THQBaseWidget* w = WidgetByIDText(ParentFrame(), FReportID, &m_bBadReportIDLogged))
        w->FireSetCode(code, false);
}

// ---- TGPSectorToolBar --------------------------------------------------------------------------

void TGPSectorToolBar::OnInitialize() {
    Thread().check();
    TGPSwitchBar::OnInitialize();
    // A tree id that is no number names no widget, so no "more" button.
    const std::optional<std::int64_t> id = platform::text::parseInt64(FSectorTreeID);
    widgets::TGraphicsFrame* f = ParentFrame();
    // The button is made only if the tree widget can be found at this moment; FBtnMore otherwise
    // stays null and the right arrow takes the outermost slot.
    if (f && f->FindWidget(std::uint32_t(id && *id > 0 && *id <= 0xFFFFFFFFll ? *id : 0))) {
        FBtnMore = NewTextButton(kGlyphDown, 20, "SHRINKARROW_COLOR", false);
        FBtnMore->Clicked = [this](TGPVirtualControl*, gfx::Point) { ShowSectorTree(); };
    }
    FBtnRight = NewTextButton(kGlyphRight, 20, "SHRINKARROW_COLOR", false);
    FBtnRight->Clicked = [this](TGPVirtualControl*, gfx::Point) {
        ModifyCurrent(1);
        Repaint();
    };
    FBtnLeft = NewTextButton(kGlyphLeft, 20, "SHRINKARROW_COLOR", false);
    FBtnLeft->Clicked = [this](TGPVirtualControl*, gfx::Point) {
        ModifyCurrent(-1);
        Repaint();
    };
    PlaceButtons();
}

void TGPSectorToolBar::ShowSectorTree() {
    Thread().check();
    // Starts as true to keep the lookup silent about a bad id.
    bool logged = true;
    if (widgets::THQBaseWidget* w = WidgetByIDText(ParentFrame(), FSectorTreeID, &logged))
        w->FireSetVisible(true);
}

void TGPSectorToolBar::OnInitializeShow() {
    TGPSwitchBar::OnInitializeShow();
    RebuildItems();
}

// Any type of change rebuilds the tabs, since the user's sectors may be among them in both modes.
void TGPSectorToolBar::OnUserConfigChange(std::uint32_t dwType) {
    Thread().check();
    TGPSwitchBar::OnUserConfigChange(dwType);
    RebuildItems();
    Repaint();
}

// In user mode the tabs are the user's sectors alone; otherwise they follow the configured list,
// with its placeholders expanded in place. AddItem drops repeats, so a name found in several
// sources stays where it came first.
void TGPSectorToolBar::RebuildItems() {
    Thread().check();
    ClearItems();
    auto add = [this](const std::string& n) { AddItem(-1, n, "", n); };
    auto addUser = [&] {
        for (const std::string& n : UserSectorNames(ParentFrame()))
            add(n);
    };
    if (FIsUserSector) {
        addUser();
        return;
    }
    for (const std::string& e : platform::text::splitDelimited(FItems)) {
        // Two brackets and at least two characters inside make a placeholder, so "[a]" with its 3
        // characters is taken as a sector name. An unknown placeholder adds nothing.
        if (e.size() >= 4 && e.front() == '[' && e.back() == ']') {
            if (platform::text::asciiEqualNoCase(e, "[UserSector]"))
                addUser();
            else if (platform::text::asciiEqualNoCase(e, "[HisSector]"))
                for (const std::string& h : FHisSector)
                    add(h);
            continue;
        }
        add(e);
    }
}

void TGPSectorToolBar::SetCurrentName(const std::string& Value) {
    Thread().check();
    TGPSwitchBar::SetCurrentName(Value);
    const bool user = IsUserSectorName(ParentFrame(), FCurrentName, false);
    if (user != FIsUserSector) {
        // Set before the rebuild, which reads it to choose the source of the tabs. A change within
        // the same kind of sector keeps the tabs as they are.
        FIsUserSector = user;
        RebuildItems();
    }
}

bool TGPSectorToolBar::SetCode(const quotedata::CodeData& Code, bool) {
    Thread().check();
    const std::string name = Code.GetSectorName();
    if (name.empty())
        return false;
    // Must come before the search below: it may switch the mode and rebuild the tabs, and the new
    // sector has to be looked up in the resulting list.
    SetCurrentName(name);
    if (!IsUserSectorName(ParentFrame(), name, false) && GetIndexByName(name) < 0) {
        FHisSector.insert(FHisSector.begin(), name);
        if (FHisSector.size() > kHistoryLimit) {
            // The oldest entry's tab goes first, because its name is read from the history entry
            // erased next.
            DeleteItem(GetIndexByName(FHisSector[kHistoryLimit]));
            FHisSector.erase(FHisSector.begin() + kHistoryLimit);
        }
        // Puts the new tab just before the previously newest one: with history B, C and tabs X, B,
        // C, adding A finds B at 1 and gives X, A, B, C. Without an older entry, -1 appends.
        const int before = FHisSector.size() > 1 ? GetIndexByName(FHisSector[1]) : -1;
        AddItem(before, name, "", name);
    }
    Repaint();
    return false;
}

void TGPSectorToolBar::OnSelItem(const std::string& AName) {
    widgets::TGraphicsFrame* f = ParentFrame();
    if (!f)
        return;
    // The page's code is emptied before the list runs, as for a double click in the sector tree.
    if (auto* page = dynamic_cast<widgets::THQBaseWidget*>(f->GetCurPage())) {
        quotedata::CodeData empty{};
        empty.Clear();
        page->StoreCode(empty);
    }
    RunStockList(f, AName);
}

// Changes only the arrows' colour and does not disable them; a click at an end is stopped by
// ModifyCurrent. With no tabs, both the count and the current index mark the right arrow as
// unable.
void TGPSectorToolBar::UpdateScrollButtons() {
    Thread().check();
    widgets::TColorMgrEx* cm = ColorMgr();
    auto color = [cm](const char* key) { return cm ? cm->GetColor(key) : gfx::Color(0); };
    const int cur = GetIndexByName(FCurrentName);
    if (FBtnLeft)
        FBtnLeft->SetTextColor(color(cur == 0 ? "SHRINKARROW_COLOR_UNABLE" : "SHRINKARROW_COLOR"));
    if (FBtnRight)
        FBtnRight->SetTextColor(
            color(Count() == 0 || cur == Count() - 1 ? "SHRINKARROW_COLOR_UNABLE" : "SHRINKARROW_COLOR"));
}

bool TGPSectorToolBar::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    widgets::TGraphicsFrame* f = ParentFrame();
    const gfx::Point p = WindowPoint2ClientPoint(ptMouse);
    const char* hint = nullptr;
    if (FBtnLeft && FBtnLeft->ControlRect().contains(p))
        hint = "前一个板块";
    else if (FBtnRight && FBtnRight->ControlRect().contains(p))
        hint = "后一个板块";
    else if (FBtnMore && FBtnMore->ControlRect().contains(p))
        hint = "更多板块";
    if (f) {
        if (hint) {
            // The old hint is taken down before the text changes. FHasShowHint records that this
            // bar raised a hint, so moving elsewhere on it does not hide one it never showed.
            if (FHasShowHint)
                f->SetShowHint(false);
            f->SetHintText(hint);
            f->SetShowHint(true);
            FHasShowHint = true;
        } else if (FHasShowHint) {
            f->SetShowHint(false);
            FHasShowHint = false;
        }
    }
    return TGPSwitchBar::OnMouseMove(uFlags, ptMouse);
}

std::string TGPSectorToolBar::HisSecortStr() const { return platform::text::joinDelimited(FHisSector); }

// A value that differs only in ASCII case keeps the present history. The tabs are not rebuilt
// here; the new history shows with the next RebuildItems.
void TGPSectorToolBar::SetHisSecortStr(const std::string& v) {
    Thread().check();
    if (!platform::text::asciiEqualNoCase(HisSecortStr(), v))
        FHisSector = platform::text::splitDelimited(v);
}

}  // namespace quotes::navigation
