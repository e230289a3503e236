#include "testkit/SocksProxy.h"

#include <stdexcept>

namespace testkit {

namespace {

std::string dottedOf(std::string_view b) {
    auto u = [&](size_t i) { return std::to_string(static_cast<uint8_t>(b[i])); };
    return u(0) + "." + u(1) + "." + u(2) + "." + u(3);
}

uint16_t portOf(std::string_view b) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) << 8 | static_cast<uint8_t>(b[1]));
}

}  // namespace

SocksProxy::SocksProxy(Version version) : version_(version), server_([this](TcpConnection& c) { handle(c); }) {}

SocksProxy::~SocksProxy() { server_.stop(); }

void SocksProxy::requireCredentials(const std::string& user, const std::string& password) {
    std::lock_guard lock(mutex_);
    credentials_ = std::make_pair(user, password);
}

std::vector<SocksProxy::Request> SocksProxy::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> SocksProxy::firstMessages() const {
    std::lock_guard lock(mutex_);
    return firsts_;
}

void SocksProxy::handle(TcpConnection& conn) {
    try {
        if (version_ == Version::Socks4) {
            std::string head = conn.readExactly(8);
            head += conn.readUntil(std::string_view("\0", 1));
            handle4(conn, head);
        } else {
            handle5(conn);
        }
    } catch (const std::exception&) {
        // The client went away mid-exchange.
    }
}

void SocksProxy::tunnel(TcpConnection& conn, Request r, const std::string& success) {
    std::shared_ptr<TcpConnection> upstream;
    // Loopback only: nothing leaves the machine.
    if (!refuse_ && r.address == "127.0.0.1") {
        try {
            upstream = TcpConnection::connect(r.port, std::chrono::milliseconds(2000));
        } catch (const std::exception&) {
            upstream.reset();
        }
    }
    r.tunnelled = upstream != nullptr;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(r);
    }
    if (!upstream) {
        std::string refusal = success;
        refusal[1] = version_ == Version::Socks4 ? char(91) : char(5);
        conn.write(refusal);
        return;
    }
    conn.write(success);
    relay(conn, *upstream);
}

void SocksProxy::handle4(TcpConnection& conn, std::string first) {
    {
        std::lock_guard lock(mutex_);
        firsts_.push_back(first);
    }
    Request r;
    r.port = portOf(std::string_view(first).substr(2, 2));
    r.address = dottedOf(std::string_view(first).substr(4, 4));
    r.user = first.substr(8, first.size() - 9);
    bool allowed = first[0] == 4 && first[1] == 1;
    {
        std::lock_guard lock(mutex_);
        if (credentials_ && credentials_->first != r.user)
            allowed = false;
    }
    std::string success("\x00\x5A\x00\x00\x00\x00\x00\x00", 8);
    if (!allowed) {
        std::string refusal = success;
        refusal[1] = char(91);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
        }
        conn.write(refusal);
        return;
    }
    tunnel(conn, r, success);
}

void SocksProxy::handle5(TcpConnection& conn) {
    std::string greeting = conn.readExactly(2);
    greeting += conn.readExactly(static_cast<uint8_t>(greeting[1]));
    {
        std::lock_guard lock(mutex_);
        firsts_.push_back(greeting);
    }
    std::optional<std::pair<std::string, std::string>> wanted;
    {
        std::lock_guard lock(mutex_);
        wanted = credentials_;
    }
    const std::string methods = greeting.substr(2);
    const char method = wanted ? '\x02' : '\x00';
    if (greeting[0] != 5 || methods.find(method) == std::string::npos) {
        conn.write(std::string("\x05\xFF", 2));
        return;
    }
    conn.write(std::string("\x05", 1) + method);
    Request r;
    if (wanted) {
        std::string head = conn.readExactly(2);
        r.user = conn.readExactly(static_cast<uint8_t>(head[1]));
        std::string plen = conn.readExactly(1);
        r.password = conn.readExactly(static_cast<uint8_t>(plen[0]));
        if (r.user != wanted->first || r.password != wanted->second) {
            conn.write(std::string("\x01\x01", 2));
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
            return;
        }
        conn.write(std::string("\x01\x00", 2));
    }
    std::string req = conn.readExactly(4);
    if (req[0] != 5 || req[1] != 1 || req[3] != 1) {
        conn.write(std::string("\x05\x07\x00\x01\x00\x00\x00\x00\x00\x00", 10));
        return;
    }
    std::string where = conn.readExactly(6);
    r.address = dottedOf(where);
    r.port = portOf(std::string_view(where).substr(4, 2));
    tunnel(conn, r, std::string("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x00", 10));
}

}  // namespace testkit
