/*
 * Holds one expression through its stages: parse fills the tree, the names and zeroed values,
 * compile builds a program from the tree, and run lets that program read and write the values.
 * Index checks use the number of values, which parse keeps equal to the number of names.
 */
#include "evalor/Expression.h"

#include "evalor/Parser.h"
#include "platform/text/Text.h"

namespace evalor {

bool Expression::parse(std::string_view utf8) {
    ast_.reset();
    // The old program goes as well, so run fails after any new parse until compile is called
    // again.
    program_.reset();
    wideNames_.clear();
    values_.clear();
    ast_ = evalor::parse(utf8);
    if (!ast_)
        return false;
    for (const std::string& name : ast_->varNames)
        wideNames_.push_back(platform::text::utf8ToUtf16(name));
    values_.assign(ast_->varNames.size(), 0.0);
    return true;
}

bool Expression::compile() {
    if (!ast_)
        return false;
    program_ = std::make_unique<Program>(*ast_);
    return true;
}

bool Expression::run() { return program_ && program_->run(values_.data()); }

const std::string* Expression::varName(int32_t index) const {
    if (!ast_ || index < 0 || index >= varCount())
        return nullptr;
    return &ast_->varNames[index];
}

const char16_t* Expression::wideVarName(int32_t index) const {
    if (index < 0 || index >= varCount())
        return nullptr;
    return wideNames_[index].c_str();
}

void Expression::setVar(int32_t index, double value) {
    if (index >= 0 && index < varCount())
        values_[index] = value;
}

double Expression::var(int32_t index) const { return index >= 0 && index < varCount() ? values_[index] : 0.0; }

}  // namespace evalor
