// The opcode handlers of the script machine.
#include "screener/engine/MachineOps.h"

#include "screener/engine/ClassRegistry.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/Script.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

const char* InstructionName(std::uint8_t AOpCode) {
    // Indexed by opcode, so the entries must keep the order of TInstruction. An opcode inserted in
    // only one of the two places would shift every later name.
    static const char* const names[kInstructionCount] = {
        "inPrepare",
        "inPushInteger",
        "inPushDouble",
        "inPushString",
        "inPushConst",
        "inPushOutput",
        "inDuplicate",
        "inDuplicate2",
        "inDrop2",
        "inSwap2",
        "inOperNE",
        "inOperGE",
        "inOperLE",
        "inOperEqual",
        "inOperGreater",
        "inOperLess",
        "inOperAdd",
        "inOperSub",
        "inOperOr",
        "inOperXor",
        "inOperMul",
        "inOperSlash",
        "inOperDiv",
        "inOperMod",
        "inOperAnd",
        "inOperShl",
        "inOperShr",
        "inOperExp",
        "inOperNeg",
        "inOperNot",
        "inJumpIfFalse",
        "inJumpIfTrue",
        "inJump",
        "inStoreVar",
        "inStoreVarRef",
        "inStoreIdxVar",
        "inStoreIdxVarRef",
        "inStoreVarInteger",
        "inStoreVarRefInteger",
        "inStoreVarDouble",
        "inStoreVarRefDouble",
        "inStoreVarString",
        "inStoreVarRefString",
        "inStoreVarConst",
        "inStoreVarRefConst",
        "inCopyVar",
        "inCopyVarRef",
        "inStoreInput",
        "inPushVar",
        "inPushIdxVar",
        "inPushVarByRef",
        "inVarTest",
        "inVarTestInteger",
        "inVarTestDouble",
        "inVarTestString",
        "inVarTestVar",
        "inCall",
        "inRet",
        "inExecFun",
        "inCallProc",
        "inTryFinally",
        "inTryExcept",
        "inCallClassProc",
        "inBreakPoint",
        "inAbort",
        "inArrayOf",
    };
    return AOpCode < kInstructionCount ? names[AOpCode] : "";
}

