#include "core/pinyin/ZrPinYinCache.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<TZrPinYinCache>& pinYinCacheInstance() {
    static std::unique_ptr<TZrPinYinCache> p;
    return p;
}

// The smart-input thread may ask first; creation and the final save are
// serialised.
std::mutex& pinYinCacheInstanceLock() {
    static std::mutex m;
    return m;
}

}  // namespace

TZrPinYinCache::TZrPinYinCache(fs::path ALoadFile, fs::path ASaveFile) : FSaveFile(std::move(ASaveFile)) {
    std::ifstream f(ALoadFile, std::ios::binary);
    if (!f)
        return;
    std::string bytes(std::istreambuf_iterator<char>(f), {});
    if (bytes.size() < 4)
        return;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<unsigned char>(bytes[i]);
    // A file shorter than its count gives what it holds.
    std::size_t units = std::min<std::size_t>(n, (bytes.size() - 4) / 2);
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[4 + 2 * i]) |
                                        static_cast<unsigned char>(bytes[5 + 2 * i]) << 8);
    std::string utf8 = platform::text::utf16ToUtf8(text);
    for (std::string& line : platform::text::splitLines(utf8))
        FStringList.push_back(std::move(line));
    for (const auto& line : FStringList) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        FDict[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

TZrPinYinCache* TZrPinYinCache::CreateInstance() {
    std::lock_guard<std::mutex> g(pinYinCacheInstanceLock());
    auto& p = pinYinCacheInstance();
    if (!p)
        p = std::make_unique<TZrPinYinCache>(tools::ResolveEtcFile("Base/PinYinCache.dat"),
                                             fs::path(tools::GetUserEtcPath()) / "Base" / "PinYinCache.dat");
    return p.get();
}

void TZrPinYinCache::FreeInstance() {
    std::lock_guard<std::mutex> g(pinYinCacheInstanceLock());
    auto& p = pinYinCacheInstance();
    if (!p)
        return;
    try {
        p->Save();
    } catch (const std::exception& e) {
        AppLog::Caught("pinyin cache", e);
    }
    p.reset();
}

std::string TZrPinYinCache::GetPinYin(const std::string& AChineseStr) const {
    auto it = FDict.find(AChineseStr);
    return it == FDict.end() ? std::string() : it->second;
}

void TZrPinYinCache::AddPinYin(const std::string& AChineseStr, const std::string& APinYin) {
    FStringList.push_back(AChineseStr + "=" + APinYin);
}

void TZrPinYinCache::Save() const {
    // Keep the last occurrence of every repeated line, in order.
    std::vector<const std::string*> kept;
    std::unordered_set<std::string> seen;
    for (auto it = FStringList.rbegin(); it != FStringList.rend(); ++it)
        if (seen.insert(*it).second)
            kept.push_back(&*it);
    std::string text;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        text += **it + "\r\n";
    std::u16string u = platform::text::utf8ToUtf16(text);
    std::string bytes;
    bytes.reserve(4 + 2 * u.size());
    std::uint32_t n = static_cast<std::uint32_t>(u.size());
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(n >> (8 * i) & 0xFF);
    for (char16_t c : u) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    std::error_code ec;
    fs::create_directories(FSaveFile.parent_path(), ec);
    std::ofstream f(FSaveFile, std::ios::binary | std::ios::trunc);
    if (!f)
        throw EWriteError("Cannot create file \"" + FSaveFile.string() + "\"");
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw EWriteError("Cannot write file \"" + FSaveFile.string() + "\"");
}
