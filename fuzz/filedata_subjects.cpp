// The subject service's answers: the bytes as they come (a zip, or not) and
// as the XML of a zip's first entry, read into the subject and tracking
// lists, and the bytes as a subject code and a tracking time. Nothing may
// crash or read past the bytes.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "quotes/filedata/SubjectModel.h"

using namespace quotes::filedata;

namespace {

void Le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8)
        s += static_cast<char>(v & 0xFF);
}

// A zip archive of one stored entry.
std::string StoredZip(std::string_view content) {
    const std::string name = "answer.xml";
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    const auto len = static_cast<std::uint32_t>(content.size());
    std::string zip;
    Le(zip, 0x04034b50, 4);
    Le(zip, 20, 2);
    Le(zip, 0, 2 + 2 + 2 + 2);  // flags, method (stored), time, date
    Le(zip, crc, 4);
    Le(zip, len, 4);
    Le(zip, len, 4);
    Le(zip, static_cast<std::uint32_t>(name.size()), 2);
    Le(zip, 0, 2);
    zip += name;
    zip += content;
    const auto central = static_cast<std::uint32_t>(zip.size());
    Le(zip, 0x02014b50, 4);
    Le(zip, 20, 2);
    Le(zip, 20, 2);
    Le(zip, 0, 2 + 2 + 2 + 2);
    Le(zip, crc, 4);
    Le(zip, len, 4);
    Le(zip, len, 4);
    Le(zip, static_cast<std::uint32_t>(name.size()), 2);
    Le(zip, 0, 2 + 2 + 2 + 2);  // extra, comment, disk, internal attributes
    Le(zip, 0, 4 + 4);          // external attributes, local header offset
    zip += name;
    const auto centralSize = static_cast<std::uint32_t>(zip.size()) - central;
    Le(zip, 0x06054b50, 4);
    Le(zip, 0, 2 + 2);
    Le(zip, 1, 2);
    Le(zip, 1, 2);
    Le(zip, centralSize, 4);
    Le(zip, central, 4);
    Le(zip, 0, 2);
    return zip;
}

void ReadLists(std::string_view answer) {
    ParseSubjectList(answer);
    ParseTrackList(answer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadLists(bytes);
    ReadLists(StoredZip(bytes));
    SubjectIDFromCode(bytes);
    FormatTrackDate(bytes);
    return 0;
}
