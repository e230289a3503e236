// The pad's page reader: the input is written as a page's PageConfig.xml
// and read; whatever it holds, every component kept has a name and id that
// stay one folder below the page, and no folder is removed by the reading.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/QuoteFileWorkDir.h"
#include "pad/FreePadModel.h"
#include "pad/PadNames.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path page = FuzzWorkDir("pad_page_file") / "V" / "P";
    fs::create_directories(page / "FP0003_1");
    {
        std::ofstream out(page / "PageConfig.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ZrPtr<pad::TFreePadPage> p = zrMake<pad::TFreePadPage>();
    std::string err;
    p->LoadPageDir(page.string(), err);
    for (std::int32_t i = 0; i < p->GetComponentCount(); ++i) {
        ZrPtr<quotedata::IComponentsLayoutInfo> c = p->GetComponentInfoByIndex(i);
        std::string name, id;
        if (!pad::SplitComponentNameID(c->GetComponentName() + "_" + c->GetGUID(), name, id) ||
            name != c->GetComponentName() || !pad::IsInsideFolder(page / (name + "_" + id), page))
            std::abort();
    }
    if (!fs::is_directory(page / "FP0003_1"))
        std::abort();
    return 0;
}
