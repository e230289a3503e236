/*
 * Builds a zip archive in memory in one pass over the entries. Each entry's local header and
 * deflated bytes go straight to the output, while its directory record gathers in a second string
 * that is appended after the last entry. The end record comes last and points back at the
 * directory, which is where a reader starts.
 */
#include "outside/tools/ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

// Low byte first, as zip wants; bits above the lower 16 are dropped.
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The negative window size asks zlib for a bare deflate stream, without the zlib header and
// checksum, since zip keeps its own CRC.
std::string rawDeflate(std::string_view in) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can reach
    // the end of the stream.
    std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Before the throw, so that a failure frees zlib's state too.
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

}  // namespace

std::string ZipOneEntry(std::string_view ASource, std::string_view AEntryName) {
    return ZipEntries({{std::string(AEntryName), std::string(ASource)}});
}

std::string ZipEntries(const std::vector<std::pair<std::string, std::string>>& AEntries) {
    // The day takes the low 5 bits, the month the next 4, the years since 1980 the rest.
    const std::uint32_t dosTime = 0, dosDate = (1 << 5) | 1;  // 1980-01-01: entries carry no time
    std::string out, central;
    for (const auto& [name, bytes] : AEntries) {
        // Sizes and offsets are 32-bit fields here; no caller zips 4 GB.
        if (bytes.size() >= 0xFFFFFFFFu || out.size() >= 0xFFFFFFFFu)
            throw std::length_error("ZipEntries: source too large");
        const std::string packed = rawDeflate(bytes);
        // Over the unpacked bytes: a reader checks it after inflating.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        const auto nameLen = static_cast<std::uint32_t>(name.size());
        // Taken before the header is written, so the directory record points at the header's first
        // byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);  // version needed
        put16(out, 0);   // flags
        put16(out, 8);   // deflated
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(packed.size()));
        put32(out, static_cast<std::uint32_t>(bytes.size()));
        put16(out, nameLen);
        put16(out, 0);
        out.append(name);
        out += packed;

        // Repeats the local header's values; the two must agree, as a reader takes sizes and CRC
        // from here.
        put32(central, 0x02014b50);
        put16(central, 20);  // made by
        put16(central, 20);
        put16(central, 0);
        put16(central, 8);
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(packed.size()));
        put32(central, static_cast<std::uint32_t>(bytes.size()));
        put16(central, nameLen);
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central.append(name);
    }
    // Must be read before the directory is appended, or it would point past it.
    const auto centralAt = static_cast<std::uint32_t>(out.size());
    out += central;
    // Written twice, for this disk and for the whole archive. An empty list gives just the 22-byte
    // end record.
    const auto count = static_cast<std::uint32_t>(AEntries.size());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralAt);
    put16(out, 0);
    return out;
}

}  // namespace tools
