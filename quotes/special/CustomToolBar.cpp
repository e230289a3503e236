/*
 * Shows the sub-sectors of the sector FSectorName as a row of toggle buttons and passes the chosen
 * one to the associated F7 report. Each sector-list update rebuilds the row and restores the
 * selection by name, or picks the first sub-sector. Buttons that do not fit are hidden and offered
 * in a pop-up menu, whose choice goes to the frame as a command and not to the report. FCurSector
 * is the state shared by clicks, menu choices and rebuilds.
 */
#include "quotes/special/CustomToolBar.h"

#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "quotedata/uZrHQUtils.h"
#include "quotes/special/SpecialListWidgets.h"
#include "quotes/special/SpecialServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::special {

namespace {
constexpr std::uint16_t kVkTab = 9;
}  // namespace

// The toggle is set last because OnButtonClicked, bound as Clicked in RebuildButtons, clears the
// toggles of the whole row; set earlier, it would be lost there.
void TGPCustomToolBarButton::OnClicked(::widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) {
    TGPToolBarButton::OnClicked(Sender, ptMouse);
    SetToggle(true);
}

TGPCustomToolBar::~TGPCustomToolBar() {
    *m_alive = false;
    // The callback refers to this toolbar and the request may have other holders, so it is
    // detached here. The token covers any copy of the callback that remains.
    if (m_iSectorListRequest)
        m_iSectorListRequest->SetOnUpdateSector(nullptr);
}

void TGPCustomToolBar::OnInitialize() {
    Thread().check();
    TGPToolBar::OnInitialize();
    const auto& mgr = SpecialServices().F7DataMgr;
    // The request is taken and bound once. A repeated initialisation keeps it and merely fires it
    // again below.
    if (!m_iSectorListRequest && mgr) {
        m_iSectorListRequest = mgr->GetSectorListRequest();
        if (m_iSectorListRequest) {
            std::weak_ptr<bool> alive = m_alive;
            m_iSectorListRequest->SetOnUpdateSector([this, alive](bool bUpdate) {
                if (auto a = alive.lock(); a && *a && bUpdate)
                    RebuildButtons();
            });
        }
    }
    if (m_iSectorListRequest)
        m_iSectorListRequest->FireRequest(0);
}

void TGPCustomToolBar::OnGlyphChange() {
    Thread().check();
    THQBaseWidget::OnGlyphChange();
    // Cleared first, so that when no associated report is found the toolbar does not go on using
    // an earlier one.
    m_F7ReportHandle = 0;
    if (auto found = GetAssocWidget("TGPF7DynamicReport"))
        for (::widgets::THQBaseWidget* w : *found)
            if (dynamic_cast<TGPF7DynamicReport*>(w)) {
                // The handle is kept in place of the pointer, as the report can be destroyed
                // independently of the toolbar. F7Report looks it up again at each use.
                m_F7ReportHandle = w->Handle();
                break;
            }
}

TGPF7DynamicReport* TGPCustomToolBar::F7Report() const {
    if (!m_F7ReportHandle)
        return nullptr;
    // A handle that now belongs to a widget of another class fails the cast and counts as no
    // report.
    return dynamic_cast<TGPF7DynamicReport*>(::widgets::FrameGlobals().Handles.Find(m_F7ReportHandle));
}

void TGPCustomToolBar::RebuildButtons() {
    Thread().check();
    const TSpecialServices& services = SpecialServices();
    ZrPtr<IZrSector> sector = services.ContextSector ? services.ContextSector(FSectorName) : nullptr;
    // An unknown sector leaves the present buttons in place, because nothing has been deleted yet.
    if (!sector)
        return;
    // The toolbar owns its buttons through raw pointers, so they are deleted before the vector is
    // cleared. The "more" button is deleted too and set to null, which makes ArrangeButtons create
    // it anew on the next overflow.
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn)
        delete b;
    m_arrToolBarBtn.clear();
    delete m_btnMore;
    m_btnMore = nullptr;
    bool toggled = false;
    const std::int32_t count = sector->GetSubSectorTotal();
    for (std::int32_t i = 0; i < count; ++i) {
        ZrPtr<IZrSector> sub = sector->GetSubSector(i);
        if (!sub)
            continue;
        auto* btn = new TGPCustomToolBarButton(this);
        // The captured pointer stays valid because the callback is stored in the very button it
        // points to.
        btn->Clicked = [this, btn](::widgets::TGPVirtualControl*, gfx::Point) { OnButtonClicked(btn); };
        btn->SetButtonType(controls::TBButtonType::btNormal);
        btn->SetBkStyle(controls::BkStyles::bsTransparent);
        btn->SetFillColor1(m_binNode.AttributeValue("fillcolor1").value_or(""));
        btn->SetFillColor2(m_binNode.AttributeValue("fillcolor2").value_or(""));
        btn->SetTextColorName(m_binNode.AttributeValue("textcolor").value_or(""));
        btn->SetCaption(sub->GetSectorName());
        btn->SetImageID(-1);
        // A provisional width; FitButtons replaces it with the measured one at the next paint.
        btn->SetFitWidth(kFitWidth);
        btn->SetVisible(true);
        btn->Command().Data.bToggle = true;
        btn->SetToggle(sub->GetSectorName() == FCurSector);
        toggled = toggled || btn->Toggle();
        m_arrToolBarBtn.push_back(btn);
    }
    // This runs after the loop because SetCurSector searches the finished row by caption. It also
    // clicks the button it finds, so the report receives the first sub-sector without any user
    // action.
    if (count > 0 && !toggled)
        if (ZrPtr<IZrSector> first = sector->GetSubSector(0))
            SetCurSector(first->GetSectorName());
    ArrangeButtons();
    Invalidate(false);
}

