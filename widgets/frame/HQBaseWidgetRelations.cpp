// The widget base's code relations and data updates: related widgets share
// the head's data object and take its code changes and data updates,
// notified widgets take its code changes only; each pass reaches a widget
// once, through a visited set of the frame's.

#include "core/base/ZrTrace.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "quotedata/uZrHQUtils.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/DecimalText.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/frame/WidgetRegistry.h"

#include <functional>

namespace widgets {

namespace {

// A pass gets a visited set of its own and gives the frame's back when it
// ends, so a pass started inside another (from an OnDataUpdate, say) never
// empties the outer one's set: the outer pass still reaches each widget once.
class TPassScope {
public:
    // The frame's set swaps with the still empty outer_, so the pass starts with nobody visited.
    // The flag is held by reference, so the widget that starts a pass must outlive it.
    TPassScope(TGraphicsFrame* frame, bool& fireSource) : frame_(frame), fireSource_(fireSource), was_(fireSource) {
        if (frame_)
            outer_.swap(frame_->m_lstTemp);
        fireSource_ = true;
    }
    ~TPassScope() {
        // Restoring the earlier value, not false, keeps the flag set when a pass nested in another
        // of the same widget ends first.
        fireSource_ = was_;
        if (frame_)
            frame_->m_lstTemp.swap(outer_);
    }
    // A copy's destructor would swap the frame's set a second time, so copying is ruled out.
    TPassScope(const TPassScope&) = delete;
    TPassScope& operator=(const TPassScope&) = delete;

private:
    TGraphicsFrame* frame_;
    std::set<std::string> outer_;
    bool& fireSource_;
    bool was_;
};

}  // namespace

// ---- relations -----------------------------------------------------------------------

void THQBaseWidget::ParseIDList(const std::string& text, const char* errorText,
                                const std::function<void(std::uint32_t)>& add) {
    std::string item;
    const auto flush = [&] {
        // Only leading blanks are cut. "12, 34" gives 12 and 34, while the gap between '\r' and
        // '\n' gives an empty piece that is skipped without a message.
        const std::size_t first = item.find_first_not_of(' ');
        const std::string_view piece =
            first == std::string::npos ? std::string_view() : std::string_view(item).substr(first);
        if (!piece.empty()) {
            if (const auto id = DecimalText(piece))
                add(std::uint32_t(*id));
            else
                ShowFrameMessage(m_pParentFrame, "元件:" + IDKey(FID) + errorText);
        }
        item.clear();
    };
    for (const char c : text) {
        if (c == ',' || c == '\r' || c == '\n')
            flush();
        else
            item.push_back(c);
    }
    // The last number has no separator behind it, so it is still waiting in item here.
    flush();
}

// Rebuilding the list also hands this widget's present m_iData to each widget found, so m_iData
// must already be the wanted one. Clearing does not undo sharing set up earlier.
void THQBaseWidget::InitCodeRelate() {
    m_lstRelateCodeWidget.clear();
    ParseIDList(FRelateCode, " 代码关联配置有误！", [this](std::uint32_t id) { AddRelateCodeWidget(id); });
}

// Only the handle is kept and the target's data object stays untouched. An ID the frame does not
// know is dropped silently, and an object that is no widget is passed over later by the casts on
// lookup.
void THQBaseWidget::InitNotifyCode() {
    m_lstNotifyCode.clear();
    ParseIDList(FNotifyCode, " 代码通知关联配置有误！", [this](std::uint32_t id) {
        if (!m_pParentFrame)
            return;
        if (TGraphicsObject* o = m_pParentFrame->GetGraphicsByID(id))
            m_lstNotifyCode[IDKey(id)] = o->Handle();
    });
}

void THQBaseWidget::AddRelateCodeWidget(std::uint32_t ID) {
    Thread().check();
    // Dropping the old entry first means that an ID which no longer resolves leaves nothing stale
    // behind.
    DelRelateCodeWidget(ID);
    if (!m_pParentFrame)
        return;
    THQBaseWidget* w = m_pParentFrame->FindWidget(ID);
    if (!w || w == this)
        return;
    // Read before the next call overwrites it, since it is the only key to W's former group.
    IZrHQSecurityNew* old = w->m_iData;
    w->StartSetNewIDData(m_iData);
    w->FBeRelated = true;
    // The rest of W's old group follows it; widgets without a data object
    // form no group.
    if (old) {
        // Walks a copy of the frame's map. If W shared A with X and Y and this widget holds B, all
        // three end on B, but only W is entered in the list; passes reach X and Y only through
        // other links.
        for (const auto& [key, obj] : std::map(m_pParentFrame->Objects()))
            if (auto* other = dynamic_cast<THQBaseWidget*>(obj); other && other->m_iData == old)
                other->StartSetNewIDData(m_iData);
    }
    // A handle instead of a pointer lets later passes look the widget up and skip it once it is
    // gone.
    m_lstRelateCodeWidget[IDKey(ID)] = w->Handle();
}

// Removes the link only: the widget keeps the shared data object and its FBeRelated mark. An
// unknown ID does nothing.
void THQBaseWidget::DelRelateCodeWidget(std::uint32_t ID) { m_lstRelateCodeWidget.erase(IDKey(ID)); }

void THQBaseWidget::StartSetNewIDData(IZrHQSecurityNew* iData) {
    Thread().check();
    // This test ends the recursion on circular relations. With A and B related to each other, A is
    // set, then B, and the call back to A finds the same object and returns. The assignment must
    // therefore come before the loop.
    if (m_iData == iData)
        return;
    m_iData = iData;
    for (const std::uint32_t h : RelatedIDs())
        if (auto* w = m_pParentFrame ? m_pParentFrame->FindWidget(h) : nullptr)
            w->StartSetNewIDData(iData);
}

namespace {

// Resolves handles to widgets, leaving out those that no longer resolve or belong to another kind
// of object.
std::vector<THQBaseWidget*> liveWidgets(const std::map<std::string, std::uint32_t>& list) {
    std::vector<THQBaseWidget*> out;
    for (const auto& [key, handle] : list)
        if (auto* w = dynamic_cast<THQBaseWidget*>(FrameGlobals().Handles.Find(handle)))
            out.push_back(w);
    return out;
}

// Copies the handles without checking them, so a step may change the widget's list while passOn
// runs; passOn resolves each handle at its turn.
std::vector<std::uint32_t> handlesOf(const std::map<std::string, std::uint32_t>& list) {
    std::vector<std::uint32_t> out;
    for (const auto& [key, h] : list)
        out.push_back(h);
    return out;
}

// Runs `step` on each widget of the handles still alive when its turn comes;
// true when one answered true.
bool passOn(const std::vector<std::uint32_t>& handles, const std::function<bool(THQBaseWidget&)>& step) {
    bool answer = false;
    for (const std::uint32_t h : handles)
        if (auto* w = dynamic_cast<THQBaseWidget*>(FrameGlobals().Handles.Find(h)))
            answer = step(*w) || answer;
    return answer;
}

std::vector<std::uint32_t> ids(const std::map<std::string, std::uint32_t>& list) {
    std::vector<std::uint32_t> out;
    for (const THQBaseWidget* w : liveWidgets(list))
        out.push_back(w->ID());
    return out;
}

}  // namespace

std::vector<std::uint32_t> THQBaseWidget::RelatedIDs() const { return ids(m_lstRelateCodeWidget); }
std::vector<std::uint32_t> THQBaseWidget::NotifiedIDs() const { return ids(m_lstNotifyCode); }

// Reads the keys, not the widgets, so unlike RelatedIDs it also lists entries whose widget is
// gone. A key that does not parse gives 0.
std::vector<std::uint32_t> THQBaseWidget::RelatedKeyIDs() const {
    std::vector<std::uint32_t> out;
    for (const auto& [key, handle] : m_lstRelateCodeWidget)
        out.push_back(static_cast<std::uint32_t>(platform::text::parseInteger(key, 0, UINT32_MAX).value_or(0)));
    return out;
}

// ---- code passes ----------------------------------------------------------------------

void THQBaseWidget::FireSetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    TPassScope pass(m_pParentFrame, m_bFireSource);
    SetCode(Code, ANotifyOnly);
}

