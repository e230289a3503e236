/*
 * Turns indicator ids into request bodies and the server's answers into property records or an
 * unzipped tree, and keeps no state between calls. Properties travel by position: the ids go out
 * in entry order, ParsePropsList reads the records in stream order, and ApplyPropsToRows pairs
 * name j with record j. Dropping or reordering an entry on the way would give rows the wrong
 * properties. Broken lists and archives end in EReadError.
 */
#include "timeseries/core/ZrTimeSeriesWire.h"

#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace timeseries {

namespace {

void appendU32(std::string& AOut, std::uint32_t AValue) {
    char b[4];
    std::memcpy(b, &AValue, 4);
    AOut.append(b, 4);
}

// A text of the list: its 32-bit length, then that many bytes (none for a
// length below 1).
std::string_view propsText(kovra::TKovraLeReader& AIn) {
    // Read as signed, so a length of 0xFFFFFFFF is -1 and gives an empty text instead of a request
    // for 4 GB.
    const auto length = static_cast<std::int32_t>(AIn.U32("a text's length"));
    return length < 1 ? std::string_view() : AIn.Bytes(static_cast<std::size_t>(length), "a text");
}

// The first bytes of a code page 936 text into a zeroed field, never
// splitting a double-byte character.
template <std::size_t N>
void copyCp936(char (&AField)[N], std::string_view ABytes) {
    std::size_t n = 0;
    while (n < ABytes.size()) {
        // A byte from 0x81 up takes its successor along; as the very last byte it counts alone.
        // With N = 4, one ASCII letter and two double-byte characters advance n to 1, then 3, and
        // stop at 5 > 4, so 3 bytes are kept. A text of N bytes or more can fill the field without
        // a closing zero, so readers must bound by its size.
        const std::size_t width = static_cast<unsigned char>(ABytes[n]) >= 0x81 && n + 1 < ABytes.size() ? 2 : 1;
        if (n + width > N)
            break;
        n += width;
    }
    if (n > 0)
        std::memcpy(AField, ABytes.data(), std::min(n, N));
}

}  // namespace

std::string TreePathFor(int ALanguage) {
    return std::string(kTreePath) + (ALanguage == 2052 ? "lan=2052" : "lan=1033");
}

std::string PropsRequestBody(const std::vector<std::uint32_t>& AIds) {
    std::string body;
    appendU32(body, static_cast<std::uint32_t>(AIds.size()));
    for (std::uint32_t id : AIds)
        appendU32(body, id);
    return body;
}

std::string NameOfNameIdEntry(std::string_view AEntry) {
    const std::size_t eq = AEntry.find('=');
    return std::string(eq == std::string_view::npos ? AEntry : AEntry.substr(0, eq));
}

std::vector<std::uint32_t> IdsOfNameIdEntries(const std::vector<std::string>& AEntries) {
    std::vector<std::uint32_t> ids;
    for (const std::string& e : AEntries) {
        const std::size_t eq = e.find('=');
        const auto value =
            eq == std::string::npos ? std::nullopt : platform::text::parseInt64(std::string_view(e).substr(eq + 1));
        // An entry without a usable number still adds an id, 0, so that ids and entries keep the
        // same indexes: "A=12", "B" gives 12, 0.
        ids.push_back(value ? static_cast<std::uint32_t>(*value) : 0u);
    }
    return ids;
}

std::vector<TTimeSeriesNodeProps> ParsePropsList(std::string_view AStream) {
    kovra::TKovraLeReader in(AStream, 0, "Property list");
    const std::uint32_t count = in.U32();
    // Each entry takes at least 13 bytes (three lengths and a flag).
    if (count > in.Left() / 13)
        throw EReadError("Property list count beyond its bytes");
    std::vector<TTimeSeriesNodeProps> list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TTimeSeriesNodeProps p;
        // Zeroing first ends each text shorter than its field with a zero byte and leaves the
        // field of an empty text blank.
        std::memset(&p, 0, sizeof p);
        const std::string_view func = propsText(in);
        p.IsHasHelp = in.U8();
        const std::string_view cn = propsText(in);
        const std::string_view en = propsText(in);
        // Func keeps at most 61 bytes (the whole field: old servers fill it).
        if (!func.empty())
            std::memcpy(p.Func, func.data(), std::min(func.size(), sizeof p.Func));
        copyCp936(p.cnUnit, cn);
        copyCp936(p.enUnit, en);
        list.push_back(p);
    }
    return list;
}

std::string UnzipTreeAnswer(std::string_view AAnswer) {
    // The bytes are a zip's local file header signature. An archive without entries starts
    // differently and is refused here too.
    if (AAnswer.size() < 4 || AAnswer.substr(0, 4) != std::string_view("PK\3\4", 4))
        throw EReadError("Tree answer is no zip archive");
    std::string out, error;
    if (!tools::UnZipToStream(AAnswer, out, &error, kMaxTreeBytes, 0))
        throw EReadError("Tree answer not unzipped: " + error);
    return out;
}

std::string TemplateBaseName(std::string_view AFileName) {
    const std::size_t slash = AFileName.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? AFileName : AFileName.substr(slash + 1));
    if (name == "." || name == "..")
        return {};
    return name;
}

std::string MakerTemplatePath(std::string_view AFileName) {
    std::string name = TemplateBaseName(AFileName);
    // Only the last extension goes: "x\My.v2.tpl" becomes "My.v2" and the path ends in
    // "My.v2.xml".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return std::string(kTemplatePath) + name + ".xml";
}

int ApplyPropsToRows(TQueryContext& AContext, const std::vector<std::string>& ANames,
                     const std::vector<TTimeSeriesNodeProps>& ARecords) {
    int changed = 0;
    for (auto& row : AContext.MutableIndicationList()) {
        // Rows that already have a function text keep their properties, and rows without a name
        // have nothing to match. A record with an empty Func leaves its row open to a later call.
        if (row->FProps.Func[0] || !row->Name[0])
            continue;
        const std::string name = FieldText(row->Name);
        bool hit = false;
        for (std::size_t j = 0; j < ANames.size() && j < ARecords.size(); ++j)
            if (platform::text::asciiEqualNoCase(ANames[j], name)) {
                row->FProps = ARecords[j];
                hit = true;
            }
        changed += hit ? 1 : 0;
    }
    return changed;
}

}  // namespace timeseries