namespace {

using M = TQEVirtualMachine;
using C = TSimplifiedCode;

const Variant kFalse(false);

// The operand vInteger3 is the literal's length, clamped to the text actually held. With "abcdef",
// 3 gives "abc", 50 gives the whole text and -1 gives an empty one.
std::u16string literalText(const C& c) {
    const std::int32_t n = std::clamp<std::int32_t>(c.vInteger3(), 0, static_cast<std::int32_t>(c.vString.size()));
    return c.vString.substr(0, static_cast<std::size_t>(n));
}

// Indexed reads and stores on strings and arrays, nested arrays taking the
// indexes that remain.
void checkDims(const Variant& V) {
    if (!V.isArray())
        RaiseRuntimeError("Variable is not an array");
    if (V.dimCount() > 5)
        RaiseRuntimeError("Variant arrays with " + std::to_string(V.dimCount()) + " dimensions is still not supported");
}

std::vector<std::int32_t> indexesOf(const std::vector<Variant>& AIndexes, std::size_t AFrom, std::size_t ACount) {
    std::vector<std::int32_t> r;
    r.reserve(ACount);
    // Each index is converted to an integer here, so a conversion that raises does so before the
    // array element is touched.
    for (std::size_t i = AFrom; i < AFrom + ACount; ++i)
        r.push_back(CopyToInteger(AIndexes[i]));
    return r;
}

// Reads one element and carries on into it while indexes remain. Three indexes on a
// two-dimensional array use the first two to pick an element and the third inside that element,
// which may be an array or a text.
Variant loadIndexed(const Variant& V, const std::vector<Variant>& AIndexes, std::size_t AFrom) {
    const std::size_t remaining = AIndexes.size() - AFrom;
    if (V.isText()) {
        if (remaining != 1)
            RaiseRuntimeError("String variable has only one dimension");
        const std::int32_t p = CopyToInteger(AIndexes[AFrom]);
        const std::u16string& s = V.text();
        // Text positions count from 1. On "abc", 2 reads "b", while 0 and 4 read an empty text
        // instead of raising.
        return p >= 1 && static_cast<std::size_t>(p) <= s.size() ? Variant(s.substr(static_cast<std::size_t>(p) - 1, 1))
                                                                 : Variant(u"");
    }
    checkDims(V);
    const auto d = static_cast<std::size_t>(V.dimCount());
    if (remaining <= d)
        return V.element(indexesOf(AIndexes, AFrom, remaining)).deref();
    return loadIndexed(V.element(indexesOf(AIndexes, AFrom, d)).deref(), AIndexes, AFrom + d);
}

// Writes in place along the same path loadIndexed reads. AFrom is the first index not yet used,
// and each nested level moves it on by the dimension count of the array it passed.
void storeIndexed(Variant& V, const std::vector<Variant>& AIndexes, std::size_t AFrom, const Variant& AValue) {
    const std::size_t remaining = AIndexes.size() - AFrom;
    if (V.isText()) {
        if (remaining != 1)
            RaiseRuntimeError("String variable has only one dimension");
        const std::int32_t p = CopyToInteger(AIndexes[AFrom]);
        std::u16string s = V.text();
        // Replaces one character by the whole text of the value, so the length can change. On
        // "abc", storing "XY" at 2 erases "b" and gives "aXYc". Position 0 erases nothing and
        // inserts in front; position 9 appends.
        if (p >= 1 && static_cast<std::size_t>(p) <= s.size())
            s.erase(static_cast<std::size_t>(p) - 1, 1);
        const std::size_t at = p < 1 ? 0 : std::min(s.size(), static_cast<std::size_t>(p) - 1);
        s.insert(at, ToText(AValue));
        V = Variant(s);
        return;
    }
    checkDims(V);
    const auto d = static_cast<std::size_t>(V.dimCount());
    if (remaining <= d) {
        V.elementForWrite(indexesOf(AIndexes, AFrom, remaining)) = AValue.deref();
        return;
    }
    Variant& inner = V.elementForWrite(indexesOf(AIndexes, AFrom, d));
    // The nested value is moved out rather than copied, so the recursion works on it without a
    // second holder in the parent array.
    Variant copy = inner.isByRef() ? inner.deref() : std::move(inner);
    try {
        storeIndexed(copy, AIndexes, AFrom + d, AValue);
    } catch (...) {
        // The element was emptied by the move above, so it gets its value back before the error
        // travels on. An element held by reference was only read and needs nothing.
        if (!inner.isByRef())
            inner = std::move(copy);
        throw;
    }
    inner = std::move(copy);
}

// Comparisons leave a Byte of 1 or 0 on the stack, not a Boolean.
Variant relation(bool AHolds) { return Variant::OfKind(VarType::Byte, AHolds ? 1 : 0); }

// Goes by the object's runtime class, so members of a descendant are found even when the script
// knows only an ancestor.
TQEClass& classOfObject(TQECustomScripter& s, TObject& AObject) { return s.Classes().DefineClass(AObject.ClassType()); }

}  // namespace

