#pragma once

#include <cstdint>

namespace screener::engine {

class TNoTerminalNode;

// The rules of the screening language's grammar, by index (line number).
enum ZqlRule : std::int32_t {
    rProgram = 0,
    rMain,
    rLibraries,
    rUses,
    rImports,
    rSubroutine,
    rProcedure,
    rFunction,
    rInputArgs,
    rByRef,
    rByVal,
    rVarDecl,
    rVarName,
    rVarType,
    rStatement,
    rBlock,
    rCall,
    rCallCode,
    rCallPtr,
    rCallPtrCode,
    rDataVal,
    rDataValCode,
    rDataRef,
    rDataRefCode,
    rArgList,
    rIndexing,
    rAssign,
    rPushOutput,
    rFor,
    rForControl,
    rStep,
    rWhile,
    rWhileControl,
    rRepeat,
    rUntil,
    rIf,
    rThen,
    rElse,
    rExpression,
    rOperator,
    rSignal,
    rLabel,
    rId,
    rReal,
    rHex,
    rFrac,
    rExp,
    rString,
    rVector,
    rTry,
    rFinally,
    rExcept,
    rTryStatements,
    rTryUpshot,
    rCase,
    rCaseExpr,
    rCaseBranch,
    rCaseTest,
    rCaseMatch,
    kZqlRuleCount
};

// The rules the layouts' Pascal dialect adds after the screening language's
// own (which keep their indexes and meaning in both grammars).
enum LayoutRule : std::int32_t { rDownTo = kZqlRuleCount, rGlobals, kLayoutRuleCount };

// The first direct child of a rule, or none; the number of such children.
TNoTerminalNode* ChildOfRule(const TNoTerminalNode* ANode, std::int32_t ARule);
std::int32_t CountOfRule(const TNoTerminalNode* ANode, std::int32_t ARule);

}  // namespace screener::engine
