#include "kovra/calc/ZrKovraWorkFileStream.h"

#include <limits>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraByteReader.h"

namespace kovra {

std::string SaveKovraWorkFileStream(const TZrKovraSeriesList& ASeries) {
    if (ASeries.size() > std::numeric_limits<std::uint16_t>::max())
        throw Exception("A work file holds at most 65535 series");
    std::string out;
    AppendKovraLe<std::uint8_t>(out, 7);
    AppendKovraLe<std::uint16_t>(out, static_cast<std::uint16_t>(ASeries.size()));
    for (TZrKovraWorkfileSeries* s : ASeries) {
        AppendKovraLe<std::int32_t>(out, s->Level);
        s->SaveToStream(out);
    }
    return out;
}

void BindKovraSeriesReferences(const TZrKovraSeriesList& ASeries) {
    for (TZrKovraWorkfileSeries* s : ASeries) {
        if (s->IsBindRef || s->IsBlankSeries())
            continue;
        s->IsBindRef = true;
        if (!s->IsDerived)
            continue;
        s->RefSeries = nullptr;
        for (TZrKovraWorkfileSeries* r : ASeries)
            if (r != s && r->GUID == s->RefGUID) {
                s->RefSeries = r;
                break;
            }
    }
}

TKovraOwnedSeriesList LoadKovraWorkFileStream(std::string_view AStream) {
    TKovraLeReader r(AStream);
    const int layout = r.U8();
    const std::uint16_t count = r.U16();
    TKovraOwnedSeriesList out;
    std::size_t at = r.Position();
    for (std::uint16_t i = 0; i < count; ++i) {
        TKovraLeReader level(AStream, at);
        const std::int32_t depth = level.I32();
        at = level.Position();
        auto series = std::make_unique<TZrKovraWorkfileSeries>();
        series->LoadFromStreamVersion(layout, AStream, at);
        series->RefSeries = nullptr;
        series->Level = depth;
        out.push_back(std::move(series));
    }
    TZrKovraSeriesList list;
    for (const auto& s : out)
        list.push_back(s.get());
    BindKovraSeriesReferences(list);
    return out;
}

std::optional<std::filesystem::path> KovraTemplateLocalFile(const std::filesystem::path& AUserFolder,
                                                            std::string_view AAddress) {
    const std::size_t slash = AAddress.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? AAddress : AAddress.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ':')
            return std::nullopt;
    return AUserFolder / std::filesystem::u8path(name);
}

}  // namespace kovra
