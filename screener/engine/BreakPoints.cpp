/*
 * Sets and removes breakpoints by patching the script's code in place. The patched instruction
 * carries the breakpoint's id, and that id is how a handler, or a removal by address, gets from
 * the code back to the saved original. Several breakpoints may share one instruction; they then
 * form a chain in which the newest sits in the code and each saved copy leads to the next older
 * one. Setting, hitting and removing all change the machine's code or its run state, so the
 * machine must outlive the list.
 */
#include "screener/engine/BreakPoints.h"

#include <algorithm>

#include "screener/engine/Script.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

TQEVirtualMachine& TQEScriptBreakPoint::Machine() const { return list_->Machine(); }

// Puts the original instructions back, so the machine and its script must still exist here.
TQEScriptBreakPoints::~TQEScriptBreakPoints() { Clear(); }

// Gives the address that can hold the break, or -1. With an inPrepare at 10 on row 3, the answer
// is 11 if that instruction is also on row 3, otherwise -1. A break keeps its row, so asking for
// 10 again still finds the break at 11.
std::int32_t TQEScriptBreakPoints::target(std::int32_t AInstruction) const {
    const auto& code = machine_->Script().Code();
    const auto n = static_cast<std::int32_t>(code.size());
    if (AInstruction < 0 || AInstruction >= n)
        return -1;
    const TSimplifiedCode& c = code[static_cast<std::size_t>(AInstruction)];
    if (c.OpCode != inPrepare)
        return AInstruction;
    // A routine's entry stays as it is: its first statement takes the break.
    if (AInstruction + 1 < n && InstructionRow(code[static_cast<std::size_t>(AInstruction) + 1]) == InstructionRow(c))
        return AInstruction + 1;
    return -1;
}

TQEScriptBreakPoint* TQEScriptBreakPoints::InsertNormalBreak(std::int32_t ATarget) {
    if (ATarget < 0)
        return nullptr;
    // Comes before target(), which compares rows, and before any reference into the code is taken.
    machine_->PrepareDebugging();
    const std::int32_t t = target(ATarget);
    if (t < 0)
        return nullptr;
    auto& code = machine_->Script().Code();
    auto item = std::make_unique<TQEScriptBreakPoint>(*this, nextId_++);
    TQEScriptBreakPoint* b = item.get();
    TSimplifiedCode& c = code[static_cast<std::size_t>(t)];
    b->BreakInst = t;
    // Saved before the fields below are overwritten. If the instruction already holds a break,
    // that break is what gets saved, and the chain grows by one. The debug information is not
    // touched, so the row stays readable.
    b->OriginalInst = c;
    items_.push_back(std::move(item));
    c.OpCode = inBreakPoint;
    c.Compute = machine_->computeProcs_[inBreakPoint];
    c.vInteger = b->Id();
    c.vProc =
        TMachineProc{[](void* d, TQEVirtualMachine&) { static_cast<TQEScriptBreakPoints*>(d)->NormalBreak(); }, this};
    return b;
}

// Differs from a normal break only in its handler, which removes the breakpoint at its first hit.
TQEScriptBreakPoint* TQEScriptBreakPoints::InsertTempBreak(std::int32_t ATarget) {
    TQEScriptBreakPoint* b = InsertNormalBreak(ATarget);
    if (b)
        machine_->Script().Code()[static_cast<std::size_t>(b->BreakInst)].vProc = TMachineProc{
            [](void* d, TQEVirtualMachine&) { static_cast<TQEScriptBreakPoints*>(d)->TemporaryBreak(); }, this};
    return b;
}

bool TQEScriptBreakPoints::RemoveBreakPoint(std::int32_t ATarget) {
    const std::int32_t t = target(ATarget);
    if (t < 0)
        return false;
    const TSimplifiedCode& c = machine_->Script().Code()[static_cast<std::size_t>(t)];
    if (c.OpCode != inBreakPoint)
        return false;
    // The code holds the newest id, so with several breakpoints on one instruction the newest is
    // removed first.
    TQEScriptBreakPoint* b = ById(c.vInteger);
    if (!b || b->BreakInst != t)
        return false;
    remove(b);
    return true;
}

// Looks at the saved instructions in order of insertion, so the oldest breakpoint on the row is
// returned, or null if there is none.
TQEScriptBreakPoint* TQEScriptBreakPoints::BreakPointByLine(std::int32_t ARow) const {
    for (const auto& b : items_)
        if (InstructionRow(b->OriginalInst) == ARow)
            return b.get();
    return nullptr;
}

TQEScriptBreakPoint* TQEScriptBreakPoints::ById(std::int32_t AId) const {
    for (const auto& b : items_)
        if (b->Id() == AId)
            return b.get();
    return nullptr;
}

void TQEScriptBreakPoints::Clear() {
    // Going from newest to oldest unwinds a chain without having to hand instructions over.
    while (!items_.empty())
        remove(items_.back().get());
}

// Example: breakpoints 1 and 2 both sit on instruction 5, so the code holds break 2, whose saved
// copy is break 1. Removing 1 gives 2 the real instruction and leaves the code alone; removing 2
// instead puts break 1 back into the code. ABreakPoint is destroyed at the end, so callers must
// not use it afterwards.
void TQEScriptBreakPoints::remove(TQEScriptBreakPoint* ABreakPoint) {
    TQEVirtualMachine& m = *machine_;
    auto& code = m.Script().Code();
    // A newer breakpoint on the same instruction saved this one's break: it
    // takes the instruction instead, so neither points at a freed breakpoint.
    TQEScriptBreakPoint* wrapper = nullptr;
    for (const auto& b : items_)
        if (b.get() != ABreakPoint && b->OriginalInst.OpCode == inBreakPoint &&
            b->OriginalInst.vInteger == ABreakPoint->Id())
            wrapper = b.get();
    if (wrapper)
        wrapper->OriginalInst = ABreakPoint->OriginalInst;
    else if (ABreakPoint->BreakInst >= 0 && ABreakPoint->BreakInst < static_cast<std::int32_t>(code.size()))
        code[static_cast<std::size_t>(ABreakPoint->BreakInst)] = ABreakPoint->OriginalInst;
    // Stopped at this breakpoint: the restored instruction runs next.
    if (m.next_ == ABreakPoint->CopyAddress())
        m.next_ = wrapper ? wrapper->CopyAddress() : ABreakPoint->BreakInst;
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& b) { return b.get() == ABreakPoint; });
    if (it != items_.end())
        items_.erase(it);
}

// The machine pauses even when the id is no longer known; only the count is skipped then.
void TQEScriptBreakPoints::NormalBreak() {
    TQEVirtualMachine& m = *machine_;
    const TSimplifiedCode* c = m.InstructionAt(m.current_);
    TQEScriptBreakPoint* b = c ? ById(c->vInteger) : nullptr;
    m.SetPaused(true);
    if (b)
        ++b->PassCount;
}

void TQEScriptBreakPoints::TemporaryBreak() {
    TQEVirtualMachine& m = *machine_;
    const TSimplifiedCode* c = m.InstructionAt(m.current_);
    TQEScriptBreakPoint* b = c ? ById(c->vInteger) : nullptr;
    m.SetPaused(true);
    if (b)
        remove(b);
    // After the removal the current address holds what the break had replaced, so going back to it
    // makes that instruction run on resuming instead of being skipped.
    m.next_ = m.current_;
}

}  // namespace screener::engine
