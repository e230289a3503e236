#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evalor/Ast.h"
#include "evalor/Program.h"

namespace evalor {

// What one handle of the library owns: the parsed assignment, its compiled
// program and the variables' values. One thread at a time.
class Expression {
public:
    // Replaces whatever the object held; on failure it holds nothing.
    bool parse(std::string_view utf8);
    // Compiles the parsed tree; false when nothing is parsed.
    bool compile();
    // Runs the compiled program; false when nothing is compiled or the run
    // failed (see Program::run).
    bool run();

    int32_t varCount() const { return static_cast<int32_t>(values_.size()); }
    // nullptr out of range. Owned here, valid until the next parse.
    const std::string* varName(int32_t index) const;
    const char16_t* wideVarName(int32_t index) const;
    // Out of range: ignored / 0.
    void setVar(int32_t index, double value);
    double var(int32_t index) const;

    const Ast* ast() const { return ast_ ? &*ast_ : nullptr; }

private:
    std::optional<Ast> ast_;
    std::unique_ptr<Program> program_;
    std::vector<std::u16string> wideNames_;
    std::vector<double> values_;
};

}  // namespace evalor
