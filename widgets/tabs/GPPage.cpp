/*
 * Holds a page's markets and current code, passes codes on to the frame and the children, and
 * saves and restores the page for undo. Both undo methods visit the same widgets through
 * WalkUndoOrder and match the records by widget id. Bit 1 of m_code.t says whether a code is set,
 * and readers of the current code depend on it.
 */
#include "widgets/tabs/GPPage.h"

#include "core/contracts/ISession.h"
#include "widgets/frame/GraphicsFrame.h"

#include <functional>

namespace widgets {

TGPPage::TGPPage() { SetNoDataObj(true); }

// Takes no code: it shows a message and leaves the related code empty whatever was passed.
void TGPPage::SetRelateCode(const std::string&) {
    ShowFrameMessage(m_pParentFrame,
                     "注意：页面元件无需也不能设置代码关联（relatecode），只需要起到一个代码通知的作用即可，即配置 "
                     "NotifyCode 属性。");
    FRelateCode.clear();
}

const char* TGPPage::PageTypeName(PageTypes t) {
    switch (t) {
        case PageTypes::ptMinute:
            return "ptMinute";
        case PageTypes::ptKLine:
            return "ptKLine";
        default:
            return "ptNone";
    }
}

std::string TGPPage::Markets() const {
    std::string s;
    for (const std::string& m : FAssocMarkets)
        s += m;
    return s;
}

void TGPPage::SetMarkets(const std::string& v) {
    Thread().check();
    FAssocMarkets.clear();
    std::size_t start = 0;
    // Splits at commas, strips leading spaces and drops empty pieces: "SH, SZ," gives "SH" and
    // "SZ". An empty string just clears the markets.
    while (start <= v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos)
            end = v.size();
        std::string piece = v.substr(start, end - start);
        piece.erase(0, piece.find_first_not_of(' ') == std::string::npos ? piece.size() : piece.find_first_not_of(' '));
        if (!piece.empty())
            FAssocMarkets.insert(piece);
        start = end + 1;
    }
}

std::string TGPPage::CurrentCode() const { return (m_code.t & 1) ? m_code.GetZelmCode() : std::string(); }

void TGPPage::SetCurrentCode(const std::string& v) {
    Thread().check();
    // Only the code bit is added, so a sector flag already set stays.
    m_code.t |= 1;
    m_code.SetZelmCode(v);
}

bool TGPPage::HasFocusedChild() const {
    const std::uint32_t id = m_pParentFrame ? m_pParentFrame->FocusedControlID() : 0;
    const TGraphicsObject* focused = id ? m_pParentFrame->GetGraphicsByID(id) : nullptr;
    // Starts at the focused object's parent, so focus on the page itself does not count.
    for (const TGraphicsObject* up = focused ? focused->Parent() : nullptr; up; up = up->Parent())
        if (up == this)
            return true;
    return false;
}

std::string TGPPage::CurrentName() const {
    const std::string code = CurrentCode();
    if (code.empty())
        return {};
    const ZrPtr<IZrSecurity> security =
        m_pParentFrame ? m_pParentFrame->GetSecurityByCode(code) : TGraphicsFrame::AppSecurityByCode(code);
    return security ? security->GetStockName() : std::string();
}

void TGPPage::FireSetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    // The frame learns of the code before the children receive it.
    if ((Code.t & 1) && m_pParentFrame)
        m_pParentFrame->ChangeCodeSector(Code.GetZelmCode());
    TContainerObject::FireSetCode(Code, ANotifyOnly);
}

namespace {

// Children before their container, recursively, the start object last.
void WalkUndoOrder(TGraphicsObject* obj, const std::function<void(THQBaseWidget&)>& f) {
    // Iterates over a copy of the child list, so a callback that changes the children does not
    // upset the loop.
    if (obj->IsContainer())
        if (auto* c = dynamic_cast<TContainerObject*>(obj))
            for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->Children()))
                WalkUndoOrder(child, f);
    if (auto* w = dynamic_cast<THQBaseWidget*>(obj))
        f(*w);
}

}  // namespace

void TGPPage::OnSavePageUndoData(TPageUndoData& data) {
    if (!FAssocMarkets.empty())
        data.m_strPageGroup = *FAssocMarkets.begin();
    data.m_nPageID = static_cast<std::int32_t>(ID());
    data.m_code = m_code;
    // Old records go first, so widgets that have since left the page leave nothing behind.
    data.FreeAllWidgetData();
    WalkUndoOrder(this, [&data](THQBaseWidget& w) {
        auto record = std::make_unique<TWidgetData>();
        w.OnSaveWidgetOperatorData(*record);
        data.m_lstPageWidgetData[std::to_string(w.ID())] = std::move(record);
    });
}

void TGPPage::OnLoadPageUndoData(TPageUndoData& data) {
    WalkUndoOrder(this, [&data](THQBaseWidget& w) {
        const auto it = data.m_lstPageWidgetData.find(std::to_string(w.ID()));
        // Widgets without a saved record keep their present state.
        if (it != data.m_lstPageWidgetData.end() && it->second)
            w.OnLoadWidgetOperatorData(*it->second);
    });
    const std::string code = data.m_code.GetZelmCode();
    if (!code.empty() && m_pParentFrame)
        if (auto* current = dynamic_cast<TGPPage*>(m_pParentFrame->GetCurPage()))
            current->SetCurrentCode(code);
    // Sent after the widgets are restored, so they receive the code with their saved state already
    // in place.
    FireSetCode(data.m_code, false);
}

}  // namespace widgets
