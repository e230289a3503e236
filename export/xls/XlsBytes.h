#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Little-endian fields of the file formats, read from and written into byte
// strings. Readers check the bounds before they call these.
namespace xls::bytes {

// The version and build that every BOF record of a workbook we write names,
// the workbook's own and each chart substream's alike.
inline constexpr std::uint16_t kBiff8Version = 0x0600;
inline constexpr std::uint16_t kBiff8Build = 0x1846;

inline std::uint16_t Get16(std::string_view AIn, std::size_t AAt) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(AIn[AAt]) | static_cast<unsigned char>(AIn[AAt + 1])
                                                                                 << 8);
}

inline std::uint32_t Get32(std::string_view AIn, std::size_t AAt) {
    return Get16(AIn, AAt) | static_cast<std::uint32_t>(Get16(AIn, AAt + 2)) << 16;
}

inline void Append16(std::string& AOut, std::uint16_t AValue) {
    AOut.push_back(static_cast<char>(AValue & 0xFF));
    AOut.push_back(static_cast<char>(AValue >> 8));
}

inline void Append32(std::string& AOut, std::uint32_t AValue) {
    Append16(AOut, static_cast<std::uint16_t>(AValue & 0xFFFF));
    Append16(AOut, static_cast<std::uint16_t>(AValue >> 16));
}

inline void Put16(std::string& AOut, std::size_t AAt, std::uint16_t AValue) {
    AOut[AAt] = static_cast<char>(AValue & 0xFF);
    AOut[AAt + 1] = static_cast<char>(AValue >> 8);
}

inline void Put32(std::string& AOut, std::size_t AAt, std::uint32_t AValue) {
    Put16(AOut, AAt, static_cast<std::uint16_t>(AValue & 0xFFFF));
    Put16(AOut, AAt + 2, static_cast<std::uint16_t>(AValue >> 16));
}

}  // namespace xls::bytes
