#include "session/WebFormat.h"

#include <cstring>

#include "core/http/UHttpCommIntf.h"
#include "platform/text/Text.h"

namespace session {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string PercentDecode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const int hi = i + 1 < value.size() ? platform::text::hexDigitValue(value[i + 1]) : -1;
        const int lo = i + 2 < value.size() ? platform::text::hexDigitValue(value[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            throw EReadError("bad percent escape in answer");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::vector<std::string> SplitRow(std::string_view value) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        fields.push_back(PercentDecode(value.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

std::string JoinRow(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        for (char c : fields[i]) {
            if (c == '%')
                out += "%25";
            else if (c == ',')
                out += "%2C";
            else
                out += c;
        }
    }
    return out;
}

TNameValueText TNameValueText::Parse(std::string_view text) {
    TNameValueText result;
    if (text.empty())
        return result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t amp = text.find('&', start);
        const std::string_view item = text.substr(start, amp == std::string_view::npos ? amp : amp - start);
        if (!item.empty()) {
            const std::size_t eq = item.find('=');
            if (eq == std::string_view::npos || eq == 0)
                throw EReadError("answer item without a name");
            result.items_.emplace_back(std::string(item.substr(0, eq)), PercentDecode(item.substr(eq + 1)));
        }
        if (amp == std::string_view::npos)
            break;
        start = amp + 1;
    }
    return result;
}

std::string TNameValueText::Value(std::string_view name) const {
    for (const auto& [n, v] : items_)
        if (platform::text::asciiEqualNoCase(n, name))
            return v;
    return {};
}

bool TNameValueText::Has(std::string_view name) const {
    for (const auto& item : items_)
        if (platform::text::asciiEqualNoCase(item.first, name))
            return true;
    return false;
}

std::vector<std::string> TNameValueText::Values(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : items_)
        if (platform::text::asciiEqualNoCase(n, name))
            out.push_back(v);
    return out;
}

void TNameValueText::AddRow(std::string name, const std::vector<std::string>& fields) {
    // Rows are kept encoded as the value would read after decoding.
    items_.emplace_back(std::move(name), JoinRow(fields));
}

std::string TNameValueText::Text() const {
    std::string out;
    for (const auto& [n, v] : items_) {
        if (!out.empty())
            out += '&';
        out += PercentEncode(n);
        out += '=';
        out += PercentEncode(v);
    }
    return out;
}

std::string MakeMarkedAnswer(std::string_view payload) {
    std::string out = "888888";
    const auto n = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += payload;
    return out;
}

std::optional<std::string> ReadMarkedAnswer(std::string_view body) {
    const std::int32_t at = core::FindAnswerMarker(body);
    if (at <= 0 || static_cast<std::size_t>(at) + 4 > body.size())
        return std::nullopt;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(body[at + i])) << (8 * i);
    const auto len = static_cast<std::int32_t>(n);
    const std::size_t from = static_cast<std::size_t>(at) + 4;
    if (len < 0 || static_cast<std::size_t>(len) > body.size() - from)
        return std::nullopt;
    return std::string(body.substr(from, static_cast<std::size_t>(len)));
}

std::optional<std::int32_t> ParseDate(std::string_view text) {
    if (text == "0")
        return 0;
    if (text.size() != 8)
        return std::nullopt;
    std::int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace session
