// The research service's replies: the bytes decoded with a fixed key, then
// the text (and the bytes themselves) through the assessment, marker, band
// and radar parsers, and the bytes as a bundle of the home page's files.
// Nothing may crash; an assessment record has its twelve fields, a radar
// record a code and a date inside the window.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "QuoteFileWorkDir.h"
#include "core/download/UBaseFileDownLoader.h"
#include "platform/paths/Paths.h"
#include "research/data/uZrOrvaneReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& work = FuzzWorkDir("research_replies");
    static const bool once = [&] {
        platform::paths::setUserDir(work / "user");
        return true;
    }();
    (void)once;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string decoded = research::DecodeOrvaneReply(bytes, "05093007");
    for (const std::string* text : {&bytes, &decoded}) {
        for (std::uint32_t id : {500u, 501u, 505u, 513u})
            for (bool plovan : {false, true})
                research::ParseOrvaneReply(id, *text, plovan);
        const research::TOrvaneRadarReply radar = research::ParseRadarReply(*text, std::make_pair(20240102, 20240105));
        for (const auto& list : radar.Lists)
            for (const research::TZrReportItem& r : list) {
                const std::int32_t day = research::OrvaneInt(r.FRPDate, -1);
                if (r.FRPZelmCode.empty() || day < 20240102 || day > 20240105)
                    std::abort();
                research::RadarHintText(r);
            }
    }
    core::TBaseFileDownLoader::WriteBundle(bytes, core::fQVData);
    return 0;
}
