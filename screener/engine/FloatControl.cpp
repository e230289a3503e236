/*
 * Translates between the C++ floating-point environment and the state record scripts use. Rounding
 * mode and flags live in the environment, precision and mask in a thread-local record, so each
 * thread has its own set. GetFloatState gathers both halves and SetFloatState writes both back,
 * flags last.
 */
#include "screener/engine/FloatControl.h"

#include <cfenv>

namespace screener::engine {

namespace {

struct ThreadPart {
    std::int32_t precision = 3;
    std::uint8_t mask = kDefaultFloatMask;
};
ThreadPart& threadPart() {
    thread_local ThreadPart p;
    return p;
}

// Indexed by RoundMode, so the order is fixed: 2 selects FE_UPWARD.
constexpr int kRoundings[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

struct FlagBit {
    int fe;
    std::uint8_t bit;
};
// The denormal bit has no entry, so FloatFlags never reports it and SetFloatFlags ignores it.
constexpr FlagBit kFlagBits[] = {{FE_INVALID, kFloatInvalid},
                                 {FE_DIVBYZERO, kFloatZeroDivide},
                                 {FE_OVERFLOW, kFloatOverflow},
                                 {FE_UNDERFLOW, kFloatUnderflow},
                                 {FE_INEXACT, kFloatPrecision}};

}  // namespace

std::uint8_t FloatFlags() {
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    std::uint8_t out = 0;
    for (const FlagBit& f : kFlagBits)
        if (raised & f.fe)
            out |= f.bit;
    return out;
}

void ClearFloatFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

TFloatState GetFloatState() {
    TFloatState s;
    const int r = std::fegetround();
    for (int i = 0; i < 4; ++i)
        if (kRoundings[i] == r)
            s.RoundMode = i;
    s.PrecisionMode = threadPart().precision;
    s.Mask = threadPart().mask;
    s.Flags = FloatFlags();
    return s;
}

void SetFloatFlags(std::uint8_t AFlags) {
    // Clearing first drops flags that are absent from AFlags.
    std::feclearexcept(FE_ALL_EXCEPT);
    int raise = 0;
    for (const FlagBit& f : kFlagBits)
        if (AFlags & f.bit)
            raise |= f.fe;
    // Sets the flags only: traps stay masked in the environment.
    if (raise)
        std::feraiseexcept(raise);
}

std::uint8_t FloatMask() { return threadPart().mask; }

void SetFloatState(const TFloatState& AState) {
    // Masking keeps the table index within 0 to 3; a mode of 5 acts as 1.
    std::fesetround(kRoundings[AState.RoundMode & 3]);
    threadPart().precision = AState.PrecisionMode;
    threadPart().mask = static_cast<std::uint8_t>(AState.Mask & 63);
    SetFloatFlags(AState.Flags);
}

}  // namespace screener::engine
