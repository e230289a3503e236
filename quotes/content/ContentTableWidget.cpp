/*
 * Shows a security's figures in a table and reacts to keys, wheel, mouse and code changes.
 * LoadTable is the centre: it builds the table for the current key, lays it out through
 * OnSizeChange and rebuilds the request list through PrepareRequest. It does not fill in the
 * figures; OnDataUpdate does that from the values ContentHost supplies, and PaintBkgnd draws them.
 * A new security passes SetCode or SetStrCode, where a fixed code may refuse it, and OnChangeCode
 * renews the request list only when the quote type differs.
 */
#include "quotes/content/ContentTableWidget.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "platform/gfx/Canvas.h"
#include "platform/text/Text.h"
#include "quotedata/UGPContentNewLoader.h"
#include "quotes/content/NameStripWidget.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/uColorMgrEx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>

namespace quotes::content {

namespace {

// Walks the node and all its descendants, attributes before children. Names may repeat in the
// result; LoadTable drops the repeats.
void CollectFontNames(const pugi::xml_node& n, std::vector<std::string>& names) {
    for (const pugi::xml_attribute& a : n.attributes())
        if (platform::text::asciiEqualNoCase(a.name(), "fontname") && *a.value())
            names.emplace_back(a.value());
    for (const pugi::xml_node& c : n.children())
        if (c.type() == pugi::node_element)
            CollectFontNames(c, names);
}

}  // namespace

TGPContentNew::~TGPContentNew() = default;

// An empty or unchanged key does nothing, so setting the same key again does not reload the table.
// FKey is stored before LoadTable, which reads it, and stays set even if no table has that key.
void TGPContentNew::SetKey(const std::string& v) {
    Thread().check();
    if (v.empty() || v == FKey)
        return;
    FKey = v;
    LoadTable();
}

std::string TGPContentNew::Keys() const {
    std::string out;
    for (const std::string& k : m_keys)
        out += (out.empty() ? "" : ",") + k;
    return out;
}

// Splits at commas without trimming: "A, B" gives "A" and " B". Blank input empties the list but
// leaves the current key and table alone.
void TGPContentNew::SetKeys(const std::string& v) {
    Thread().check();
    m_keys.clear();
    if (platform::text::trim(v).empty())
        return;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = v.find(',', from);
        m_keys.push_back(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    SetKey(m_keys.front());
}

void TGPContentNew::LoadTable() {
    Thread().check();
    const quotedata::TZrContentLoader* loader = ContentHost().Loader;
    if (FKey.empty() || !loader)
        return;
    const pugi::xml_node node = loader->GetTableNode(platform::text::asciiUpper(FKey));
    if (!node)
        return;  // a key without a table keeps the current one
    std::vector<std::string> names;
    CollectFontNames(node, names);
    // Find is asked before each Add, so a style named by many cells is loaded once.
    TZrFontStyles fonts;
    for (const std::string& name : names)
        if (!fonts.Find(name))
            fonts.Add(loader->GetFontStyleNode(platform::text::asciiUpper(name)), ColorMgr());
    m_table = TZrContentTable::Build(node, fonts, ColorMgr());
    // The new table has no layout yet, and a key change brings no size event of its own, so the
    // layout is run here.
    OnSizeChange();
    const TContentHost& host = ContentHost();
    const std::unique_ptr<IContentValues> sec =
        host.ValuesOf && (Code().t & 1) ? host.ValuesOf(Code().GetZelmCode()) : nullptr;
    PrepareRequest(sec.get());
}

// The list and the type are cleared first, so a call without a table or security leaves both
// empty, and the next OnChangeCode that has a security prepares them again.
void TGPContentNew::PrepareRequest(const IContentValues* sec) {
    m_DataList.clear();
    m_requestType.reset();
    if (!m_table || !sec)
        return;
    m_requestType = sec->StockType();
    for (const TZrContentCell* cell : m_table->DataCells())
        for (const std::string& name : cell->FGuidList)
            AddRequestIDs(m_DataList, *sec, name);
    // With a security given, id 1 is in the list even if the table has no data cells. It is added
    // only when the macros did not bring it.
    if (std::find(m_DataList.begin(), m_DataList.end(), 1) == m_DataList.end())
        m_DataList.push_back(1);
    ReInitDataListIndex();
    // A widget that follows another widget's code leaves the requests to it.
    if (!BeRelated())
        SetRequestMaster(true);
}

// The fixed code is applied last, so that the table is already built when the code is set. Bit 1
// of t must be set with it: the other methods test that bit before they ask for values.
void TGPContentNew::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    LoadTable();
    if (!FFixZelmCode.empty()) {
        quotedata::CodeData code{};
        code.t = 1;
        code.SetZelmCode(FFixZelmCode);
        THQBaseWidget::SetCode(code, false);
    }
}

bool TGPContentNew::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    // A fixed security ignores every other code.
    if (!FFixZelmCode.empty() && Code.GetZelmCode() != FFixZelmCode)
        return false;
    return THQBaseWidget::SetCode(Code, ANotifyOnly);
}

