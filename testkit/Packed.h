#pragma once

namespace testkit {

// A field of a packed record, copied out: gtest's checks take their
// arguments by reference, and a reference to a misaligned field is
// undefined behaviour (the sanitizers' run stops there).
template <class T>
constexpr T byCopy(T AValue) {
    return AValue;
}

}  // namespace testkit
