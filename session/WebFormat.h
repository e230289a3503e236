#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/contracts/ZrExceptions.h"  // EReadError, which the readers throw

// The answer forms of the login and user-sector services (PROTOCOL.md): a
// marked answer ("888888", a 32-bit little-endian length, the payload) whose
// payload is a name=value text. Values are percent-encoded UTF-8; a row
// value, once decoded, is fields joined by ',' (a ',' or '%' inside a field
// written as %2C or %25).
namespace session {

// One "name=value" item, value decoded.
using TNameValue = std::pair<std::string, std::string>;

class TNameValueText {
public:
    // Parses "a=1&b=x%20y". Throws EReadError for an item without
    // '=', an empty name or a bad percent escape.
    static TNameValueText Parse(std::string_view text);

    // First value of the name (case ignored); empty when absent.
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Every value of the name, in order.
    std::vector<std::string> Values(std::string_view name) const;
    const std::vector<TNameValue>& Items() const { return items_; }

    void Add(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }
    void AddRow(std::string name, const std::vector<std::string>& fields);
    // The encoded text.
    std::string Text() const;

private:
    std::vector<TNameValue> items_;
};

// RFC 3986 percent-encoding of every byte but the unreserved ones, and back.
std::string PercentEncode(std::string_view value);
// Throws EReadError for a '%' not followed by two hex digits.
std::string PercentDecode(std::string_view value);

// Fields of a row value ("a,b%2Cc" -> {"a", "b,c"}); throws like PercentDecode.
std::vector<std::string> SplitRow(std::string_view value);
std::string JoinRow(const std::vector<std::string>& fields);

// "888888" + length + payload.
std::string MakeMarkedAnswer(std::string_view payload);
// The payload of a marked answer; nullopt when there is no marker or the
// length is negative or runs past the data.
std::optional<std::string> ReadMarkedAnswer(std::string_view body);

// "20260101" -> 20260101; nullopt unless exactly 8 digits (or "0").
std::optional<std::int32_t> ParseDate(std::string_view text);

}  // namespace session
