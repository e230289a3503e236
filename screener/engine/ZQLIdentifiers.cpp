// The screening language's identifiers, members and calls: what a name
// denotes (a property or method of a default instance or an object, a
// variable, a class, a routine or a reserved word), its checks and its code.
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/ZQLRules.h"
#include "screener/engine/ZQLScript.h"

namespace screener::engine {

namespace {

// The compile-time stack carries the class context as an index: -1 none, -2 late bound.
constexpr std::int32_t kNoClass = -1, kLateBound = -2;

std::string q(const std::u16string& AName) {
    std::string quoted(1, '\'');
    quoted += U8(AName);
    quoted += '\'';
    return quoted;
}

}  // namespace

std::int32_t TQEZQLScript::classIndex(const TQEClass& AClass) const {
    return Scripter().Classes().IndexOfClass(&AClass);
}

void TQEZQLScript::argListBefore(TNoTerminalNode& ANode) {
    if (CountOfRule(&ANode, rExpression) == 0)
        return;
    pushInt(stContext, !FCurrentClass                      ? kNoClass
                       : FCurrentClass == LateBoundClass() ? kLateBound
                                                           : classIndex(*FCurrentClass));
    pushInt(stContext, FIsClassReference ? 1 : 0);
    pushInt(stContext, FByRefArgMask);
    FByRefArgMask = 0;
}

void TQEZQLScript::argListAfter(TNoTerminalNode& ANode) {
    if (CountOfRule(&ANode, rExpression) == 0)
        return;
    FLastByRefArgMask = FByRefArgMask;
    FByRefArgMask = popInt(stContext);
    FIsClassReference = popInt(stContext) != 0;
    const std::int32_t cls = popInt(stContext);
    FCurrentClass = cls == kNoClass ? nullptr : cls == kLateBound ? LateBoundClass() : &Scripter().Classes()[cls];
}

void TQEZQLScript::checkByRefArguments(std::int32_t AMask, TNoTerminalNode* AArgList, const std::string& AMessage) {
    const std::int32_t missing = AMask & ~FLastByRefArgMask;
    if (missing == 0)
        return;
    std::int32_t first = 0;
    while (!((missing >> first) & 1))
        ++first;
    // Reported at the first character of the offending argument.
    std::int32_t k = 0;
    for (std::int32_t i = 0; AArgList && i < AArgList->Count(); ++i) {
        TNoTerminalNode& a = AArgList->Node(i);
        if (a.NoTerminalIndex() != rExpression)
            continue;
        if (k++ == first)
            errorAt(AMessage, a.InputInitialPos() - 1);
    }
    error(AMessage);
}

void TQEZQLScript::updateClass(bool ADefinedNow, const TQEClass& AOwner, std::int32_t AMember, bool AIsMethod) {
    if (ADefinedNow)
        ImplicitClassRefs().Add(classIndex(AOwner), AMember, AIsMethod);
}

void TQEZQLScript::CompileIdentifierCode(TNoTerminalNode& ACodeNode, Mode AMode) {
    TNoTerminalNode& construct = *ACodeNode.ParentNode();
    const std::u16string name = popName();
    const std::int32_t rule = construct.NoTerminalIndex();
    TNoTerminalNode* args = ChildOfRule(&construct, rArgList);
    const std::int32_t c = CountOfRule(args, rExpression);
    const std::int32_t x = CountOfRule(ChildOfRule(&construct, rIndexing), rExpression);
    const bool parens = c > 0 || (args && args->TokenLenght() > 0 && args->CharAt(0) == u'(');
    const TNoTerminalNode* parent = construct.ParentNode();
    const bool isMember = parent && parent->NoTerminalIndex() == rule;
    const bool memberFollows = ChildOfRule(&construct, rule) != nullptr;
    if (!isMember) {
        FCurrentClass = nullptr;
        FIsClassReference = false;
    }
    TQEClass* cur = FCurrentClass;
    const bool late = cur == LateBoundClass();
    TQECustomScripter& s = Scripter();

    // A property (never with parentheses), else a method: of the default
    // instances (no current class; not for a member), any member of an object
    // known only at run time, or the current class's own.
    auto find = [&](auto* AMember, auto AInInstances, auto AInClass, auto ACompile) {
        std::int32_t instance = -1;
        bool found = late;
        if (!cur && !isMember) {
            instance = (s.DefaultInstances().*AInInstances)(name, AMember);
            found = instance >= 0;
        } else if (cur && !late) {
            AMember = AInClass(*cur);
            found = AMember != nullptr;
        }
        if (!found)
            return false;
        ACompile(AMember, instance);
        if (memberFollows || AMode == Mode::Value)
            emit(inPushOutput);
        FIsClassReference = false;
        return true;
    };
    // In the layout dialect a routine's own variables hide the script-wide
    // ones and the host's names, as in Pascal.
    if (Dialect() == TZQLDialect::Layout && !parens && !isMember && CurrentRoutine) {
        if (TQEVariableInfo* v = CurrentRoutine->VariableByName(name)) {
            compileVariable(*v, AMode, construct, x, memberFollows);
            return;
        }
    }
    if (!parens &&
        find(
            static_cast<TQEProperty*>(nullptr), &TQEObjects::FindInstanceByPropertyName,
            [&](TQEClass& k) { return FIsClassReference ? k.ClassPropertyByName(name) : k.PropertyByName(name); },
            [&](TQEProperty* p, std::int32_t i) { compileProperty(name, p, i, AMode, x, memberFollows); }))
        return;
    if (find(
            static_cast<TQEMethod*>(nullptr), &TQEObjects::FindInstanceByMethodName,
            [&](TQEClass& k) { return FIsClassReference ? k.ClassMethodByName(name) : k.MethodByName(name); },
            [&](TQEMethod* m, std::int32_t i) { compileMethod(name, m, i, AMode, c, x, memberFollows, args); }))
        return;
    if (!parens && !isMember && CurrentRoutine) {
        TQEVariableInfo* v = CurrentRoutine->VariableByName(name);
        if (!v && AMode == Mode::Target && !memberFollows && !s.OptionExplicit)
            v = &DeclareVariable(name, -1, moNone);
        if (v) {
            compileVariable(*v, AMode, construct, x, memberFollows);
            return;
        }
    }
    if (memberFollows && !parens && !isMember) {
        if (TQEClass* cls = s.Classes().ClassByName(name)) {
            FCurrentClass = cls;
            FIsClassReference = true;
            return;
        }
    }
    if (!isMember && !(AMode == Mode::Target && !parens && !memberFollows)) {
        if (TQERoutineInfo* r = ScriptInfo().RoutineByName(name)) {
            compileRoutine(name, *r, AMode, c, x, memberFollows, args);
            if (memberFollows || AMode == Mode::Value)
                emit(inPushOutput);
            return;
        }
    }
    if (!parens && !memberFollows && AMode != Mode::Target && CompileReservedWord(UpperAscii(name), AMode))
        return;
    if (isMember && parens)
        error((cur ? "Unknown member method: " : "Object required to access member method: ") + q(name));
    if (isMember)
        error((cur ? "Unknown member identifier: " : "Object required to access member: ") + q(name));
    if (parens)
        error("Unknown method or routine: " + q(name));
    error("Unknown identifier or variable is not declared: " + q(name));
}

void TQEZQLScript::compileVariable(TQEVariableInfo& AVariable, Mode AMode, TNoTerminalNode& AConstruct,
                                   std::int32_t AIndexes, bool AMemberFollows) {
    const std::u16string& name = AVariable.VarName;
    if (AIndexes > 255)
        error("Too many indexes for variable " + q(name));
    if (AMode == Mode::Value || AMemberFollows) {
        // An argument that is nothing but a variable goes by reference.
        std::int32_t argument = -1;
        const TNoTerminalNode* expression = AConstruct.ParentNode();
        const TNoTerminalNode* list = expression ? expression->ParentNode() : nullptr;
        if (AIndexes == 0 && !AMemberFollows && expression && expression->NoTerminalIndex() == rExpression &&
            expression->Count() == 1 && list && list->NoTerminalIndex() == rArgList) {
            std::int32_t k = 0;
            for (std::int32_t i = 0; i < list->Count(); ++i) {
                if (&list->Node(i) == expression)
                    argument = k;
                k += list->Node(i).NoTerminalIndex() == rExpression ? 1 : 0;
            }
        }
        TSimplifiedCode* c = nullptr;
        if (argument >= 0) {
            FByRefArgMask |= static_cast<std::int32_t>(1u << (argument % 32));
            c = &emit(inPushVarByRef);
        } else if (AIndexes == 0) {
            c = &emit(inPushVar);
        } else {
            c = &emit(inPushIdxVar);
            c->vByte = static_cast<std::uint8_t>(AIndexes);
        }
        c->vInteger = AVariable.VarIndex();
        c->vString = name;
        FCurrentClass = LateBoundClass();
        return;
    }
    if (AMode == Mode::Statement)
        error("Variable " + q(name) + " cannot be called as a function or routine");
    if (AIndexes == 0) {
        EmitStoreVariable(AVariable);
        return;
    }
    TSimplifiedCode& c = emit(AVariable.Modifier == moVar ? inStoreIdxVarRef : inStoreIdxVar);
    c.vInteger = AVariable.VarIndex();
    c.vByte = static_cast<std::uint8_t>(AIndexes);
    c.vString = name;
}

void TQEZQLScript::compileProperty(const std::u16string& AName, TQEProperty* AProperty, std::int32_t AInstance,
                                   Mode AMode, std::int32_t AIndexes, bool AMemberFollows) {
    const std::string name = q(AName);
    const bool defaultIndexed =
        AProperty && AIndexes > 0 && AProperty->IndexCount == 0 && AIndexes == AProperty->DefaultIndexCount;
    auto checkIndexes = [&] {
        if (AIndexes != AProperty->IndexCount && !defaultIndexed)
            error("Invalid array indexing for property " + name + ". Expected " +
                  std::to_string(AProperty->IndexCount) + " dimensions");
    };
    if (AMemberFollows || AMode != Mode::Target) {
        if (!(AMode == Mode::Value || AMemberFollows || !AProperty))
            error("Property " + name + " cannot be called as a method");
        if (!AProperty) {
            TSimplifiedCode& c = emit(inCallProc);
            c.vInteger = -1;
            c.SetvInteger3(mkPropertyRead);
            if (AMode == Mode::Statement)
                c.vSmallInt = 1;
            // The indexes are taken off the stack in every mode.
            c.vInteger1 = AIndexes;
            c.vString = AName;
            return;
        }
        if (!AProperty->Getter)
            error("Property " + name + " cannot be readed");
        checkIndexes();
        TSimplifiedCode& c = emit(FIsClassReference ? inCallClassProc : inCallProc);
        c.vInteger = FIsClassReference ? classIndex(AProperty->qeClass()) : AInstance;
        c.SetvInteger3(PropertyGetterRef(AProperty));
        c.vInteger1 = AIndexes;
        c.vString = AName;
        TQEClass* next = nullptr;
        const bool defined = AProperty->UpdateObjectInfo(next);
        updateClass(defined, AProperty->qeClass(), AProperty->qeClass().Properties().IndexOfItem(*AProperty), false);
        // An item of the default index property: its class is known at run time.
        FCurrentClass = defaultIndexed ? LateBoundClass() : next;
        return;
    }
    if (!AProperty) {
        TSimplifiedCode& c = emit(inCallProc);
        c.vInteger = -1;
        c.vByte = 255;
        c.SetvInteger3(mkPropertyWrite);
        c.vInteger1 = AIndexes;
        c.vString = AName;
        return;
    }
    if (!AProperty->Setter)
        error("Property " + name + " cannot be written");
    checkIndexes();
    TSimplifiedCode& c = emit(FIsClassReference ? inCallClassProc : inCallProc);
    c.vInteger = FIsClassReference ? classIndex(AProperty->qeClass()) : AInstance;
    c.vByte = FIsClassReference ? 1 : 255;
    c.SetvInteger3(PropertySetterRef(AProperty));
    c.vInteger1 = AIndexes;
    c.vString = AName;
}

void TQEZQLScript::compileMethod(const std::u16string& AName, TQEMethod* AMethod, std::int32_t AInstance, Mode AMode,
                                 std::int32_t AArgs, std::int32_t AIndexes, bool AMemberFollows,
                                 TNoTerminalNode* AArgList) {
    const std::string name = q(AName);
    if (AMethod) {
        if (AMethod->ResultDataType == tkNone && (AMode == Mode::Value || AMemberFollows))
            error("Method " + name + " not result any value");
        if (AMemberFollows && AMethod->ResultDataType != tkClass)
            error("Method " + name + " not result an object");
        if (!AMethod->Proc)
            error("Method " + name + " was not defined");
    }
    if (AMode == Mode::Target && !AMemberFollows)
        error("Assign to method " + name + " is not allowed");
    if (AMethod) {
        const std::string expected = ". Expected " + std::to_string(AMethod->ArgCount) + " parameters";
        if (AArgs < AMethod->RequiredArgCount())
            error("Not enough actual parameters for method " + name + expected);
        if (AArgs > AMethod->ArgCount)
            error("Too many parameters for method " + name + expected);
        checkByRefArguments(AMethod->ByRefArgMask, AArgList, "Method " + name + " expects variable reference");
    }
    if (AIndexes > 0)
        error("Method indexation as an array is not supported");
    if (AArgs > 254)
        error("Too many parameters for method " + name);
    TSimplifiedCode& c = emit(AMethod && FIsClassReference ? inCallClassProc : inCallProc);
    c.vByte = static_cast<std::uint8_t>(AArgs);
    c.vSmallInt = 1;
    c.vString = AName;
    if (!AMethod) {
        c.vInteger = -1;
        c.SetvInteger3(mkMethod);
        return;
    }
    c.vInteger = FIsClassReference ? classIndex(AMethod->qeClass()) : AInstance;
    c.SetvInteger3(MethodRef(AMethod));
    TQEClass* next = nullptr;
    const bool defined = AMethod->UpdateObjectInfo(next);
    updateClass(defined, AMethod->qeClass(), AMethod->qeClass().Methods().IndexOfItem(*AMethod), true);
    FCurrentClass = next;
}

void TQEZQLScript::compileRoutine(const std::u16string& AName, TQERoutineInfo& ARoutine, Mode AMode, std::int32_t AArgs,
                                  std::int32_t AIndexes, bool AMemberFollows, TNoTerminalNode* AArgList) {
    const std::string name = q(AName);
    if (AMode == Mode::Target && !AMemberFollows)
        error("Assign to routine " + name + " is not allowed");
    const std::string expected = ". Expected " + std::to_string(ARoutine.ArgCount) + " parameters";
    if (AArgs < ARoutine.ArgCount)
        error("Not enough actual parameters for subroutine " + name + expected);
    if (AArgs > ARoutine.ArgCount || AArgs > 255)
        error("Too many parameters for subroutine " + name + expected);
    checkByRefArguments(ARoutine.ByRefArgMask, AArgList, "Subroutine " + name + " expects variable reference");
    if (AIndexes > 0)
        error("Call indexation as an array is not supported");
    TSimplifiedCode& c = emit(inCall);
    c.vByte = static_cast<std::uint8_t>(AArgs);
    c.vString = AName;
    c.vInteger = LabelReference(AName);
}

bool TQEZQLScript::CompileReservedWord(const std::u16string& AName, Mode AMode) {
    if (AMode == Mode::Value) {
        static const char16_t* const constants[] = {u"TRUE", u"FALSE", u"NULL", u"UNASSIGNED", u"NIL"};
        for (std::uint8_t i = 0; i < 5; ++i) {
            if (AName == constants[i]) {
                TSimplifiedCode& c = emit(inPushConst);
                c.vByte = i;
                c.vString = AName;
                return true;
            }
        }
        return false;
    }
    if (AMode != Mode::Statement)
        return false;
    auto loopLabel = [&](const char16_t* AFor, const char16_t* AWhile, const char16_t* ARepeat,
                         const char* AWord) -> std::u16string {
        switch (FCurrentLoop) {
            case lsFor:
                return AFor + U16(std::to_string(FCurrentFor));
            case lsWhile:
                return AWhile + U16(std::to_string(FCurrentWhile));
            case lsRepeat:
                return ARepeat + U16(std::to_string(FCurrentRepeat));
            case lsNone:
                break;
        }
        error(std::string(AWord) + " allowed only inside FOR, WHILE or REPEAT");
    };
    if (AName == u"EXIT") {
        TSimplifiedCode& c = emit(inJump);
        c.vString = u"EXIT";
        LabelReference(u"@EndSub" + U16(std::to_string(ScriptInfo().IndexOfRoutine(*CurrentRoutine))));
        return true;
    }
    if (AName == u"BREAK") {
        jumpTo(inJump, loopLabel(u"@EndFor", u"@EndWhile", u"@EndRepeat", "BREAK"));
        return true;
    }
    if (AName == u"CONTINUE") {
        jumpTo(inJump, loopLabel(u"@ForStep", u"@WhileLoop", u"@RepeatTest", "CONTINUE"));
        return true;
    }
    if (AName == u"ABORT") {
        emit(inAbort);
        return true;
    }
    return AName == u"NOTHING";
}

}  // namespace screener::engine
