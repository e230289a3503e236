#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/com/ComTypes.h"

// The C++ side of our C interface tables (platform/com/ComTypes.h): the
// count of an object behind them, the slot functions that forward a call on
// an interface to a member function of that object, and the copy of a text
// into a caller's buffer.
namespace platform::com {

// Copies `value` into the caller's buffer of `length` units and answers the
// value's whole length. Nothing is written past the buffer: a value too long
// is cut to length - 1 units (before a surrogate pair rather than through
// it) and terminated; a null buffer or a length below 1 receives nothing.
int32_t CopyText(std::u16string_view value, char16_t* buffer, int32_t length);

// The reference count of an object handed out through C interfaces. It
// starts at 0: the maker hands the object out with AddRef. The Release that
// takes it to 0 deletes the object.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    uint32_t AddRef() { return refs_.fetch_add(1) + 1; }
    uint32_t Release() {
        const uint32_t left = refs_.fetch_sub(1) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<uint32_t> refs_{0};
};

// A slot of an interface table of class C: `&Slot<C, &C::Method, Fail>::call`
// takes its parameter types from the table's function type, receives the
// interface pointer first and calls Method on the C object that derives
// from that interface. An exception never crosses the C interface: the slot
// answers `Fail` instead (null for a pointer, nothing for a void slot).
template <class C, auto Method, auto Fail = 0>
struct Slot {
    template <class Iface, class... A>
    static auto call(Iface* self, A... args) noexcept
        -> decltype((std::declval<C*>()->*Method)(std::forward<A>(args)...)) {
        using R = decltype((std::declval<C*>()->*Method)(std::forward<A>(args)...));
        try {
            return (static_cast<C*>(self)->*Method)(std::forward<A>(args)...);
        } catch (...) {  // reported as the slot's failure answer
            if constexpr (std::is_pointer_v<R>)
                return nullptr;
            else if constexpr (!std::is_void_v<R>)
                return static_cast<R>(Fail);
        }
    }
};

}  // namespace platform::com
