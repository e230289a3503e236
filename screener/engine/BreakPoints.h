#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "screener/engine/Instructions.h"

// The breakpoints of a machine. Setting one rewrites the instruction in
// place into a break instruction (its row kept) whose handler pauses the
// machine and then runs a saved copy of the instruction; removing it puts
// the instruction back. The copy is reached at an address of its own
// (BreakPointCopyAddress), so stepping and the frame loop treat it as the
// instruction that runs next.
namespace screener::engine {

class TQEVirtualMachine;
class TQEScriptBreakPoints;

// Addresses from here on name the saved copy of the breakpoint with that id.
inline constexpr std::int32_t kBreakCopyBase = 0x40000000;

class TQEScriptBreakPoint {
public:
    TQEScriptBreakPoint(TQEScriptBreakPoints& AList, std::int32_t AId) : list_(&AList), id_(AId) {}

    // The instruction as it was, the code address now holding the break,
    // and how often it stopped the machine.
    TSimplifiedCode OriginalInst;
    std::int32_t BreakInst = -1;
    std::int32_t PassCount = 0;

    std::int32_t Id() const { return id_; }
    std::int32_t CopyAddress() const { return kBreakCopyBase + id_; }
    TQEVirtualMachine& Machine() const;

private:
    TQEScriptBreakPoints* list_;
    std::int32_t id_;
};

class TQEScriptBreakPoints {
public:
    explicit TQEScriptBreakPoints(TQEVirtualMachine& AMachine) : machine_(&AMachine) {}
    ~TQEScriptBreakPoints();
    TQEScriptBreakPoints(const TQEScriptBreakPoints&) = delete;
    TQEScriptBreakPoints& operator=(const TQEScriptBreakPoints&) = delete;

    TQEVirtualMachine& Machine() const { return *machine_; }
    // Both take a code address (-1 for none) and give the breakpoint or none.
    // An inPrepare passes the breakpoint to the next instruction of its row.
    TQEScriptBreakPoint* InsertNormalBreak(std::int32_t ATarget);
    TQEScriptBreakPoint* InsertTempBreak(std::int32_t ATarget);
    // Removes the breakpoint that the target holds; false when it holds none.
    bool RemoveBreakPoint(std::int32_t ATarget);
    TQEScriptBreakPoint* BreakPointByLine(std::int32_t ARow) const;
    // The breakpoint of a break instruction's id; none for a stale id.
    TQEScriptBreakPoint* ById(std::int32_t AId) const;
    // Removes one (its instruction restored, or handed to a newer breakpoint
    // on the same instruction), or them all.
    void Delete(TQEScriptBreakPoint* ABreakPoint) { remove(ABreakPoint); }
    void Clear();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEScriptBreakPoint& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }

    // The break handlers (the break instruction's routine).
    void NormalBreak();
    void TemporaryBreak();

private:
    std::int32_t target(std::int32_t AInstruction) const;
    void remove(TQEScriptBreakPoint* ABreakPoint);

    TQEVirtualMachine* machine_;
    std::vector<std::unique_ptr<TQEScriptBreakPoint>> items_;
    std::int32_t nextId_ = 1;
};

// The row of an instruction whose debug information is expanded.
inline std::int32_t InstructionRow(const TSimplifiedCode& AInstruction) { return AInstruction.vDebugInfo & 0xFFFFF; }

}  // namespace screener::engine
