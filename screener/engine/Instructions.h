#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "screener/engine/NativeClass.h"

// The instruction set of the script machine and the instruction record.
// Compiled code is an array of records numbered from 0 in emission order;
// jump and call targets are those numbers, and the record after an
// instruction is the next one run. Address resolution fills each record's
// handler (and, for native calls, the routine and object it calls) so the
// machine decodes nothing while it runs.
namespace screener::engine {

enum TInstruction : std::uint8_t {
    inPrepare,
    inPushInteger,
    inPushDouble,
    inPushString,
    inPushConst,
    inPushOutput,
    inDuplicate,
    inDuplicate2,
    inDrop2,
    inSwap2,
    inOperNE,
    inOperGE,
    inOperLE,
    inOperEqual,
    inOperGreater,
    inOperLess,
    inOperAdd,
    inOperSub,
    inOperOr,
    inOperXor,
    inOperMul,
    inOperSlash,
    inOperDiv,
    inOperMod,
    inOperAnd,
    inOperShl,
    inOperShr,
    inOperExp,
    inOperNeg,
    inOperNot,
    inJumpIfFalse,
    inJumpIfTrue,
    inJump,
    inStoreVar,
    inStoreVarRef,
    inStoreIdxVar,
    inStoreIdxVarRef,
    inStoreVarInteger,
    inStoreVarRefInteger,
    inStoreVarDouble,
    inStoreVarRefDouble,
    inStoreVarString,
    inStoreVarRefString,
    inStoreVarConst,
    inStoreVarRefConst,
    inCopyVar,
    inCopyVarRef,
    inStoreInput,
    inPushVar,
    inPushIdxVar,
    inPushVarByRef,
    inVarTest,
    inVarTestInteger,
    inVarTestDouble,
    inVarTestString,
    inVarTestVar,
    inCall,
    inRet,
    inExecFun,
    inCallProc,
    inTryFinally,
    inTryExcept,
    inCallClassProc,
    inBreakPoint,
    inAbort,
    inArrayOf,
};
inline constexpr int kInstructionCount = 66;

// "inPushVar"; "" outside the set.
const char* InstructionName(std::uint8_t AOpCode);

// Member references in the native-call overlay: member index x 4 + class
// index x 2^17 + kind; the bare kind names no member (late bound).
enum TMemberKind : std::int32_t { mkPropertyRead = 1, mkPropertyWrite = 2, mkMethod = 3 };

class TQEVirtualMachine;
class TQEClass;
struct TSimplifiedCode;
using TComputeProc = void (*)(TQEVirtualMachine& AMachine, TSimplifiedCode& AInstruction);

// One instruction. vInteger2 and vInteger3 share 8 bytes with vDouble, as
// the code stream writes them.
struct TSimplifiedCode {
    TInstruction OpCode = inPrepare;
    std::uint8_t vByte = 0;
    std::int16_t vSmallInt = 0;
    std::int32_t vInteger = 0;
    std::int32_t vInteger1 = 0;
    std::u16string vString;
    std::int32_t vDebugInfo = 0;

    std::int32_t vInteger2() const { return static_cast<std::int32_t>(overlay_ & 0xFFFFFFFFu); }
    std::int32_t vInteger3() const { return static_cast<std::int32_t>(overlay_ >> 32); }
    double vDouble() const { return std::bit_cast<double>(overlay_); }
    void SetvInteger2(std::int32_t v) { overlay_ = (overlay_ & 0xFFFFFFFF00000000ull) | static_cast<std::uint32_t>(v); }
    void SetvInteger3(std::int32_t v) {
        overlay_ = (overlay_ & 0xFFFFFFFFull) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) << 32);
    }
    void SetvDouble(double v) { overlay_ = std::bit_cast<std::uint64_t>(v); }

    // Filled by address resolution.
    TComputeProc Compute = nullptr;
    TMachineProc vProc;           // native calls: the routine called
    TObject* Instance = nullptr;  // inCallProc: the default instance's object
    TQEClass* Class = nullptr;    // inCallClassProc: the class

private:
    std::uint64_t overlay_ = 0;
};

}  // namespace screener::engine