// One handler for each opcode, plus the routines late-bound member calls go through. Operands are
// taken from the top of the stack, the right one first, and results go back there. A handler
// changes the flow of control by writing next_, and -1 there ends the routine.
struct MachineOps::Ops {
    static void Prepare(M& m, C& c) {
        // Reserves one Null slot for each local variable. Call reads the same count from this
        // instruction to work out where the callee's output begins, so the two must agree.
        for (std::int32_t i = 0; i < c.vInteger; ++i)
            m.push(Variant::Null());
        m.prepare_ = m.current_;
    }
    static void PushInteger(M& m, C& c) { m.push(Variant(static_cast<int>(c.vInteger))); }
    static void PushDouble(M& m, C& c) { m.push(Variant(c.vDouble())); }
    static void PushString(M& m, C& c) { m.push(Variant(c.vString)); }
    // The modulo keeps any operand byte within the constant table.
    static void PushConst(M& m, C& c) { m.push(ScriptConstant(c.vByte % kScriptConstantCount)); }
    static void PushOutput(M& m, C& c) { m.push(Variant(m.Slot(m.outputBase_ + c.vInteger))); }
    static void Duplicate(M& m, C&) { m.push(Variant(m.top())); }
    static void Duplicate2(M& m, C&) {
        // Both values are read before the first push, because pushing moves stackTop_ and the
        // offsets would then name other slots. A stack ending in a, b ends in a, b, a, b.
        const Variant a = m.Slot(m.stackTop_ - 2), b = m.Slot(m.stackTop_ - 1);
        m.push(a);
        m.push(b);
    }
    static void Drop2(M& m, C&) { m.drop(2); }
    static void Swap2(M& m, C&) { std::swap(m.Slot(m.stackTop_ - 2), m.Slot(m.stackTop_ - 1)); }

    template <bool (*Holds)(Relationship)>
    static void Compare(M& m, C&) {
        // The right operand is popped and the left one is overwritten with the result, so the
        // stack shrinks by one. With 3 below 5, the isLess version leaves 1.
        const Variant r = m.pop();
        Variant& l = m.top();
        l = relation(Holds(MachineCompare(l, r)));
    }
    template <ArithOp Op>
    static void Arith(M& m, C&) {
        const Variant r = m.pop();
        // The reference to the left operand is taken only after the pop, when that operand has
        // become the top.
        Variant& l = m.top();
        // The loop counters and sums of generated scripts: doubles.
        if (l.type() == VarType::Double && r.type() == VarType::Double && Op <= ArithOp::Mul) {
            const double a = l.rawDouble(), b = r.rawDouble();
            // Anything that passes the test above and is neither Add nor Sub is multiplied. This
            // holds only while those two and Mul are the sole operators up to Mul in ArithOp.
            l = Variant(Op == ArithOp::Add ? a + b : Op == ArithOp::Sub ? a - b : a * b);
            return;
        }
        l = MachineArith(Op, l, r);
    }
    template <BitOp Op>
    static void Bitwise(M& m, C&) {
        const Variant r = m.pop();
        Variant& l = m.top();
        l = MachineBitwise(Op, l, r);
    }
    static void Exp(M& m, C&) {
        const Variant r = m.pop();
        Variant& l = m.top();
        l = MachinePower(l, r);
    }
    static void Neg(M& m, C&) { m.top() = MachineNegate(m.top()); }
    static void Not(M& m, C&) { m.top() = MachineNot(m.top()); }
    static void JumpIfFalse(M& m, C& c) {
        // The condition is popped whether or not the jump is taken, so both paths continue with
        // the same stack depth.
        if (StandardEquals(m.pop(), kFalse))
            m.next_ = c.vInteger;
    }
    static void JumpIfTrue(M& m, C& c) {
        // Tests for "not equal to False" rather than for True, so the two conditional jumps are
        // exact opposites for every value.
        if (!StandardEquals(m.pop(), kFalse))
            m.next_ = c.vInteger;
    }
    static void Jump(M& m, C& c) { m.next_ = c.vInteger; }

