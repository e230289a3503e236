/*
 * Measures frames, inflates zlib data, shifts packed hhmmss and yyyymmdd integers, and handles
 * digests, Base64 and wide text. Date arithmetic runs as one chain: a time shift yields a day
 * carry, which goes through a day number counted from a fixed epoch and back to a packed date. The
 * free functions share no changing state and write into buffers the caller must size. stringx owns
 * its buffer, taken from the C allocator so that realloc can grow it.
 */
#include "tavro/Support.h"

#include "platform/text/Text.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavro {

int ZlibUncompress(uint8_t* dest, size_t* destLength, const uint8_t* source, size_t sourceLength) {
    // zlib counts in uLongf, which can be narrower than size_t, so the length goes through a local
    // and reaches the caller only on success.
    uLongf out = static_cast<uLongf>(*destLength);
    int r = uncompress(dest, &out, source, static_cast<uLong>(sourceLength));
    if (r == Z_OK)
        *destLength = out;
    return r;
}

// The length prefix holds seven bits per byte, high part first, and the high bit marks its last
// byte. Bytes 01 C8 give 1 * 128 + 72 = 200; with two prefix bytes and one extra byte the frame is
// 203 long.
size_t FrameLength(const uint8_t* bytes, size_t count) {
    if (count == 0 || !bytes)
        return 0;
    size_t limit = count - 1 < 5 ? count - 1 : 5;
    uint32_t v = 0;
    for (size_t i = 0; i < limit; ++i) {
        v = v * 128 + (bytes[i] & 0x7F);
        if (bytes[i] & 0x80)
            break;
    }
    if (v == 0)
        return 0;
    size_t p = v <= 127 ? 1 : v <= 16383 ? 2 : v <= 2097151 ? 3 : 4;
    return size_t(v) + p + 1;
}

// With exact, bytes after the frame make the answer false; without it they may belong to the next
// frame.
bool IsFrameComplete(const uint8_t* bytes, size_t count, bool exact) {
    size_t total = FrameLength(bytes, count);
    if (total == 0)
        return false;
    return exact ? count == total : count >= total;
}

void SplitTime(int32_t t, int32_t& h, int32_t& m, int32_t& s) {
    h = t / 10000;
    m = t / 100 % 100;
    s = t % 100;
}

void SplitDate(int32_t d, int32_t& y, int32_t& m, int32_t& day) {
    y = d / 10000;
    m = d / 100 % 100;
    day = d % 100;
}

// Seconds may be negative or exceed a day. 23:59 plus 90 seconds is 86430, so the carry is 1 and
// the result 30, that is 00:00:30.
int32_t NormalizeTime(int32_t hour, int32_t minute, int64_t seconds, int64_t* dayCarry) {
    if (dayCarry)
        *dayCarry = 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return 0;
    // Arithmetic instead of the minute-by-minute walk: an offset from the
    // wire can be as large as 2^48 seconds.
    constexpr int64_t kDay = 86400;
    int64_t whole = int64_t(hour) * 3600 + int64_t(minute) * 60;
    int64_t total = whole + seconds;
    if (seconds > INT64_MAX / 2 || seconds < INT64_MIN / 2)
        total = whole;  // beyond any date: keep the time
    // Division truncates toward zero, so negative totals are rounded down by hand: -1 gives carry
    // -1 and rest 86399, hence 235959. The rest thus stays within 0..86399.
    int64_t carry = total >= 0 ? total / kDay : -((-total + kDay - 1) / kDay);
    int64_t rest = total - carry * kDay;
    if (dayCarry)
        *dayCarry = carry;
    return static_cast<int32_t>(rest / 3600 * 10000 + rest / 60 % 60 * 100 + rest % 60);
}

int32_t AddSeconds(int32_t t, int64_t seconds, int64_t* dayCarry) {
    int32_t h, m, s;
    SplitTime(t, h, m, s);
    return NormalizeTime(h, m, s + seconds, dayCarry);
}

// Century years are leap years only when divisible by 400: February has 28 days in 1900 and 29 in
// 2000.
int DaysInMonth(int32_t y, int32_t m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12)
        return 0;
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return kDays[m - 1];
}

namespace {

// Days since 0000-03-01 of the proleptic Gregorian calendar and back; the
// same dates as walking month by month.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // The corrections keep a leap day in its own year: day 1460 gives (1460 - 1) / 365 = 3, and
    // the steps below turn it into 29 February of year 4.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

}  // namespace

