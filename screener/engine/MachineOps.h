#pragma once

#include <array>
#include <cstdint>

#include "screener/engine/Instructions.h"

namespace screener::engine {

class TQECustomScripter;

// The handlers of the 66 opcodes and the routines of native calls.
struct MachineOps {
    static const std::array<TComputeProc, kInstructionCount>& Table();
    // The routine a member reference names: a class's getter, setter or
    // method, or (bare kinds, when ALateBound) the machine's late-bound
    // getter, setter or method caller. Unset routines become routines that
    // raise the matching runtime error.
    static TMachineProc MemberProc(TQECustomScripter& AScripter, std::int32_t AReference, bool ALateBound);

private:
    struct Ops;
};

}  // namespace screener::engine
