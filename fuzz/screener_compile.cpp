// Script sources of the screening language and of the layouts' dialect: the
// input, as UTF-8 in both grammars and as UTF-16LE text, is compiled by a
// scripter with the test library loaded. Any
// source compiles or fails with an error of the engine; none crashes, none
// hangs (the parser's depth and effort are bounded).
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/text/Text.h"
#include "screener/engine/tests/TestLibrary.h"

using namespace screener::engine;

namespace {

void compile(std::string_view AText, TZQLDialect ADialect) {
    testing::RegisterTestLibraryOnce();
    TQEZQLScripter s(ADialect);
    try {
        s.SetSourceText(AText);
        s.Compile();
    } catch (const std::exception&) {
        // A compile error, an unknown library, the silent abort: all answers.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const TZQLDialect dialect : {TZQLDialect::Screening, TZQLDialect::Layout})
        compile(bytes, dialect);
    std::u16string wide(size / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    compile(platform::text::utf16ToUtf8(wide), TZQLDialect::Screening);
    return 0;
}
