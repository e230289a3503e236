#pragma once

#include "tavro/FrameReader.h"

#include <cstdint>
#include <string_view>

// Security codes on the quote-server wire: a one-byte class that implies
// the suffix and a base number, then the offset in the class's range; or a
// suffix index with the number text; or the whole code as text.
namespace tavro {

struct CPacketBuffer;

struct SecurityClass {
    uint8_t classId = 0;
    uint8_t pad[3] = {};
    int32_t low = 0;
    int32_t high = 0;
    int32_t digits = 0;
    int32_t priceUnit = 0;
    char suffix[8] = {};
};
static_assert(sizeof(SecurityClass) == 28, "a security class record is 28 bytes");

constexpr int kSecurityClassCount = 128;
constexpr int kMarketSuffixCount = 29;
// A decoded code fits the 30-byte code fields with its terminator.
constexpr size_t kCodeFieldSize = 30;

// Fills the class table and the suffix list once per process (thread-safe).
void InitSecurityClasses();
const SecurityClass& GetSecurityClass(int classId);
const char* GetMarketSuffix(int index);

// Reads one code into `buffer` (kCodeFieldSize bytes, zero-terminated).
// False, with the reader marked failed, for a class id of 128 or more, a
// suffix index of 29 or more, a code longer than its field, or a frame
// that ends inside the code.
bool ReadCode(char* buffer, CFrameReader& r);

bool EncodeCode(CPacketBuffer& b, std::string_view code);
bool EncodeCodeParts(CPacketBuffer& b, std::string_view number, std::string_view suffix);
bool EncodeCodeText(CPacketBuffer& b, std::string_view number, std::string_view suffix);
bool WritePackedText(CPacketBuffer& b, std::string_view text, bool markLast);

}  // namespace tavro
