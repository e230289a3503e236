// Fuzz target: a URL catalogue (UrlInfo.xml). Any bytes either load entries
// or fail with the reader's own error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "news/ZrURLManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    news::TZrURLManagerSettings settings;
    settings.Log = [](const std::string&) {};
    news::TZrURLManager manager(settings);
    try {
        manager.LoadFromText(bytes);
        for (const auto& [id, info] : manager.URLList())
            (void)(info->URL.size() + info->ServerName.size() + info->Params.size() + static_cast<std::size_t>(id));
    } catch (const EReadError&) {
        return 0;
    }
    return 0;
}
