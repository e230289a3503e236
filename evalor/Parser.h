#pragma once

#include <optional>
#include <string_view>

#include "evalor/Ast.h"

namespace evalor {

// Parses one assignment `name = expression` (syntax in evalor/LANGUAGE.md)
// from UTF-8 text. Any text is safe: a syntax error, malformed UTF-8, an
// unknown function, a wrong argument count, a literal beyond a double's
// range or a nesting deeper than kMaxDepth gives nullopt.
std::optional<Ast> parse(std::string_view utf8);

}  // namespace evalor