void TGPCustomToolBar::SetCurSector(const std::string& Value) {
    Thread().check();
    if (Value == FCurSector)
        return;
    // The name is kept even when no button carries it. A value set before the buttons exist is
    // thus picked up by RebuildButtons, which toggles the button of that name.
    FCurSector = Value;
    controls::TGPToolBarButton* target = nullptr;
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn) {
        b->SetToggle(false);
        if (b->Caption() == Value)
            target = b;
    }
    if (target) {
        target->SetToggle(true);
        // The simulated click takes the same path as a mouse click, so the report and the script
        // event follow a change made by code or property.
        target->OnClicked(target, {0, 0});
    }
}

void TGPCustomToolBar::OnButtonClicked(controls::TGPToolBarButton* button) {
    if (!button)
        return;
    TGPToolBar::OnButtonClicked(button);
    const std::string caption = button->Caption();
    FCurSector = caption;
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn)
        b->SetToggle(false);
    // Without a report neither the sector nor the script event is sent; only the toolbar's own
    // state changes.
    if (TGPF7DynamicReport* report = F7Report()) {
        report->SetF7SectorName(caption);
        if (!FS_doCommand.empty()) {
            const TSpecialServices& services = SpecialServices();
            ZrPtr<IZrSector> sector = services.ContextSector ? services.ContextSector(caption) : nullptr;
            std::string ignored;
            // The script receives the toolbar's handle, the caption and the sector's type, or 0
            // when the sector cannot be found. Its result is dropped.
            DoEvent(FS_doCommand,
                    {quotedata::ScriptInteger(Handle()), quotedata::ScriptString(caption),
                     quotedata::ScriptInteger(sector ? sector->GetSectorType() : 0)},
                    ignored);
        }
    }
    UpdateAllToolBarStatus();
    Invalidate(false);
}

void TGPCustomToolBar::FitButtons(gfx::Canvas& dc) {
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(4)) {
        gfx::ScopedFont font(dc, *f);
        // The 15 added to the text width leaves room around the caption: a text 48 wide gives a
        // button of 63. Without font 4 the previous widths stay.
        for (controls::TGPToolBarButton* b : m_arrToolBarBtn)
            b->SetFitWidth(dc.textExtent(b->Caption()).cx + 15);
    }
}

void TGPCustomToolBar::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    // Text can only be measured with a canvas, so widths are settled while painting. Arranging has
    // to follow before the base class paints, or the buttons would keep positions from the old
    // widths.
    FitButtons(dc);
    ArrangeButtons();
    TGPToolBar::PaintBkgnd(dc, rcRect, rcInvalidate);
}

void TGPCustomToolBar::ArrangeButtons() {
    const int h = GetControlRect().height();
    // Room for the "more" button is held back even when every button fits.
    const int limit = GetControlRect().width() - kMoreRoom;
    int x = 0;
    m_bOverflow = false;
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn) {
        // After the first button that does not fit, all later ones are hidden too, which keeps the
        // visible ones an unbroken run from the start. With a limit of 200 and widths 80, 90, 60
        // and 20, the first two end at 170, the third would reach 230, and the fourth is hidden
        // although it would fit.
        if (m_bOverflow || x + b->FitWidth() > limit) {
            m_bOverflow = true;
            b->SetVisible(false);
            b->SetRect({});
            continue;
        }
        b->SetVisible(true);
        b->SetRect({x, 0, x + b->FitWidth(), h});
        x += b->FitWidth();
    }
    if (m_bOverflow) {
        if (!m_btnMore) {
            m_btnMore = new controls::TGPToolBarButton(this);
            m_btnMore->SetCaption(" 更多...");
            m_btnMore->SetImageID(-1);
            m_btnMore->Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { OnMoreClicked(); };
        }
        BuildMoreMenu();
        // The button begins 5 past the last visible one and is 40 wide: x = 170 gives 175 to 215.
        m_btnMore->SetRect({x + 5, 0, x + 45, h});
        m_btnMore->SetVisible(true);
    } else if (m_btnMore) {
        m_btnMore->SetVisible(false);
    }
}

