// Fuzz target: the core library's text readers: date-and-time text, CSV
// lines, pasted security lists, comma texts and URL escaping. Whatever the
// bytes, nothing reads out of bounds, hangs or raises anything but the
// parser's own conversion error, and a comma text reads back as written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/UCsvFile.h"
#include "core/contracts/ZrExceptions.h"
#include "core/datetime/uZrTimeUtils.h"
#include "core/product/uIPlovanUser.h"
#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::InitTimeUtilsFormatSettings();
    try {
        StrToDateEx(text, 2026);
    } catch (const EConvertError&) {}
    std::vector<std::string> fields;
    TCsvFile::CsvExtractStrings(text, size, fields);
    if (fields.empty())
        __builtin_trap();
    for (const std::string& token : TZrSectorTools::SplitSecurityTokens(text)) {
        if (token.empty())
            __builtin_trap();
        TZrSectorTools::NormalizeSecurityName(token);
    }
    UrlEncodeText(text);
    const std::vector<std::string> items = platform::text::splitDelimited(text);
    if (platform::text::splitDelimited(platform::text::joinDelimited(items)) != items)
        __builtin_trap();
    return 0;
}