    // With ARef the write goes through a reference held by the local and reaches the variable it
    // refers to. Without it the local's own slot is replaced.
    static Variant& target(M& m, std::int32_t n, bool ARef) {
        Variant& l = m.local(n);
        return ARef ? l.deref() : l;
    }
    template <bool Ref>
    static void StoreVar(M& m, C& c) {
        Variant v = m.pop();
        target(m, c.vInteger, Ref) = std::move(v);
    }
    template <bool Ref>
    static void StoreIdxVar(M& m, C& c) {
        const std::int32_t k = c.vByte;
        if (k + 1 > m.stackTop_)
            throw Exception("Stack underflow");
        // The value lies below its k indexes. With k = 2 and a stack top of 10, the value is in
        // slot 7, the indexes are in 8 and 9, and the top drops to 7.
        const std::int32_t base = m.stackTop_ - k - 1;
        const Variant value = m.stack_[static_cast<std::size_t>(base)].deref();
        // Value and indexes are copied out before the drop, since the slots above the top are free
        // for reuse from then on.
        std::vector<Variant> indexes(m.stack_.begin() + base + 1, m.stack_.begin() + m.stackTop_);
        m.drop(k + 1);
        Variant& t = target(m, c.vInteger, Ref);
        // Work on the value itself, so an array is changed in place when no copy shares it.
        const bool ref = t.isByRef();
        Variant v = ref ? t.deref() : std::move(t);
        try {
            storeIndexed(v, indexes, 0, value);
        } catch (...) {
            // The move left the variable empty, so a failed store must hand the value back.
            // Otherwise a script that catches the error would find its array gone.
            if (!ref)
                t = std::move(v);
            throw;
        }
        t = std::move(v);
    }
    template <bool Ref>
    static void StoreVarInteger(M& m, C& c) {
        target(m, c.vInteger, Ref) = Variant(static_cast<int>(c.vInteger2()));
    }
    template <bool Ref>
    static void StoreVarDouble(M& m, C& c) {
        target(m, c.vInteger, Ref) = Variant(c.vDouble());
    }
    template <bool Ref>
    static void StoreVarString(M& m, C& c) {
        target(m, c.vInteger, Ref) = Variant(literalText(c));
    }
    template <bool Ref>
    static void StoreVarConst(M& m, C& c) {
        target(m, c.vInteger, Ref) = ScriptConstant(c.vByte % kScriptConstantCount);
    }
    template <bool Ref>
    static void CopyVar(M& m, C& c) {
        // The source is read in full before the destination is touched, so copying a variable to
        // itself keeps its value.
        Variant v = m.local(c.vInteger).deref();
        target(m, c.vInteger2(), Ref) = std::move(v);
    }
    static void StoreInput(M& m, C& c) {
        // Parameters are taken in sequence, one for each execution, so the order of these
        // instructions decides which local gets which argument. With inputBase_ 4 and an offset of
        // 2, slot 6 is read and the offset becomes 3. Following the reference gives the local a
        // value of its own.
        Variant v = m.Slot(m.inputBase_ + m.inputOffset_).deref();
        ++m.inputOffset_;
        m.local(c.vInteger) = std::move(v);
    }
    static void PushVar(M& m, C& c) { m.push(m.local(c.vInteger).deref()); }
    static void PushIdxVar(M& m, C& c) {
        const std::int32_t k = c.vByte;
        if (k > m.stackTop_)
            throw Exception("Stack underflow");
        // The indexes are stacked in order, the last on top, and are copied before they are
        // dropped. The variable itself is named by the instruction and is not on the stack.
        std::vector<Variant> indexes(m.stack_.begin() + (m.stackTop_ - k), m.stack_.begin() + m.stackTop_);
        m.drop(k);
        m.push(loadIndexed(m.local(c.vInteger).deref(), indexes, 0));
    }
    static void PushVarByRef(M& m, C& c) {
        Variant& l = m.local(c.vInteger);
        // Refers to the final value rather than to the local when the local is itself a reference,
        // so references do not pile up through nested calls. The pointer is good only as long as
        // that variable stays in place.
        m.push(Variant::Ref(&l.deref()));
    }
    static void test(M& m, C& c, const Variant& ALocal, const Variant& AValue) {
        // vByte 1 jumps when the two are equal; any other value jumps when they differ.
        if (StandardEquals(ALocal, AValue) == (c.vByte == 1))
            m.next_ = c.vInteger;
    }
    static void VarTest(M& m, C& c) {
        const Variant v = m.pop();
        test(m, c, m.local(c.vInteger2()), v);
    }
    static void VarTestInteger(M& m, C& c) {
        test(m, c, m.local(c.vInteger2()), Variant(static_cast<int>(c.vInteger3())));
    }
    // The variable number sits in vInteger1 here, unlike in the other tests, because the double
    // fills the 8 bytes that vInteger2 and vInteger3 share.
    static void VarTestDouble(M& m, C& c) { test(m, c, m.local(c.vInteger1), Variant(c.vDouble())); }
    static void VarTestString(M& m, C& c) { test(m, c, m.local(c.vInteger2()), Variant(literalText(c))); }
    static void VarTestVar(M& m, C& c) { test(m, c, m.local(c.vInteger2()), m.local(c.vInteger3())); }

