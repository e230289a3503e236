/*
 * Gives chart add-ins their default behaviour, creates them by class name, keeps them in a list
 * sorted by name and delays repaints while a counted lock is held. SetAddins picks the known
 * classes that were asked for, has the factories create them and passes each to RegisterAddin,
 * which takes ownership. Search and insertion use the same case-blind ASCII comparison; the binary
 * search works only while both agree. The lock stands apart from the list and keeps its own count
 * and pending mark.
 */
#include "quotes/charts/KLineAddin.h"

#include "platform/text/Text.h"

#include <algorithm>

namespace quotes::charts {

using platform::text::asciiCompareNoCase;

double TKLineAddin::GetHighestValue() {
    IKLineAddinHost* p = ParentControl();
    return p ? p->HighestValue() : 0;
}

double TKLineAddin::GetLowestValue() {
    IKLineAddinHost* p = ParentControl();
    return p ? p->LowestValue() : 0;
}

void TKLineAddin::PaintBkgndBefore(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}
void TKLineAddin::PaintBkgnd(gfx::Canvas&, gfx::Rect&, gfx::Rect&) {}
bool TKLineAddin::OnMouseMove(std::uint32_t, gfx::Point&) { return true; }
// TKLineAddinList::KeyDown takes true as handled, so an add-in that keeps this default stops the
// key for those sorted after it.
bool TKLineAddin::OnKeyDown(std::uint16_t, int) { return true; }
bool TKLineAddin::OnLButtonDown(std::uint32_t, gfx::Point&) { return true; }
void TKLineAddin::OnRButtonDown(std::uint32_t, gfx::Point&) {}
bool TKLineAddin::OnMouseWheel(bool) { return true; }

void TKLineAddin::SetLockVirtualControlList(bool bLock) {
    if (m_gpKLine)
        m_gpKLine->SetLockVirtualControlList(bLock);
}

widgets::KDataArray TKLineAddin::KLineData() const {
    return m_gpKLine ? m_gpKLine->KLineData() : widgets::KDataArray{};
}

void TKLineAddin::Refresh(bool bNoRecalc) {
    if (IKLineAddinHost* p = ParentControl())
        p->PostAddinRefresh(bNoRecalc);
}

void TKLineAddinFactories::Register(const std::string& className, Factory factory) {
    FThread.check();
    // Keys are upper-cased here and in Create, so class names match in any case. Registering a
    // name again replaces its earlier factory.
    m_factories[platform::text::asciiUpper(className)] = std::move(factory);
}

std::unique_ptr<TKLineAddin> TKLineAddinFactories::Create(std::string_view className) const {
    FThread.check();
    const auto it = m_factories.find(platform::text::asciiUpper(className));
    if (it == m_factories.end() || !it->second)
        return nullptr;
    return it->second();
}

// The order here is the order in which SetAddins creates add-ins. A registered class missing from
// this list is never created from there.
const std::vector<std::string>& KnownAddinClassNames() {
    static const std::vector<std::string> names{
        "TKLineFQuanAddin",    "TKLineAttachAddin",      "TKLineOrvaneLightAddin",   "TKLineOrvaneTargetPriceAddin",
        "TKLineInfoMineAddin", "TKLineIndexAttachAddin", "TBSKLineIndexAttachAddin",
    };
    return names;
}

std::vector<TKLineAddinList::Entry>::const_iterator TKLineAddinList::Find(std::string_view name) const {
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), name, [](const Entry& e, std::string_view n) {
        return asciiCompareNoCase(e.Name, n) < 0;
    });
    // The lower bound is merely the first entry not below the name, so equality still has to be
    // tested.
    if (it != m_items.end() && asciiCompareNoCase(it->Name, name) == 0)
        return it;
    return m_items.end();
}

bool TKLineAddinList::RegisterAddin(const std::string& strAddinName, std::unique_ptr<TKLineAddin> addin) {
    bool added = false;
    // Refuses a null object and a name already present in any case; the first add-in keeps its
    // place. InitAddinData runs below even after a refusal.
    if (addin && Find(strAddinName) == m_items.end()) {
        // Inserting at the lower bound keeps the list sorted, which Find depends on.
        const auto at =
            std::lower_bound(m_items.begin(), m_items.end(), strAddinName,
                             [](const Entry& e, const std::string& n) { return asciiCompareNoCase(e.Name, n) < 0; });
        m_items.insert(at, Entry{strAddinName, std::move(addin)});
        added = true;
    }
    // A refused object is freed here, as `addin` goes out of scope.
    if (InitAddinData)
        InitAddinData();
    return added;
}

bool TKLineAddinList::UnRegisterAddin(std::string_view strAddinName) {
    const auto it = Find(strAddinName);
    if (it == m_items.end())
        return false;
    // Destroys the add-in, so a pointer obtained earlier from GetAddinByName must not be used
    // afterwards.
    m_items.erase(it);
    return true;
}

TKLineAddin* TKLineAddinList::GetAddinByName(std::string_view strAddinName) const {
    const auto it = Find(strAddinName);
    return it == m_items.end() ? nullptr : it->Addin.get();
}

void TKLineAddinList::SetAddins(const std::string& value, const TKLineAddinFactories* factories) {
    // The first non-empty value wins and later calls do nothing. That holds even if the first call
    // came without factories and so created nothing.
    if (!FAddins.empty())
        return;
    FAddins = value;
    const std::vector<std::string> asked = platform::text::splitDelimited(value);
    auto isAsked = [&](const std::string& cls) {
        return std::any_of(asked.begin(), asked.end(),
                           [&](const std::string& a) { return asciiCompareNoCase(a, cls) == 0; });
    };
    for (const std::string& cls : KnownAddinClassNames()) {
        if (!factories || !isAsked(cls))
            continue;
        std::unique_ptr<TKLineAddin> addin = factories->Create(cls);
        if (!addin)
            continue;
        // Read in a statement of its own: inside the call below, the move could empty `addin`
        // before Name() ran.
        const std::string name = addin->Name();
        RegisterAddin(name, std::move(addin));
    }
    // Comes on top of the calls made by RegisterAddin: two add-ins created mean three calls in
    // all.
    if (InitAddinData)
        InitAddinData();
}

bool TKLineAddinList::KeyDown(std::uint16_t CharCode, int KeyData) const {
    for (const auto& e : m_items)
        if (e.Addin->OnKeyDown(CharCode, KeyData))
            return true;
    return false;
}

void TVirtualControlListLock::Set(bool bLock) {
    if (bLock) {
        ++m_count;
        return;
    }
    // An unlock without a matching lock is ignored, so the count cannot fall below zero.
    if (m_count == 0)
        return;
    // Two locks, two Repaint calls and two unlocks lead to one OnRepaint, at the second unlock.
    if (--m_count == 0 && m_pending) {
        // Cleared before the callback, so that a repaint put off during it is not lost.
        m_pending = false;
        if (OnRepaint)
            OnRepaint();
    }
}

void TVirtualControlListLock::Repaint() {
    if (Locked()) {
        m_pending = true;
        return;
    }
    if (OnRepaint)
        OnRepaint();
}

}  // namespace quotes::charts
