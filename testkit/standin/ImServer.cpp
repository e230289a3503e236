#include "testkit/standin/ImServer.h"

#include <openssl/evp.h>

#include <fstream>

namespace testkit::standin {
// Named: the stand-ins build as one unit, where other files have readers too.
namespace imwire {

std::string be16(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string be32(uint32_t v) { return be16(static_cast<uint16_t>(v >> 16)) + be16(static_cast<uint16_t>(v)); }
std::string text(const std::string& s) { return be16(static_cast<uint16_t>(s.size())) + s; }

// Reads the request bodies; a short body leaves ok false.
struct Reader {
    const std::string& body;
    size_t at = 0;
    bool ok = true;
    uint32_t u32() {
        if (at + 4 > body.size()) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(body[at++]);
        return v;
    }
    std::string str() {
        if (at + 2 > body.size()) {
            ok = false;
            return {};
        }
        const size_t n = static_cast<uint8_t>(body[at]) << 8 | static_cast<uint8_t>(body[at + 1]);
        at += 2;
        if (at + n > body.size()) {
            ok = false;
            return {};
        }
        std::string s = body.substr(at, n);
        at += n;
        return s;
    }
};

}  // namespace imwire

using imwire::be16;
using imwire::be32;
using imwire::text;

ImServer::ImServer(Account account, std::filesystem::path journal)
    : account_(std::move(account)), journal_(std::move(journal)) {
    std::ofstream(journal_, std::ios::trunc);
}

std::string ImServer::mailBody(uint32_t userId, const std::string& alias, const std::string& name, uint16_t code,
                               const std::string& msg) {
    return be32(userId) + text(alias) + text(name) + be16(code) + text(msg);
}

std::string ImServer::loginBody(uint32_t userId, uint16_t code, const std::string& msg) {
    return be32(userId) + be16(code) + text(msg);
}

std::string ImServer::digestOf(const std::string& password) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(password.data(), password.size(), md, &n, EVP_md5(), nullptr);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::optional<NimraReply> ImServer::answer(const NimraRequest& r) {
    if (r.commandTag == kIM + 1571) {
        imwire::Reader in{r.body};
        const uint32_t type = in.u32();
        record("1571 " + std::to_string(r.userId) + " type=" + std::to_string(type));
        if (!in.ok || r.userId != account_.userId)
            return NimraReply{2, mailBody(r.userId, "", "", 1, "用户不存在")};
        return NimraReply{2, mailBody(account_.userId, account_.mailAlias, account_.name, 0, "查询成功")};
    }
    if (r.commandTag == kIM + 1570) {
        imwire::Reader in{r.body};
        const std::string alias = in.str(), digest = in.str();
        const uint32_t type = in.u32();
        record("1570 " + std::to_string(r.userId) + " alias=" + alias + " type=" + std::to_string(type));
        const bool good = in.ok && r.userId == account_.userId && alias == account_.mailAlias &&
                          digest == digestOf(account_.password);
        return NimraReply{2, good ? loginBody(account_.userId, 0, "登录成功") : loginBody(r.userId, 1, "密码错误")};
    }
    return std::nullopt;
}

void ImServer::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

}  // namespace testkit::standin