bool THQBaseWidget::SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) {
    Thread().check();
    // A failed insert means this pass has been here already. If A and B both notify C, C takes the
    // code through the first and stops the second, which also ends loops.
    if (m_pParentFrame && !m_pParentFrame->m_lstTemp.insert(IDKey(FID)).second)
        return false;
    if (!ANotifyOnly) {
        const bool codeSet = (Code.t & 1) != 0;
        // The data object is compared too: a widget already on code A whose object still stands on
        // B counts as changed and brings the object back in line.
        const bool differs =
            quotedata::NotEqual(Code, m_code) || (codeSet && m_iData && m_iData->GetSecurityID() != Code.GetZelmCode());
        if (differs) {
            OnBeforeChangeCode();
            // Bits are merged, so a change carrying only the sector name (t = 2) on a widget with
            // a code (t = 1) gives 3 and keeps the code.
            m_code.t |= Code.t;
            if (codeSet)
                m_code.SetZelmCode(Code.GetZelmCode());
            if (Code.t & 2)
                m_code.SetSectorName(Code.GetSectorName());
            m_bCodeChanged = true;
            const std::string code = m_code.GetZelmCode();
            // With a shared data object, the first widget to get here moves it to the new code.
            // Later ones find it equal and skip this, yet still run their own change hooks. The
            // unsubscribing comes while the object carries its old code.
            if ((m_code.t & 1) && m_iData && !FNoDataObj && m_iData->GetSecurityID() != code) {
                if (IHQNetAdapter* net = m_pParentFrame ? m_pParentFrame->GetNetAdapter() : nullptr)
                    net->UnSubscribeData(this);
                m_iData->SetSecurityID(code);
            }
            OnChangeCode();
        }
    }
    // Taken after OnChangeCode, so links which that hook adds or removes count for this pass.
    // Related widgets go before notified ones.
    std::vector<std::uint32_t> next = handlesOf(m_lstRelateCodeWidget);
    const std::vector<std::uint32_t> notified = handlesOf(m_lstNotifyCode);
    next.insert(next.end(), notified.begin(), notified.end());
    // ANotifyOnly holds for the head alone; the widgets behind it get false and take the code
    // themselves.
    const bool answer = passOn(next, [&](THQBaseWidget& w) { return w.SetCode(Code, false); });
    // Runs after the widgets behind are done, and also when the code did not differ or was only
    // passed on, unlike the two hooks above.
    OnEndChangeCode();
    return answer;
}

