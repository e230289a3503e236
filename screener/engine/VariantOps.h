#pragma once

#include <cstdint>

#include "screener/engine/Variant.h"

// The value rules the virtual machine applies to its operands: the loose
// comparison behind the relational opcodes, arithmetic that never raises (a
// failed operation gives Null), the bitwise and shift opcodes on 64-bit
// integers keeping the low 32 bits, and the standard equality that jumps and
// case tests use.
namespace screener::engine {

enum class Relationship : std::uint8_t { Equal = 0, Less = 1, Greater = 2, NotEqual = 3 };

enum class ArithOp : std::uint8_t { Add, Sub, Mul, Divide, IntDiv, Mod };
enum class BitOp : std::uint8_t { Or, Xor, And, Shl, Shr };

// The machine comparison of a left operand (pushed first) with a right one:
// a blank text equals Empty, Null and blank texts and is less than anything
// else; otherwise Null, Empty and empty objects are unequal to everything;
// numbers against texts compare as date-times when the text is one, else as
// texts; pairs the rules do not relate are equal.
Relationship MachineCompare(const Variant& L, const Variant& R);

// Arithmetic of the machine; never raises: Null when the operation fails.
// Numbers combine numerically (division by zero gives Null); text plus number
// and text plus text concatenate; other mixed pairs give Null unless one side
// is Empty or Null, which follow the variant rules (Empty acts as zero or the
// empty text, Null gives Null).
Variant MachineArith(ArithOp AOp, const Variant& L, const Variant& R);

// Both operands rounded half to even to 64-bit integers; the low 32 bits of
// the result as a signed 32-bit Integer. Shifts by less than 0 or more than
// 63 give 0. Throws EConvertError when an operand is no number (Null, a
// text that is not a number, an array).
Variant MachineBitwise(BitOp AOp, const Variant& L, const Variant& R);
Variant MachinePower(const Variant& L, const Variant& R);  // a Double
Variant MachineNegate(const Variant& AValue);
Variant MachineNot(const Variant& AValue);  // Boolean: the rounded integer is 0

// The standard equality with Null handled loosely: Null equals only Null.
bool StandardEquals(const Variant& A, const Variant& B);

}  // namespace screener::engine
