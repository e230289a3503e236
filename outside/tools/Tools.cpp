#include "outside/tools/Tools.h"

#include <unistd.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace tools {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

Paths defaults() {
    Paths p;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    p.root = ec ? fs::current_path() : exe.parent_path().parent_path();
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        p.userRoot = fs::path(x) / "Tarsk";
    else if (const char* h = std::getenv("HOME"); h && *h)
        p.userRoot = fs::path(h) / ".local/share/Tarsk";
    else
        p.userRoot = p.root / "user";
    return p;
}

Paths& paths() {
    static Paths p = defaults();
    return p;
}

std::map<std::string, std::string>& locales() {
    static std::map<std::string, std::string> m;
    return m;
}

std::string withSep(const fs::path& p) {
    std::string s = p.string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

}  // namespace

void Configure(const Paths& APaths) {
    std::lock_guard<std::mutex> g(lock());
    paths() = APaths;
}

Paths CurrentPaths() {
    std::lock_guard<std::mutex> g(lock());
    return paths();
}

std::string GetRootPath() { return withSep(CurrentPaths().root); }
std::string GetBinPath() { return withSep(CurrentPaths().root / "bin"); }
std::string GetEtcPath() { return withSep(CurrentPaths().root / "etc"); }
std::string GetUserEtcPath() { return withSep(CurrentPaths().userRoot / "etc"); }
std::string GetDataPath() { return withSep(CurrentPaths().userRoot / "data"); }
std::string GetLogPath() { return withSep(CurrentPaths().userRoot / "log"); }

std::string GetUserPath(std::string_view AUserId) {
    std::string id = AUserId.empty() ? std::string(1, '_') : std::string(AUserId);
    for (char& c : id)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (id[0] == '.') id[0] = '_';
    return withSep(CurrentPaths().userRoot / "Users" / id);
}

fs::path ResolveEtcFile(std::string_view ARelative) {
    fs::path rel(ARelative);
    fs::path user = fs::path(GetUserEtcPath()) / rel;
    std::error_code ec;
    if (fs::exists(user, ec)) return user;
    return fs::path(GetEtcPath()) / rel;
}

std::string GetInstanceMutexName() {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(CurrentPaths().root, ec);
    std::string s = (ec ? CurrentPaths().root : root).string();
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string("Tarsk-") + buf;
}

void SetModuleLocale(const std::string& AModulePath, const std::string& ALocale) {
    std::lock_guard<std::mutex> g(lock());
    locales()[AModulePath] = ALocale;
}

std::string GetModuleLocale(const std::string& AModulePath) {
    std::lock_guard<std::mutex> g(lock());
    auto it = locales().find(AModulePath);
    return it == locales().end() ? std::string() : it->second;
}

bool UnZipToStream(std::string_view ASource, std::string& ADest) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 32) != Z_OK) return false;
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ASource.data()));
    z.avail_in = static_cast<uInt>(ASource.size());
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return false;
    ADest = std::move(out);
    return true;
}

namespace {

bool aes(bool encrypt, const unsigned char* iv, std::string_view in, std::string& out,
         std::span<const std::uint8_t, 16> key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    std::string buf(in.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(buf.data()), &n1,
                               reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(buf.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    buf.resize(static_cast<std::size_t>(n1 + n2));
    out = std::move(buf);
    return true;
}

}  // namespace

bool RijndaelEncodeStreamWithKey(std::string_view ASource, std::string& ADest,
                                 std::span<const std::uint8_t, 16> AKey) {
    if (ASource.size() > 0x7FFFFF00u) return false;
    unsigned char iv[16];
    if (RAND_bytes(iv, sizeof iv) != 1) return false;
    std::string body;
    if (!aes(true, iv, ASource, body, AKey)) return false;
    ADest.assign(reinterpret_cast<const char*>(iv), sizeof iv);
    ADest += body;
    return true;
}

bool RijndaelDecodeStreamWithKey(std::string_view ASource, std::string& ADest,
                                 std::span<const std::uint8_t, 16> AKey) {
    if (ASource.size() < 32 || (ASource.size() - 16) % 16 != 0 || ASource.size() > 0x7FFFFF00u) return false;
    std::string plain;
    if (!aes(false, reinterpret_cast<const unsigned char*>(ASource.data()), ASource.substr(16), plain, AKey))
        return false;
    ADest = std::move(plain);
    return true;
}

}  // namespace tools
