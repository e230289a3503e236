// Feeds bytes as the trading catalogue and, after a NUL byte, as the OEM
// broker list.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "research/trade/uZrTADefine.h"
#include "research/trade/uZrTAMessageUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    research::trade::TZrTADefineInput input;
    const size_t nul = bytes.find('\0');
    // Only the first NUL splits: "ab", NUL, "cd" gives catalogue "ab" and broker list "cd".
    // Without a NUL, nul is npos, substr takes the whole input and OEMListXml keeps its default.
    input.CatalogueXml = std::string(bytes.substr(0, nul));
    if (nul != std::string_view::npos)
        input.OEMListXml = std::string(bytes.substr(nul + 1));
    input.UserRoot = "/nonexistent/user";
    input.TempRoot = "/nonexistent/tmp";
    input.MakeFolders = false;
    try {
        research::trade::TZrTADefine define(input);
        for (int i = 0; i < define.ItemCount(); ++i)
            (void)define.TradeItemBySerial(i)->GetInstallDir();
        (void)define.GetDefaultInstallTradeItem();
    } catch (const EReadError&) {}
    // The shared object outlives this call, so its log is cleared after each input, outside the
    // try so that a failed read gets there too.
    research::trade::TAShared().ClearLog();
    return 0;
}
