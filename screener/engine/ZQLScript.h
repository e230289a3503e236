#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "screener/engine/Script.h"

// The screening language: a small Pascal-like language whose grammar the
// script's parser receives and whose rule events emit the code. Single pass
// over the tree: routines and variables are declared before use, forward
// jumps go through labels.
namespace screener::engine {

class TQEZQLScripter;

enum TLoopStatement : std::uint8_t { lsNone, lsFor, lsWhile, lsRepeat };

// Which grammar a script is read with: the screening language, or the
// Pascal dialect of the report layouts (typed declarations, "downto",
// "const" and "out" parameters, result types, script-wide variables and a
// closing "end.").
enum class TZQLDialect : std::uint8_t { Screening, Layout };

class TQEZQLScript : public TQEScript {
public:
    explicit TQEZQLScript(TQECustomScripter& AScripter, TZQLDialect ADialect = TZQLDialect::Screening);

    void Clear() override;
    TQEZQLScripter& ZQLScripter() const;
    // The grammar, one rule per line (59 rules).
    static const std::vector<std::u16string>& Grammar();
    // The layouts' dialect: the same rules, some of them wider, and the
    // rules of LayoutRule after them.
    static const std::vector<std::u16string>& LayoutGrammar();
    TZQLDialect Dialect() const { return FDialect; }

private:
    enum class Mode : std::uint8_t { Statement, Value, Target };

    void attachEvents();
    TSimplifiedCode& emit(TInstruction AOpCode);
    void jumpTo(TInstruction AOpCode, const std::u16string& ALabel);
    std::u16string popName();
    std::int32_t popInt(TStackType AStack);
    void pushInt(TStackType AStack, std::int32_t AValue) {
        PushStackElement(AStack, Variant(static_cast<int>(AValue)));
    }
    [[noreturn]] void error(const std::string& AMessage);
    [[noreturn]] void errorAt(const std::string& AMessage, std::int32_t AOffset);

    // Program, routines and declarations.
    bool acceptId(TNoTerminalNode& ANode);
    void declareRoutine(const std::u16string& AName, bool AIsFunction, std::int32_t APos);
    void declareResult();
    void mainPrologue(TNoTerminalNode& ANode);
    void routineEpilogue();
    void labelAfter(TNoTerminalNode& ANode);
    void inputArgsAfter(TNoTerminalNode& ANode);
    void varDeclAfter(TNoTerminalNode& ANode);
    // The layout dialect's declarations: a type's initial value stored into
    // each typed variable; script-wide ones kept by the script.
    void typedVarDeclAfter(TNoTerminalNode& ANode);
    void globalsAfter(TNoTerminalNode& ANode);
    bool isReserved(const std::u16string& AUpperWord) const;
    // An operator's code: an instruction, or the dialect's "in" (a call of
    // the membership routine on the two operands).
    void emitOperator(std::int32_t AOp);
    void emitInSet();
    void librariesAfter(TNoTerminalNode& ANode, bool ADefault);
    // Statements.
    void forControlAfter(TNoTerminalNode& ANode);
    void forAfter();
    void caseTestAfter(TNoTerminalNode& ANode);
    void caseMatchAfter(TNoTerminalNode& ANode);
    void tryBefore(TNoTerminalNode& ANode);
    // Expressions and literals.
    void operatorAfter(TNoTerminalNode& ANode);
    void signalAfter(TNoTerminalNode& ANode);
    void flushOperators();
    void realAfter(TNoTerminalNode& ANode);
    void hexAfter(TNoTerminalNode& ANode);
    // Identifiers, members and calls (ZQLIdentifiers.cpp).
    void argListBefore(TNoTerminalNode& ANode);
    void argListAfter(TNoTerminalNode& ANode);
    void CompileIdentifierCode(TNoTerminalNode& ACodeNode, Mode AMode);
    bool CompileReservedWord(const std::u16string& AName, Mode AMode);
    void compileVariable(TQEVariableInfo& AVariable, Mode AMode, TNoTerminalNode& AConstruct, std::int32_t AIndexes,
                         bool AMemberFollows);
    void compileProperty(const std::u16string& AName, TQEProperty* AProperty, std::int32_t AInstance, Mode AMode,
                         std::int32_t AIndexes, bool AMemberFollows);
    void compileMethod(const std::u16string& AName, TQEMethod* AMethod, std::int32_t AInstance, Mode AMode,
                       std::int32_t AArgs, std::int32_t AIndexes, bool AMemberFollows, TNoTerminalNode* AArgList);
    void compileRoutine(const std::u16string& AName, TQERoutineInfo& ARoutine, Mode AMode, std::int32_t AArgs,
                        std::int32_t AIndexes, bool AMemberFollows, TNoTerminalNode* AArgList);
    void checkByRefArguments(std::int32_t AMask, TNoTerminalNode* AArgList, const std::string& AMessage);
    std::int32_t classIndex(const TQEClass& AClass) const;
    void updateClass(bool ADefinedNow, const TQEClass& AOwner, std::int32_t AMember, bool AIsMethod);

    std::int32_t FForCount = 0, FCurrentFor = 0, FWhileCount = 0, FCurrentWhile = 0, FRepeatCount = 0,
                 FCurrentRepeat = 0, FIfCount = 0, FCurrentIf = 0, FCaseCount = 0, FCurrentCase = 0;
    std::int32_t FCaseVarIndex = 0;
    std::int32_t FCaseBranchLevel = 0;
    TLoopStatement FCurrentLoop = lsNone;
    TQEClass* FCurrentClass = nullptr;
    bool FIsClassReference = false;
    std::int32_t FLastByRefArgMask = 0;
    std::int32_t FByRefArgMask = 0;
    TZQLDialect FDialect;
    // The values of the dialect's script-wide variables (the scripter's
    // variables point into them, so they never move).
    std::map<std::u16string, std::unique_ptr<Variant>> FGlobals;
    std::set<std::u16string> FGlobalsDeclared;  // by this compile
};

// The text of a string literal token: quoted parts ('' for a quote) and
// character codes (#13), codes taken modulo 65536 ("." for a code too large
// for 32 bits).
std::u16string DecodeStringLiteral(std::u16string_view AToken, char16_t ADelimiter = u'\'');

}  // namespace screener::engine
