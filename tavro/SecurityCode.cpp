#include "tavro/SecurityCode.h"

#include "tavro/CodeRules.h"
#include "tavro/PacketBuffer.h"

#include "platform/text/Text.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace tavro {
namespace {

const char* const kSuffixes[kMarketSuffixCount] = {"SH", "SZ", "HK",  "IB",  "DQ",  "OF",  "ZL",  "MI", "SI", "XI",
                                                   "CI", "IL", "HI",  "GI",  "NM",  "US",  "SG",  "OV", "ZC", "CRB",
                                                   "IR", "FX", "CZC", "DCE", "SHF", "IPE", "NYM", "ME", "CFF"};

SecurityClass g_classes[kSecurityClassCount];
std::once_flag g_classesOnce;

void setClass(int id, int32_t low, int32_t high, int32_t digits, int32_t unit, const char* suffix) {
    SecurityClass& c = g_classes[id];
    c.classId = static_cast<uint8_t>(id);
    c.low = low;
    c.high = high;
    c.digits = digits;
    c.priceUnit = unit;
    std::snprintf(c.suffix, sizeof c.suffix, "%s", suffix);
}

void fillClasses() {
    setClass(2, 2000, 2999, 6, 100, "SZ");
    setClass(3, 0, 999, 6, 100, "SH");
    setClass(4, 399000, 399999, 6, 100, "SZ");
    setClass(5, 30000, 31999, 6, 1000, "SZ");
    setClass(6, 38000, 39999, 6, 1000, "SZ");
    setClass(7, 900900, 900999, 6, 1000, "SH");
    setClass(16, 160000, 169999, 6, 1000, "SZ");
    setClass(18, 184000, 184999, 6, 1000, "SZ");
    setClass(19, 150000, 159999, 6, 1000, "SZ");
    setClass(20, 200000, 209999, 6, 1000, "SZ");
    setClass(29, 0, 999999, 6, 10000, "OF");
    for (int k = 30; k <= 39; ++k)
        setClass(k, (k - 30) * 100, (k - 30) * 100 + 99, 6, 100, "SZ");
    for (int k = 40; k <= 49; ++k)
        setClass(k, 601000 + (k - 40) * 100, 601000 + (k - 40) * 100 + 99, 6, 100, "SH");
    setClass(50, 500000, 500999, 6, 1000, "SH");
    setClass(51, 510000, 510999, 6, 1000, "SH");
    setClass(58, 580000, 580999, 6, 1000, "SH");
    setClass(59, 580900, 580999, 6, 1000, "SH");
    for (int k = 60; k <= 69; ++k)
        setClass(k, 600000 + (k - 60) * 100, 600000 + (k - 60) * 100 + 99, 6, 100, "SH");
    for (int k = 70; k <= 79; ++k)
        setClass(k, (k - 70) * 100, (k - 70) * 100 + 99, 4, 1000, "HK");
    for (int k = 80; k <= 89; ++k)
        setClass(k, 1000 + (k - 80) * 100, 1000 + (k - 80) * 100 + 99, 4, 1000, "HK");
    for (int k = 90; k <= 99; ++k)
        setClass(k, 3000 + (k - 90) * 100, 3000 + (k - 90) * 100 + 99, 4, 1000, "HK");
    setClass(100, 0, 4999, 4, 1000, "HK");
    setClass(111, 800000, 899999, 6, 100, "SI");
    setClass(112, 800000, 899999, 6, 100, "CI");
    setClass(113, 800000, 899999, 6, 100, "ZL");
    setClass(114, 800000, 899999, 6, 100, "XI");
    setClass(115, 130000, 999999, 6, 100, "MI");
    setClass(121, 0, 999999, 6, 100, "SZ");
    setClass(122, 0, 999999, 6, 100, "SH");
}

}  // namespace

void InitSecurityClasses() { std::call_once(g_classesOnce, fillClasses); }

const SecurityClass& GetSecurityClass(int id) {
    InitSecurityClasses();
    static const SecurityClass empty{};
    return id >= 0 && id < kSecurityClassCount ? g_classes[id] : empty;
}

const char* GetMarketSuffix(int index) { return index >= 0 && index < kMarketSuffixCount ? kSuffixes[index] : ""; }

