// The exported functions of libEvalor.so: handle checks, UTF-16 at the
// boundary, and no exception ever crossing into the caller.
#include "evalor/include/Evalor.h"

#include <string>

#include "evalor/Expression.h"
#include "evalor/HandleRegistry.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

namespace {

evalor::HandleRegistry& registry() {
    static evalor::HandleRegistry instance;
    return instance;
}

}  // namespace

void EvalorSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

intptr_t cexp_create() {
    try {
        return registry().create();
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return 0;
    }
}

void cexp_free(intptr_t handle) {
    try {
        registry().free(handle);
    } catch (...) {
        // No exception crosses the export; freeing has no result code.
    }
}

int32_t cexp_parser(intptr_t handle, const char16_t* text) {
    try {
        auto expression = registry().find(handle);
        if (!expression)
            return 0;
        const std::u16string_view wide = text ? std::u16string_view(text) : std::u16string_view();
        return expression->parse(platform::text::utf16ToUtf8(wide)) ? 1 : 0;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return 0;
    }
}

int32_t cexp_gencode(intptr_t handle) {
    try {
        auto expression = registry().find(handle);
        return expression && expression->compile() ? 1 : 0;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return 0;
    }
}

int32_t cexp_getvarcount(intptr_t handle) {
    try {
        auto expression = registry().find(handle);
        return expression ? expression->varCount() : 0;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return 0;
    }
}

const char16_t* cexp_getvarname(intptr_t handle, int32_t index) {
    try {
        auto expression = registry().find(handle);
        return expression ? expression->wideVarName(index) : nullptr;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return nullptr;
    }
}

void cexp_setvar(intptr_t handle, int32_t index, double value) {
    try {
        if (auto expression = registry().find(handle))
            expression->setVar(index, value);
    } catch (...) {
        // No exception crosses the export; setting a variable has no result code.
    }
}

int32_t cexp_exec(intptr_t handle) {
    try {
        auto expression = registry().find(handle);
        return expression && expression->run() ? 0 : -1;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return -1;
    }
}

double cexp_getvar(intptr_t handle, int32_t index) {
    try {
        auto expression = registry().find(handle);
        return expression ? expression->var(index) : 0.0;
    } catch (...) {
        // A result code crosses the library boundary, never an exception.
        return 0.0;
    }
}
