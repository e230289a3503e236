/*
 * Adjusts the price pane's data for ex-rights events in two ways that share one set of buttons and
 * end in the data object's SetHQAFInfo. The chart-wide mode in FAuthority goes through
 * ApplyAuthority, which sets every button alike; with that mode at 0, a click in OnClickedButton
 * picks one button as the anchor and sends its date. RecalcAllDrawData makes the buttons when
 * there are none and then places them on the visible bars. They last until the security changes or
 * the add-in goes, so the pressed, direction and master flags held in the buttons are the only
 * record of an anchored adjustment.
 */
#include "quotes/charts/addins/UKLineFQuanAddin.h"

#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "widgets/UGdiMgr.h"
#include "widgets/uColorMgrEx.h"

#include <cmath>

namespace quotes::charts::addins {

namespace {

constexpr std::uint16_t kKeySpace = 32;

bool IsFQButton(const widgets::TGPVirtualControl* c) { return dynamic_cast<const TGPFQButton*>(c) != nullptr; }

// Dates travel as doubles, so the value is rounded before it is split: 20240105 gives 2024, then
// 202401 % 100 = 1, then 5, printed as "2024-01-05".
std::string HyphenDate(double d) {
    const long v = std::lround(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", v / 10000, v / 100 % 100, v % 100);
    return buf;
}

}  // namespace

TGPFQButton::TGPFQButton(widgets::TGraphicsObject* AOwner) : TGPButton(AOwner) { SetShowHandCursor(true); }

void TGPFQButton::Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    TGPButton::Draw(dc, rcRect, rcInvalidate);
    // These colours apply when there is no colour manager or it lacks the slot.
    gfx::Color colour = FIsDown ? 0x5252FF : 0xC0C0C0;
    if (m_ColorMgr)
        if (const gfx::Color* slot = m_ColorMgr->colorSlot(FIsDown ? "HQC_QUAN_DOWN" : "HQC_QUAN"))
            colour = *slot;
    dc.setTextColor(colour);
    dc.setBkMode(gfx::BkMode::Transparent);
    if (FDefFont)
        dc.setFont(*FDefFont);
    dc.textOut(FControlRect.left, FControlRect.top, Glyph());
}

// Each button's Clicked handler captures this add-in, so the buttons must not outlive it.
TKLineFQuanAddin::~TKLineFQuanAddin() { ClearButtons(); }

bool TKLineFQuanAddin::OnKeyDown(std::uint16_t CharCode, int) {
    // The mode runs 0, 1, 2 and back to 0; any other value also goes to 0.
    if (CharCode == kKeySpace)
        SetKLineAuthority(KLineAuthority() == 0 ? 1 : KLineAuthority() == 1 ? 2 : 0);
    // The pane still handles the key.
    return false;
}

bool TKLineFQuanAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return false; }
bool TKLineFQuanAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return false; }

// The buttons carry the old security's dates. Emptying the list is also what lets CreateButtons
// build new ones, as it does nothing while buttons exist.
void TKLineFQuanAddin::OnChangeCode() {
    FThread.check();
    TKLineAddinEx::OnChangeCode();
    ClearButtons();
}

void TKLineFQuanAddin::RecalcAllDrawData() {
    FThread.check();
    TKLineAddinEx::RecalcAllDrawData();
    // Creation comes first: new buttons are hidden and have no place until RepositionButtons gives
    // them one.
    CreateButtons();
    RepositionButtons();
}

void TKLineFQuanAddin::SetAuthority(int value) {
    FThread.check();
    FAuthority = value;
    ApplyAuthority();
    UpdateToolBarStatus();
    Refresh(false);
}

// Mode 1 is backward, 2 forward, and anything else none. Each button's flags are overwritten, so
// an anchor chosen by a click is lost here. The date sent is 0 because a chart-wide mode has no
// anchor. Without a data object nothing changes, neither the buttons nor the mode.
void TKLineFQuanAddin::ApplyAuthority() {
    FThread.check();
    IKLineDataSource* d = Data();
    if (!d)
        return;
    const std::int32_t mode = FAuthority == 1 ? kAFBackward : FAuthority == 2 ? kAFForward : kAFNone;
    for (TGPFQButton* b : m_lstButtons) {
        b->SetIsDown(FAuthority == 1 || FAuthority == 2);
        b->SetBackFQuan(FAuthority != 2);
        b->SetMasterButton(false);
    }
    if (FAuthority == 1 || FAuthority == 2)
        d->SetHQAFInfo(true, mode, 0);
    else
        d->SetHQAFInfo(false, kAFNone, 0);
}

void TKLineFQuanAddin::ClearButtons() {
    FThread.check();
    FreeControls(IsFQButton);
    // The list holds plain pointers, so it is emptied together with the controls they point to.
    m_lstButtons.clear();
}

