// Expression texts: the input is tried as UTF-8 and as UTF-16LE. Whatever
// parses is compiled and run, and the run must agree with the tree walk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "evalor/Expression.h"
#include "evalor/Program.h"
#include "evalor/tests/TreeWalk.h"
#include "platform/text/Text.h"

namespace {

void check(std::string_view text) {
    evalor::Expression e;
    if (!e.parse(text))
        return;
    if (e.varCount() < 1 || !e.varName(e.varCount() - 1) || e.varName(e.varCount()) || !e.wideVarName(0) ||
        !e.compile())
        std::abort();
    std::vector<double> vars(static_cast<std::size_t>(e.varCount()));
    for (std::size_t i = 0; i < vars.size(); ++i) {
        vars[i] = 0.5 * static_cast<double>(i) - 1;
        e.setVar(static_cast<int32_t>(i), vars[i]);
    }
    const auto expected = evalor::reference::walk(*e.ast(), vars);
    const bool ok = e.run();
    if (ok != expected.has_value() || (ok && e.var(0) != *expected) || (!ok && e.var(0) != vars[0]))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    std::u16string wide(size / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    check(platform::text::utf16ToUtf8(wide));
    return 0;
}
