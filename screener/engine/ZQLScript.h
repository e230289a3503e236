#pragma once

#include <cstdint>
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

class TQEZQLScript : public TQEScript {
public:
    explicit TQEZQLScript(TQECustomScripter& AScripter);

    void Clear() override;
    TQEZQLScripter& ZQLScripter() const;
    // The grammar, one rule per line (59 rules).
    static const std::vector<std::u16string>& Grammar();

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
};

// The text of a string literal token: quoted parts ('' for a quote) and
// character codes (#13), codes taken modulo 65536 ("." for a code too large
// for 32 bits).
std::u16string DecodeStringLiteral(std::u16string_view AToken, char16_t ADelimiter = u'\'');

}  // namespace screener::engine
