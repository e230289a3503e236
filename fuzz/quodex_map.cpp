// The quotes configuration library's stock-type map: the input is written as
// the map file and loaded, then every look-up runs. Nothing may crash, and no
// text getter may write past the buffer it is given.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "fuzz/QuoteFileWorkDir.h"
#include "platform/paths/Paths.h"
#include "quodex/HQStockTypeInfo.h"
#include "quodex/HQStockTypeMapManager.h"

namespace {

// A getter's answer into 8 units of a guarded buffer.
template <class F>
void Guarded(F get) {
    char16_t buffer[12];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    get(buffer, 8);
    for (int i = 8; i < 12; ++i)
        if (buffer[i] != u'#')
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = FuzzWorkDir("quodex_map");
    platform::paths::setUserDir(dir / "user");  // the log, and no user file read
    const std::filesystem::path file = dir / "map.xml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    quodex::HQStockTypeMapManager m(8, [] { return std::chrono::system_clock::time_point(); });
    m.LoadStockTypeMap(file);
    for (int32_t id = -1; id < 30; ++id) {
        Guarded([&](char16_t* b, int32_t n) { return m.GetTypeCodeById(id, b, n); });
        m.GetOpenTime(id);
        m.GetMarketCleanTime(id);
        m.GetCloseTime(id);
    }
    m.GetTypeIdByCode(u"A.SH");
    ClockRecord r;
    for (const char16_t* city : {u"北京", u"纽约", u"伦敦", u""}) {
        if (m.GetCityClock(city, &r) && r.city[19] != 0)
            std::abort();
        double t = 40000.5;
        m.CityTimeToLocal(city, &t);
    }
    for (double from : {8.0, 0.0, -5.0, 5.5})
        for (double to : {8.0, 1.0, -6.0}) {
            double t = 40000.5;
            m.ConvertZoneTime(from, to, &t);
        }
    for (const char16_t* code : {u"600000.SH", u"000001.SH", u"600000.sh", u"", u"X"}) {
        auto info = m.MakeStockTypeInfo(code);
        Guarded([&](char16_t* b, int32_t n) { return info->GetTypeCode(b, n); });
        Guarded([&](char16_t* b, int32_t n) { return info->GetClockCity(b, n); });
        TradingPeriods p;
        info->GetTradingPeriods(&p);
        if (p.count < 0 || p.count > QUODEX_MAX_BOUNDS)
            std::abort();
        PeriodTimes times;
        info->GetPeriodTimes(&times);
        double now = 0;
        m.GetMarketTime(code, &now);
    }
    return 0;
}
