/*
 * Turns a security's quote fields into the texts and colours of a heading strip, paints them, and
 * shows a hint while the mouse is on the exchange markers. Code and data changes fetch values
 * through the factory held in ContentHost and store the results in members, from which PaintBkgnd
 * draws. Painting also records where the markers landed; mouse handling tests that rectangle, so a
 * hint needs a paint first. The hint texts come from a file read on first show.
 */
#include "quotes/content/NameStripWidget.h"

#include "platform/paths/Paths.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>

namespace quotes::content {

TContentHost& ContentHost() {
    static TContentHost host;
    return host;
}

// Ids already in `list` stay in front, and 0 counts as no id. With a list of {5}, a dictionary id
// of 7 and ItemIDs of 7, 0 and 9, the result is {5, 7, 9}.
void AddRequestIDs(std::vector<std::int32_t>& list, const IContentValues& sec, const std::string& name) {
    const auto add = [&](std::int32_t id) {
        if (id != 0 && std::find(list.begin(), list.end(), id) == list.end())
            list.push_back(id);
    };
    if (const auto& fieldID = widgets::FrameGlobals().FieldIDByName)
        add(fieldID(name));
    for (const std::int32_t id : sec.ItemIDs(name))
        add(id);
}

// ShowAt was given this object's address as the hint's owner, so the hint is closed before that
// address goes stale.
TShortNameCodeCtl::~TShortNameCodeCtl() {
    if (m_pParentFrame)
        m_pParentFrame->CloseHintOf(this);
}

// Null when no factory is set or the lowest bit of the code's `t` is clear; callers must test for
// it before reading fields.
std::unique_ptr<IContentValues> TShortNameCodeCtl::Values() const {
    const TContentHost& host = ContentHost();
    if (!host.ValuesOf || !(Code().t & 1))
        return nullptr;
    return host.ValuesOf(Code().GetZelmCode());
}

void TShortNameCodeCtl::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // A path given to SetHintFile wins over the installed file, so it has to be set before this
    // runs.
    std::filesystem::path file = m_hintFile;
    if (file.empty())
        file = platform::paths::findEtcFile("HQ/HQHint.xml").value_or(std::filesystem::path());
    if (!file.empty())
        m_LstHints = LoadHints(file);
}

void TShortNameCodeCtl::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    const std::unique_ptr<IContentValues> sec = Values();
    if (!sec)
        return;
    m_texts.name = sec->StockName();
    m_texts.code = sec->StockCode();
    m_StockType = sec->StockType();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TShortNameCodeCtl::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    const std::unique_ptr<IContentValues> sec = Values();
    // Cleared first: without values, or with one of the three formats lacking, PaintBkgnd stops
    // after the base background.
    m_hasFormats = false;
    if (sec) {
        const auto number = [&](const char* name) { return sec->HasItem() ? sec->Number(name) : 0.0; };
        const double price = number("NewPrice"), change = number("Change"), percent = number("ChangeRangeByPercent");
        const auto p = sec->ColumnFormat("NewPrice", price);
        const auto c = sec->ColumnFormat("Change", change);
        const auto r = sec->ColumnFormat("ChangeRangeByPercent", percent);
        m_hasFormats = p && c && r;
        m_texts.price = p.value_or("");
        m_texts.change = SignedText(c.value_or(""), change);
        m_texts.percent = SignedText(r.value_or(""), percent);
        const TContentHost& host = ContentHost();
        m_texts.markers = host.MarkerText ? host.MarkerText(*sec, number("SecurityPreName")) : std::string();
        // The format's colours; a price of 0 compares with itself (the level colour).
        m_colors.price =
            (price == 0 ? sec->ColumnColorAgainst("NewPrice", 0, 0) : sec->ColumnColor("NewPrice", price)).value_or(0);
        m_colors.change = sec->ColumnColor("Change", change).value_or(0);
        m_colors.percent = sec->ColumnColor("ChangeRangeByPercent", percent).value_or(0);
    }
    if (widgets::TColorMgrEx* cm = ColorMgr()) {
        m_colors.name = cm->GetColor("MA2");
        m_colors.code = cm->GetColor("MA5");
        m_colors.marker = cm->GetColor("SECURITYPRENAME");
    }
    OnSizeChange();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TShortNameCodeCtl::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnMouseMove(uFlags, ptMouse);
    const gfx::Rect r = GetControlRect();
    // m_PreNameRect is relative to the strip, so the mouse point is made relative too: with the
    // strip at (100, 50), a mouse at (130, 60) is tested as (30, 10).
    const gfx::Point client{ptMouse.x - r.left, ptMouse.y - r.top};
    const std::string before = m_shownHint.text;
    if (!m_PreNameRect.isEmpty() && m_PreNameRect.contains(client))
        m_shownHint = GetHintText(m_texts.markers, m_StockType, m_LstHints);
    else
        m_shownHint = {};
    if (!m_pParentFrame)
        return handled;
    if (m_shownHint.text.empty()) {
        m_pParentFrame->CloseHintOf(this);
        return handled;
    }
    // The frame's hint window hangs below the strip's left edge; a move
    // inside the markers leaves it as it is.
    widgets::IFrameHint* hint = m_pParentFrame->FrameHint();
    if (hint && (!m_pParentFrame->HintShownBy(this) || before != m_shownHint.text)) {
        // With the strip's lower left corner at (400, 80) on the screen and a hint height of 80,
        // the window spans 400 to 650 across and 80 to 160 down.
        const gfx::Point at = m_pParentFrame->Host()->ClientToScreen({r.left, r.bottom});
        hint->ShowAt({at.x, at.y, at.x + kHintWidth, at.y + m_shownHint.height}, m_shownHint.text, this);
    }
    return handled;
}

void TShortNameCodeCtl::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    // Reset before the early return, so a strip that paints no texts keeps no area that would
    // still raise a hint.
    m_PreNameRect = {};
    if (!m_hasFormats)
        return;
    const StripLayout l = PaintStrip(dc, rcRect, FIsReturn, m_texts, m_colors);
    m_PreNameRect = l.markers.offset(-rcRect.left, -rcRect.top);
}

}  // namespace quotes::content
