#pragma once

#include "platform/thread/ThreadAffinity.h"

// Objects handed to a page script for the length of one call. A script sees
// numbers, never addresses: a widget goes as its handle in the frame's
// table of live objects; anything else (a toolbar button, a menu command, a
// form, the frame) gets a number of this table, withdrawn when the call
// returns, so a script that keeps it finds nothing later. Main thread only:
// the table keeps a platform::ThreadAffinity and checks it at each change and
// look-up.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace core::rtti {
class TPublished;
}

namespace quotes::controls {

class TCallHandles {
public:
    // Null once the call that handed it out has returned.
    core::rtti::TPublished* Find(std::uint32_t handle) const;
    std::size_t Count() const { return m_map.size(); }

private:
    friend class TCallHandleScope;
    std::uint32_t Add(core::rtti::TPublished* obj);
    void Remove(std::uint32_t handle);

    std::unordered_map<std::uint32_t, core::rtti::TPublished*> m_map;
    // Far above the widget handles, so the two never meet.
    std::uint32_t m_nLast = 0x60000000u;
    platform::ThreadAffinity FThread;
};

// The program's table; this function is its one owner.
TCallHandles& CallHandles();

// Hands out numbers for the objects of one script call.
class TCallHandleScope {
public:
    TCallHandleScope() = default;
    ~TCallHandleScope();
    TCallHandleScope(const TCallHandleScope&) = delete;
    TCallHandleScope& operator=(const TCallHandleScope&) = delete;

    // A widget's live handle, another object's number for this call; 0 for null.
    std::uint32_t Handle(core::rtti::TPublished* obj);

private:
    std::vector<std::uint32_t> m_handles;
};

}  // namespace quotes::controls