void TKLineFQuanAddin::CreateButtons() {
    IKLineDataSource* d = Data();
    widgets::TGraphicsObject* parent = ParentObject();
    if (!m_lstButtons.empty() || !d || !parent)
        return;
    // The item is prepared before its series is read. The dates are then copied, so the loop does
    // not depend on the series' storage while it calls the data object for tool-tips.
    d->Prepare(kItemExRights, {});
    const std::vector<double> events(d->Series(kItemExRights).begin(), d->Series(kItemExRights).end());
    // With no event beyond entry 0 the list stays empty, and the next recalculation looks again.
    if (events.size() <= 1)
        return;
    const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(4);
    // Entry 0 is not an event of its own.
    for (std::size_t i = 1; i < events.size(); ++i) {
        auto* b = new TGPFQButton(parent);
        b->SetVisible(false);
        b->Clicked = [this](widgets::TGPVirtualControl* s, gfx::Point pt) { OnClickedButton(s, pt); };
        if (font)
            b->SetDefFont(*font);
        b->SetBackFQuan(FAuthority != 2);
        b->SetIsDown(FAuthority != 0);
        b->SetDate(events[i]);
        b->SetTooltip(HyphenDate(events[i]) + "\r" + d->TextByCycle(kItemExRights, events[i]));
        m_lstButtons.push_back(b);
    }
    // Brings the new buttons in line with the current mode and sends that mode to the data object
    // again.
    ApplyAuthority();
}

void TKLineFQuanAddin::RepositionButtons() {
    TGPKLine* k = PricePane();
    IKLineDataSource* d = Data();
    if (!HadSetData() || !k || !d || d->BarCount() == 0)
        return;
    const TKLineCycleLogic& vc = k->GetVCKLine();
    const int start = vc.StartCycle();
    const int last = start + vc.GetViewedKLineCount() - 1;
    // The view may reach past the last bar, so its end is clamped: start 90 with 50 bars viewed
    // ends at 139, but with 120 bars in all the date of bar 119 is used.
    const int first = d->BarDate(start), lastDate = d->BarDate(last < d->BarCount() ? last : d->BarCount() - 1);
    for (TGPFQButton* b : m_lstButtons) {
        const long date = std::lround(b->Date());
        if (date < first || date > lastDate) {
            b->SetVisible(false);
            continue;
        }
        const int c = d->CycleByDate(static_cast<std::int32_t>(date), true);
        const int x = vc.Logic2Window({static_cast<double>(c), 0}).x;
        // With x = 200 and a half bar of 4 the box starts at 199 and ends at 214; its height is
        // fixed at 10 to 25.
        const int left = x + vc.HalfKLine() - 5;
        b->SetRect({left, 10, left + 15, 25});
        b->SetVisible(true);
    }
}

// Walks from the back of the list, which relies on the events being in ascending date order: the
// first button not later than S becomes the anchor, and only that one sends a date. With buttons
// of 2019, 2021 and 2023 and S = 2021, the 2023 button is released, 2021 becomes the master and
// 2019 is pressed too.
void TKLineFQuanAddin::ForwardFrom(const TGPFQButton& S) {
    bool anchored = false;
    for (auto it = m_lstButtons.rbegin(); it != m_lstButtons.rend(); ++it) {
        TGPFQButton* b = *it;
        b->SetIsDown(false);
        b->SetMasterButton(false);
        b->SetBackFQuan(true);
        if (b->Date() <= S.Date()) {
            b->SetIsDown(true);
            b->SetBackFQuan(false);
            if (!anchored) {
                anchored = true;
                b->SetMasterButton(true);
                if (IKLineDataSource* d = Data())
                    d->SetHQAFInfo(false, kAFForward, static_cast<double>(std::lround(b->Date())));
            }
        }
    }
}

void TKLineFQuanAddin::OnClickedButton(widgets::TGPVirtualControl* Sender, gfx::Point) {
    auto* S = dynamic_cast<TGPFQButton*>(Sender);
    // A chart-wide mode rules while it is on.
    if (!S || FAuthority != 0)
        return;
    // Finds the direction in force. One pressed backward button settles it as backward; forward
    // needs all pressed buttons to be forward. With none pressed, anyDown stays false and the
    // click starts a new backward adjustment.
    bool anyDown = false, backward = true;
    for (const TGPFQButton* b : m_lstButtons) {
        if (!b->IsDown())
            continue;
        anyDown = true;
        if (b->BackFQuan()) {
            backward = true;
            break;
        }
        backward = false;
    }
    IKLineDataSource* d = Data();
    // Repeated clicks on one button step through three states: backward from it, forward from it,
    // then none. The master flag tells such a repeat from a click on another button, which moves
    // the anchor and keeps the direction.
    if (S->MasterButton()) {
        if (S->IsDown() && S->BackFQuan()) {
            ForwardFrom(*S);
        } else if (S->IsDown()) {
            for (TGPFQButton* b : m_lstButtons) {
                b->SetIsDown(false);
                b->SetMasterButton(false);
                b->SetBackFQuan(true);
            }
            if (d)
                d->SetHQAFInfo(false, kAFNone, 0);
        }
    } else if (!anyDown || backward) {
        // Backward presses S and the later buttons, the mirror of ForwardFrom, so this walk runs
        // from the front and the first button not earlier than S is the anchor.
        bool anchored = false;
        for (TGPFQButton* b : m_lstButtons) {
            b->SetIsDown(false);
            b->SetMasterButton(false);
            if (b->Date() >= S->Date()) {
                b->SetIsDown(true);
                if (!anchored) {
                    anchored = true;
                    b->SetMasterButton(true);
                    if (d)
                        d->SetHQAFInfo(false, kAFBackward, static_cast<double>(std::lround(b->Date())));
                }
            }
        }
    } else {
        ForwardFrom(*S);
    }
    Refresh(false);
}

}  // namespace quotes::charts::addins