    static void Call(M& m, C& c) {
        const auto& callee = m.script_->Code()[static_cast<std::size_t>(c.vInteger)];
        // The callee's first instruction carries its local count, so the output starts above the
        // locals yet to be pushed. With a top of 10 and 3 locals, outputBase_ is 13. A negative
        // count reserves nothing, as in Prepare.
        m.outputBase_ = m.stackTop_ + std::max(0, callee.vInteger);
        m.current_ = c.vInteger;
        m.frameLoop(c.vByte);
        // The caller's arguments stay on the stack for the whole call and are removed only after
        // the callee has ended.
        m.drop(c.vByte);
    }
    static void Ret(M& m, C&) { m.next_ = -1; }
    static void ExecFun(M&, C&) { ShowScriptMessage("提示", "Use methods instead of obsolete user functions"); }

    // Scripts hold objects as numeric handles. A value that is not a number yields no object, and
    // the late-bound routines then report that one is required.
    static TObject* objectOf(M& m, const Variant& AValue) {
        const Variant& v = AValue.deref();
        return v.isNumeric() ? m.Scripter().ObjectOfHandle(ValueToInteger(v)) : nullptr;
    }
    // Steps shared by both native calls: outputs and array indexes.
    static void beginNative(M& m, C& c) {
        // The output position is the top before anything is dropped. With a top of 9 and 2 array
        // indexes, outputBase_ is 9, the top falls to 7 and the indexes are found in slots 7 and
        // 8.
        m.currentOutputArgIndex_ = m.outputBase_ = m.stackTop_;
        m.drop(c.vInteger1);
        m.currentArrayIndexBase_ = m.stackTop_;
        m.currentArrayIndexCount_ = c.vInteger1;
    }
    static void callNative(M& m, C& c) {
        // A routine that returns nothing leaves Null, not a stale slot.
        if (m.outputBase_ < M::kStackSize)
            m.stack_[static_cast<std::size_t>(m.outputBase_)] = Variant::Null();
        c.vProc(m);
    }
    static void takeObject(M& m, C& c) {
        // A non-negative vInteger means the object was settled during address resolution, so
        // nothing is popped for it. Popping anyway would eat a value that belongs to the caller.
        if (c.vInteger >= 0) {
            m.currentObject_ = c.Instance;
            return;
        }
        // The raw value is kept beside the resolved object, which is null when the value is no
        // handle of one.
        m.currentOleObject_ = m.pop();
        m.currentObject_ = objectOf(m, m.currentOleObject_);
    }
    static void CallProc(M& m, C& c) {
        beginNative(m, c);
        // 255 is a marker, not a count: one argument, with the object above it. Otherwise the
        // object lies below the arguments. With a top of 6, the marker finds the object in slot 5
        // and the argument in 4, while a count of 2 finds arguments in 4 and 5 and the object in
        // 3.
        if (c.vByte == 255) {
            takeObject(m, c);
            m.drop(1);
            m.currentInputArgBase_ = m.stackTop_;
            m.currentInputArgCount_ = 1;
        } else {
            m.drop(c.vByte);
            m.currentInputArgBase_ = m.stackTop_;
            m.currentInputArgCount_ = c.vByte;
            takeObject(m, c);
        }
        callNative(m, c);
    }
    static void CallClassProc(M& m, C& c) {
        beginNative(m, c);
        // A class call has no instance, so the object of an earlier call is cleared before the
        // routine can see it.
        m.currentObject_ = nullptr;
        m.currentOleObject_ = Variant::Null();
        m.currentClass_ = c.Class;
        m.drop(c.vByte);
        m.currentInputArgBase_ = m.stackTop_;
        m.currentInputArgCount_ = c.vByte;
        callNative(m, c);
    }

