/*
 * Throws each of the engine's error kinds from an out-of-line function that never returns, so a
 * caller needs no return value after a failed check.
 */
#include "screener/engine/ScriptErrors.h"

namespace screener::engine {

void RaiseDefinitionError(const std::string& AText) { throw EQEDefinitionError(AText); }
void RaiseInternalError(const std::string& AText) { throw EQEInternalError(AText); }
void RaiseScriptInfoError(const std::string& AText) { throw EQEScriptInfoError(AText); }
void RaiseRuntimeError(const std::string& AText) { throw EQEScripterRuntime(AText); }
void RaiseListIndexError(long long AIndex) {
    throw EListError("List index out of bounds (" + std::to_string(AIndex) + ")");
}

}  // namespace screener::engine
