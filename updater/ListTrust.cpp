#include "updater/ListTrust.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cctype>
#include <memory>
#include <system_error>

#include "platform/http/Http.h"
#include "platform/text/Text.h"
#include "updater/UpdaterUtils.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

bool hasControl(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::vector<std::string_view> splitSeparators(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find_first_of("\\/", from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

}  // namespace

std::optional<std::string> NormalizeServer(std::string_view value) {
    constexpr std::string_view https = "https://";
    if (value.size() >= https.size() && platform::text::asciiEqualNoCase(value.substr(0, https.size()), https))
        value.remove_prefix(https.size());
    if (value.empty())
        return std::nullopt;
    std::string_view host = value;
    std::string_view port;
    if (value.front() == '[') {
        const auto close = value.find(']');
        if (close == std::string_view::npos || close < 3)
            return std::nullopt;
        for (char c : value.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return std::nullopt;
        host = value.substr(0, close + 1);
        const std::string_view rest = value.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
            if (port.empty())
                return std::nullopt;
        }
    } else {
        const auto colon = value.find(':');
        if (colon != std::string_view::npos) {
            host = value.substr(0, colon);
            port = value.substr(colon + 1);
            if (port.empty())
                return std::nullopt;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-')
            return std::nullopt;
        for (char c : host)
            if (!isHostChar(c))
                return std::nullopt;
    }
    if (!port.empty()) {
        if (port.size() > 5)
            return std::nullopt;
        unsigned n = 0;
        for (char c : port) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + static_cast<unsigned>(c - '0');
        }
        if (n == 0 || n > 65535)
            return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> EncodeUrlPath(std::string_view path) {
    std::string out;
    for (std::string_view segment : splitSeparators(path)) {
        if (segment.empty() || segment == "." || segment == "..")
            return std::nullopt;
        if (!out.empty())
            out += '/';
        out += platform::http::percentEncode(segment);
    }
    return out;
}

std::optional<std::vector<std::string>> SplitListPath(std::string_view text) {
    if (text.empty() || hasControl(text) || text.find(':') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    for (std::string_view part : splitSeparators(text)) {
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;  // an empty first component is an absolute path
        parts.emplace_back(part);
    }
    const std::string first = platform::text::asciiUpper(parts.front());
    if (first == "UPGRADE" || first == "LOG")
        return std::nullopt;
    return parts;
}

bool IsOneFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !hasControl(name) &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

std::optional<fs::path> ResolveUnderRoot(const fs::path& root, const std::vector<std::string>& parts) {
    fs::path at = root;
    bool onDisk = true;
    for (const std::string& part : parts) {
        fs::path next = at / part;
        if (onDisk) {
            std::error_code ec;
            auto st = fs::symlink_status(next, ec);
            if (!fs::exists(st) && fs::is_directory(at, ec)) {
                // Not there as written: the installation's own spelling, if any.
                for (const auto& entry : fs::directory_iterator(at, ec)) {
                    const std::string name = entry.path().filename().string();
                    if (platform::text::asciiEqualNoCase(name, part)) {
                        next = entry.path();
                        st = fs::symlink_status(next, ec);
                        break;
                    }
                }
            }
            if (fs::is_symlink(st))
                return std::nullopt;
            onDisk = fs::exists(st);
        }
        at = std::move(next);
    }
    return at;
}

std::optional<fs::path> ResolveListPath(const fs::path& root, std::string_view text) {
    const auto parts = SplitListPath(text);
    if (!parts)
        return std::nullopt;
    return ResolveUnderRoot(root, *parts);
}

bool SameListPath(std::string_view a, std::string_view b) {
    const auto pa = splitSeparators(a);
    const auto pb = splitSeparators(b);
    if (pa.size() != pb.size())
        return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (!platform::text::asciiEqualNoCase(pa[i], pb[i]))
            return false;
    return true;
}

bool VerifyListSignature(std::string_view data, std::string_view signature, const fs::path& publicKeyPem) {
    if (signature.size() != kListSignatureBytes)
        return false;
    FilePtr file(std::fopen(publicKeyPem.c_str(), "rb"));
    if (!file)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_PUBKEY(file.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

std::optional<std::uint64_t> ParseSerial(std::string_view text) {
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
}

}  // namespace updater