    static void TryFinally(M& m, C& c) {
        M::FrameGuard g(m);
        // The protected part runs up to f, the finally part from f up to e. s is the stack depth
        // to fall back to.
        const std::int32_t f = c.vInteger, e = c.vInteger2(), s = m.stackTop_;
        bool returned = false;
        try {
            m.runUntil(f);
            // The finally part overwrites next_, so a return made in the protected part has to be
            // remembered first.
            returned = m.next_ < 0;
            m.lastExceptionMessage_.clear();
            m.lastExceptionHelpContext_ = 0;
            m.lastExceptionClassName_.clear();
        } catch (const std::exception& error) {
            m.recordError(error);
            // Values left by the interrupted part are dropped, but the top is never raised above
            // where it stands.
            m.stackTop_ = std::min(s, m.stackTop_);
            m.next_ = f;
            m.runUntil(e);
            // The finally part has run by now, and the same error goes on to the enclosing
            // handler.
            throw;
        }
        m.next_ = f;
        m.runUntil(e);
        // Resumes what the protected part was doing: a return or halt still ends the routine,
        // otherwise execution goes on at e. When e equals the code size, as with 40 in a script of
        // 40 instructions, there is nothing to go on to and -1 ends the routine.
        m.next_ = returned || m.halted_ ? -1 : (e < static_cast<std::int32_t>(m.script_->Code().size()) ? e : -1);
    }
    static void TryExcept(M& m, C& c) {
        M::FrameGuard g(m);
        // The protected part ends at h, where the handler starts, and the handler ends at e.
        const std::int32_t h = c.vInteger, e = c.vInteger2(), s = m.stackTop_;
        try {
            m.runUntil(h);
            // Without an error the handler is skipped by jumping to e. A negative next_ means the
            // part returned, and it must stay negative.
            if (m.next_ >= 0)
                m.next_ = e < static_cast<std::int32_t>(m.script_->Code().size()) ? e : -1;
        } catch (const std::exception& error) {
            m.recordError(error);
            m.stackTop_ = std::min(s, m.stackTop_);
            m.next_ = h;
            // The error is not thrown again, so execution goes on from wherever the handler leaves
            // next_.
            m.runUntil(e);
        }
    }
    // A breakpoint's handler (none in code that was loaded with break instructions).
    static void BreakPoint(M& m, C& c) {
        if (c.vProc)
            c.vProc(m);
    }
    static void Abort(M&, C&) { throw EAbort(); }
    static void ArrayOf(M& m, C& c) {
        const std::int32_t n = c.vInteger;
        if (n < 0 || n > m.stackTop_)
            throw Exception("Stack underflow");
        std::vector<Variant> items;
        items.reserve(static_cast<std::size_t>(n));
        // Walks from the deepest slot upwards, so the first value pushed becomes the first
        // element. A count of 0 makes an empty array and drops nothing.
        for (std::int32_t i = m.stackTop_ - n; i < m.stackTop_; ++i)
            items.push_back(m.stack_[static_cast<std::size_t>(i)].deref());
        m.drop(n);
        m.push(Variant::ArrayOf(std::move(items)));
    }

