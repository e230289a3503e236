/*
 * Gives objects numbers that last as long as a TCallHandleScope: Handle returns a widget's own
 * handle or enters the object in the shared table, and the destructor withdraws what was entered.
 */
#include "quotes/controls/CallHandles.h"

#include "widgets/frame/GraphicsObject.h"

namespace quotes::controls {

TCallHandles& CallHandles() {
    static TCallHandles table;
    return table;
}

core::rtti::TPublished* TCallHandles::Find(std::uint32_t handle) const {
    FThread.check();
    const auto it = m_map.find(handle);
    return it == m_map.end() ? nullptr : it->second;
}

std::uint32_t TCallHandles::Add(core::rtti::TPublished* obj) {
    FThread.check();
    // After an overflow the counter passes 0, which means null, and may meet numbers still in use;
    // both are skipped.
    do {
        ++m_nLast;
    } while (m_nLast == 0 || m_map.count(m_nLast));
    m_map[m_nLast] = obj;
    return m_nLast;
}

void TCallHandles::Remove(std::uint32_t handle) {
    FThread.check();
    m_map.erase(handle);
}

TCallHandleScope::~TCallHandleScope() {
    for (const std::uint32_t h : m_handles)
        CallHandles().Remove(h);
}

std::uint32_t TCallHandleScope::Handle(core::rtti::TPublished* obj) {
    if (!obj)
        return 0;
    if (const auto* g = dynamic_cast<const widgets::TGraphicsObject*>(obj))
        return g->Handle();
    const std::uint32_t h = CallHandles().Add(obj);
    m_handles.push_back(h);
    return h;
}

}  // namespace quotes::controls
