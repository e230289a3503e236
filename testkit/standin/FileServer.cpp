#include "testkit/standin/FileServer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "platform/text/Text.h"
#include "testkit/standin/KovraService.h"

namespace testkit::standin {

namespace fs = std::filesystem;

namespace {

void fileServerLe16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void fileServerLe32(std::string& out, uint32_t v) {
    fileServerLe16(out, v & 0xFFFF);
    fileServerLe16(out, v >> 16);
}

void fileServerSingle(std::string& out, float v) { fileServerLe32(out, std::bit_cast<uint32_t>(v)); }

// A length byte and the text in code page 936.
void fileServerText(std::string& out, const std::string& AUtf8) {
    const std::string bytes = platform::text::utf8ToCp936(AUtf8);
    if (bytes.size() > 255)
        throw std::runtime_error("a rating file text is at most 255 bytes: " + AUtf8);
    out += static_cast<char>(bytes.size());
    out += bytes;
}

std::string md5Hex(const std::string& ABytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(ABytes.data(), ABytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// A number from the seed, a code and a salt, the same every time.
uint64_t fileServerDraw(uint64_t ASeed, const std::string& ACode, uint64_t ASalt) {
    uint64_t h = 1469598103934665603ull ^ (ASeed * 0x9E3779B97F4A7C15ull) ^ ASalt;
    for (unsigned char c : ACode)
        h = (h ^ c) * 1099511628211ull;
    return h ^ (h >> 29);
}

std::string ratingWord(float AAverage) {
    if (AAverage < 1.8f)
        return "买入";
    if (AAverage < 2.5f)
        return "增持";
    if (AAverage < 3.2f)
        return "中性";
    return "减持";
}

std::vector<std::string> namesOf(const std::string& AList) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= AList.size();) {
        const size_t semi = std::min(AList.find(';', at), AList.size());
        if (semi > at)
            out.push_back(AList.substr(at, semi - at));
        at = semi + 1;
    }
    return out;
}

}  // namespace

std::string stockRatingFile(const std::vector<StockRating>& ARatings) {
    std::string out;
    fileServerLe16(out, static_cast<uint32_t>(ARatings.size()));
    for (const StockRating& r : ARatings) {
        fileServerText(out, r.code);
        fileServerLe16(out, static_cast<uint32_t>(r.shortRank));
        out += static_cast<char>(0);  // no movement
        fileServerSingle(out, r.average);
        fileServerSingle(out, r.change5);
        fileServerSingle(out, r.change10);
        fileServerSingle(out, r.change30);
        fileServerText(out, r.shortSince);
        fileServerText(out, r.shortWord);
        out += static_cast<char>(r.credibility);
        fileServerLe16(out, static_cast<uint32_t>(r.longRank));
        out += static_cast<char>(0);
        fileServerText(out, r.longSince);
        fileServerText(out, r.longWord);
    }
    // The hints: the institutions giving each share's word.
    fileServerLe16(out, static_cast<uint32_t>(ARatings.size()));
    for (const StockRating& r : ARatings) {
        fileServerText(out, r.code);
        fileServerText(out, r.longWord);
        out += static_cast<char>(r.credibility % 9 + 1);
    }
    fileServerLe16(out, 0);  // no notes
    return out;
}

FileServer::FileServer(const std::vector<Security>& AUniverse, uint64_t ASeed, const fs::path& AWork) {
    constexpr size_t kRated = 60;
    std::vector<const Security*> shares;
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share && shares.size() < kRated)
            shares.push_back(&s);
    // Two rankings: by a drawn long-term and a drawn short-term score.
    std::vector<std::pair<uint64_t, size_t>> longOrder, shortOrder;
    for (size_t i = 0; i < shares.size(); ++i) {
        longOrder.push_back({fileServerDraw(ASeed, shares[i]->code, 1), i});
        shortOrder.push_back({fileServerDraw(ASeed, shares[i]->code, 2), i});
    }
    std::sort(longOrder.begin(), longOrder.end());
    std::sort(shortOrder.begin(), shortOrder.end());
    FRatings.resize(shares.size());
    for (size_t rank = 0; rank < shares.size(); ++rank) {
        FRatings[longOrder[rank].second].longRank = static_cast<int>(rank + 1);
        FRatings[shortOrder[rank].second].shortRank = static_cast<int>(rank + 1);
    }
    for (size_t i = 0; i < shares.size(); ++i) {
        StockRating& r = FRatings[i];
        const uint64_t d = fileServerDraw(ASeed, shares[i]->code, 3);
        r.code = shares[i]->code;
        // The better ranked, the better rated: 1.0 to 3.9.
        r.average = 1.0f + 0.05f * static_cast<float>(r.longRank - 1) + static_cast<float>(d % 10) / 100.0f;
        r.change5 = static_cast<float>(static_cast<int>(d >> 8 & 15) - 7) / 10.0f;
        r.change10 = static_cast<float>(static_cast<int>(d >> 12 & 15) - 7) / 10.0f;
        r.change30 = static_cast<float>(static_cast<int>(d >> 16 & 15) - 7) / 10.0f;
        r.credibility = static_cast<int>(40 + (d >> 20) % 60);
        r.shortSince = "2026-12-" + std::string(d >> 28 & 1 ? "01" : "10");
        r.longSince = "2026-11-" + std::string(d >> 29 & 1 ? "02" : "16");
        r.shortWord = ratingWord(r.average + static_cast<float>(r.shortRank - r.longRank) / 40.0f);
        r.longWord = ratingWord(r.average);
    }
    FFiles[kStockRatingFile] = stockRatingFile(FRatings);
    fs::create_directories(AWork);
    int n = 0;
    for (const auto& [name, bytes] : FFiles)
        FPacked[name] = zipOfOne(AWork / ("file" + std::to_string(++n) + ".zip"), "file", bytes);
}

HttpAnswer FileServer::answer(const HttpRequest& ARequest) const {
    const std::vector<std::string> names = namesOf(ARequest.queryValue("files"));
    std::string body = "888888";
    if (ARequest.queryValue("type") == "1") {
        std::string entries;
        uint32_t count = 0;
        for (const std::string& name : names) {
            const auto packed = FPacked.find(platform::text::asciiUpper(name));
            if (packed == FPacked.end())
                continue;
            ++count;
            fileServerLe32(entries, static_cast<uint32_t>(name.size()));
            entries += name;
            entries += '1';  // zip-packed, unpacked into the data folder
            fileServerLe32(entries, static_cast<uint32_t>(packed->second.size()));
            entries += packed->second;
        }
        fileServerLe32(body, count);
        body += entries;
    } else {
        std::string list;
        for (const std::string& name : names) {
            const auto file = FFiles.find(platform::text::asciiUpper(name));
            if (file == FFiles.end())
                continue;
            list += (list.empty() ? "" : ";") + name + ":" + md5Hex(file->second);
        }
        fileServerLe32(body, static_cast<uint32_t>(list.size()));
        body += list;
    }
    return httpAnswer(200, body, "application/octet-stream");
}

}  // namespace testkit::standin
