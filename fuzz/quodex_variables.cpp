// The stock-type variables reader that the quotes configuration library
// wraps: the input is written as the variables file and loaded, then looked
// up. Nothing may crash.
#include <cstdint>
#include <fstream>

#include "fuzz/QuoteFileWorkDir.h"
#include "platform/paths/Paths.h"
#include "quodex/HQStockTypeVariable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = FuzzWorkDir("quodex_variables");
    platform::paths::setUserDir(dir / "user");
    const std::filesystem::path file = dir / "variables.xml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto vars = zrMake<quotedata::TStockTypeVariable>([](const std::string&) {});
    vars->LoadData(file);
    for (const char* type : {"A.SH", "S.SH", "", "F.CFE"})
        for (const char* name : {"F10_URL", "x", ""})
            vars->FindVariable(type, name);
    // The library's own object over the same file: without a map manager
    // (no outside factory here) every look-up answers -1.
    quodex::HQStockTypeVariable object;
    object.LoadVariables(file);
    char16_t buffer[8];
    if (object.GetVariable(u"600000.SH", u"F10_URL", buffer, 8) != -1 || buffer[0] != 0)
        std::abort();
    return 0;
}
