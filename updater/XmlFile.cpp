// File reading and writing of CXmlDocument: byte-order marks, declared
// encodings, UTF-8 detection, and conversion between Windows code pages
// (through iconv) and the document's UTF-16 text.

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/text/Text.h"
#include "updater/UpdaterUtils.h"
#include "updater/XmlInternal.h"

namespace updater {
namespace {

// One pair of the lookup table that CodePageFromName builds from kPages. That lookup lower-cases
// its argument first, so an entry must be spelled in lower case to be found, and it must be
// shorter than 100 characters.
struct NamedPage {
    // The table's string_view keys point straight at this text, so it has to outlive the table;
    // the string literals in kPages do.
    const char* name;
    int codePage;
};
// Encoding names and their Windows code pages.
constexpr NamedPage kPages[] = {
    {"cp154", 154},
    {"csptcp154", 154},
    {"cyrillic-asian", 154},
    {"pt154", 154},
    {"ptcp154", 154},
    {"codepage437", 437},
    {"cp437", 437},
    {"cspc8", 437},
    {"cspc8codepage437", 437},
    {"ibm437", 437},
    {"asmo-708", 708},
    {"dos-720", 720},
    {"cp737", 737},
    {"ibm737", 737},
    {"cp500", 775},
    {"cp775", 775},
    {"csibm500", 775},
    {"cspc775baltic", 775},
    {"ebcdic-cp-be", 775},
    {"ebcdic-cp-ch", 775},
    {"ibm775", 775},
    {"cp850", 850},
    {"cspc850multilingual", 850},
    {"ibm850", 850},
    {"cp852", 852},
    {"cspcp852", 852},
    {"ibm852", 852},
    {"cp853", 853},
    {"cp855", 855},
    {"csibm855", 855},
    {"ibm855", 855},
    {"cp857", 857},
    {"csibm857", 857},
    {"ibm857", 857},
    {"ccsid00858", 858},
    {"cp00858", 858},
    {"cp858", 858},
    {"ibm00858", 858},
    {"pc-multilingual-850+euro", 858},
    {"cp860", 860},
    {"csibm860", 860},
    {"ibm860", 860},
    {"cp-is", 861},
    {"cp861", 861},
    {"csibm861", 861},
    {"ibm861", 861},
    {"cp862", 862},
    {"cspc862latinhebrew", 862},
    {"dos-862", 862},
    {"ibm862", 862},
    {"cp863", 863},
    {"csibm863", 863},
    {"ibm863", 863},
    {"cp864", 864},
    {"csibm864", 864},
    {"ibm864", 864},
    {"cp865", 865},
    {"csibm865", 865},
    {"ibm865", 865},
    {"cp866", 866},
    {"csibm866", 866},
    {"ibm866", 866},
    {"cp-gr", 869},
    {"cp869", 869},
    {"csibm869", 869},
    {"ibm869", 869},
    {"cp874", 874},
    {"dos-874", 874},
    {"iso-8859-11", 874},
    {"tis-620", 874},
    {"windows-874", 874},
    {"cp932", 932},
    {"csshiftjis", 932},
    {"cswindows31j", 932},
    {"ms932", 932},
    {"ms_kanji", 932},
    {"shifft_jis", 932},
    {"shifft_jis-ms", 932},
    {"shift-jis", 932},
    {"shift_jis", 932},
    {"sjis", 932},
    {"sjis-ms", 932},
    {"sjis-open", 932},
    {"sjis-win", 932},
    {"windows-31j", 932},
    {"windows-932", 932},
    {"x-ms-cp932", 932},
    {"x-sjis", 932},
    {"chinese", 936},
    {"cn-gb", 936},
    {"cp936", 936},
    {"csgb2312", 936},
    {"csgb231280", 936},
    {"csiso58gb231280", 936},
    {"gb2312", 936},
    {"gb2312-80", 936},
    {"gb231280", 936},
    {"gb_2312-80", 936},
    {"gbk", 936},
    {"iso-ir-58", 936},
    {"ms936", 936},
    {"windows-936", 936},
    {"cp949", 949},
    {"csksc56011987", 949},
    {"iso-ir-149", 949},
    {"korean", 949},
    {"ks-c-5601", 949},
    {"ks-c5601", 949},
    {"ks_c_5601", 949},
    {"ks_c_5601-1987", 949},
    {"ks_c_5601-1989", 949},
    {"ks_c_5601_1987", 949},
    {"ksc5601", 949},
    {"ksc_5601", 949},
    {"uhc", 949},
    {"big5", 950},
    {"big5-hkscs", 950},
    {"cn-big5", 950},
    {"cp950", 950},
    {"csbig5", 950},
    {"x-x-big5", 950},
    {"cp1125", 1125},
    {"cp1133", 1133},
    {"ibm-cp1133", 1133},
    {"cp1200", 1200},
    {"ucs-2", 1200},
    {"ucs-2le", 1200},
    {"unicode", 1200},
    {"utf-16", 1200},
    {"utf-16le", 1200},
    {"utf16", 1200},
    {"utf16le", 1200},
    {"cp1201", 1201},
    {"ucs-2be", 1201},
    {"unicodefffe", 1201},
    {"utf-16be", 1201},
    {"utf16be", 1201},
    {"cp1250", 1250},
    {"ms-ee", 1250},
    {"windows-1250", 1250},
    {"x-cp1250", 1250},
    {"cp1251", 1251},
    {"ms-cyrl", 1251},
    {"windows-1251", 1251},
    {"x-cp1251", 1251},
    {"cp1252", 1252},
    {"ms-ansi", 1252},
    {"windows-1252", 1252},
    {"x-ansi", 1252},
    {"cp1253", 1253},
    {"ms-greek", 1253},
    {"windows-1253", 1253},
    {"cp1254", 1254},
    {"ms-turk", 1254},
    {"windows-1254", 1254},
    {"cp1255", 1255},
    {"ms-hebr", 1255},
    {"windows-1255", 1255},
    {"cp1256", 1256},
    {"cp1256 ", 1256},
    {"ms-arab", 1256},
    {"windows-1256", 1256},
    {"cp1257", 1257},
    {"winbaltrim", 1257},
    {"windows-1257", 1257},
    {"cp1258", 1258},
    {"windows-1258", 1258},
    {"cp1361", 1361},
    {"johab", 1361},
    {"csmacintosh", 10000},
    {"mac", 10000},
    {"macintosh", 10000},
    {"x-mac-japanese", 10001},
    {"x-mac-chinesetrad", 10002},
    {"x-mac-korean", 10003},
    {"x-mac-arabic", 10004},
    {"x-mac-hebrew", 10005},
    {"x-mac-greek", 10006},
    {"x-mac-cyrillic", 10007},
    {"x-mac-chinesesimp", 10008},
    {"x-mac-romanian", 10010},
    {"x-mac-ukrainian", 10017},
    {"x-mac-thai", 10021},
    {"x-mac-ce", 10029},
    {"x-mac-icelandic", 10079},
    {"x-mac-turkish", 10081},
    {"x-mac-croatian", 10082},
    {"cp12000", 12000},
    {"utf-32", 12000},
    {"utf-32le", 12000},
    {"utf32", 12000},
    {"utf32le", 12000},
    {"cp12001", 12001},
    {"utf-32be", 12001},
    {"utf32be", 12001},
    {"x-chinese-cns", 20000},
    {"x-chinese_cns", 20000},
    {"x-cp20001", 20001},
    {"x-chinese-eten", 20002},
    {"x_chinese-eten", 20002},
    {"x-cp20003", 20003},
    {"x-cp20004", 20004},
    {"x-cp20005", 20005},
    {"x-ia5", 20105},
    {"x-ia5-german", 20106},
    {"x-ia5-swedish", 20107},
    {"x-ia5-norwegian", 20108},
    {"ansi_x3.4-1968", 20127},
    {"ansi_x3.4-1986", 20127},
    {"ascii", 20127},
    {"cp367", 20127},
    {"csascii", 20127},
    {"ibm367", 20127},
    {"iso-ir-6", 20127},
    {"iso-ir-6us", 20127},
    {"iso646-us", 20127},
    {"iso_646.irv:1991", 20127},
    {"us", 20127},
    {"us-ascii", 20127},
    {"x-cp20261", 20261},
    {"x-cp20269", 20269},
    {"cskoi8r", 20866},
    {"koi", 20866},
    {"koi8", 20866},
    {"koi8-r", 20866},
    {"koi8r", 20866},
    {"cseucpkdfmtjapanese", 20932},
    {"euc-jp", 20932},
    {"extended_unix_code_packed_format_for_japanese", 20932},
    {"x-cp20936", 20936},
    {"x-cp20949", 20949},
    {"koi8-ru", 21866},
    {"koi8-u", 21866},
    {"cp819", 28591},
    {"csisolatin1", 28591},
    {"ibm819", 28591},
    {"iso-8859-1", 28591},
    {"iso-ir-100", 28591},
    {"iso8859-1", 28591},
    {"iso_8859-1", 28591},
    {"iso_8859-1:1987", 28591},
    {"l1", 28591},
    {"latin1", 28591},
    {"csisolatin2", 28592},
    {"iso-8859-2", 28592},
    {"iso-ir-101", 28592},
    {"iso8859-2", 28592},
    {"iso_8859-2", 28592},
    {"iso_8859-2:1987", 28592},
    {"l2", 28592},
    {"latin2", 28592},
    {"csisolatin3", 28593},
    {"iso-8859-3", 28593},
    {"iso-ir-109", 28593},
    {"iso8859-3", 28593},
    {"iso_8859-3", 28593},
    {"iso_8859-3:1988", 28593},
    {"l3", 28593},
    {"latin3", 28593},
    {"csisolatin4", 28594},
    {"iso-8859-4", 28594},
    {"iso-ir-110", 28594},
    {"iso8859-4", 28594},
    {"iso_8859-4", 28594},
    {"iso_8859-4:1988", 28594},
    {"l4", 28594},
    {"latin4", 28594},
    {"csisolatin5", 28595},
    {"csisolatincyrillic", 28595},
    {"cyrillic", 28595},
    {"iso-8859-5", 28595},
    {"iso-ir-144", 28595},
    {"iso8859-5", 28595},
    {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595},
    {"arabic", 28596},
    {"csisolatinarabic", 28596},
    {"ecma-114", 28596},
    {"iso-8859-6", 28596},
    {"iso-ir-127", 28596},
    {"iso8859-6", 28596},
    {"iso_8859-6", 28596},
    {"iso_8859-6:1987", 28596},
    {"csisolatingreek", 28597},
    {"ecma-118", 28597},
    {"elot_928", 28597},
    {"greek", 28597},
    {"greek8", 28597},
    {"iso-8859-7", 28597},
    {"iso-ir-126", 28597},
    {"iso8859-7", 28597},
    {"iso_8859-7", 28597},
    {"iso_8859-7:1987", 28597},
    {"csisolatinhebrew", 28598},
    {"hebrew", 28598},
    {"iso-8859-8", 28598},
    {"iso-ir-138", 28598},
    {"iso8859-8", 28598},
    {"iso_8859-8", 28598},
    {"iso_8859-8:1988", 28598},
    {"visual", 28598},
    {"iso-8859-9", 28599},
    {"iso-ir-148", 28599},
    {"iso8859-9", 28599},
    {"iso_8859-9", 28599},
    {"iso_8859-9:1989", 28599},
    {"l5", 28599},
    {"latin5", 28599},
    {"iso-8859-13", 28603},
    {"iso8859-13", 28603},
    {"iso-8859-15", 28605},
    {"iso8859-15", 28605},
    {"iso_8859-15", 28605},
    {"l9", 28605},
    {"latin-9", 28605},
    {"latin9", 28605},
    {"x-europa", 29001},
    {"iso-8859-8-i", 38598},
    {"iso8859-8-i", 38598},
    {"logical", 38598},
    {"iso-2022-jp", 50220},
    {"_iso-2022-jp", 50221},
    {"cp50221", 50221},
    {"csiso2022jp", 50221},
    {"iso-2022-jp-ms", 50221},
    {"iso2022-jp-ms", 50221},
    {"ms50221", 50221},
    {"windows-50221", 50221},
    {"_iso-2022-jp$sio", 50222},
    {"csiso2022kr", 50225},
    {"iso-2022-kr", 50225},
    {"iso2022-kr", 50225},
    {"x-cp50227", 50227},
    {"cp51932", 51932},
    {"ms51932", 51932},
    {"windows-51932", 51932},
    {"x-euc", 51932},
    {"x-euc-jp", 51932},
    {"euc-cn", 51936},
    {"x-euc-cn", 51936},
    {"cseuckr", 51949},
    {"euc-kr", 51949},
    {"hz-gb-2312", 52936},
    {"gb18030", 54936},
    {"iso-4873:1986", 54936},
    {"x-iscii-de", 57002},
    {"x-iscii-be", 57003},
    {"x-iscii-ta", 57004},
    {"x-iscii-te", 57005},
    {"x-iscii-as", 57006},
    {"x-iscii-or", 57007},
    {"x-iscii-ka", 57008},
    {"x-iscii-ma", 57009},
    {"x-iscii-gu", 57010},
    {"x-iscii-pa", 57011},
    {"csunicode11utf7", 65000},
    {"unicode-1-1-utf-7", 65000},
    {"utf-7", 65000},
    {"x-unicode-2-0-utf-7", 65000},
    {"cp65001", 65001},
    {"unicode-1-1-utf-8", 65001},
    {"unicode-2-0-utf-8", 65001},
    {"utf-8", 65001},
    {"utf8", 65001},
    {"x-unicode-2-0-utf-8", 65001},
};

// The code page of the ANSI and OEM texts of the system.
constexpr int kAnsiPage = 936;
// The marker of 32-bit code points ("UTF-32..." as written).
constexpr int kUtf32Marker = 65005;

// The iconv name of a Windows code page.
std::string iconvName(int cp) {
    // CodePageFromName gives 0 for an empty name and -1 for an unknown one, and both end up at the
    // ANSI page here. A number without a case of its own becomes "CP" plus its digits, 1252 giving
    // "CP1252". iconv may not know such a name, which toUtf16 and fromUtf16 handle by opening the
    // ANSI page instead.
    switch (cp) {
        case -1:
        case 0:
        case 1:
        case 2:
            return "CP936";
        case 1200:
            return "UTF-16LE";
        case 1201:
            return "UTF-16BE";
        case 12000:
        case kUtf32Marker:
            return "UTF-32LE";
        case 12001:
            return "UTF-32BE";
        case 65000:
            return "UTF-7";
        case 65001:
            return "UTF-8";
        case 20127:
            return "ASCII";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 20932:
        case 51932:
            return "EUC-JP";
        case 51936:
            return "EUC-CN";
        case 51949:
            return "EUC-KR";
        case 50220:
        case 50221:
        case 50222:
            return "ISO-2022-JP";
        case 50225:
            return "ISO-2022-KR";
        case 54936:
            return "GB18030";
        case 950:
            return "BIG5";
        case 10000:
            return "MACINTOSH";
        case 1361:
            return "JOHAB";
        case 38598:
            return "ISO-8859-8";
        case 28603:
            return "ISO-8859-13";
        case 28605:
            return "ISO-8859-15";
        default:
            // The last digit of these nine pages is the part number of ISO 8859: 28592 - 28590 = 2
            // gives "ISO-8859-2". Parts 13 and 15 have their own cases above because they lie
            // outside this range.
            if (cp >= 28591 && cp <= 28599)
                return "ISO-8859-" + std::to_string(cp - 28590);
            return "CP" + std::to_string(cp);
    }
}

// Pages whose conversion cannot tell a lost character.
bool lossUndetectable(int cp) {
    // fromUtf16 asks this after converting and then leaves its loss result false for these pages,
    // even if characters were replaced by '?'. SaveFile therefore adds no conversion_loss event
    // for them, UTF-8 (65001) included.
    switch (cp) {
        case 50220:
        case 50221:
        case 50222:
        case 50225:
        case 50227:
        case 50229:
        case 52936:
        case 54936:
        case 65000:
        case 65001:
            return true;
        default:
            return cp >= 57002 && cp <= 57011;
    }
}

// The unique_ptr owns a heap cell that holds the descriptor, not the descriptor itself, so two
// things are released. The descriptor is closed first because it is read from the cell that delete
// frees.
struct IconvCloser {
    void operator()(iconv_t* cd) const {
        iconv_close(*cd);
        delete cd;
    }
};
using Iconv = std::unique_ptr<iconv_t, IconvCloser>;

// An iconv descriptor for the page, falling back to the ANSI page for pages
// iconv does not know.
Iconv openIconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports failure as -1 cast to iconv_t, not as null, so the value is turned into
    // an empty pointer that callers can test. The second attempt with kAnsiPage is made by the
    // callers, toUtf16 and fromUtf16.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return Iconv(new iconv_t(cd));
}

// Converts `in`; a sequence that cannot be converted becomes `bad` and skips
// `step` input bytes (counted in *lost).
std::string runIconv(iconv_t cd, std::string_view in, std::string_view bad, std::size_t step, std::size_t* lost) {
    std::string out;
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[4096];
    // Each round converts as much as fits into the 4096-byte buffer. iconv advances src and lowers
    // left itself, so a full buffer (E2BIG) just means another round from where it stopped. Any
    // other error leaves src at the offending sequence, whether that is invalid, cut off at the
    // end of the input, or has no counterpart in the target page.
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t r = iconv(cd, &src, &left, &dst, &room);
        // The output is appended before the result is examined, because iconv may have converted
        // many characters before it met the error.
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        out += bad;
        // Limiting the skip to what is left keeps the unsigned count from wrapping when the input
        // ends in the middle of a unit. At least one byte is skipped each time, so the loop ends.
        std::size_t skip = std::min(step, left);
        // From UTF-16, a character outside the page that needs a surrogate
        // pair is one character: one replacement, both units skipped.
        if (step == 2 && left >= 4 && (static_cast<unsigned char>(src[1]) & 0xFC) == 0xD8 &&
            (static_cast<unsigned char>(src[3]) & 0xFC) == 0xDC)
            skip = 4;
        // For a surrogate pair, U+1F600 arrives as the bytes 3D D8 00 DE: src[1] is D8 and src[3]
        // masks to DC, so all four bytes go and one '?' stands for the character. Skipping two
        // would leave a lone low surrogate that fails again and counts twice.
        src += skip;
        left -= skip;
        if (lost)
            ++*lost;
        // Puts the descriptor back into its initial state, so that conversion resumes after the
        // skipped input without state left over from the failed call.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // A call without input makes iconv write what a stateful encoding needs to return to its
    // initial state, such as the closing escape sequence of ISO-2022-JP. Without it, such a text
    // would end in a shifted state.
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return out;
}

// Joins byte pairs, low byte first: 2D 4E becomes 0x4E2D. An odd last byte is dropped, so five
// bytes give two units. The casts to unsigned char matter where char is signed, since a byte from
// 0x80 up would otherwise extend its sign into the upper half.
std::u16string fromLeBytes(std::string_view b) {
    std::u16string out;
    out.reserve(b.size() / 2);
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
    return out;
}

// The reverse of fromLeBytes when bigEndian is false: 0x4E2D gives 2D 4E, or 4E 2D for big-endian.
// No byte-order mark is added; SaveFile puts that in front itself.
std::string toBytes(std::u16string_view t, bool bigEndian) {
    std::string out;
    out.reserve(t.size() * 2);
    for (char16_t c : t) {
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Naming UTF-16LE rather than plain UTF-16 fixes the byte order fromLeBytes expects and keeps
// iconv from adding a mark. If the page cannot be opened, the bytes are read as the ANSI page; if
// that fails too, the result is empty.
std::u16string toUtf16(std::string_view bytes, int cp) {
    Iconv cd = openIconv("UTF-16LE", iconvName(cp).c_str());
    if (!cd)
        cd = openIconv("UTF-16LE", iconvName(kAnsiPage).c_str());
    if (!cd)
        return {};
    // The replacement is itself UTF-16LE, a '?' of two bytes, and its length is given because the
    // literal contains a zero byte. The step is one byte, so each undecodable byte yields its own
    // '?'. The null pointer means replacements are not counted, so loading reports no loss.
    return fromLeBytes(runIconv(*cd, bytes, std::string_view("?\0", 2), 1, nullptr));
}

// The text goes through iconv as little-endian bytes, hence the step of 2 in runIconv. When
// neither the page nor the ANSI page can be opened, the result is empty and loss keeps the value
// the caller gave it, so the caller must initialize it.
std::string fromUtf16(std::u16string_view text, int cp, bool& loss) {
    Iconv cd = openIconv(iconvName(cp).c_str(), "UTF-16LE");
    if (!cd)
        cd = openIconv(iconvName(kAnsiPage).c_str(), "UTF-16LE");
    if (!cd)
        return {};
    std::size_t lost = 0;
    std::string out = runIconv(*cd, toBytes(text, false), "?", 2, &lost);
    loss = lost > 0 && !lossUndetectable(cp);
    return out;
}

// The UTF-8 test of file data: every byte from 0x80 up starts a sequence
// whose length its lead byte gives, and whose further bytes are all
// continuation bytes (10xxxxxx). Testing the top bit alone would pass most
// code page 936 text (lead 0x81-0xFE, trail 0x40-0xFE) and turn it into '?'.
bool looksUtf8(std::string_view b) {
    // Pure ASCII and empty data pass. The code page 936 bytes D6 D0 fail: D6 has the form of a
    // two-byte lead, but D0 is no continuation byte.
    for (std::size_t i = 0; i < b.size();) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        if ((c & 0xE0) == 0xC0)
            len = 2;
        else if ((c & 0xF0) == 0xE0)
            len = 3;
        else if ((c & 0xF8) == 0xF0)
            len = 4;
        else
            return false;  // a continuation byte cannot lead, nor can F8-FF
        // Keeps the loop below from reading past the end. It also means the data must be complete:
        // a last character cut short makes the whole text count as not UTF-8, so a sample cut at
        // an arbitrary byte would be misjudged.
        if (i + len > b.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

// Adds the system's message for err to the report, ending at its first line break or after 100
// characters. Without a line break find_first_of returns npos, so the minimum is 100, and substr
// accepts a length beyond the end.
void fileError(CXmlDocument::Report& report, int err) {
    std::string msg = std::strerror(err);
    msg = msg.substr(0, std::min(msg.find_first_of("\r\n"), std::size_t{100}));
    report.add("file_error", "msg", msg, "n", err);
}

// Bits that LoadBytes and SaveFile strip from the flags they hand back. Append thus holds for one
// call: a caller reusing the returned flags must set kAppendFile again. The mark bits are outside
// this mask and stay.
constexpr std::uint32_t kFileOpFlags = 16 | 32 | CXmlDocument::kAppendFile;

}  // namespace

int CXmlDocument::CodePageFromName(std::string_view name) {
    if (name.empty())
        return 0;
    // Compared before lower-casing, so only the upper-case spelling takes this branch. A
    // lower-case "utf-32" goes to the table and gets 12000, which iconvName maps to the same
    // converter.
    if (name.substr(0, 6) == "UTF-32")
        return kUtf32Marker;
    if (name.size() >= 100)
        return -1;
    // Built once, on the first call that gets this far; C++ makes the initialization of a local
    // static thread-safe. If a name occurred twice in kPages, emplace would keep the first entry.
    static const auto table = [] {
        std::unordered_map<std::string_view, int> m;
        for (const NamedPage& p : kPages)
            m.emplace(p.name, p.codePage);
        return m;
    }();
    const auto it = table.find(platform::text::asciiLower(name));
    return it == table.end() ? -1 : it->second;
}

// A byte-order mark decides the encoding; without one it is a declaration, then a leading '<',
// then the looksUtf8 test, and last the ANSI page. Empty input succeeds with an empty text and an
// empty report. Results are built in locals and assigned at the end.
bool CXmlDocument::LoadBytes(std::string_view bytes, std::string& text, std::string& report, std::uint32_t& flags) {
    std::uint32_t f = flags & ~(kUtf16LeFile | kUtf8Bom);
    Report rep;
    std::u16string text16;
    if (!bytes.empty()) {
        std::string encoding;
        std::size_t skip = 0;
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            encoding = "UTF-8";
            f |= kUtf8Bom;
            skip = 3;
        } else if (bytes.substr(0, 2) == "\xFF\xFE") {
            encoding = "UTF-16LE";
            f |= kUtf16LeFile;
            skip = 2;
        } else if (bytes.substr(0, 2) == "\xFE\xFF") {
            encoding = "UTF-16BE";
            f |= kUtf16BeFile;
            skip = 2;
        }
        if (skip) {
            rep.add("bom");
        } else {
            // The encoding is not known yet, but a declaration is plain ASCII, which reads the
            // same in UTF-8 and in the ASCII-based code pages. One that lies beyond the first 1024
            // bytes is not seen.
            const std::string_view sample = bytes.substr(0, 1024);
            encoding = platform::text::utf16ToUtf8(findDeclaredEncoding16(platform::text::utf8ToUtf16(sample)));
            // Markup without a declaration counts as UTF-8, the XML default, and is not put to the
            // looksUtf8 test. For other text the name stays empty, which turns detection on below.
            if (encoding.empty() && bytes[0] == '<')
                encoding = "UTF-8";
        }
        const bool wide = f & (kUtf16LeFile | kUtf16BeFile);
        const std::string_view raw = bytes.substr(skip);
        // Counted without the mark but before zero units are removed, in 16-bit units for a wide
        // file and in bytes otherwise.
        const std::size_t unitsRead = wide ? raw.size() / 2 : raw.size();

        std::string data;
        std::size_t nulls = 0;
        data.reserve(raw.size());
        if (wide) {
            for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
                // Both bytes must be zero for a unit to be dropped. A single zero byte is half of
                // an ordinary character, 'A' being 41 00. The test does not depend on byte order,
                // so it can come before the swap.
                if (raw[i] == 0 && raw[i + 1] == 0)
                    ++nulls;
                else
                    data.append(raw.substr(i, 2));
            }
        } else {
            for (char c : raw) {
                if (c == 0)
                    ++nulls;
                else
                    data += c;
            }
        }
        // Kept in a variable because a successful test fills in encoding, and the utf8_detection
        // event further down must still know that detection ran. If the test fails, encoding stays
        // empty, CodePageFromName returns 0 and the text is read as code page 936.
        const bool detect = !wide && encoding.empty();
        if (detect && looksUtf8(data))
            encoding = "UTF-8";
        rep.add("read", "encoding", encoding, "length", static_cast<std::int64_t>(unitsRead));
        if (nulls)
            rep.add("nulls_removed", {}, {}, "count", static_cast<std::int64_t>(nulls));
        if (wide) {
            if (f & kUtf16BeFile) {
                // Swapping in place lets big-endian data use fromLeBytes as well: 4E 2D becomes 2D
                // 4E and then 0x4E2D.
                for (std::size_t i = 0; i + 1 < data.size(); i += 2)
                    std::swap(data[i], data[i + 1]);
                rep.add("endian_swap");
            }
            text16 = fromLeBytes(data);
        } else {
            if (detect)
                rep.add("utf8_detection");
            text16 = toUtf16(data, CodePageFromName(encoding));
            rep.add("converted_to", "encoding", "UTF-16", "length", static_cast<std::int64_t>(text16.size()));
        }
    }
    text = platform::text::utf16ToUtf8(text16);
    flags = f & ~kFileOpFlags;
    report = std::move(rep.text);
    return true;
}

// Reads the file in binary mode and leaves the decoding to LoadBytes, which supplies the report on
// success. On failure only the report is changed; text and flags keep their values.
bool CXmlDocument::LoadFile(const std::filesystem::path& path, std::string& text, std::string& report,
                            std::uint32_t& flags) {
    Report rep;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        fileError(rep, errno);
        report = std::move(rep.text);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, n);
        // A short read means end of file or an error, and ferror tells them apart after the loop.
        // A file of exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(file.get())) {
        // errno may be zero here although the stream is in error, so EIO stands in to give the
        // event a real message.
        fileError(rep, errno ? errno : EIO);
        report = std::move(rep.text);
        return false;
    }
    file.reset();
    return LoadBytes(bytes, text, report, flags);
}

