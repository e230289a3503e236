// Fuzz target: the deep-information subject files. Whatever the bytes, the
// reader gives a tree or nothing, and never recurses past the tree depth.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deepinfo/data/uZrF9DataReader.h"
#include "deepinfo/data/uZrF9SubjectReader.h"

namespace {

int depthOf(const deepinfo::data::TZrSubject& ASubject) {
    int deepest = 0;
    for (int i = 0; i < ASubject.SubSubjectCount(); ++i) {
        const int d = depthOf(*ASubject.SubSubjects(i));
        deepest = d > deepest ? d : deepest;
    }
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    deepinfo::data::SetF9DataLogSink([](const std::string&) {});
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto root = deepinfo::data::TZrF9SubjectReader::LoadFromText(bytes)) {
        if (depthOf(*root) > 65)
            __builtin_trap();
        for (int i = 0; i < root->SubSubjectCount(); ++i) {
            deepinfo::data::TZrSubject* s = root->SubSubjects(i);
            s->GetDefaultConditionText(true);
            s->GetNotDateConditionText(false);
        }
    }
    return 0;
}