    // --- Late-bound members ----------------------------------------------------------
    static const C& instruction(M& m) { return m.instruction(m.current_); }
    [[noreturn]] static void fail(M& m, const std::string& AText) {
        // The position text belongs to the instruction in current_, so the message points at the
        // script statement that failed.
        RaiseRuntimeError(AText + m.script_->InstructionPositionText(instruction(m)));
    }
    static TQEClass& objectClass(M& m, const char* AWhat) {
        const C& c = instruction(m);
        if (!m.currentObject_)
            fail(m, std::string("Object or Record required to access ") + AWhat + ": '" + U8(c.vString) + "'");
        // The class comes from the object at hand on each call, so the same instruction can serve
        // objects of different classes.
        return classOfObject(m.Scripter(), *m.currentObject_);
    }
    static void callMethod(M& m, const TQEMethod& AMethod) {
        const C& c = instruction(m);
        const std::string name = U8(c.vString);
        if (!AMethod.Proc)
            fail(m, "Method '" + name + "' was not defined");
        // Trailing parameters may be left out down to the required count. With 3 parameters of
        // which 1 is required, 1 to 3 arguments pass, and both messages quote the full 3.
        if (m.currentInputArgCount_ < AMethod.RequiredArgCount())
            fail(m, "Not enough actual parameters for method '" + name + "'. Expected " +
                        std::to_string(AMethod.ArgCount) + " parameters");
        if (m.currentInputArgCount_ > AMethod.ArgCount)
            fail(m, "Too many parameters for method '" + name + "'. Expected " + std::to_string(AMethod.ArgCount) +
                        " parameters");
        AMethod.Proc(m);
    }
    static void LateGetter(void*, M& m) {
        TQEClass& cls = objectClass(m, "property");
        const C& c = instruction(m);
        const std::string name = U8(c.vString);
        if (const TQEProperty* p = cls.PropertyByName(c.vString)) {
            // A vSmallInt of 1 marks call syntax, which a property refuses. Methods ignore the
            // mark, so a method can also be run by a plain read of its name.
            if (c.vSmallInt == 1)
                fail(m, "Property '" + name + "' cannot be called as a method");
            if (!p->Getter)
                fail(m, "Property '" + name + "' cannot be readed");
            p->Getter(m);
            return;
        }
        if (const TQEMethod* method = cls.MethodByName(c.vString)) {
            callMethod(m, *method);
            return;
        }
        fail(m, "Unknown property or method: '" + name + "'");
    }
    static void LateSetter(void*, M& m) {
        TQEClass& cls = objectClass(m, "property");
        const C& c = instruction(m);
        const std::string name = U8(c.vString);
        if (const TQEProperty* p = cls.PropertyByName(c.vString)) {
            if (!p->Setter)
                fail(m, "Property '" + name + "' cannot be written");
            p->Setter(m);
            return;
        }
        // Looked up only to give a clearer message, since assigning to a method fails either way.
        if (cls.MethodByName(c.vString))
            fail(m, "Assign to method '" + name + "' is not allowed");
        fail(m, "Unknown property: '" + name + "'");
    }
    static void LateMethod(void*, M& m) {
        TQEClass& cls = objectClass(m, "method");
        const C& c = instruction(m);
        const TQEMethod* method = cls.MethodByName(c.vString);
        if (!method)
            fail(m, "Unknown method: '" + U8(c.vString) + "'");
        callMethod(m, *method);
    }
    // Members resolved through the class tables whose routine is unset.
    static void NoGetter(void*, M& m) { fail(m, "Property '" + U8(instruction(m).vString) + "' cannot be readed"); }
    static void NoSetter(void*, M& m) { fail(m, "Property '" + U8(instruction(m).vString) + "' cannot be written"); }
    static void NoMethod(void*, M& m) { fail(m, "Method '" + U8(instruction(m).vString) + "' was not defined"); }
};

namespace {
bool isEqual(Relationship r) { return r == Relationship::Equal; }
bool isNotEqual(Relationship r) { return r != Relationship::Equal; }
bool isLess(Relationship r) { return r == Relationship::Less; }
bool isGreater(Relationship r) { return r == Relationship::Greater; }
// Names both accepted outcomes instead of negating Greater. A relationship that is neither less,
// equal nor greater therefore satisfies isNotEqual and none of the others.
bool isLessEqual(Relationship r) { return r == Relationship::Less || r == Relationship::Equal; }
bool isGreaterEqual(Relationship r) { return r == Relationship::Greater || r == Relationship::Equal; }
}  // namespace