// The encoding is chosen and the whole output built in memory before a single write. If the file
// cannot be opened, flags stay as passed; every later outcome, failed or not, stores them without
// the kFileOpFlags bits.
bool CXmlDocument::SaveFile(const std::filesystem::path& path, std::string_view text, std::string& report,
                            std::uint32_t& flags) {
    std::uint32_t f = flags;
    Report rep;
    const bool append = f & kAppendFile;
    // A whole file is written beside the target and renamed into place, so a
    // failed write never leaves half a document.
    const std::filesystem::path target = append ? path : std::filesystem::path(path.string() + ".tmp");
    FilePtr file(std::fopen(target.c_str(), append ? "ab" : "wb"));
    if (!file) {
        fileError(rep, errno);
        report = std::move(rep.text);
        return false;
    }
    // The size decides whether a mark may be written, since one in the middle of an existing file
    // would be read as text. It stays 0 for a whole file, whose temporary is truncated on opening.
    // The seek is needed because the position right after opening for append is not the same on
    // all systems.
    long size = 0;
    if (append && std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());

    std::string encoding;
    std::string_view mark;
    bool wide = false;
    // A mark flag takes precedence over the declaration in the text: with kUtf8Bom set, a document
    // declaring gb2312 is still written as UTF-8. If several mark flags are set, the first one
    // tested here names the encoding.
    if (f & kUtf8Bom) {
        encoding = "UTF-8";
        mark = "\xEF\xBB\xBF";
    } else if (f & kUtf16LeFile) {
        encoding = "UTF-16LE";
        mark = "\xFF\xFE";
        wide = true;
    } else if (f & kUtf16BeFile) {
        encoding = "UTF-16BE";
        mark = "\xFE\xFF";
        wide = true;
    }
    std::string out;
    if (!mark.empty() && size == 0) {
        out.append(mark);
        rep.add("bom");
    }
    const std::u16string text16 = platform::text::utf8ToUtf16(text);
    if (mark.empty()) {
        encoding = platform::text::utf16ToUtf8(findDeclaredEncoding16(text16));
        // The default differs from loading. A text without mark or declaration that LoadBytes read
        // as code page 936 is written back as UTF-8. A declared but unknown name gives -1 and is
        // therefore written in the ANSI page.
        if (encoding.empty())
            encoding = "UTF-8";
    }
    std::int64_t written = 0;
    if (!text16.empty()) {
        if (wide) {
            out += toBytes(text16, f & kUtf16BeFile);
            if (f & kUtf16BeFile)
                rep.add("endian_swap");
            // The length in the write event is in 16-bit units here and in bytes in the other
            // branch, without the mark in both. The character U+4E2D counts 1 here and 3 as UTF-8.
            written = static_cast<std::int64_t>(text16.size());
        } else {
            bool loss = false;
            const std::string bytes = fromUtf16(text16, CodePageFromName(encoding), loss);
            rep.add("converted_from", "encoding", "UTF-16", "length", static_cast<std::int64_t>(text16.size()));
            if (loss)
                rep.add("conversion_loss");
            out += bytes;
            written = static_cast<std::int64_t>(bytes.size());
        }
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    // The flush stands before && so that it runs even after a short write. It brings errors of
    // buffered data to light before success is reported.
    ok = std::fflush(file.get()) == 0 && ok;
    if (!ok)
        fileError(rep, errno ? errno : EIO);
    else
        rep.add("write", "encoding", encoding, "length", written);
    // release hands the stream over so that FilePtr does not close it a second time. Closing can
    // still reveal a write error, so its result counts. It runs in any case, but adds an event
    // only if no error was reported before.
    if (std::fclose(file.release()) != 0 && ok) {
        ok = false;
        fileError(rep, errno);
    }
    if (!append) {
        std::error_code ec;
        // The rename comes after the close, when all data has been handed to the system. The
        // temporary lies in the target's directory, so no move across file systems is needed.
        if (ok)
            std::filesystem::rename(target, path, ec);
        if (ok && ec) {
            ok = false;
            fileError(rep, ec.value());
        }
        // Removes the temporary after any failure, the rename's included. The error_code overload
        // does not throw, and its result is ignored because the first error is already in the
        // report. In append mode nothing is undone.
        if (!ok)
            std::filesystem::remove(target, ec);
    }
    flags = f & ~kFileOpFlags;
    report = std::move(rep.text);
    return ok;
}

}  // namespace updater
