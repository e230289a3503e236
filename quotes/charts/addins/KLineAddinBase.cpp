/*
 * Gives chart add-ins their surroundings by walking from the add-in to its panes, and from the
 * parent pane to its frame and network adapter. Apart from the colour manager, which InitAddin
 * stores, the links are looked up on each call. A missing link yields null, zero or false, so the
 * getters can be used on an add-in that has no price pane. The free functions at the end do value,
 * date and code-list arithmetic and need no add-in.
 */
#include "quotes/charts/addins/KLineAddinBase.h"

#include "core/datetime/ServerClock.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/chart/PixelMath.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace quotes::charts::addins {

void TKLineAddinEx::InitAddin() {
    FThread.check();
    TKLineAddin::InitAddin();
    if (widgets::TGraphicsObject* p = ParentObject())
        m_ColorMgr = p->ColorMgr();
}

// The cast gives null both for no pane and for a pane of another class, and the getters below rely
// on that.
TGPKLine* TKLineAddinEx::PricePane() const { return dynamic_cast<TGPKLine*>(GPKLine()); }

TGPKLineIndex* TKLineAddinEx::IndexPane() const { return dynamic_cast<TGPKLineIndex*>(GPKLineIndex()); }

widgets::TGraphicsObject* TKLineAddinEx::ParentObject() const {
    return dynamic_cast<widgets::TGraphicsObject*>(ParentControl());
}

widgets::TGraphicsFrameEx* TKLineAddinEx::Frame() const {
    widgets::TGraphicsObject* p = ParentObject();
    return p ? dynamic_cast<widgets::TGraphicsFrameEx*>(p->ParentFrame()) : nullptr;
}

IKLineDataSource* TKLineAddinEx::Data() const {
    TGPKLine* k = PricePane();
    return k ? k->Source() : nullptr;
}

IKLineHistoryRequester* TKLineAddinEx::HistoryRequester() const {
    widgets::TGraphicsFrameEx* f = Frame();
    return f ? dynamic_cast<IKLineHistoryRequester*>(f->GetNetAdapter()) : nullptr;
}

std::int32_t TKLineAddinEx::CycleType() const {
    TGPKLine* k = PricePane();
    // Zero lies outside the day range, so IsDayCycle is false without a price pane.
    return k ? k->CycleType() : 0;
}

bool TKLineAddinEx::IsLogCoord() const {
    TGPKLine* k = PricePane();
    return k && k->PriceAxis().Log();
}

bool TKLineAddinEx::IsSuspention() const {
    IKLineDataSource* d = Data();
    return d && d->IsSuspention();
}

int TKLineAddinEx::KLineAuthority() const {
    TGPKLine* k = PricePane();
    return k ? k->Authority() : 0;
}

void TKLineAddinEx::SetKLineAuthority(int v) {
    FThread.check();
    if (TGPKLine* k = PricePane())
        k->SetAuthority(v);
}

void TKLineAddinEx::UpdateToolBarStatus() const {
    FThread.check();
    if (widgets::TGraphicsFrameEx* f = Frame())
        f->UpdateToolBarStatus();
}

std::uint32_t TKLineAddinEx::ParentID() const {
    widgets::TGraphicsObject* p = ParentObject();
    return p ? p->ID() : 0;
}

// Returns 0, which is black, before InitAddin has found a colour manager and for a key that has no
// slot.
gfx::Color TKLineAddinEx::SchemeColor(const char* key) const {
    if (!m_ColorMgr)
        return 0;
    const gfx::Color* slot = m_ColorMgr->colorSlot(key);
    return slot ? *slot : 0;
}

int TKLineAddinEx::Today() const {
    TGPKLine* k = PricePane();
    // The pane's clock comes first, so an add-in and its pane agree on the date; the server clock
    // serves when the pane has none.
    if (k && k->NowDate)
        return k->NowDate();
    return core::ServerTodayIntDate();
}

void TKLineAddinEx::FreeControls(bool (*mine)(const widgets::TGPVirtualControl*)) {
    widgets::TGraphicsObject* p = ParentObject();
    if (!p)
        return;
    // Walks a copy, because each delete changes the parent's own list and would upset a loop over
    // it.
    const std::vector<widgets::TGPVirtualControl*> controls = p->Controls();
    for (widgets::TGPVirtualControl* c : controls)
        if (mine(c))
            delete c;  // leaves the parent's list on its way out
}

int WindowY(const widgets::TVirtualCoordinate& vc, double v) {
    // Logic2Window's y alone: the overlays ask for tens of thousands.
    return vc.WindowYMax() - widgets::pixel::Trunc((v - vc.LogicYMin()) * vc.YLogicCoordRatio());
}

std::string DateText(int yyyymmdd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", yyyymmdd);
    return buf;
}

// Goes through a day count, so month ends and leap years come out right: 20240228 plus 2 is
// 20240301. A negative n goes back. The input must be a real date.
int AddDays(int yyyymmdd, int n) {
    using namespace std::chrono;
    const year_month_day ymd{year{yyyymmdd / 10000}, month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                             day{static_cast<unsigned>(yyyymmdd % 100)}};
    const year_month_day r{sys_days{ymd} + days{n}};
    return static_cast<int>(r.year()) * 10000 + static_cast<int>(static_cast<unsigned>(r.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(r.day()));
}

std::vector<std::string> SplitCodeList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // The last code has no comma after it, so the text's end stands in for one and from then
    // passes the size, which ends the loop. " A, ,B" gives A and B; repeated codes are kept.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        std::string code = text.substr(from, comma - from);
        const auto b = code.find_first_not_of(" \t");
        const auto e = code.find_last_not_of(" \t");
        code = b == std::string::npos ? std::string() : code.substr(b, e - b + 1);
        if (!code.empty())
            out.push_back(code);
        from = comma + 1;
    }
    return out;
}

}  // namespace quotes::charts::addins
