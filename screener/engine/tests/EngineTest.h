#pragma once

// A fixture whose scripter of the screening language loads the test library
// (registered for the test suite's life).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screener/engine/tests/TestLibrary.h"

namespace screener::engine::testing {

// A scripter of the screening language with the test library loaded.
class EngineTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        registerStartupScreenerEngine();
        RegisterScripterLibrary(LibraryClassOf<TQETestLibrary>(), false);
    }
    static void TearDownTestSuite() { UnregisterScripterLibrary(LibraryClassOf<TQETestLibrary>()); }

protected:
    TQEZQLScripter s;

    TQETestLibrary& library() {
        return *static_cast<TQETestLibrary*>(s.FindLibraryByClass(LibraryClassOf<TQETestLibrary>()));
    }
    void compile(std::string_view ASource) {
        s.SetSourceText(ASource);
        s.Compile();
    }
    Variant run(std::string_view ASource, std::string_view ARoutine = "") {
        compile(ASource);
        return s.ExecuteSubroutine(ARoutine);
    }
    // The message of the exception the call raises ("" when none).
    template <class F>
    static std::string messageOf(F&& AFunction) {
        try {
            AFunction();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // The compiled code, one line per instruction: the opcode without "in"
    // and its main operands.
    std::vector<std::string> listing() {
        std::vector<std::string> out;
        for (const TSimplifiedCode& c : s.CurrentScript()->Code()) {
            std::string line = InstructionName(c.OpCode) + 2;
            switch (c.OpCode) {
                case inPrepare:
                    line += " " + U8(c.vString) + " " + std::to_string(c.vInteger);
                    break;
                case inPushDouble:
                    line += " " + Variant(c.vDouble()).toUtf8();
                    break;
                case inPushInteger:
                case inJump:
                case inJumpIfFalse:
                case inJumpIfTrue:
                case inCall:
                case inArrayOf:
                    line += " " + std::to_string(c.vInteger);
                    break;
                case inPushString:
                case inPushConst:
                case inStoreVar:
                case inStoreVarRef:
                case inPushVar:
                case inPushVarByRef:
                case inCallProc:
                case inCallClassProc:
                    line += " " + U8(c.vString);
                    break;
                default:
                    break;
            }
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace screener::engine::testing
