#pragma once

#include <cstdint>

// The floating-point state scripts control (the math library's control
// routines), per thread: the rounding mode, the precision control (reported
// only: SSE has none), the six exception-mask bits and the pending flags.
// Hardware traps are never enabled: the mask is kept here and the library
// raises the error of an unmasked flag after each of its operations.
namespace screener::engine {

// Mask bits: 0 invalid operation, 1 denormalized operand, 2 division by
// zero, 3 overflow, 4 underflow, 5 precision.
inline constexpr std::uint8_t kFloatInvalid = 1, kFloatDenormal = 2, kFloatZeroDivide = 4, kFloatOverflow = 8,
                              kFloatUnderflow = 16, kFloatPrecision = 32;
// Denormal, underflow and precision masked; invalid, zero divide and overflow raise.
inline constexpr std::uint8_t kDefaultFloatMask = kFloatDenormal | kFloatUnderflow | kFloatPrecision;

struct TFloatState {
    std::int32_t RoundMode = 0;      // 0 nearest, 1 down, 2 up, 3 toward zero
    std::int32_t PrecisionMode = 3;  // 0 single, 2 double, 3 extended
    std::uint8_t Mask = kDefaultFloatMask;
    std::uint8_t Flags = 0;  // raised and not yet cleared, in mask bits
};

// The running thread's state (the rounding mode and flags read from the
// floating-point environment).
TFloatState GetFloatState();
// Sets the rounding mode (SSE and x87 together), the mask, the precision
// and the flags of the running thread.
void SetFloatState(const TFloatState& AState);

// The environment's exception flags as mask bits, and clearing them.
std::uint8_t FloatFlags();
void ClearFloatFlags();
// Makes exactly these flags raised (traps stay off).
void SetFloatFlags(std::uint8_t AFlags);
// The running thread's mask bits.
std::uint8_t FloatMask();

// Restores the thread's floating-point state when the outermost run ends,
// so one script's control routines never leak into the next run.
class TFloatStateGuard {
public:
    TFloatStateGuard() : saved_(GetFloatState()) {}
    ~TFloatStateGuard() { SetFloatState(saved_); }
    TFloatStateGuard(const TFloatStateGuard&) = delete;
    TFloatStateGuard& operator=(const TFloatStateGuard&) = delete;

private:
    TFloatState saved_;
};

}  // namespace screener::engine
