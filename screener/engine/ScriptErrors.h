#pragma once

#include <string>

#include "core/contracts/ZrExceptions.h"

// The error kinds of the script engine. Each puts its fixed prefix before the
// text it is given; compile errors carry the whole message the scripter
// builds (message, ".\r\nSource position: ", row, ",", column).
namespace screener::engine {

class ZR_EXPORTED_EXCEPTION EQEDefinitionError : public Exception {
public:
    explicit EQEDefinitionError(const std::string& AText) : Exception("Definition ERROR\r\n" + AText) {}
};

class ZR_EXPORTED_EXCEPTION EQEInternalError : public Exception {
public:
    explicit EQEInternalError(const std::string& AText) : Exception("INTERNAL ERROR\r\n" + AText) {}
};

class ZR_EXPORTED_EXCEPTION EQEScriptInfoError : public Exception {
public:
    explicit EQEScriptInfoError(const std::string& AText) : Exception("ScriptInfo ERROR\r\n" + AText) {}
};

class ZR_EXPORTED_EXCEPTION EQEScripterRuntime : public Exception {
public:
    explicit EQEScripterRuntime(const std::string& AText) : Exception("RUNTIME ERROR\r\n" + AText) {}
};

class ZR_EXPORTED_EXCEPTION EQECompileError : public Exception {
public:
    using Exception::Exception;
};

// The silent abort: ends a compilation or a run without a report. Hosts
// catch it and show nothing.
class ZR_EXPORTED_EXCEPTION EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// A fault in a parser grammar, found when the faulty element is reached.
class ZR_EXPORTED_EXCEPTION EParserError : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list ("List index out of bounds (5)").
class ZR_EXPORTED_EXCEPTION EListError : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void RaiseDefinitionError(const std::string& AText);
[[noreturn]] void RaiseInternalError(const std::string& AText);
[[noreturn]] void RaiseScriptInfoError(const std::string& AText);
[[noreturn]] void RaiseRuntimeError(const std::string& AText);
[[noreturn]] void RaiseListIndexError(long long AIndex);

}  // namespace screener::engine