void TGPCustomToolBar::BuildMoreMenu() {
    m_moreMenu.clear();
    int tag = 0;
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn)
        if (!b->Visible()) {
            ::widgets::TMenuItem item;
            // Commands count from 1, because OnMoreClicked treats 0 as no choice.
            item.Command = ++tag;
            item.Caption = b->Caption();
            item.Checked = b->Caption() == FCurSector;
            m_moreMenu.push_back(std::move(item));
        }
}

void TGPCustomToolBar::OnMoreClicked() {
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (!frame || !frame->Host() || !m_btnMore)
        return;
    // Built again just before it opens, so the check mark follows a sector chosen since the last
    // arrangement.
    BuildMoreMenu();
    const gfx::Rect abs = ClientRect2WindowRect(m_btnMore->ControlRect());
    const int chosen = frame->Host()->PopupMenu(m_moreMenu, frame->Host()->ClientToScreen({abs.left, abs.bottom}));
    for (const ::widgets::TMenuItem& item : m_moreMenu)
        if (item.Command == chosen && chosen != 0) {
            ApplyMoreChoice(item.Caption);
            break;
        }
}

// The chosen sector has no visible button, so the whole row is left untoggled and FCurSector alone
// records the choice; the menu's check mark is drawn from it.
void TGPCustomToolBar::ApplyMoreChoice(const std::string& ACaption) {
    Thread().check();
    FCurSector = ACaption;
    for (controls::TGPToolBarButton* b : m_arrToolBarBtn)
        b->SetToggle(false);
    if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame()))
        frame->DoHQCommand("HQCMD_STOCKLIST", {ZrVariant(ACaption)});
    UpdateAllToolBarStatus();
    Invalidate(false);
}

bool TGPCustomToolBar::OnKeyDown(std::uint16_t CharCode, std::int32_t) {
    if (CharCode != kVkTab)
        return false;
    SwitchTabButton();
    return true;
}

void TGPCustomToolBar::SwitchTabButton() {
    Thread().check();
    const auto& buttons = m_arrToolBarBtn;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]->Toggle())
            continue;
        std::size_t next = i + 1;
        // Hidden buttons sit at the end of the row, so a hidden neighbour means the visible run is
        // over. With five buttons of which three are visible, Tab on the third goes back to the
        // first.
        if (next >= buttons.size() || !buttons[next]->Visible())
            next = 0;
        buttons[next]->OnClicked(buttons[next], {0, 0});
        // The click has changed the toggles, so going on with the loop could find the new button
        // and advance again. When no button is toggled, as after a choice from the menu, Tab
        // changes nothing.
        return;
    }
}

void RegisterCustomToolBar() {
    ::widgets::WidgetRegistry().RegisterWidgetClass("CUSTOMTOOLBAR", [] { return new TGPCustomToolBar; });
    using T = TGPCustomToolBar;
    core::rtti::TPublishedRegistry& classes = core::rtti::PublishedClasses();
    // The controls' start-up publishes the toolbar's own properties; a class
    // registered before is answered unchanged, so the order does not matter.
    classes.Register("TGPToolBar", "THQBaseWidget");
    // Writing CurSector goes through SetCurSector, so a changed value also clicks the matching
    // button, while SectorName and S_doCommand have plain setters of their own.
    core::rtti::TClassBuilder<T>(classes.Register("TGPCustomToolBar", "TGPToolBar"))
        .String(
            "SectorName", [](const T& t) { return t.SectorName(); },
            [](T& t, const std::string& v) { t.SetSectorName(v); })
        .String(
            "CurSector", [](const T& t) { return t.CurSector(); },
            [](T& t, const std::string& v) { t.SetCurSector(v); })
        .String(
            "S_doCommand", [](const T& t) { return t.S_doCommand(); },
            [](T& t, const std::string& v) { t.SetS_doCommand(v); });
}

}  // namespace quotes::special
