#pragma once

// The expression library: compiles an assignment `name = expression` once
// and runs it many times over changing variable values. Language, handles
// and threading: evalor/LANGUAGE.md.
//
// Handles are opaque; 0 means failure. Every function accepts any handle:
// 0, a freed or a made-up one gives the failure value (0, nil, -1, or
// nothing done). Texts are UTF-16LE, zero-terminated. Calls on one handle
// must not overlap (the caller locks when it shares a handle between
// threads); different handles are independent.

#include <cstdint>

#include "platform/Export.h"

// A new, empty handle; 0 when it cannot be made.
// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
TARSK_EXPORT void EvalorSetAffinityReport(void (*report)(const char* what));

TARSK_EXPORT intptr_t cexp_create();
// Frees the handle and everything compiled into it.
TARSK_EXPORT void cexp_free(intptr_t handle);
// Parses `text`, replacing what the handle held; 1 on success, 0 on a
// syntax error (the handle then holds nothing) or an unknown handle.
TARSK_EXPORT int32_t cexp_parser(intptr_t handle, const char16_t* text);
// Compiles the parsed expression; 1, or 0 when nothing is parsed.
TARSK_EXPORT int32_t cexp_gencode(intptr_t handle);
// Number of variables, the target (variable 0) included; 0 when nothing is
// parsed.
TARSK_EXPORT int32_t cexp_getvarcount(intptr_t handle);
// Name of a variable (0 = the assignment target), owned by the handle and
// valid until its next parse or its free; nullptr out of range.
TARSK_EXPORT const char16_t* cexp_getvarname(intptr_t handle, int32_t index);
// Sets a variable before a run; out of range: ignored.
TARSK_EXPORT void cexp_setvar(intptr_t handle, int32_t index, double value);
// Runs the compiled code: 0, or -1 when nothing is compiled or the run
// divided by zero, overflowed or met an invalid value (variable 0 then keeps
// its value).
TARSK_EXPORT int32_t cexp_exec(intptr_t handle);
// A variable's value (variable 0 = the result of the last run); 0 out of
// range.
TARSK_EXPORT double cexp_getvar(intptr_t handle, int32_t index);
