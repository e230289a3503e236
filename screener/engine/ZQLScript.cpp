// The screening language: grammar, program structure, statements and
// expressions. Identifiers, members and calls are in ZQLIdentifiers.cpp.
#include "screener/engine/ZQLScript.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ZQLRules.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::engine {

namespace {

// Decimal text of a counter. It makes labels and hidden variables unique, so loop 3 gets
// "@EndFor3" and "#ForStop3".
std::u16string num(std::int32_t n) { return U16(std::to_string(n)); }

// Operator and sign tokens come here before they are compared with the upper-case spellings in the
// tables. Everything up to and including the space is cut from both ends; a text of blanks only
// gives an empty one.
std::u16string trimmedUpper(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ')
        ++b;
    while (e > b && s[e - 1] <= u' ')
        --e;
    return UpperAscii(s.substr(b, e - b));
}

// A decimal number of the language ("-1.5e3", "+2"): "." the point.
std::optional<double> readNumber(std::u16string_view s) {
    std::string a;
    for (const char16_t c : s) {
        // The text is narrowed to bytes below, so a character outside ASCII has to be refused
        // first or it could turn into a digit.
        if (c > 0x7F)
            return std::nullopt;
        a.push_back(static_cast<char>(c));
    }
    // std::from_chars takes a leading "-" but not a "+", so the "+" is stepped over.
    std::size_t from = !a.empty() && a[0] == '+' ? 1 : 0;
    double v = 0;
    const auto r = std::from_chars(a.data() + from, a.data() + a.size(), v);
    // The whole text must be used up, so "1.5x" is no number. Empty text and values out of range
    // fail through r.ec, and the finite test refuses the "inf" and "nan" that from_chars reads.
    if (r.ec != std::errc() || r.ptr != a.data() + a.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// One binary operator: its spelling in upper case, the instruction that carries it out and its
// rank when operators compete for an operand.
struct OperatorInfo {
    const char16_t* text;
    TInstruction op;
    int precedence;
};
// A smaller number binds tighter; equal numbers associate to the left.
constexpr OperatorInfo kOperators[] = {
    {u"^", inOperExp, 1},   {u"*", inOperMul, 2},     {u"/", inOperSlash, 2}, {u"DIV", inOperDiv, 2},
    {u"MOD", inOperMod, 2}, {u"SHL", inOperShl, 2},   {u"SHR", inOperShr, 2}, {u"+", inOperAdd, 3},
    {u"-", inOperSub, 3},   {u"XOR", inOperXor, 3},   {u"=", inOperEqual, 4}, {u"<>", inOperNE, 4},
    {u"<", inOperLess, 4},  {u">", inOperGreater, 4}, {u"<=", inOperLE, 4},   {u">=", inOperGE, 4},
    {u"AND", inOperAnd, 5}, {u"OR", inOperOr, 5},
};

// The layout dialect's "in": not an instruction, a call (its precedence is
// the comparisons').
constexpr std::int32_t kInSetOperator = 0x7F00;  // beyond every instruction's code
// Only the text and the precedence count here. operatorAfter recognises this entry by its address
// and puts kInSetOperator on the stack, so the instruction in the middle is never emitted.
constexpr OperatorInfo kInSetInfo = {u"IN", inPrepare, 4};

// Signs and "not" rank 0, tighter than every binary operator: "-x ^ 2" is (-x) ^ 2, and "not a =
// b" is (not a) = b. A code outside the tables gets 6, looser than all of them.
int precedenceOf(std::int32_t AOp) {
    if (AOp == inOperNeg || AOp == inOperNot)
        return 0;
    if (AOp == kInSetOperator)
        return kInSetInfo.precedence;
    for (const auto& o : kOperators)
        if (o.op == AOp)
            return o.precedence;
    return 6;
}

// Compared in upper case by acceptId. "ELSE", "OF" and "IN" are not kept here; they are reserved
// only in the layout dialect, through isReserved.
constexpr const char16_t* kReservedWords[] = {
    u"BEGIN", u"END", u"VAR",    u"TRY",   u"EXCEPT",    u"FINALLY",  u"DO",      u"IF", u"THEN",
    u"WHILE", u"FOR", u"REPEAT", u"UNTIL", u"CASE",      u"NOT",      u"AND",     u"OR", u"XOR",
    u"DIV",   u"MOD", u"SHL",    u"SHR",   u"PROCEDURE", u"FUNCTION", u"PROGRAM", u"TO", u"STEP",
};

}  // namespace

// Looks at direct children only, in source order, so a rule nested deeper is not found. A null
// node gives null, which lets callers pass a ParentNode() result unchecked. The node returned
// still belongs to the tree.
TNoTerminalNode* ChildOfRule(const TNoTerminalNode* ANode, std::int32_t ARule) {
    if (!ANode)
        return nullptr;
    for (std::int32_t i = 0; i < ANode->Count(); ++i)
        if (ANode->Node(i).NoTerminalIndex() == ARule)
            return &ANode->Node(i);
    return nullptr;
}

// Counts direct children only; a null node has none.
std::int32_t CountOfRule(const TNoTerminalNode* ANode, std::int32_t ARule) {
    std::int32_t n = 0;
    if (ANode)
        for (std::int32_t i = 0; i < ANode->Count(); ++i)
            n += ANode->Node(i).NoTerminalIndex() == ARule ? 1 : 0;
    return n;
}

// Turns a literal into its text, switching between quoted text and character codes. Inside quotes
// a doubled delimiter stands for one; outside them a run of digits is one character's code.
// 'It''s'#33 gives It's! because the pair of quotes adds one quote, the next single one ends the
// text, and 33 is the code of "!".
std::u16string DecodeStringLiteral(std::u16string_view AToken, char16_t ADelimiter) {
    std::u16string out, digits;
    auto flush = [&] {
        if (digits.empty())
            return;
        std::uint64_t v = 0;
        bool tooLarge = false;
        for (const char16_t d : digits) {
            v = v * 10 + static_cast<std::uint64_t>(d - u'0');
            // Testing after every digit stops the sum long before 64 bits could overflow, however
            // many digits there are.
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                tooLarge = true;
                break;
            }
        }
        // A code above 2147483647 becomes "."; the others wrap to 16 bits, so #65601 gives 65601 -
        // 65536 = 65, the letter A.
        out.push_back(tooLarge ? u'.' : static_cast<char16_t>(v % 65536));
        digits.clear();
    };
    bool quoted = false;
    for (std::size_t i = 0; i < AToken.size(); ++i) {
        const char16_t c = AToken[i];
        if (quoted) {
            if (c != ADelimiter)
                out.push_back(c);
            else if (i + 1 < AToken.size() && AToken[i + 1] == ADelimiter)
                out.push_back(c), ++i;
            else
                quoted = false;
        } else if (c >= u'0' && c <= u'9') {
            digits.push_back(c);
        } else {
            // Any character that is not a digit ends the code before it, so in #65'B' the A is
            // added before the quoted text starts, and #13#10 stays two characters.
            flush();
            quoted = c == ADelimiter;
        }
    }
    // A code at the very end has no character after it to close it.
    flush();
    return out;
}

// The position of a line is its rule's index in ZqlRule, so a line added, removed or moved here
// needs the same change there; the event handlers and LayoutGrammar's replacements both go by
// index. Rules with an empty body, such as call_code, match no text and only mark the point at
// which their handler runs.
const std::vector<std::u16string>& TQEZQLScript::Grammar() {
    static const std::vector<std::u16string> grammar = {
        uR"~(<program>:[<libraries>] [( <subroutine>)] <main> )~",
        uR"~(<main>:[{program <label>[ ;] [<vardecl>]{<block>|<statement>}|<block>|(<statement> )|<vardecl>[{<block>|(<statement> )}]}])~",
        uR"~(<libraries>:[({<uses>|<imports>} )])~",
        uR"~(<uses>R:uses <id>[( , <id>)][ ;])~",
        uR"~(<imports>R:imports <id>[( , <id>)][ ;])~",
        uR"~(<subroutine>:{<procedure>|<function>} <inputargs>[ ;] [<vardecl>]{<block>|<statement>})~",
        uR"~(<procedure>:procedure <label>)~",
        uR"~(<function>:function <label>)~",
        uR"~(<inputargs>:["(" {<byref>|<byval>}[( ; {<byref>|<byval>})] ")"])~",
        uR"~(<byref>:var <varname>[( , <varname>)])~",
        uR"~(<byval>:<varname>[( , <varname>)])~",
        uR"~(<vardecl>:(var <varname>[( , <varname>)][ ;] ))~",
        uR"~(<varname>:<id> [<vartype>])~",
        uR"~(<vartype>:":" {@|_}[({@|#|_})])~",
        uR"~(<statement>:{<if>|<for>|<while>|<repeat>|<assign>|<try>|<call>|<case>}[ ;])~",
        uR"~(<block>:begin [({<block>|<statement>} )]end[ ;])~",
        uR"~(<call>:<id> <arg_list> <indexing><call_code>[.<call>])~",
        uR"~(<call_code>:)~",
        uR"~(<call_ptr>:<id> <arg_list> <indexing><call_ptr_code>[.<call_ptr>])~",
        uR"~(<call_ptr_code>:)~",
        uR"~(<data_val>:<id> <arg_list> <indexing><data_val_code>[.<data_val>])~",
        uR"~(<data_val_code>:)~",
        uR"~(<data_ref>:<id> <arg_list> <indexing><data_ref_code>[.<data_ref>])~",
        uR"~(<data_ref_code>:)~",
        uR"~(<arg_list>:["(" [<expression> [(, <expression> )]]")"])~",
        uR"~(<indexing>:[("[" <expression> [(, <expression> )]"]")])~",
        uR"~(<assign>R:<data_ref> := <expression>)~",
        uR"~(<push_output>:)~",
        uR"~(<for>:<for_control> [step <step>] do {<block>|<statement>})~",
        uR"~(<for_control>:for <id> := <expression> to <expression>)~",
        uR"~(<step>:[{-|+}](#)[.(#)][e[{-|+}](#)])~",
        uR"~(<while>:while <while_control> do {<block>|<statement>})~",
        uR"~(<while_control>:<expression>)~",
        uR"~(<repeat>:repeat [({<block>|<statement>} )] <until>)~",
        uR"~(<until>:until <expression>)~",
        uR"~(<if>:if <expression> <then> [<else>])~",
        uR"~(<then>:then {<block>|<statement>})~",
        uR"~(<else>:else {<block>|<statement>})~",
        uR"~(<expression>:{[<signal>]{<data_val>|"(" <expression> ")"}|<hex>|<real>|<string>|<vector>} [(<operator> {[<signal>]{<data_val>|"(" <expression> ")"}|<hex>|<real>|<string>|<vector>} )])~",
        uR"~(<operator>:{^|*|/|and~|+|-|or~|"<>"|">="|"<="|"="|">"|"<"|div~|mod~|xor~|shl~|shr~})~",
        uR"~(<signal>:{not~ |-|+})~",
        uR"~(<label>:<id>)~",
        uR"~(<id>:{@|_}[({@|#|_})])~",
        uR"~(<real>:[{-|+}](#)[<frac>][<exp>])~",
        uR"~(<hex>:"$"(#))~",
        uR"~(<frac>:.(#))~",
        uR"~(<exp>:e[{-|+}](#))~",
        uR"~(<string>:({$|"#"(#)}))~",
        uR"~(<vector>:"[" [<expression> [(, <expression> )]]"]")~",
        uR"~(<try>:try <try_statements>{<finally>|<except>} <try_upshot>end)~",
        uR"~(<finally>:finally)~",
        uR"~(<except>:except)~",
        uR"~(<try_statements>:[({<block>|<statement>} )])~",
        uR"~(<try_upshot>:[({<block>|<statement>} )])~",
        uR"~(<case>:case <case_expr> of <case_branch> end)~",
        uR"~(<case_expr>:<expression>)~",
        uR"~(<case_branch>:{<case_test> [(, <case_test> )]: <case_match>[ <case_branch>]|[else {<block>|<statement>}]})~",
        uR"~(<case_test>:<expression>)~",
        uR"~(<case_match>:{<block>|<statement>})~",
    };
    return grammar;
}

// The grammar is set before the events are attached, because attachEvents addresses rules by index
// and rGlobals exists only in the layout grammar.
TQEZQLScript::TQEZQLScript(TQECustomScripter& AScripter, TZQLDialect ADialect)
    : TQEScript(AScripter), FDialect(ADialect) {
    Parser().SetGrammar(ADialect == TZQLDialect::Layout ? LayoutGrammar() : Grammar());
    Parser().StringDelimitter = u'\'';
    Parser().Comments = {{u"{", u"}"}, {u"(*", u"*)"}, {u"/*", u"*/"}, {u"//", u"\r"}};
    attachEvents();
}

// The cast is unchecked: the scripter given to the constructor has to be a TQEZQLScripter.
TQEZQLScripter& TQEZQLScript::ZQLScripter() const { return static_cast<TQEZQLScripter&>(Scripter()); }

// Brings the compile state back to the start, so that the numbering of labels and hidden variables
// begins anew with the next compilation.
void TQEZQLScript::Clear() {
    TQEScript::Clear();
    FForCount = FCurrentFor = FWhileCount = FCurrentWhile = FRepeatCount = FCurrentRepeat = 0;
    FIfCount = FCurrentIf = FCaseCount = FCurrentCase = 0;
    FCaseBranchLevel = FCaseVarIndex = 0;
    FCurrentLoop = lsNone;
    // Only the record of what this compilation has declared is dropped. The variables in FGlobals
    // stay, since the scripter was handed a reference to each; globalsAfter finds them again and
    // sets them to their initial values.
    FGlobalsDeclared.clear();
}

// --- Helpers ------------------------------------------------------------------------

TSimplifiedCode& TQEZQLScript::emit(TInstruction AOpCode) {
    // Appends an instruction stamped with the parser's current position in the source. Callers
    // fill in its operands through the reference returned.
    TSimplifiedCode& c = AppendInstruction(AOpCode);
    c.vDebugInfo = Parser().ScanningInputPos();
    return c;
}

// The label may be defined later, as "@EndFor" is by forAfter. LabelReference is given no
// instruction, so it has to follow the emission of the jump directly.
void TQEZQLScript::jumpTo(TInstruction AOpCode, const std::u16string& ALabel) {
    emit(AOpCode);
    LabelReference(ALabel);
}

// Takes back the latest name that the rId handler pushed. Names come off in reverse of their
// source order.
std::u16string TQEZQLScript::popName() {
    const Variant v = PopStackElement(stIdentifierList);
    return v.isText() ? v.text() : ToText(v);
}

// Reads back what pushInt stored; the value must fit 32 bits, as the cast does not check it.
std::int32_t TQEZQLScript::popInt(TStackType AStack) {
    return static_cast<std::int32_t>(ToInt64(PopStackElement(AStack)));
}

void TQEZQLScript::error(const std::string& AMessage) { CompileError(AMessage, Parser().ScanningInputPos()); }

void TQEZQLScript::errorAt(const std::string& AMessage, std::int32_t AOffset) { CompileError(AMessage, AOffset); }

// --- Program and routines -------------------------------------------------------------

bool TQEZQLScript::acceptId(TNoTerminalNode& ANode) {
    // Decides while parsing whether a word can be an identifier. Without the refusal, the "end" of
    // a block could be read as the start of one more call statement.
    const std::u16string word = UpperAscii(ANode.StrToken());
    bool reserved = false;
    for (const char16_t* r : kReservedWords)
        reserved = reserved || word == r;
    reserved = reserved || isReserved(word);
    if (!reserved)
        return true;
    // A member name after "." may be spelled like a reserved word.
    const TNoTerminalNode* parent = ANode.ParentNode();
    // After a "." the grammar nests a rule in itself (data_val in data_val, call in call), so
    // equal rules for parent and grandparent mean a member name. In "Query.End" the word End is
    // accepted; an "end" at the start of a statement has a call inside a statement above it and is
    // refused.
    const TNoTerminalNode* grandparent = parent ? parent->ParentNode() : nullptr;
    return parent && grandparent && parent->NoTerminalIndex() == grandparent->NoTerminalIndex();
}

// Opens a routine: its label, its inPrepare instruction, then its record. The order matters,
// because the record takes CodeLine() as its declaration instruction and routineEpilogue writes
// the number of locals into the instruction at that place.
void TQEZQLScript::declareRoutine(const std::u16string& AName, bool AIsFunction, std::int32_t APos) {
    DefineLabel(AName);
    TSimplifiedCode& p = AppendInstruction(inPrepare);
    p.vString = AName;
    p.vDebugInfo = APos;
    CurrentRoutine = &ScriptInfo().DeclareRoutine(AName, CodeLine(), AIsFunction);
}

// The argument index -1 marks a local variable. Its index is kept so that routineEpilogue can push
// the value at the end.
void TQEZQLScript::declareResult() {
    TQEVariableInfo& result = DeclareVariable(u"Result", -1, moNone);
    CurrentRoutine->ResultIndex = result.VarIndex();
}

// A label names a procedure, a function or the main program, and the parent rule tells which. The
// main program counts as a function. It takes no arguments, so its Result is declared at once,
// whereas a function's waits for inputArgsAfter.
void TQEZQLScript::labelAfter(TNoTerminalNode& ANode) {
    const TNoTerminalNode* parent = ANode.ParentNode();
    const std::int32_t owner = parent ? parent->NoTerminalIndex() : -1;
    declareRoutine(popName(), owner == rFunction || owner == rMain, ANode.InputInitialPos());
    if (owner == rMain)
        declareResult();
}

// CodeLine() is negative while there is no code. If routines came first, the code begins with a
// jump to "@MAIN", which is defined here; a script without routines needs neither.
void TQEZQLScript::mainPrologue(TNoTerminalNode& ANode) {
    if (CodeLine() >= 0)
        DefineLabel(u"@MAIN");
    // With "program Name" the labelAfter handler opens the routine; opening it here as well would
    // declare it twice. Otherwise it is opened under the name MAIN.
    if (ChildOfRule(&ANode, rLabel))
        return;
    PushStackElement(stIdentifierList, Variant(u"MAIN"));
    declareRoutine(popName(), true, Parser().ScanningInputPos());
    declareResult();
}

// Closes the current routine. A function, and so also the main block, leaves the value of Result
// on the stack before returning.
void TQEZQLScript::routineEpilogue() {
    if (!CurrentRoutine)
        RaiseInternalError("Routine epilogue outside a routine");
    DefineLabel(u"@EndSub" + num(ScriptInfo().IndexOfRoutine(*CurrentRoutine)));
    if (CurrentRoutine->IsFunction) {
        TSimplifiedCode& push = emit(inPushVar);
        push.vInteger = CurrentRoutine->ResultIndex;
        push.vString = u"Result";
    }
    // The number of locals is known only now: statements in the body add hidden ones, such as
    // "#ForStop1" and "#Case1", to those declared in the source.
    Code()[static_cast<std::size_t>(CurrentRoutine->DeclarationInstruction)].vInteger = CurrentRoutine->LocalVarCount();
    emit(inRet);
}

// Argument indexes run on across the groups: in "(var a, b; c)" a is 0, b is 1 and c is 2, with a
// and b passed by reference and c by value.
void TQEZQLScript::inputArgsAfter(TNoTerminalNode& ANode) {
    std::int32_t argIndex = 0;
    for (std::int32_t g = 0; g < ANode.Count(); ++g) {
        const TNoTerminalNode& group = ANode.Node(g);
        const TQEArgumentModifier modifier = group.NoTerminalIndex() == rByRef ? moVar : moNone;
        for (std::int32_t v = 0; v < group.Count(); ++v) {
            const TNoTerminalNode* id = ChildOfRule(&group.Node(v), rId);
            if (!id)
                continue;
            // The rId handler pushed each of these names. They are read from the tree, in source
            // order, and the pop only keeps the stack balanced for the names around this rule.
            PopStackElement(stIdentifierList);
            DeclareVariable(id->InputToken(), argIndex++, modifier);
        }
    }
    // Result comes after the arguments so that it follows them in the routine's list of variables.
    if (CurrentRoutine && CurrentRoutine->IsFunction)
        declareResult();
}

// Declares locals and emits no code: a type given in the source has no effect here, unlike in
// typedVarDeclAfter. One pushed name is popped for each variable.
void TQEZQLScript::varDeclAfter(TNoTerminalNode& ANode) {
    for (std::int32_t v = 0; v < ANode.Count(); ++v) {
        const TNoTerminalNode* id = ChildOfRule(&ANode.Node(v), rId);
        if (!id)
            continue;
        PopStackElement(stIdentifierList);
        DeclareVariable(id->InputToken(), -1, moNone);
    }
}

void TQEZQLScript::librariesAfter(TNoTerminalNode& ANode, bool ADefault) {
    // The names come off the stack last first, so "uses A, B" loads B and then A, and UsedUnits
    // gets them in that order too.
    for (std::int32_t i = CountOfRule(&ANode, rId); i > 0; --i) {
        const std::u16string name = popName();
        try {
            // Compile errors and aborts pass through unchanged; any other failure of a library
            // becomes a compile error at the current source position.
            Scripter().LoadLibrary(name, ADefault);
        } catch (const EQECompileError&) {
            throw;
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            error(e.what());
        }
        UsedUnits().push_back(TQEUsedUnit{name, ADefault});
    }
}

// --- Statements --------------------------------------------------------------------

void TQEZQLScript::forControlAfter(TNoTerminalNode& ANode) {
    // Runs with the start and stop values on the machine's stack, stop on top. Stop goes into a
    // hidden variable, so it is evaluated once. The loop label stands before the store into the
    // loop variable, because each later round arrives there with the next value on the stack. For
    // "1 to 3" the variable takes 1, 2, 3 and then 4, where the test 4 <= 3 fails and the loop
    // ends.
    const std::u16string n = num(FCurrentFor);
    EmitStoreVariable(DeclareVariable(u"#ForStop" + n, -1, moNone));
    DefineLabel(u"@ForLoop" + n);
    const std::u16string name = popName();
    TQEVariableInfo* v = FindVariable(name);
    if (!v)
        RaiseInternalError("Loop outside a routine");
    TSimplifiedCode& store = emit(v->Modifier == moVar ? inStoreVarRef : inStoreVar);
    store.vInteger = v->VarIndex();
    store.vString = name;
    // Left for forAfter in the order name, index, step; it pops them in reverse.
    PushStackElement(stContext, Variant(name));
    pushInt(stContext, v->VarIndex());
    TSimplifiedCode& pushVar = emit(inPushVar);
    pushVar.vInteger = v->VarIndex();
    pushVar.vString = name;
    const TQEVariableInfo& stop = CurrentRoutine->Variables().VariableByName(u"#ForStop" + n);
    TSimplifiedCode& pushStop = emit(inPushVar);
    pushStop.vInteger = stop.VarIndex();
    pushStop.vString = stop.VarName;
    // The step stands after the control part in the source, but the direction of the test depends
    // on it, so it is looked up ahead in the finished tree.
    const TNoTerminalNode* step = ChildOfRule(ANode.ParentNode(), rStep);
    // "downto" (the layout dialect) counts down by one.
    const double implied = ChildOfRule(&ANode, rDownTo) ? -1.0 : 1.0;
    // A written step is pushed by its own handler once this one is done. Pushing here only when
    // there is none leaves exactly one step for forAfter.
    if (!step)
        PushStackElement(stContext, Variant(implied));
    const auto stepValue = step ? readNumber(step->StrToken()) : std::optional<double>(implied);
    // Counting down goes on while the variable is at or above the stop value, counting up while it
    // is at or below it.
    emit(stepValue && *stepValue < 0 ? inOperGE : inOperLE);
    jumpTo(inJumpIfFalse, u"@EndFor" + n);
}

// Adds the step to the loop variable and jumps back with the sum still on the machine's stack,
// where the store at "@ForLoop" takes it.
void TQEZQLScript::forAfter() {
    const std::u16string n = num(FCurrentFor);
    DefineLabel(u"@ForStep" + n);
    const double step = ToDouble(PopStackElement(stContext));
    // A whole step that fits 32 bits is pushed as an integer, so that adding it does not by itself
    // turn an integer loop variable into a double; 0.5 has to be pushed as a double.
    if (step != std::floor(step) || std::fabs(step) > 2147483647.0) {
        emit(inPushDouble).SetvDouble(step);
    } else {
        emit(inPushInteger).vInteger = static_cast<std::int32_t>(step);
    }
    const std::int32_t index = popInt(stContext);
    TSimplifiedCode& pushVar = emit(inPushVar);
    pushVar.vInteger = index;
    const Variant varName = PopStackElement(stContext);
    pushVar.vString = varName.isText() ? varName.text() : u"";
    emit(inOperAdd);
    jumpTo(inJump, u"@ForLoop" + n);
    DefineLabel(u"@EndFor" + n);
    // The enclosing loop's kind and number come back in reverse of the order in which the rFor
    // handler saved them.
    FCurrentLoop = static_cast<TLoopStatement>(popInt(stContext));
    FCurrentFor = popInt(stContext);
}

// In the first branch of case 1, "1, 2: S" becomes two tests. The first jumps to "@Case1Match1" if
// it holds, otherwise the next test follows. The last one jumps to "@Case1Branch2" if it fails,
// otherwise the code runs on into the match. An else part is itself a branch, so a failed last
// test can land there.
void TQEZQLScript::caseTestAfter(TNoTerminalNode& ANode) {
    const std::u16string n = num(FCurrentCase), l = num(FCaseBranchLevel);
    const TNoTerminalNode* branch = ANode.ParentNode();
    const std::int32_t at = branch->Nodes().IndexOfNode(ANode);
    const bool moreTests = at + 1 < branch->Count() && branch->Node(at + 1).NoTerminalIndex() == rCaseTest;
    if (moreTests)
        EmitVariableTest(FCaseVarIndex, u"#Case" + n, 1, u"@Case" + n + u"Match" + l);
    else
        EmitVariableTest(FCaseVarIndex, u"#Case" + n, 0, u"@Case" + n + u"Branch" + num(FCaseBranchLevel + 1));
}

// A matched branch has to jump over the branches after it. The grammar nests the next branch as
// the last child of this one; without it the code already runs on to "@EndCase".
void TQEZQLScript::caseMatchAfter(TNoTerminalNode& ANode) {
    const TNoTerminalNode* branch = ANode.ParentNode();
    if (branch->Count() > 0 && branch->Node(branch->Count() - 1).NoTerminalIndex() == rCaseBranch)
        jumpTo(inJump, u"@EndCase" + num(FCurrentCase));
}

// The second child, finally or except, decides the instruction, which must come before the guarded
// statements. Its place is pushed twice, once for each of the two addresses filled in later by the
// rTryStatements and rTryUpshot handlers.
void TQEZQLScript::tryBefore(TNoTerminalNode& ANode) {
    const bool except = ANode.Count() > 1 && ANode.Node(1).NoTerminalIndex() == rExcept;
    emit(except ? inTryExcept : inTryFinally);
    pushInt(stContext, CodeLine());
    pushInt(stContext, CodeLine());
}

// --- Expressions ------------------------------------------------------------------------

void TQEZQLScript::operatorAfter(TNoTerminalNode& ANode) {
    // Orders operators by precedence while the operands are emitted as they come. In "a + b * c"
    // the "+" (3) waits when "*" (2) arrives, so the multiplication is emitted first. In "a - b +
    // c" the "-" has the same rank as "+" and is emitted before it, which gives (a - b) + c.
    const std::u16string text = trimmedUpper(ANode.StrToken());
    const OperatorInfo* info = nullptr;
    for (const auto& o : kOperators)
        if (text == o.text)
            info = &o;
    if (FDialect == TZQLDialect::Layout && text == kInSetInfo.text)
        info = &kInSetInfo;
    if (!info)
        error("Unknown operator '" + U8(text) + "'");
    // The null entry marks where the current expression begins, so operators waiting outside a
    // parenthesis are left alone.
    while (!StackIsEmpty(stPendingOperators) && !TopElementIsNull(stPendingOperators) &&
           precedenceOf(static_cast<std::int32_t>(ToInt64(PeekStackElement(stPendingOperators)))) <= info->precedence)
        emitOperator(popInt(stPendingOperators));
    pushInt(stPendingOperators, info == &kInSetInfo ? kInSetOperator : info->op);
}

// A sign waits on the stack until its operand has been emitted. A "+" changes nothing and leaves
// no trace; what is neither "-" nor "+" is "not".
void TQEZQLScript::signalAfter(TNoTerminalNode& ANode) {
    const std::u16string text = trimmedUpper(ANode.StrToken());
    if (text == u"-")
        pushInt(stPendingOperators, inOperNeg);
    else if (text != u"+")
        pushInt(stPendingOperators, inOperNot);
}

// Emits what is still waiting, latest first, down to the null marker that the rExpression handler
// pushed, and then removes the marker. An inner expression thus ends with the outer one's
// operators untouched.
void TQEZQLScript::flushOperators() {
    while (!TopElementIsNull(stPendingOperators))
        emitOperator(popInt(stPendingOperators));
    PopStackElement(stPendingOperators);
}

// kInSetOperator is no instruction's code, so it has to be caught before the cast.
void TQEZQLScript::emitOperator(std::int32_t AOp) {
    if (AOp == kInSetOperator)
        emitInSet();
    else
        emit(static_cast<TInstruction>(AOp));
}

// Decimal literals are pushed as doubles even when whole: 5 becomes 5.0. A sign belonging to the
// token is part of the value.
void TQEZQLScript::realAfter(TNoTerminalNode& ANode) {
    const std::u16string token = ANode.StrToken();
    const auto v = readNumber(token);
    if (!v)
        error("Invalid number '" + U8(token) + "'");
    emit(inPushDouble).SetvDouble(*v);
}

// Reads the decimal digits after "$" in base 16, so $10 is 16. The "$" itself is skipped by the
// digit test.
void TQEZQLScript::hexAfter(TNoTerminalNode& ANode) {
    const std::u16string token = ANode.StrToken();
    std::uint64_t v = 0;
    std::size_t digits = 0;
    for (const char16_t c : token)
        if (c >= u'0' && c <= u'9')
            v = v * 16 + static_cast<std::uint64_t>(c - u'0'), ++digits;
    // Eight digits fill 32 bits. The value is then taken as signed, so $80000000 gives
    // -2147483648. Leading zeros count towards the eight.
    if (digits > 8)
        error("'" + U8(token) + "' is not a valid integer value");
    emit(inPushInteger).vInteger = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// --- Events -------------------------------------------------------------------------------

void TQEZQLScript::attachEvents() {
    // Ties the compiler to the grammar: the first handler of a rule runs before its children are
    // handled, the second after them. The tree is already built by then, so handlers may look
    // ahead, as rThen does for an else part. Nested statements keep the outer state on stContext,
    // and each handler has to pop exactly what its counterpart pushed.
    TNoTerminals& r = Parser().NoTerminals();
    auto on = [&](std::int32_t ARule, std::function<void(TNoTerminalNode&)> ABefore,
                  std::function<void(TNoTerminalNode&)> AAfter) {
        r[ARule].AssignNodeScanningEvents(std::move(ABefore), std::move(AAfter));
    };
    using N = TNoTerminalNode;
    const std::function<void(N&)> none;
    // Saves the enclosing statement's number and takes a new one. The count never falls during a
    // compilation, so a loop after a nested pair becomes 3, not 2 again. With AFromZero the first
    // number is 0, otherwise 1.
    const auto counter = [this](std::int32_t& ACurrent, std::int32_t& ACount, bool AFromZero) {
        pushInt(stContext, ACurrent);
        ACurrent = AFromZero ? ACount++ : ++ACount;
    };
    const auto openLoop = [this](TLoopStatement AKind) {
        pushInt(stContext, FCurrentLoop);
        FCurrentLoop = AKind;
    };
    // Pops in reverse of counter followed by openLoop, so those two have to be called in that
    // order.
    const auto closeLoop = [this](std::int32_t& ACurrent) {
        FCurrentLoop = static_cast<TLoopStatement>(popInt(stContext));
        ACurrent = popInt(stContext);
    };

    on(
        rMain, [this](N& n) { mainPrologue(n); }, [this](N&) { routineEpilogue(); });
    on(rUses, none, [this](N& n) { librariesAfter(n, true); });
    on(rImports, none, [this](N& n) { librariesAfter(n, false); });
    on(
        rSubroutine,
        [this](N&) {
            // Only the first routine finds no code yet. The jump put before it takes a run from
            // the top past all routines to the main block.
            if (CodeLine() < 0)
                jumpTo(inJump, u"@MAIN");
        },
        [this](N&) { routineEpilogue(); });
    on(rInputArgs, none, [this](N& n) { inputArgsAfter(n); });
    // Exactly one of the two handlers serves rVarDecl. rGlobals may be addressed only here, as the
    // screening grammar has no such rule.
    if (FDialect == TZQLDialect::Layout) {
        on(rVarDecl, none, [this](N& n) { typedVarDeclAfter(n); });
        on(rGlobals, none, [this](N& n) { globalsAfter(n); });
    } else {
        on(rVarDecl, none, [this](N& n) { varDeclAfter(n); });
    }
    // These three empty rules stand after the arguments and indexes, so the code for those is
    // already emitted when the identifier is compiled as a statement, a value or an assignment's
    // target.
    on(rCallCode, none, [this](N& n) { CompileIdentifierCode(n, Mode::Statement); });
    on(rDataValCode, none, [this](N& n) { CompileIdentifierCode(n, Mode::Value); });
    on(rDataRefCode, none, [this](N& n) { CompileIdentifierCode(n, Mode::Target); });
    on(
        rArgList, [this](N& n) { argListBefore(n); }, [this](N& n) { argListAfter(n); });
    // The helper lambdas are captured by copy, since the handlers outlive this function's locals.
    on(
        rFor, [=, this](N&) { counter(FCurrentFor, FForCount, false), openLoop(lsFor); }, [this](N&) { forAfter(); });
    on(rForControl, none, [this](N& n) { forControlAfter(n); });
    on(rStep, none, [this](N& n) {
        // A step that cannot be read counts as 1, in line with the upward test that
        // forControlAfter then emits.
        const auto v = readNumber(n.StrToken());
        PushStackElement(stContext, Variant(v ? *v : 1.0));
    });
    on(
        rWhile, [=, this](N&) { counter(FCurrentWhile, FWhileCount, true), openLoop(lsWhile); },
        [=, this](N&) {
            jumpTo(inJump, u"@WhileLoop" + num(FCurrentWhile));
            DefineLabel(u"@EndWhile" + num(FCurrentWhile));
            closeLoop(FCurrentWhile);
        });
    // The label stands before the condition so that every round evaluates it again.
    on(
        rWhileControl, [this](N&) { DefineLabel(u"@WhileLoop" + num(FCurrentWhile)); },
        [this](N&) { jumpTo(inJumpIfFalse, u"@EndWhile" + num(FCurrentWhile)); });
    // Has no closing handler: the until part is the last child of the loop and closes it.
    on(
        rRepeat,
        [=, this](N&) {
            counter(FCurrentRepeat, FRepeatCount, false);
            openLoop(lsRepeat);
            DefineLabel(u"@RepeatLoop" + num(FCurrentRepeat));
        },
        none);
    on(
        rUntil, [this](N&) { DefineLabel(u"@RepeatTest" + num(FCurrentRepeat)); },
        [=, this](N&) {
            // A false condition goes back for another round; a true one runs on past the end
            // label.
            jumpTo(inJumpIfFalse, u"@RepeatLoop" + num(FCurrentRepeat));
            DefineLabel(u"@EndRepeat" + num(FCurrentRepeat));
            closeLoop(FCurrentRepeat);
        });
    on(
        rIf, [=, this](N&) { counter(FCurrentIf, FIfCount, false); },
        [this](N&) {
            DefineLabel(u"@EndIf" + num(FCurrentIf));
            FCurrentIf = popInt(stContext);
        });
    on(
        rThen,
        [this](N& n) {
            // Runs with the condition's value on the machine's stack. Without an else part there
            // is no "@Else" label, so the jump has to go to the end instead.
            const bool hasElse = ChildOfRule(n.ParentNode(), rElse) != nullptr;
            jumpTo(inJumpIfFalse, (hasElse ? u"@Else" : u"@EndIf") + num(FCurrentIf));
        },
        [this](N& n) {
            // Keeps a then part that has run from going on into the else part.
            if (ChildOfRule(n.ParentNode(), rElse))
                jumpTo(inJump, u"@EndIf" + num(FCurrentIf));
        });
    on(
        rElse, [this](N&) { DefineLabel(u"@Else" + num(FCurrentIf)); }, none);
    on(
        rExpression, [this](N&) { PushNullElement(stPendingOperators); }, [this](N&) { flushOperators(); });
    on(rOperator, none, [this](N& n) { operatorAfter(n); });
    on(rSignal, none, [this](N& n) { signalAfter(n); });
    on(rLabel, none, [this](N& n) { labelAfter(n); });
    // Every identifier leaves its name here, and the handler of the rule around it has to pop it.
    on(rId, none, [this](N& n) { PushStackElement(stIdentifierList, Variant(n.InputToken())); });
    r[rId].OnAcceptNode = [this](N& n) { return acceptId(n); };
    on(rReal, none, [this](N& n) { realAfter(n); });
    on(rHex, none, [this](N& n) { hexAfter(n); });
    on(rString, none,
       [this](N& n) { emit(inPushString).vString = DecodeStringLiteral(n.InputToken(), Parser().StringDelimitter); });
    // Each element has left its value on the machine's stack, and the instruction carries their
    // number; "[]" gives 0.
    on(rVector, none, [this](N& n) { emit(inArrayOf).vInteger = CountOfRule(&n, rExpression); });
    on(
        rTry, [this](N& n) { tryBefore(n); }, none);
    // The first address is that of the next instruction, where the finally or except part begins;
    // the second, below, is the one just after that part. A nested try has popped its own entries
    // by then.
    on(rTryStatements, none,
       [this](N&) { Code()[static_cast<std::size_t>(popInt(stContext))].vInteger = CodeLine() + 1; });
    on(rTryUpshot, none,
       [this](N&) { Code()[static_cast<std::size_t>(popInt(stContext))].SetvInteger2(CodeLine() + 1); });
    on(
        rCase,
        [=, this](N&) {
            // The enclosing case's number and hidden variable are both saved, since a case inside
            // a branch replaces them.
            counter(FCurrentCase, FCaseCount, false);
            pushInt(stContext, FCaseVarIndex);
        },
        [this](N&) {
            DefineLabel(u"@EndCase" + num(FCurrentCase));
            FCaseVarIndex = popInt(stContext);
            FCurrentCase = popInt(stContext);
        });
    on(rCaseExpr, none, [this](N&) {
        // The value goes into a hidden variable, so the expression is evaluated once however many
        // tests follow.
        TQEVariableInfo& v = DeclareVariable(u"#Case" + num(FCurrentCase), -1, moNone);
        FCaseVarIndex = v.VarIndex();
        EmitStoreVariable(v);
    });
    on(
        rCaseBranch,
        [this](N&) {
            // Each branch contains the next one, so the level rises along the chain and falls back
            // as the branches close. A case nested in a branch starts from a higher level, but its
            // own number keeps its labels apart.
            ++FCaseBranchLevel;
            DefineLabel(u"@Case" + num(FCurrentCase) + u"Branch" + num(FCaseBranchLevel));
        },
        [this](N&) { --FCaseBranchLevel; });
    on(rCaseTest, none, [this](N& n) { caseTestAfter(n); });
    on(
        rCaseMatch, [this](N&) { DefineLabel(u"@Case" + num(FCurrentCase) + u"Match" + num(FCaseBranchLevel)); },
        [this](N& n) { caseMatchAfter(n); });
}

}  // namespace screener::engine
