#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/com/ComTypes.h"

// The C++ side of our C interface tables (platform/com/ComTypes.h): the slot
// functions that forward a call on an interface to the member function of
// the object behind it, and the copy of a text into a caller's buffer.
namespace platform::com {

// Copies `value` into the caller's buffer of `length` units and answers the
// value's whole length. Nothing is written past the buffer: a value too long
// is cut to length - 1 units (before a surrogate pair rather than through
// it) and terminated; a null buffer or a length below 1 receives nothing.
int32_t CopyText(std::u16string_view value, char16_t* buffer, int32_t length);

// A slot of an interface table, `&Slot<&T::Method, Fail>::call`: called with
// the interface pointer first, it calls Method on the object that derives
// from that interface. An exception never crosses the C interface: the slot
// answers `Fail` instead (nothing for a void slot).
template <auto Method, auto Fail = 0>
struct Slot;

template <class Obj, class R, class... A, R (Obj::*M)(A...), auto Fail>
struct Slot<M, Fail> {
    template <class Iface>
    static R call(Iface* self, A... args) noexcept {
        try {
            return (static_cast<Obj*>(self)->*M)(args...);
        } catch (...) {  // reported as the slot's failure answer
            if constexpr (!std::is_void_v<R>)
                return static_cast<R>(Fail);
        }
    }
};

template <class Obj, class R, class... A, R (Obj::*M)(A...) const, auto Fail>
struct Slot<M, Fail> {
    template <class Iface>
    static R call(Iface* self, A... args) noexcept {
        try {
            return (static_cast<const Obj*>(self)->*M)(args...);
        } catch (...) {  // reported as the slot's failure answer
            if constexpr (!std::is_void_v<R>)
                return static_cast<R>(Fail);
        }
    }
};

}  // namespace platform::com