void THQBaseWidget::SetStrCode(const std::string& AStrCode, bool ANotifyOnly) {
    Thread().check();
    quotedata::CodeData code;
    code.Clear();
    // Only the code bit is set, so the widget's sector name stays as it is.
    code.t = 1;
    code.SetZelmCode(AStrCode);
    FireSetCode(code, ANotifyOnly);
    // Asked once after the whole pass, when the widgets it reached have their new code.
    if (IHQNetAdapter* net = m_pParentFrame ? m_pParentFrame->GetNetAdapter() : nullptr)
        net->FireRequests(true, false);
}

// ---- field lists ------------------------------------------------------------------------

void THQBaseWidget::ProcessDataList(THQBaseWidget& widget, const std::string& text) {
    // Fills only m_DataList; HasDataID answers from the index, so ReInitDataListIndex has to
    // follow.
    widget.m_DataList.clear();
    for (const std::string& piece : quotedata::SplitString(text, ',')) {
        const std::string name = quotedata::ExtractVariableName(piece);
        std::int32_t id = 0;
        if (const auto& lookUp = FrameGlobals().FieldIDByName)
            id = lookUp(name);
        if (id == 0)
            ShowFrameMessage(nullptr, "没有找到指标ID的指标名:" + piece);
        // An unknown name is stored as 0 after the message, which keeps positions in step with the
        // pieces: three names with the second unknown give id, 0, id.
        widget.m_DataList.push_back(id);
    }
}

void THQBaseWidget::ReInitDataListIndex() {
    m_DataListIndex.clear();
    for (const std::int32_t id : m_DataList)
        m_DataListIndex.insert(std::to_string(id));
}

bool THQBaseWidget::HasDataID(std::int32_t nID) const { return m_DataListIndex.count(std::to_string(nID)) > 0; }

// Gathers from the visible widgets of the whole frame that share this data object, not from
// children only. Duplicates stay: lists 1,2 and 2,3 give 1,2,2,3.
void THQBaseWidget::CollectAllChildIDList() {
    m_AllChildDataList.clear();
    if (!m_pParentFrame) {
        if (GetVisible())
            m_AllChildDataList = m_DataList;
        return;
    }
    for (const auto& [key, obj] : m_pParentFrame->Objects())
        if (auto* w = dynamic_cast<THQBaseWidget*>(obj); w && w->GetVisible() && w->m_iData == m_iData)
            m_AllChildDataList.insert(m_AllChildDataList.end(), w->m_DataList.begin(), w->m_DataList.end());
}

// ---- data update passes ---------------------------------------------------------------------

bool THQBaseWidget::StartFireDataUpdate(std::span<const std::uint8_t> modes, std::span<const std::int32_t> fieldIDs) {
    Thread().check();
    TPassScope pass(m_pParentFrame, m_bFireSource);
    // The head updates with bSelfUpdate true, the widgets reached through it with false.
    return FireDataUpdate(modes, fieldIDs, true);
}