void TGPContentNew::SetStrCode(const std::string& AStrCode, bool ANotifyOnly) {
    Thread().check();
    if (!FFixZelmCode.empty() && AStrCode != FFixZelmCode)
        return;
    THQBaseWidget::SetStrCode(AStrCode, ANotifyOnly);
}

// The closing OnDataUpdate runs even when the quote type is unchanged, because the cells still
// hold the previous security's texts. If no values can be had, the old request list is kept.
void TGPContentNew::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    const TContentHost& host = ContentHost();
    const std::unique_ptr<IContentValues> sec =
        host.ValuesOf && (Code().t & 1) ? host.ValuesOf(Code().GetZelmCode()) : nullptr;
    // Another quote type may name other items.
    if (sec && (!m_requestType || *m_requestType != sec->StockType()))
        PrepareRequest(sec.get());
    OnDataUpdate(false);
}

bool TGPContentNew::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // Stored before the base call, which gets the point by reference and could change it.
    m_ptDown = ptMouse;
    return THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
}

bool TGPContentNew::OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonUp(uFlags, ptMouse);
    // A release within 2 pixels of the press on each axis is a click: (100, 50) to (102, 48)
    // counts, (103, 50) does not.
    const bool isClick = std::abs(ptMouse.x - m_ptDown.x) <= 2 && std::abs(ptMouse.y - m_ptDown.y) <= 2;
    if (!GetControlRect().contains(ptMouse) || !isClick)
        return handled;
    // A "test" parameter under the mouse takes precedence: its text is shown and the page jump
    // below is not tried.
    const std::string test = m_table ? m_table->GetParamText(TablePoint(ptMouse), "test") : std::string();
    if (!test.empty()) {
        if (m_pParentFrame)
            m_pParentFrame->MessageBox(test, "测试显示参数的值", 0);
        return handled;
    }
    if (!FFixZelmCode.empty() && FGotoPageOnClicked && GotoIntradayPage(FFixZelmCode))
        return true;
    return handled;
}

// Looks for the form in the cache, has the global command create it when absent, then looks again,
// since the new form is reached only through the cache. The result is true once a form is found,
// even if it has no frame to take the command.
bool TGPContentNew::GotoIntradayPage(const std::string& code) {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return false;
    auto form = zrCacheGet<widgets::IQuotesForm>(cache.get(), widgets::kQuotesFormKey);
    if (!form) {
        const auto command = zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey);
        if (!command)
            return false;
        command->CreateHQForm();
        form = zrCacheGet<widgets::IQuotesForm>(cache.get(), widgets::kQuotesFormKey);
        if (!form)
            return false;
    }
    const ZrPtr<IZrPage> pages = context->GetPages();
    const ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    if (pages && (!active || active->GetPageHandle() != form->GetFormHandle()))
        if (const ZrPtr<IZrChildPage> page = zrQuery<IZrChildPage>(form))
            pages->SetActivePage(page.get());
    if (widgets::IHQCommandFrame* frame = form->GetFrame())
        frame->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("Minute"))});
    return true;
}

