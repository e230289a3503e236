#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds local element files for tests, byte by byte as the format lays
// them out (little-endian; header 288 bytes; blocks of code, count, records).
namespace screener::secquery::testing {

struct ElementBlock {
    std::u16string code;
    std::vector<std::string> records;  // each record's bytes, newest first
};

template <class T>
std::string LE(T v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

inline std::string FieldDefine(std::uint8_t type, std::int32_t size = 0) {
    std::string d(81, '\0');  // name: unused
    d += static_cast<char>(type);
    d += LE<std::int32_t>(size);
    return d;
}

inline std::string ElementFile(std::uint8_t timeType, std::uint8_t valueType, const std::vector<ElementBlock>& blocks,
                               std::int32_t valueSize = 0, std::string tag = std::string("E\0D\0", 4),
                               std::uint8_t version = 1) {
    std::string h = tag;
    h += static_cast<char>(version);
    std::string name(81, '\0');
    name[0] = 4;
    std::memcpy(&name[1], "ELEM", 4);
    h += name;
    h += std::string(16, '\0');  // properties: unused
    h += static_cast<char>(timeType ? 1 : 0);
    h += FieldDefine(timeType);
    h += FieldDefine(valueType, valueSize);
    h += '\0';                 // no options
    h += LE<std::int32_t>(0);  // total records: unused
    h += LE<std::int32_t>(static_cast<std::int32_t>(blocks.size()));
    h += LE<std::int32_t>(288);
    for (const ElementBlock& b : blocks) {
        std::string code(18, '\0');
        std::memcpy(code.data(), b.code.data(), std::min<std::size_t>(b.code.size() * 2, 18));
        h += code;
        h += LE<std::int32_t>(static_cast<std::int32_t>(b.records.size()));
        for (const std::string& r : b.records)
            h += r;
    }
    return h;
}

}  // namespace screener::secquery::testing
