#include "outside/tools/ZipWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace tools {

namespace {

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string rawDeflate(std::string_view in) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

}  // namespace

std::string ZipOneEntry(std::string_view ASource, std::string_view AEntryName) {
    // Sizes and offsets are 32-bit fields here; no caller zips 4 GB.
    if (ASource.size() >= 0xFFFFFFFFu)
        throw std::length_error("ZipOneEntry: source too large");
    const std::string packed = rawDeflate(ASource);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(ASource.data()), static_cast<uInt>(ASource.size())));
    const auto nameLen = static_cast<std::uint32_t>(AEntryName.size());
    const std::uint32_t dosTime = 0, dosDate = (1 << 5) | 1;  // 1980-01-01: the entry carries no time

    std::string out;
    put32(out, 0x04034b50);
    put16(out, 20);  // version needed
    put16(out, 0);   // flags
    put16(out, 8);   // deflated
    put16(out, dosTime);
    put16(out, dosDate);
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(packed.size()));
    put32(out, static_cast<std::uint32_t>(ASource.size()));
    put16(out, nameLen);
    put16(out, 0);
    out.append(AEntryName);
    out += packed;

    const auto central = static_cast<std::uint32_t>(out.size());
    put32(out, 0x02014b50);
    put16(out, 20);  // made by
    put16(out, 20);
    put16(out, 0);
    put16(out, 8);
    put16(out, dosTime);
    put16(out, dosDate);
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(packed.size()));
    put32(out, static_cast<std::uint32_t>(ASource.size()));
    put16(out, nameLen);
    put16(out, 0);  // extra
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, 0);  // local header offset
    out.append(AEntryName);
    const auto centralSize = static_cast<std::uint32_t>(out.size()) - central;

    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, centralSize);
    put32(out, central);
    put16(out, 0);
    return out;
}

}  // namespace tools
