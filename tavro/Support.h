#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Small routines the transport, the decoders and the security data share.
namespace tavro {

// Whether `s` is one of the listed texts (security types, suffixes).
inline bool OneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    for (std::string_view x : list)
        if (s == x)
            return true;
    return false;
}

// One-shot zlib uncompress: 0 done (*destLength = bytes produced), -5
// destination too small, other negative codes for bad data.
int ZlibUncompress(uint8_t* dest, size_t* destLength, const uint8_t* source, size_t sourceLength);

// Total length of the frame at the start of `bytes`; 0 when it cannot yet be told.
size_t FrameLength(const uint8_t* bytes, size_t count);
bool IsFrameComplete(const uint8_t* bytes, size_t count, bool exact);

void SplitTime(int32_t hhmmss, int32_t& hour, int32_t& minute, int32_t& second);
void SplitDate(int32_t yyyymmdd, int32_t& year, int32_t& month, int32_t& day);
// hhmmss of hour:minute plus `seconds`, with the days carried; 0 for an
// hour outside 0..23 or a minute outside 0..59.
int32_t NormalizeTime(int32_t hour, int32_t minute, int64_t seconds, int64_t* dayCarry);
int32_t AddSeconds(int32_t hhmmss, int64_t seconds, int64_t* dayCarry);
// yyyymmdd of year/month/day; 0 for a year below 1 or a month outside
// 1..12; -1 when going back before year 1.
int32_t AddDays(int32_t year, int32_t month, int64_t day);
int32_t AddDaysToDate(int32_t yyyymmdd, int64_t days);
int32_t AddSecondsToDateTime(int32_t yyyymmdd, int32_t hhmmss, int64_t seconds, int32_t* newDate, int32_t* newTime);
int DaysInMonth(int32_t year, int32_t month);

void SortUInt16(uint16_t* values, int32_t count);
int32_t FindUInt16(uint16_t value, const uint16_t* sorted, int32_t count);

void Md5Digest(const void* bytes, uint32_t count, uint8_t digest[16]);
std::string Md5Hex(const void* bytes, uint32_t count);

// Writes the encoding and a terminating zero; returns its length.
size_t Base64Encode(const void* bytes, size_t count, char* output);
// Writes the bytes (and, without padding, a zero after them); returns their number.
size_t Base64Decode(const char* text, size_t count, uint8_t* output);

// Wide text growing in blocks of 50 characters (UTF-16 here).
class stringx {
public:
    stringx() { Reset(); }
    virtual ~stringx() { Free(); }
    stringx(const stringx&) = delete;
    stringx& operator=(const stringx&) = delete;

    void Reset();
    void Init();
    void Resize(int32_t characters);
    void Reserve(int32_t characters);
    // Code page 936 bytes (bytes <= 0: up to the terminating zero).
    void Assign(const char* text, int32_t bytes);
    void Free();

    const char16_t* buffer() const { return buffer_; }
    int32_t capacity() const { return capacity_; }
    int32_t length() const { return length_; }

private:
    char16_t* buffer_;
    int32_t capacity_;
    int32_t length_;
};

}  // namespace tavro
