/*
 * Answers GET requests below the trading prefix with content made on the spot: an icon coloured by
 * the path, a zip built from the names in the path, or the signature over such a zip. The handler
 * first appends the path to the journal, then tries icon, signature and package in turn and ends
 * in a 404. No package is kept: a signature request builds its package again, so tradePackage must
 * give the same bytes for the same names, or signature and download won't match.
 */
#include "testkit/standin/TradeService.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "testkit/HttpServer.h"
#include "testkit/XlsxFixture.h"

namespace testkit::standin {

namespace {

// Most significant byte first, as PNG wants its lengths, sizes and checksums: 56 becomes 00 00 00
// 38.
void tradeBe32(std::string& AOut, std::uint32_t AValue) {
    for (int shift = 24; shift >= 0; shift -= 8)
        AOut += static_cast<char>((AValue >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the four type bytes as well, so even
// the empty IEND has one. AType must hold at least four characters.
void pngChunk(std::string& AOut, const char* AType, const std::string& AData) {
    tradeBe32(AOut, static_cast<std::uint32_t>(AData.size()));
    const std::string body = std::string(AType, 4) + AData;
    AOut += body;
    tradeBe32(AOut, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string signEd25519(const std::string& AKey, const std::string& AData) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(AKey.data()),
                                     AKey.size()),
        &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::string sig(64, '\0');
    size_t size = sig.size();
    // Ed25519 does its own hashing, so the digest argument stays null and all data goes in with
    // one EVP_DigestSign call. A key that OpenSSL rejects is null here and ends in the exception.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &size,
                       reinterpret_cast<const unsigned char*>(AData.data()), AData.size()) != 1)
        throw std::runtime_error("cannot sign a trading package");
    return sig;
}

// FNV-1a over the bytes. The mask holds red and green to 127 at most, while blue keeps its full
// range.
std::uint32_t colourOf(const std::string& AName) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : AName)
        h = (h ^ c) * 16777619u;
    // Darker colours, so the white caption under the icon stays readable.
    return h & 0x7F7FFF;
}

// "<item>/<app>" of a package path, or empty.
std::string packageOf(const std::string& APath, const std::string& ASuffix) {
    const std::string prefix = std::string(kTradePrefix) + "/packages/";
    // The length test keeps the count given to substr below from wrapping under zero.
    // "/trade/packages/a/b.zip" gives "a/b".
    if (APath.rfind(prefix, 0) != 0 || APath.size() < prefix.size() + ASuffix.size() ||
        APath.compare(APath.size() - ASuffix.size(), ASuffix.size(), ASuffix) != 0)
        return {};
    return APath.substr(prefix.size(), APath.size() - prefix.size() - ASuffix.size());
}

}  // namespace

// A row is one filter byte and three bytes per pixel, so a 56 by 56 icon has 56 * (1 + 168) = 9464
// raw bytes before packing.
std::string tradePng(int AWidth, int AHeight, std::uint32_t ARgb) {
    std::string raw;
    for (int y = 0; y < AHeight; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < AWidth; ++x) {
            // A light border around the colour.
            const bool edge = x < 3 || y < 3 || x >= AWidth - 3 || y >= AHeight - 3;
            const std::uint32_t c = edge ? 0xF0F0F0 : ARgb;
            raw += static_cast<char>((c >> 16) & 0xFF);
            raw += static_cast<char>((c >> 8) & 0xFF);
            raw += static_cast<char>(c & 0xFF);
        }
    }
    // The worst-case size goes in; compress2 replaces it with the real one, to which the buffer is
    // then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot pack a PNG");
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    tradeBe32(header, static_cast<std::uint32_t>(AWidth));
    tradeBe32(header, static_cast<std::uint32_t>(AHeight));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", packed);
    pngChunk(png, "IEND", "");
    return png;
}

// The script steps up from its own folder, so the marker lands beside bin, not in it.
std::string tradePackage(const std::string& AItem, const std::string& AApp) {
    const std::string program = "#!/bin/sh\n# The trading program " + AItem + "/" + AApp +
                                " of the stand-in: it notes that it ran.\n"
                                "echo \"started $*\" > \"$(dirname \"$0\")/../" +
                                kTradeMarker + "\"\n";
    return storedZip({{kTradeProgram, program}, {"readme.txt", "Stand-in trading program " + AItem + "\n"}});
}

void ServeTradeFiles(HttpServer& AServer, const std::string& ASigningKey, const std::filesystem::path& AJournal) {
    // A mutex can't be copied; through the shared pointer, copies of the handler still use one
    // lock.
    auto journalLock = std::make_shared<std::mutex>();
    AServer.on(
        "GET", std::string(kTradePrefix) + "/*", [ASigningKey, AJournal, journalLock](const HttpRequest& ARequest) {
            const std::string& path = ARequest.path;
            {
                // The temporary stream is flushed and closed within its statement, so the line is
                // written before the lock goes and before any answer, a 404 included.
                std::lock_guard lock(*journalLock);
                std::ofstream(AJournal, std::ios::app) << path << '\n';
            }
            const std::string iconPrefix = std::string(kTradePrefix) + "/icons/";
            if (path.rfind(iconPrefix, 0) == 0 && path.size() > iconPrefix.size() + 4 &&
                path.compare(path.size() - 4, 4, ".png") == 0)
                return httpAnswer(200, tradePng(56, 56, colourOf(path)), "image/png");
            std::string name = packageOf(path, ".zip.sig");
            if (!name.empty()) {
                const auto slash = name.find('/');
                return httpAnswer(200,
                                  signEd25519(ASigningKey, tradePackage(name.substr(0, slash), name.substr(slash + 1))),
                                  "application/octet-stream");
            }
            name = packageOf(path, ".zip");
            if (!name.empty() && name.find('/') != std::string::npos) {
                const auto slash = name.find('/');
                return httpAnswer(200, tradePackage(name.substr(0, slash), name.substr(slash + 1)),
                                  "application/x-zip-compressed");
            }
            return httpAnswer(404, "no such file");
        });
}

}  // namespace testkit::standin