bool THQBaseWidget::StartFireDataUpdate() {
    Thread().check();
    TPassScope pass(m_pParentFrame, m_bFireSource);
    return FireDataUpdate(true);
}

bool THQBaseWidget::FireDataUpdate(std::span<const std::uint8_t> modes, std::span<const std::int32_t> fieldIDs,
                                   bool bSelfUpdate) {
    Thread().check();
    if (m_pParentFrame && !m_pParentFrame->m_lstTemp.insert(IDKey(FID)).second)
        return false;
    // An empty field list means the widget takes every update. Otherwise a history mode or one
    // common field is enough: fields 5,7 match an update of 7,9.
    const bool concerned =
        WidgetRegistry().WidgetHasHisMode(*this, modes) || m_DataList.empty() || IntArraysOverlap(m_DataList, fieldIDs);
    if (concerned) {
        // A hidden widget only notes that an update is due, but its data counts as loaded either
        // way.
        if (GetVisible())
            OnDataUpdate(bSelfUpdate);
        else
            m_bShouldUpdate = true;
        m_bHadLoadedData = true;
    }
    const std::vector<std::uint8_t> m(modes.begin(), modes.end());
    const std::vector<std::int32_t> f(fieldIDs.begin(), fieldIDs.end());
    // Passed on even when this widget is not concerned, since a related one may use the fields.
    return passOn(handlesOf(m_lstRelateCodeWidget), [&](THQBaseWidget& w) { return w.FireDataUpdate(m, f, false); });
}

// The unfiltered form: each widget reached updates, or is marked when hidden, whatever its fields.
bool THQBaseWidget::FireDataUpdate(bool bSelfUpdate) {
    Thread().check();
    if (m_pParentFrame && !m_pParentFrame->m_lstTemp.insert(IDKey(FID)).second)
        return false;
    if (GetVisible())
        OnDataUpdate(bSelfUpdate);
    else
        m_bShouldUpdate = true;
    m_bHadLoadedData = true;
    return passOn(handlesOf(m_lstRelateCodeWidget), [](THQBaseWidget& w) { return w.FireDataUpdate(false); });
}

// ---- requests and visibility ---------------------------------------------------------------

void THQBaseWidget::FireRequest() {
    Thread().check();
    // Cleared before the request goes out, so an update arriving during the call is not wiped
    // afterwards.
    m_bHadLoadedData = false;
    if (IHQNetAdapter* net = m_pParentFrame ? m_pParentFrame->GetNetAdapter() : nullptr)
        net->ProcessObjRequest(this);
}

void THQBaseWidget::FireSubRequest() {
    Thread().check();
    if (IHQNetAdapter* net = m_pParentFrame ? m_pParentFrame->GetNetAdapter() : nullptr)
        net->ProcessSubObjRequest(this);
}

void THQBaseWidget::Resubscribe() {
    Thread().check();
    THQBaseWidget* page = GetPage();
    if (!m_pParentFrame || !page)
        return;
    IHQNetAdapter* net = m_pParentFrame->GetNetAdapter();
    // Checks the children of each container, not the page itself, and descends below children that
    // do not qualify too.
    const std::function<void(TGraphicsObject*)> walk = [&](TGraphicsObject* o) {
        auto* c = dynamic_cast<TContainerObject*>(o);
        if (!c)
            return;
        for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->Children())) {
            THQBaseWidget* w = m_pParentFrame->FindWidget(child->ID());
            // Comparing w with child makes sure the ID lookup found this very object and not
            // another one under the same ID.
            if (w && w == child && w->FRequestMaster && !w->FDisableAutoRequest && w->m_iData == m_iData) {
                // Collected first so that the list is fresh when the adapter is called; without an
                // adapter the lists are still renewed.
                w->CollectAllChildIDList();
                if (net)
                    net->SubscribeData(w);
            }
            walk(child);
        }
    };
    walk(page);
}

void THQBaseWidget::FireSetVisible(bool bVisible) {
    Thread().check();
    if (bVisible == FVisible)
        return;
    FVisible = bVisible;
    OnChangeVisible(true);
    // Children get the result of GetVisible rather than bVisible, so they follow what this widget
    // reports after the change.
    if (auto* c = dynamic_cast<TContainerObject*>(this))
        for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->Children()))
            child->SetParentVisible(GetVisible());
    if (m_pParentFrame) {
        m_pParentFrame->RecalcLayout(true);
        if (IHQNetAdapter* net = m_pParentFrame->GetNetAdapter())
            net->FireRequests(true, true);
    }
}

}  // namespace widgets
