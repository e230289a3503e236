/*
 * Saves a workbook to memory, takes the "Workbook" stream out of the compound file and splits it
 * into records that tests can pick from. The usual path is WorkbookStream, ParseRecords, then
 * Globals or SheetRecords, and OfId. Malformed data raises an exception, which fails the running
 * test.
 */
#include "export/xls/tests/TestSupport.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "export/xls/CFile.h"
#include "export/xls/XlsBytes.h"

namespace xls::test {

std::string WorkbookStream(const TXLSFile& AFile) {
    std::stringstream bytes;
    AFile.SaveToStream(bytes);
    TCFile doc(bytes);
    // The cast gives null for a null pointer as well as for an item of another type, so one check
    // covers both.
    auto* stream = dynamic_cast<TCFileStream*>(doc.Root().FindItem("Workbook"));
    if (!stream)
        throw std::runtime_error("no Workbook stream");
    return stream->Data();
}

std::uint16_t U16(std::string_view AData, std::size_t AAt) {
    if (AAt + 2 > AData.size())
        throw std::out_of_range("field past the record");
    return bytes::Get16(AData, AAt);
}

std::uint32_t U32(std::string_view AData, std::size_t AAt) {
    if (AAt + 4 > AData.size())
        throw std::out_of_range("field past the record");
    return bytes::Get32(AData, AAt);
}

double F64(std::string_view AData, std::size_t AAt) {
    // The low half comes first in the file. Going through U32 also keeps the bounds check for all
    // eight bytes.
    const std::uint64_t bits = U32(AData, AAt) | static_cast<std::uint64_t>(U32(AData, AAt + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::vector<Record> ParseRecords(std::string_view AStream) {
    std::vector<Record> out;
    std::size_t at = 0;
    int depth = 0;
    while (at + 4 <= AStream.size()) {
        const std::uint16_t id = U16(AStream, at), len = U16(AStream, at + 2);
        // A zero identifier ends the list only outside a substream; between BOF and EOF it is
        // taken as a record.
        if (id == 0 && depth == 0)
            break;  // padding
        if (at + 4 + len > AStream.size())
            throw std::runtime_error("record runs past the stream");
        out.push_back({id, std::string(AStream.substr(at + 4, len))});
        // BOF (0809) opens a level and EOF (000A) closes it, so nested substreams are balanced.
        depth += id == 0x0809 ? 1 : id == 0x000A ? -1 : 0;
        at += 4 + len;
    }
    return out;
}

namespace {
// The substreams nested in a sheet (its charts) stay inside it.
std::vector<Record> Substream(const std::vector<Record>& AAll, int AWhich) {
    int seen = -1, depth = 0;
    std::vector<Record> out;
    for (const Record& r : AAll) {
        // The depth goes up at each BOF, but only one met at depth 0 starts a new substream.
        if (r.id == 0x0809 && depth++ == 0)
            ++seen;
        if (seen == AWhich)
            out.push_back(r);
        // This comes after the push, so the closing EOF is part of the result.
        if (r.id == 0x000A && --depth == 0 && seen == AWhich)
            break;
    }
    return out;
}
}  // namespace

std::vector<Record> Globals(const std::vector<Record>& AAll) { return Substream(AAll, 0); }

// Substream 0 is the globals, hence sheet 0 is substream 1.
std::vector<Record> SheetRecords(const std::vector<Record>& AAll, int ASheet) { return Substream(AAll, ASheet + 1); }

std::vector<Record> OfId(const std::vector<Record>& ARecords, std::uint16_t AId) {
    std::vector<Record> out;
    for (const Record& r : ARecords)
        if (r.id == AId)
            out.push_back(r);
    return out;
}

}  // namespace xls::test
