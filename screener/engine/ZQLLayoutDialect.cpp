// The report layouts' Pascal dialect on the screening language's compiler:
// its grammar (the screening rules, some wider, and the dialect's own after
// them) and the code of what only the dialect has: typed declarations with
// their types' initial values and script-wide variables.
#include <array>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VariantOps.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/ZQLRules.h"
#include "screener/engine/ZQLScript.h"

namespace screener::engine {

namespace {

// Words the dialect keeps for itself besides the screening language's.
constexpr std::array<const char16_t*, 6> kLayoutReservedWords = {u"DOWNTO", u"CONST", u"ARRAY", u"OF", u"ELSE", u"IN"};

// The routine behind "x in [a, b]": whether the value equals one of the
// set's (a value that is no set counts as a set of one).
constexpr const char16_t* kLayoutInSetRoutine = u"#InSet";
void LayoutInSet(void*, TQEVirtualMachine& AMachine) {
    const Variant value = AMachine.GetInputArg(0);
    const Variant set = AMachine.GetInputArg(1);
    bool found = false;
    if (set.isArray()) {
        for (const Variant& item : set.items())
            found = found || MachineCompare(value, item) == Relationship::Equal;
    } else {
        found = MachineCompare(value, set) == Relationship::Equal;
    }
    AMachine.ReturnOutputArg(Variant(found));
}

// The value a variable of a declared type starts with; Null for types
// without one (objects, arrays, variants).
Variant LayoutInitialValue(std::u16string_view AType) {
    static const char16_t* const integers[] = {u"INTEGER",  u"INT64",    u"CARDINAL", u"LONGINT", u"LONGWORD",
                                               u"SMALLINT", u"SHORTINT", u"BYTE",     u"WORD",    u"TCOLOR"};
    static const char16_t* const floats[] = {u"DOUBLE",   u"EXTENDED",  u"SINGLE", u"REAL",
                                             u"CURRENCY", u"TDATETIME", u"TDATE",  u"TTIME"};
    static const char16_t* const texts[] = {u"STRING", u"ANSISTRING", u"WIDESTRING", u"UNICODESTRING",
                                            u"CHAR",   u"WIDECHAR",   u"ANSICHAR"};
    for (const char16_t* t : integers)
        if (AType == t)
            return Variant(0);
    for (const char16_t* t : floats)
        if (AType == t)
            return Variant(0.0);
    for (const char16_t* t : texts)
        if (AType == t)
            return Variant(u"");
    if (AType == u"BOOLEAN")
        return Variant(false);
    return Variant::Null();
}

// The type name of a declaration's ": Type" ("ARRAY" for any array).
std::u16string LayoutTypeName(const TNoTerminalNode* AVarType) {
    if (!AVarType)
        return {};
    std::u16string t;
    for (const char16_t c : AVarType->StrToken())
        if (c > u' ' && c != u':')
            t.push_back(c);
    t = UpperAscii(t);
    return t.rfind(u"ARRAY", 0) == 0 ? u"ARRAY" : t;
}

struct TLayoutDeclared {
    std::u16string Name;
    std::u16string Type;  // upper case; empty when none was given
};

// The names of a declaration list in order, each with the type given after
// it or after the names that follow it ("a, b: Integer").
std::vector<TLayoutDeclared> LayoutDeclarations(const TNoTerminalNode& ANode) {
    std::vector<TLayoutDeclared> out;
    std::size_t untyped = 0;
    for (std::int32_t i = 0; i < ANode.Count(); ++i) {
        const TNoTerminalNode& v = ANode.Node(i);
        const TNoTerminalNode* id = ChildOfRule(&v, rId);
        if (!id)
            continue;
        out.push_back({id->InputToken(), {}});
        if (const TNoTerminalNode* type = ChildOfRule(&v, rVarType)) {
            const std::u16string name = LayoutTypeName(type);
            for (std::size_t k = untyped; k < out.size(); ++k)
                out[k].Type = name;
            untyped = out.size();
        }
    }
    return out;
}

}  // namespace

const std::vector<std::u16string>& TQEZQLScript::LayoutGrammar() {
    static const std::vector<std::u16string> grammar = [] {
        std::vector<std::u16string> g = Grammar();
        // A variable section before a routine is script-wide (the routines
        // after it see it, and it keeps its values between runs); the one
        // before the main block is the main block's own, as the screening
        // language has it.
        g[rProgram] = uR"~(<program>:[<libraries>] [( {<globals> <subroutine>|<subroutine>})] <main> )~";
        // The main block may close with "end.".
        g[rMain] =
            uR"~(<main>:[{program <label>[ ;] [<vardecl>]{<block>|<statement>}|<block>|(<statement> )|<vardecl>[{<block>|(<statement> )}]}][.])~";
        // A function's result type after its parameters.
        g[rSubroutine] =
            uR"~(<subroutine>:{<procedure>|<function>} <inputargs>[ <vartype>][ ;] [<vardecl>]{<block>|<statement>})~";
        g[rByRef] = uR"~(<byref>:{var|out}~ <varname>[( , <varname>)])~";
        g[rByVal] = uR"~(<byval>:[const~ ]<varname>[( , <varname>)])~";
        // One "var" for a section of declarations, each closed by ";".
        g[rVarDecl] = uR"~(<vardecl>:(var~ <varname>[( , <varname>)][ ;] [(<varname>[( , <varname>)] ; )]))~";
        g[rVarType] = uR"~(<vartype>:":" [array~ of~ ]{@|_}[({@|#|_})])~";
        g[rForControl] = uR"~(<for_control>:for <id> := <expression> {to~|<downto>} <expression>)~";
        // Set membership ("x in [1, 2]") among the comparisons.
        g[rOperator] = uR"~(<operator>:{^|*|/|and~|+|-|or~|in~|"<>"|">="|"<="|"="|">"|"<"|div~|mod~|xor~|shl~|shr~})~";
        g.push_back(uR"~(<downto>:downto~)~");
        g.push_back(uR"~(<globals>:(var~ <varname>[( , <varname>)] ; [(<varname>[( , <varname>)] ; )]))~");
        return g;
    }();
    return grammar;
}

bool TQEZQLScript::isReserved(const std::u16string& AUpperWord) const {
    if (FDialect != TZQLDialect::Layout)
        return false;
    for (const char16_t* r : kLayoutReservedWords)
        if (AUpperWord == r)
            return true;
    return false;
}

void TQEZQLScript::emitInSet() {
    TQECustomScripter& s = Scripter();
    TQEMethod* method = s.InternalClass().MethodByName(kLayoutInSetRoutine);
    if (!method)
        method = &s.DefineMethod(U8(kLayoutInSetRoutine), 2, tkEnumeration, nullptr, TMachineProc{&LayoutInSet});
    TQEMethod* found = nullptr;
    const std::int32_t instance = s.DefaultInstances().FindInstanceByMethodName(kLayoutInSetRoutine, found);
    if (instance < 0 || !found)
        RaiseInternalError("The set membership routine is not reachable");
    // The two operands are on the stack as a call's arguments.
    TSimplifiedCode& c = emit(inCallProc);
    c.vByte = 2;
    c.vSmallInt = 1;
    c.vString = kLayoutInSetRoutine;
    c.vInteger = instance;
    c.SetvInteger3(MethodRef(found));
    emit(inPushOutput);
}

void TQEZQLScript::typedVarDeclAfter(TNoTerminalNode& ANode) {
    for (const TLayoutDeclared& d : LayoutDeclarations(ANode)) {
        PopStackElement(stIdentifierList);
        TQEVariableInfo& v = DeclareVariable(d.Name, -1, moNone);
        const Variant initial = LayoutInitialValue(d.Type);
        if (initial.isNull())
            continue;
        if (initial.isText())
            emit(inPushString).vString = u"";
        else if (initial.type() == VarType::Boolean)
            emit(inPushConst).vByte = 1;  // FALSE
        else if (initial.type() == VarType::Double)
            emit(inPushDouble).SetvDouble(0.0);
        else
            emit(inPushInteger).vInteger = 0;
        EmitStoreVariable(v);
    }
}

void TQEZQLScript::globalsAfter(TNoTerminalNode& ANode) {
    for (const TLayoutDeclared& d : LayoutDeclarations(ANode)) {
        PopStackElement(stIdentifierList);
        const std::u16string key = UpperAscii(d.Name);
        if (!FGlobalsDeclared.insert(key).second)
            error("Redeclaration of variable '" + U8(d.Name) + "'");
        auto& slot = FGlobals[key];
        if (!slot) {
            if (ZQLScripter().InternalClass().PropertyByName(d.Name))
                error("Redeclaration of variable '" + U8(d.Name) + "'");
            slot = std::make_unique<Variant>();
            ZQLScripter().AddVariable(U8(d.Name), *slot);
        }
        *slot = LayoutInitialValue(d.Type);
    }
}

}  // namespace screener::engine
