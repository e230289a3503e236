#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/xls/XlsErrors.h"

// The Compound File Binary format, version 3 (512-byte sectors): a small
// file system of storages and streams in one file. The writer lays out the
// streams, the mini stream for those under 4096 bytes, the directory as
// balanced red-black trees, the allocation tables and, for large files, the
// DIFAT chain. The reader accepts versions 3 and 4 and never reads outside
// its input: every sector number, chain, size and tree link is checked.
namespace xls::cfb {

constexpr int kMaxNameUnits = 31;

// What the writer lays out: a storage (Data nullptr) or a stream.
struct TNode {
    std::u16string Name;
    const std::string* Data = nullptr;
    std::vector<TNode> Children;
};

// The image of a document whose root storage holds ARoot's children. Names
// must be 1..31 units, unique per storage ignoring letter case.
std::string WriteDocument(const TNode& ARoot);

// What the reader finds.
struct TElement {
    std::u16string Name;
    bool IsStorage = false;
    std::string Data;
    std::vector<TElement> Children;
};

// The root storage's children, in the directory's order. A malformed
// document raises ECFileError with ADocumentError; a stream whose data
// cannot be followed ECFILE_OPEN_STREAM; a storage whose tree cannot be
// followed ECFILE_OPEN_STORAGE.
std::vector<TElement> ReadDocument(std::string_view ABytes, TCFileErrorCode ADocumentError);

// The format's order of names in a storage: shorter first, then by
// upper-cased code units. Names equal by it may not share a storage.
int CompareNames(std::u16string_view A, std::u16string_view B);

}  // namespace xls::cfb
