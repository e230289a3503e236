// Indicator settings files: the input is written as every settings file at
// once (installation and user copies of the moving-average and indicator
// settings) and loaded, merged and saved back; a loaded user file must read
// back as what was saved.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/indicators/uMACfgMgr.h"

namespace fs = std::filesystem;

namespace {

const fs::path& workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("indicators_cfg_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(workDir(), ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

void put(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = workDir();
    std::error_code ec;
    fs::remove_all(dir / "user", ec);
    put(dir / "MAParam.xml", data, size);
    put(dir / "IndexParams.xml", data, size);
    put(dir / "IndexParamsForMinute.xml", data, size);

    {
        indicators::TMACfgMgr ma;
        ma.SetUserPath(dir / "user");
        ma.SetUserFileName("MAParam.xml");
        ma.SetFileDef(dir / "MAParam.xml");
        ma.LoadParamSet();  // no user file: rebuilt from the input
        put(dir / "user/MAParam.xml", data, size);
        ma.LoadParamSet();  // the input as the user file
        ma.SaveParamSet();
        indicators::TMACfgMgr back;
        back.SetUserPath(dir / "user");
        back.SetUserFileName("MAParam.xml");
        back.SetFileDef(dir / "MAParam.xml");
        back.LoadParamSet();
        if (fs::exists(dir / "user/MAParam.xml") && back.ParamTotal() != ma.ParamTotal())
            std::abort();
    }
    {
        put(dir / "user/IndexParams.xml", data, size);
        indicators::TIndexCfgMgr idx;
        idx.SetUserPath(dir / "user");
        idx.SetUserFileName("IndexParams.xml");
        idx.SetFileDef(dir / "IndexParams.xml");
        idx.SetFileDefMinute(dir / "IndexParamsForMinute.xml");
        idx.LoadCfg();
        idx.LoadMinuteCfg();
        for (int32_t i = 0; i < idx.Count(); ++i)
            if (!idx.GetItemByOrder(i) || idx.GetItem(idx.GetItemByOrder(i)->IndexId) == nullptr)
                std::abort();
        idx.SaveCfg();
    }
    return 0;
}
