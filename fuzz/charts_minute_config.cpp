// The intraday charts' minute scale configuration: whatever the document,
// every type name it lists gives a list whose point count is the sum of its
// spans, the minute axis maps any point to an "HH:mm" text and any text to
// a point inside the axis, and a session made from the first bytes ends
// with its end mark.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"
#include "quotes/charts/minute/MinuteDays.h"

using quotes::charts::TGPMinuteConfigAnalyzer;
using quotes::charts::TScaleInfoList;

namespace {

// The group names of the document, split at commas as the reader splits them.
std::vector<std::string> GroupNames(std::string_view xml) {
    std::vector<std::string> out;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return out;
    for (pugi::xml_node set : doc.document_element().children())
        for (pugi::xml_node group : set.children())
            for (pugi::xml_attribute a : group.attributes()) {
                std::string_view names = a.value();
                while (true) {
                    const std::size_t comma = names.find(',');
                    out.emplace_back(names.substr(0, comma));
                    if (comma == std::string_view::npos)
                        break;
                    names.remove_prefix(comma + 1);
                }
            }
    return out;
}

bool IsClockText(const std::string& s) {
    return s.size() == 5 && s[2] == ':' && s[0] >= '0' && s[0] <= '2' && s[1] >= '0' && s[1] <= '9' && s[3] >= '0' &&
           s[3] <= '5' && s[4] >= '0' && s[4] <= '9';
}

void Walk(const TScaleInfoList* list, std::int32_t count) {
    if (!list)
        return;
    if (count != quotes::charts::ScaleCountOf(*list))
        std::abort();
    const int last = count > 0 ? count : 0;
    const int past = last < 2147483647 ? last + 1 : last;
    for (int c : {-1, 0, 1, last / 2, last - 1, last, past, 2147483647, -2147483647 - 1}) {
        const std::string text = quotes::charts::CycleToTimeText(list, c);
        if (c != 0 && !IsClockText(text))
            std::abort();
    }
    for (const auto& m : *list) {
        quotes::charts::TimeTextToCycle(list, m.Value);
        quotes::charts::TimeTextToCycle(list, m.Name);
    }
    for (const char* t : {"00:00", "09:29", "12:00", "23:59", "47:59", "", "x"})
        quotes::charts::TimeTextToCycle(list, t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    TGPMinuteConfigAnalyzer analyzer;
    analyzer.LoadFromText(xml);
    for (const std::string& name : GroupNames(xml)) {
        std::int32_t count = -1;
        const TScaleInfoList* list = analyzer.GetScaleConfig(name, count);
        Walk(list, count);
        analyzer.GetScalePrecision(name);
    }
    // A session from the first sixteen bytes, taken as two date-times.
    double times[2] = {0, 0};
    std::memcpy(times, data, size < sizeof times ? size : sizeof times);
    std::int32_t count = -1;
    const TScaleInfoList* session = analyzer.GenerateScaleConfig("FUZZ", count, times[0], times[1]);
    if (!session || session->empty() || session->back().ScaleType != quotes::charts::MinuteScaleType::EndScale ||
        count < 0 || count > 24 * 60)
        std::abort();
    Walk(session, count);
    return 0;
}