bool ReadCode(char* buffer, CFrameReader& r) {
    if (r.remaining() < 2) {
        r.fail();
        return false;
    }
    uint32_t classId = ReadPackedUInt(r);
    if (classId == 0) {
        if (!ReadPackedText(r, buffer, 24)) {
            buffer[0] = 0;
            r.fail();
            return false;
        }
        return true;
    }
    if (classId == 127) {
        int32_t index = ReadFixedPacked(r, 1);
        char text[30];
        bool whole = ReadPackedText(r, text, sizeof text);
        if (index < 0 || index >= kMarketSuffixCount || !whole) {
            buffer[0] = 0;
            r.fail();
            return false;
        }
        int n = std::snprintf(buffer, kCodeFieldSize, "%s.%s", text, kSuffixes[index]);
        if (n < 0 || static_cast<size_t>(n) >= kCodeFieldSize) {
            buffer[0] = 0;
            r.fail();
            return false;
        }
        return true;
    }
    if (classId >= static_cast<uint32_t>(kSecurityClassCount)) {
        buffer[0] = 0;
        r.fail();
        return false;
    }
    uint32_t number = ReadPackedUInt(r);
    if (r.failed) {
        buffer[0] = 0;
        return false;
    }
    if (classId == 123) {
        std::snprintf(buffer, kCodeFieldSize, "%06dNV.OF", static_cast<int32_t>(number));
        return true;
    }
    const SecurityClass& c = GetSecurityClass(static_cast<int>(classId));
    // "%0*lld.%s" by hand: this runs for every security of every message.
    uint64_t value = static_cast<uint64_t>(static_cast<int64_t>(c.low) + number);
    int width = c.digits >= 3 && c.digits <= 8 ? c.digits : 6;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    size_t pos = 0;
    for (int i = n; i < width; ++i)
        buffer[pos++] = '0';
    while (n)
        buffer[pos++] = digits[--n];
    buffer[pos++] = '.';
    for (const char* sfx = c.suffix; *sfx && pos + 1 < kCodeFieldSize; ++sfx)
        buffer[pos++] = *sfx;
    buffer[pos] = 0;
    return true;
}

bool WritePackedText(CPacketBuffer& b, std::string_view text, bool markLast) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]) & 0x7F;
        if (markLast && i + 1 == text.size())
            c |= 0x80;
        if (!b.AppendByte(c))
            return false;
    }
    return true;
}

bool EncodeCodeText(CPacketBuffer& b, std::string_view number, std::string_view suffix) {
    for (int i = 0; i < kMarketSuffixCount; ++i) {
        if (suffix == kSuffixes[i])
            return b.AppendByte(0xFF) && b.AppendByte(static_cast<uint8_t>(i)) && WritePackedText(b, number, true);
    }
    return b.AppendByte(0x80) && WritePackedText(b, number, false) && b.AppendByte('.') &&
           WritePackedText(b, suffix, true);
}

bool EncodeCodeParts(CPacketBuffer& b, std::string_view numberIn, std::string_view suffixIn) {
    InitSecurityClasses();
    std::string number = platform::text::asciiUpper(numberIn);
    std::string suffix = platform::text::asciiUpper(suffixIn);
    uint32_t v;
    if (ParseDecimal(number, &v)) {
        for (int id = 0; id < kSecurityClassCount; ++id) {
            const SecurityClass& c = g_classes[id];
            // The range test first: it is cheap and rules out most classes.
            if (static_cast<int64_t>(v) >= c.low && static_cast<int64_t>(v) <= c.high &&
                (c.classId != 0 || c.high != 0) && suffix == c.suffix)
                return WritePackedInt(b, static_cast<uint32_t>(id)) &&
                       WritePackedInt(b, v - static_cast<uint32_t>(c.low));
        }
    }
    return EncodeCodeText(b, number, suffix);
}

bool EncodeCode(CPacketBuffer& b, std::string_view code) {
    size_t p = code.find('.');
    if (p == std::string_view::npos)
        return EncodeCodeParts(b, code, "XX");
    if (p == 0 || p + 1 == code.size())
        return EncodeCodeParts(b, "YY", "XX");
    return EncodeCodeParts(b, code.substr(0, p), code.substr(p + 1));
}

}  // namespace tavro
