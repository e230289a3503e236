/*
 * Counts the library's live objects through their constructors and destructors, and holds the two
 * helpers its interfaces share.
 */
#include "quodex/QuodexObject.h"

#include <atomic>
#include <vector>

namespace quodex {
namespace {

// Atomic, because objects may be made and destroyed in different threads.
std::atomic<int64_t> g_liveObjects{0};

}  // namespace

QuodexObject::QuodexObject() { ++g_liveObjects; }
QuodexObject::~QuodexObject() { --g_liveObjects; }
int64_t QuodexObject::LiveObjects() { return g_liveObjects.load(); }

HRESULT AnswerInterface(const GUID* iid, void** out, void* iface, platform::com::RefCounted& object,
                        std::initializer_list<const GUID*> ids) {
    if (!out)
        return E_POINTER;
    if (!iid)
        return E_NOINTERFACE;
    for (const GUID* id : ids)
        if (IsEqualGUID(iid, id)) {
            *out = iface;
            // The caller's reference, taken only on a match.
            object.AddRef();
            return S_OK;
        }
    return E_NOINTERFACE;
}

std::u16string ReadText(const std::function<int32_t(char16_t* buffer, int32_t length)>& get) {
    // Texts of the interfaces are names and codes: a longer answer is no text.
    constexpr int32_t kMaxText = 1 << 16;
    const int32_t length = get(nullptr, 0);
    // Zero, a negative error answer and an oversized length all end as an empty text.
    if (length <= 0 || length > kMaxText)
        return {};
    // One unit more than the length, for the terminator: 6 units need 7. The buffer starts zeroed,
    // so it reads as empty if the getter writes nothing.
    std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1);
    get(buffer.data(), length + 1);
    return std::u16string(buffer.data());
}

}  // namespace quodex
