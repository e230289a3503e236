// Fuzz target: the indicator catalogue's binary cache. Whatever the bytes,
// reading never goes past them and raises nothing but its read error; what
// reads back can be written again and turned into script text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "screener/SecQuery/QEFunctionDefine.h"

namespace {

void exercise(screener::secquery::TQEFunctionDefine& ADefine, int ADepth) {
    (void)ADefine.XmlText();
    if (!ADefine.IsGroup && !ADefine.Name().empty())
        (void)ADefine.Script();
    if (ADepth < 8)
        for (std::int32_t i = 0; i < ADefine.Count(); ++i)
            exercise(ADefine[i], ADepth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    screener::secquery::TQEFunctionDefine root;
    try {
        screener::secquery::TQEFunctionDefineReader(bytes).ReadFunctionDefine(root);
    } catch (const EReadError&) {
        return 0;
    }
    (void)screener::secquery::TQEFunctionDefineWriter().WriteFunctionDefine(root);
    exercise(root, 0);
    return 0;
}
