// Fuzz target: the layouts' form text reader and the custom link parser.
// Whatever the bytes, reading never reads out of bounds, never recurses past
// its depth limit and raises nothing but its own error; whatever reads can be
// walked and checked against the layout classes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/layout/URCCustomDT.h"
#include "reportcentre/layout/URCFrameContainer.h"

namespace {

std::size_t CountLayoutNodes(const reportcentre::layout::TDfmObject& AObject) {
    std::size_t n = AObject.Props.size();
    for (const auto& child : AObject.Children)
        n += 1 + CountLayoutNodes(child);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace reportcentre::layout;
    try {
        if (const auto text = PrepareLayoutText(bytes)) {
            const TDfmObject root = ReadDfmText(*text);
            (void)CountLayoutNodes(root);
            CheckLayoutClasses(root);
        }
    } catch (const EDfmError&) {}
    try {
        (void)CountLayoutNodes(ReadDfmText(bytes));
    } catch (const EDfmError&) {}
    TZrURCCustomDTParser parser;
    parser.SetOnMacroGetter([](const std::string& AMacro) { return AMacro + AMacro; });
    TZrURCParseResult result;
    parser.Parse(bytes, result);
    (void)result.KeyValuePairValue("height");
    const TFrameContainer container(bytes.substr(0, 4096));
    (void)container.GetControlsName();
    return 0;
}