// The day need not lie within the month, since it is an offset from the first: 2024, 2, 30 gives
// 20240301, and day 0 is the last day of the month before.
int32_t AddDays(int32_t year, int32_t month, int64_t day) {
    if (year < 1 || month < 1 || month > 12)
        return 0;
    constexpr int64_t kLimit = int64_t(1) << 40;
    if (day > kLimit || day < -kLimit)
        return 0;  // far beyond any date the wire describes
    int64_t z = daysFromCivil(year, month, 1) + (day - 1);
    int64_t y, m, d;
    civilFromDays(z, y, m, d);
    if (y < 1)
        return -1;
    // Keeps y * 10000 + m * 100 + d within int32_t.
    if (y > 214747)
        return 0;
    return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

int32_t AddDaysToDate(int32_t date, int64_t days) {
    int32_t y, m, d;
    SplitDate(date, y, m, d);
    return AddDays(y, m, d + days);
}

// The time must be shifted first, because its carry moves the date: 20231231 235930 plus 45
// seconds gives 20240101 and 15. Either output pointer may be null.
int32_t AddSecondsToDateTime(int32_t date, int32_t time, int64_t seconds, int32_t* newDate, int32_t* newTime) {
    int64_t carry = 0;
    int32_t t = AddSeconds(time, seconds, &carry);
    int32_t d = AddDaysToDate(date, carry);
    if (newTime)
        *newTime = t;
    if (newDate)
        *newDate = d;
    return d;
}

// In-place insertion sort into ascending order, which FindUInt16 relies on; equal values stay.
void SortUInt16(uint16_t* v, int32_t count) {
    for (int32_t i = 1; i < count; ++i) {
        uint16_t x = v[i];
        int32_t j = i;
        while (j > 0 && v[j - 1] > x) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = x;
    }
}

// Binary search; with duplicates the index may be that of any equal element, and an empty array
// gives -1.
int32_t FindUInt16(uint16_t value, const uint16_t* a, int32_t count) {
    int32_t lo = 0, hi = count - 1;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        if (a[mid] < value)
            lo = mid + 1;
        else if (a[mid] > value)
            hi = mid - 1;
        else
            return mid;
    }
    return -1;
}

void Md5Digest(const void* bytes, uint32_t count, uint8_t digest[16]) {
    unsigned int n = 16;
    EVP_Digest(bytes, count, digest, &n, EVP_md5(), nullptr);
}

std::string Md5Hex(const void* bytes, uint32_t count) {
    uint8_t d[16];
    Md5Digest(bytes, count, d);
    // Each snprintf writes two digits and a zero that the next pair overwrites; the last zero
    // needs the 33rd byte.
    char out[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(out + 2 * i, 3, "%02x", d[i]);
    return std::string(out, 32);
}

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // '=' ends up here, so padding adds zero bits to its group.
    return 0;
}
}  // namespace

// The output needs four characters for each started group of three bytes, plus the zero: 5 bytes
// take 9. The single byte 4D becomes "TQ==".
size_t Base64Encode(const void* bytes, size_t count, char* out) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t o = 0, i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    if (count - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = '=';
        out[o++] = '=';
    } else if (count - i == 2) {
        uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8;
        out[o++] = kAlphabet[v >> 18];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = '=';
    }
    out[o] = 0;
    return o;
}

// Whole groups of four are decoded and a shorter tail is ignored. Each group writes three bytes,
// even when padded, so the buffer must hold more than the returned count: "TQ==" writes 3 and
// returns 1.
size_t Base64Decode(const char* text, size_t count, uint8_t* out) {
    size_t o = 0, taken = 0;
    while (taken < count && taken + 4 <= count) {
        const char* g = text + taken;
        uint32_t v = uint32_t(base64Value(g[0])) << 18 | uint32_t(base64Value(g[1])) << 12 |
                     uint32_t(base64Value(g[2])) << 6 | uint32_t(base64Value(g[3]));
        out[o++] = static_cast<uint8_t>(v >> 16);
        out[o++] = static_cast<uint8_t>(v >> 8);
        out[o++] = static_cast<uint8_t>(v);
        taken += 4;
    }
    if (taken >= 2 && text[taken - 2] == '=')
        return o - 2;
    if (taken >= 1 && text[taken - 1] == '=')
        return o - 1;
    out[o] = 0;
    return o;
}

// Forgets the buffer without freeing it, so an owned one must be released first.
void stringx::Reset() {
    buffer_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

void stringx::Init() {
    length_ = 0;
    std::free(buffer_);
    // Zeroed memory makes the fresh buffer a terminated empty text.
    buffer_ = static_cast<char16_t*>(std::calloc(50, sizeof(char16_t)));
    capacity_ = buffer_ ? 50 : 0;
}

void stringx::Resize(int32_t c) {
    if (c < 1)
        c = 1;
    void* p = std::realloc(buffer_, sizeof(char16_t) * static_cast<size_t>(c));
    // On failure realloc leaves the old block valid, so buffer and capacity stay as they were;
    // callers check capacity_ to notice.
    if (!p)
        return;
    buffer_ = static_cast<char16_t*>(p);
    capacity_ = c;
}

void stringx::Reserve(int32_t n) {
    // Rounds up to the next block, and an exact multiple gets one more: 60 gives 100, 100 gives
    // 150.
    if (capacity_ < n)
        Resize((n / 50 + 1) * 50);
}

void stringx::Assign(const char* text, int32_t bytes) {
    // Free has to come before Reset, which drops the pointer. A null text then leaves an empty,
    // initialized buffer.
    Free();
    Reset();
    Init();
    if (!text)
        return;
    std::string_view src = bytes <= 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(bytes));
    std::u16string wide = platform::text::utf8ToUtf16(platform::text::cp936ToUtf8(src));
    int32_t n = static_cast<int32_t>(wide.size());
    if (n <= 0)
        return;
    Reserve(n);
    // Reserve does not count the terminator: 50 characters fit the initial capacity of 50 exactly,
    // so one more is requested here.
    if (capacity_ <= n)
        Resize(n + 1);
    // If growing failed, the text stays empty rather than cut short.
    if (capacity_ <= n)
        return;
    std::memcpy(buffer_, wide.data(), sizeof(char16_t) * static_cast<size_t>(n));
    buffer_[n] = 0;
    length_ = n;
}

void stringx::Free() {
    std::free(buffer_);
    buffer_ = nullptr;
    length_ = 0;
}

}  // namespace tavro
