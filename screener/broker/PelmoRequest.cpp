#include "screener/broker/PelmoRequest.h"

#include <cstdint>

#include "platform/text/Text.h"

namespace screener::broker {

std::string PelmoRequestBody(std::string_view ACommandUtf8) {
    const std::string bytes = platform::text::utf8ToCp936(ACommandUtf8);
    if (bytes.empty())
        return {};
    const auto n = static_cast<std::uint32_t>(bytes.size());
    std::string body{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
    return body + bytes;
}

}  // namespace screener::broker