const std::array<TComputeProc, kInstructionCount>& MachineOps::Table() {
    using O = Ops;
    // Indexed by opcode, in the order of TInstruction and of the name list above. A missing entry
    // still compiles, leaves a null handler at the end and shifts those after the gap.
    static const std::array<TComputeProc, kInstructionCount> table = {
        &O::Prepare,
        &O::PushInteger,
        &O::PushDouble,
        &O::PushString,
        &O::PushConst,
        &O::PushOutput,
        &O::Duplicate,
        &O::Duplicate2,
        &O::Drop2,
        &O::Swap2,
        &O::Compare<isNotEqual>,
        &O::Compare<isGreaterEqual>,
        &O::Compare<isLessEqual>,
        &O::Compare<isEqual>,
        &O::Compare<isGreater>,
        &O::Compare<isLess>,
        &O::Arith<ArithOp::Add>,
        &O::Arith<ArithOp::Sub>,
        &O::Bitwise<BitOp::Or>,
        &O::Bitwise<BitOp::Xor>,
        &O::Arith<ArithOp::Mul>,
        &O::Arith<ArithOp::Divide>,
        &O::Arith<ArithOp::IntDiv>,
        &O::Arith<ArithOp::Mod>,
        &O::Bitwise<BitOp::And>,
        &O::Bitwise<BitOp::Shl>,
        &O::Bitwise<BitOp::Shr>,
        &O::Exp,
        &O::Neg,
        &O::Not,
        &O::JumpIfFalse,
        &O::JumpIfTrue,
        &O::Jump,
        &O::StoreVar<false>,
        &O::StoreVar<true>,
        &O::StoreIdxVar<false>,
        &O::StoreIdxVar<true>,
        &O::StoreVarInteger<false>,
        &O::StoreVarInteger<true>,
        &O::StoreVarDouble<false>,
        &O::StoreVarDouble<true>,
        &O::StoreVarString<false>,
        &O::StoreVarString<true>,
        &O::StoreVarConst<false>,
        &O::StoreVarConst<true>,
        &O::CopyVar<false>,
        &O::CopyVar<true>,
        &O::StoreInput,
        &O::PushVar,
        &O::PushIdxVar,
        &O::PushVarByRef,
        &O::VarTest,
        &O::VarTestInteger,
        &O::VarTestDouble,
        &O::VarTestString,
        &O::VarTestVar,
        &O::Call,
        &O::Ret,
        &O::ExecFun,
        &O::CallProc,
        &O::TryFinally,
        &O::TryExcept,
        &O::CallClassProc,
        &O::BreakPoint,
        &O::Abort,
        &O::ArrayOf,
    };
    return table;
}

TMachineProc MachineOps::MemberProc(TQECustomScripter& AScripter, std::int32_t AReference, bool ALateBound) {
    const std::int32_t kind = AReference & 3;
    // A bare kind also describes member 0 of class 0, so the number alone cannot tell the two
    // apart and ALateBound decides.
    if (ALateBound && AReference == kind) {
        switch (kind) {
            case mkPropertyRead:
                return TMachineProc{&Ops::LateGetter, nullptr};
            case mkPropertyWrite:
                return TMachineProc{&Ops::LateSetter, nullptr};
            default:
                return TMachineProc{&Ops::LateMethod, nullptr};
        }
    }
    // Undoes the packing of the reference. 262167 is class 2, member 5, kind 3: 2 x 131072 + 5 x 4
    // + 3.
    TQEClass& cls = AScripter.Classes()[AReference >> 17];
    // Fifteen bits hold the member index, so a class can have at most 32768 addressable members of
    // a sort.
    const std::int32_t index = (AReference >> 2) & 32767;
    TMachineProc proc;
    switch (kind) {
        case mkPropertyRead:
            proc = cls.Properties()[index].Getter;
            // A member without a routine still resolves. The error comes only when the instruction
            // runs, so a script that never reaches it is not stopped.
            return proc ? proc : TMachineProc{&Ops::NoGetter, nullptr};
        case mkPropertyWrite:
            proc = cls.Properties()[index].Setter;
            return proc ? proc : TMachineProc{&Ops::NoSetter, nullptr};
        default:
            proc = cls.Methods()[index].Proc;
            return proc ? proc : TMachineProc{&Ops::NoMethod, nullptr};
    }
}

}  // namespace screener::engine
