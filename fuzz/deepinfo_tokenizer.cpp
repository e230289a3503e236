// Fuzz target: the tokenizer of the data answers. Whatever the bytes, it
// reads within them and reports tags whose names and values it took from
// them; an empty element's end event carries no attribute list.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deepinfo/data/uZrF9DataXMLParser.h"

namespace {

class Checker : public deepinfo::data::IZrF9DataXMLParserListener {
public:
    explicit Checker(std::size_t AInput) : FInput(AInput) {}
    void OnNodeStart(const deepinfo::data::TZrF9DataNodeRecord& n) override { check(n, true); }
    void OnNodeEnd(const deepinfo::data::TZrF9DataNodeRecord& n) override { check(n, false); }
    void OnInstruction(const deepinfo::data::TZrF9DataNodeRecord& n) override { check(n, true); }

private:
    void check(const deepinfo::data::TZrF9DataNodeRecord& n, bool AStart) const {
        // Decoding and normalising only shorten what they take.
        if (n.Name.size() > FInput || n.Value.size() > FInput || (AStart && !n.Attrs))
            __builtin_trap();
        if (n.Attrs)
            for (const auto& a : *n.Attrs)
                if (a.Name.size() + a.Value.size() > FInput)
                    __builtin_trap();
    }
    std::size_t FInput;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Checker checker(size);
    deepinfo::data::TZrF9DataXMLParser().Parse(bytes, &checker);
    deepinfo::data::TZrF9DataXMLParser().Parse(bytes, nullptr);
    return 0;
}