// When no values can be had, the cells keep their present texts. The figures are drawn by
// PaintBkgnd, so the painted mark is cleared along with the invalidation.
void TGPContentNew::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    const TContentHost& host = ContentHost();
    if (!m_table || !host.ValuesOf || !(Code().t & 1))
        return;
    const std::unique_ptr<IContentValues> sec = host.ValuesOf(Code().GetZelmCode());
    if (!sec)
        return;
    m_table->OnDataUpdate(sec.get());
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// With the control at left 200, top 100, the frame point (250, 130) becomes (50, 30).
gfx::Point TGPContentNew::TablePoint(gfx::Point AFramePoint) const {
    const gfx::Rect r = GetControlRect();
    return {AFramePoint.x - r.left, AFramePoint.y - r.top};
}

void TGPContentNew::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // The frame paints a widget from (0, 0) of its own rectangle: the table
    // is laid out there, and frame points are moved into it.
    const gfx::Rect r = GetControlRect();
    if (m_table)
        m_table->SetRect({0, 0, r.width(), r.height()}, FAutoFontSize, FManualFontSize, FManualFontSizeRate);
}

// 38 is Up and 40 is Down; both are consumed even with no keys to cycle. SetKey must come first
// because it rebuilds the request list that FireRequests is meant to serve, and OnDataUpdate then
// fills the new table with the values already at hand.
bool TGPContentNew::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (CharCode != 38 && CharCode != 40)
        return THQBaseWidget::OnKeyDown(CharCode, KeyData);
    if (m_keys.empty())
        return true;
    const std::string next = NextKey(m_keys, FKey, CharCode == 40);
    SetKey(next);
    if (m_pParentFrame)
        if (widgets::IHQNetAdapter* adapter = m_pParentFrame->GetNetAdapter())
            adapter->FireRequests(false, true);
    OnDataUpdate(false);
    return true;
}

bool TGPContentNew::OnMouseWheel(bool bUp) {
    if (!FManualFontSize || !CtrlKeyState || !CtrlKeyState())
        return THQBaseWidget::OnMouseWheel(bUp);
    // The steps multiply: two up take 1.0 to 1.21, and one down then gives 1.089. The rate is kept
    // in the widget, so OnSizeChange passes it on to tables loaded later.
    FManualFontSizeRate *= bUp ? 1.1 : 0.9;
    if (m_table)
        m_table->SetManualFontSizeRate(FManualFontSizeRate, FManualFontSize);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return true;
}

bool TGPContentNew::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnMouseMove(uFlags, ptMouse);
    m_hint = m_table ? m_table->GetParamText(TablePoint(ptMouse), "hint") : std::string();
    if (m_pParentFrame) {
        // The hint is switched off on every move, so leaving a cell with a hint hides it; the new
        // text is set before it is shown again.
        m_pParentFrame->SetShowHint(false);
        if (!m_hint.empty()) {
            m_pParentFrame->SetHintText(m_hint);
            m_pParentFrame->SetShowHint(true);
        }
    }
    return handled;
}

// The order matters: the fill would erase the table, and the border goes on top of the cells.
// Without a colour manager, colour 0 is used.
void TGPContentNew::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    (void)rcInvalidate;
    widgets::TColorMgrEx* cm = ColorMgr();
    dc.fillRect(rcRect, gfx::Brush::solid(cm ? cm->GetColor("BACKGD") : 0));
    if (m_table)
        m_table->Paint(dc, cm);
    const gfx::Pen previous = dc.setPen(gfx::Pen::solid(cm ? cm->GetColor("BORDER") : 0));
    const auto line = [&](gfx::Point a, gfx::Point b) {
        dc.moveTo(a);
        dc.lineTo(b);
    };
    const gfx::Rect& r = rcRect;
    if (m_borderType & 1)
        line({r.left, r.top}, {r.left, r.bottom});
    // The right and bottom edges lie outside the rectangle, hence the - 1: for right = 100 the
    // line is drawn at x = 99.
    if (m_borderType & 2)
        line({r.right - 1, r.top}, {r.right - 1, r.bottom});
    if (m_borderType & 4)
        line({r.left, r.top}, {r.right, r.top});
    if (m_borderType & 8)
        line({r.left, r.bottom - 1}, {r.right, r.bottom - 1});
    dc.setPen(previous);
}

}  // namespace quotes::content
