/*
 * Gathers helpers for program folders, module locales, packing, encryption, digests and date
 * arithmetic. Configure sets the install and user roots from which the path functions derive their
 * results, so it has to run before them for its roots to count. The locale map is shared state and
 * is reached under one mutex. The packing and cipher code here builds its result in a local string
 * and writes the caller's output only on success. Dates are day numbers with the time of day as a
 * fraction, converted to a calendar date when months, years or text are involved.
 */
#include "outside/tools/Tools.h"

#include <pugixml.hpp>

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace tools {
namespace {

namespace paths = platform::paths;

// A function-local static is created on first use, once even with several threads, so it is ready
// for callers that run during static initialisation.
std::mutex& lock() {
    static std::mutex m;
    return m;
}

// Callers must hold lock() for as long as they use the map or an iterator into it.
std::map<std::string, std::string>& locales() {
    static std::map<std::string, std::string> m;
    return m;
}

// Exactly one separator ends a plain path, so callers can append a file name directly: "/opt/app"
// and "/opt/app/" both give "/opt/app/".
std::string withSep(const fs::path& p) {
    std::string s = p.string();
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

}  // namespace

void Configure(const Paths& APaths) {
    paths::setInstallRoot(APaths.root);
    paths::setUserDir(APaths.userRoot);
}

Paths CurrentPaths() { return Paths{paths::installRoot(), paths::userDir()}; }

std::string GetRootPath() { return withSep(paths::installRoot()); }
std::string GetBinPath() { return withSep(paths::binDir()); }
std::string GetEtcPath() { return withSep(paths::etcDir()); }
std::string GetUserEtcPath() { return withSep(paths::userEtcDir()); }
std::string GetDataPath() { return withSep(paths::dataDir()); }
std::string GetLogPath() { return withSep(paths::logDir()); }
std::string GetResPath() { return withSep(paths::resDir()); }
std::string GetHTDocsPath() { return withSep(paths::htdocsDir()); }
std::string GetTmpPath() { return withSep(paths::tmpDir()); }
// Splits on both kinds of slash and drops parts that are empty, ".", ".." or contain a colon. ".."
// is dropped and not applied, so "x/../y" gives x/y below the user folder. The folder is created
// as a side effect.
std::string GetRelativePath(std::string_view ARelative) {
    std::filesystem::path folder = paths::userDir();
    std::string part;
    const auto flush = [&] {
        if (!part.empty() && part != "." && part != ".." && part.find(':') == std::string::npos)
            folder /= part;
        part.clear();
    };
    for (char c : ARelative) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    // The last part has no separator after it, so it is added here.
    flush();
    std::error_code ec;
    // With an error code this overload doesn't report a failure by throwing; the path is returned
    // whether or not the folder could be made.
    std::filesystem::create_directories(folder, ec);
    return withSep(folder);
}

std::string GetHelpPath() { return withSep(paths::userDir() / "help"); }
std::string GetUserPath(std::string_view AUserId) { return withSep(paths::userIdDir(AUserId)); }
std::string GetUsersPath() { return withSep(paths::userDir() / "Users"); }

// The default applies only when the attribute is missing; one that is present but empty gives an
// empty string. The name is copied because the parser needs a terminated string.
std::string GetXMLNodeAttrValueWithDefault(const pugi::xml_node& ANode, std::string_view AName,
                                           std::string_view ADefault) {
    const pugi::xml_attribute a = ANode.attribute(std::string(AName).c_str());
    return a ? std::string(a.value()) : std::string(ADefault);
}

fs::path ResolveEtcFile(std::string_view ARelative, const paths::EtcFileCheck& AParses) {
    if (auto found = paths::findEtcFile(ARelative, AParses))
        return *found;
    // Fallback when no file was found, so the path returned may not exist. Taking relative_path()
    // matters: joining a path that starts at the root would replace the etc folder instead of
    // extending it.
    return paths::etcDir() / paths::fromWindowsPath(ARelative).relative_path();
}

// Hashes the install folder, so copies started from the same folder get the same name.
std::string GetInstanceMutexName() {
    std::error_code ec;
    const fs::path installed = paths::installRoot();
    // Resolves links and dots, so different spellings of one folder give one name; on an error the
    // path is used as configured.
    fs::path root = fs::weakly_canonical(installed, ec);
    std::string s = (ec ? installed : root).string();
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Unsigned, so a byte above 127 changes only the low eight bits of the hash and is not
    // sign-extended.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return std::string("Tarsk-") + buf;
}

void SetModuleLocale(const std::string& AModulePath, const std::string& ALocale) {
    std::lock_guard<std::mutex> g(lock());
    locales()[AModulePath] = ALocale;
}

// A module never set gives an empty string, not the default locale. The text is copied out before
// the lock is released.
std::string GetModuleLocale(const std::string& AModulePath) {
    std::lock_guard<std::mutex> g(lock());
    auto it = locales().find(AModulePath);
    return it == locales().end() ? std::string() : it->second;
}

std::string GetDefaultLocale() { return "CHS"; }

// Returns 1 on success and 0 on failure. An empty source still gives a complete gzip stream.
int ZipToStream(std::string_view ASource, std::string& ADest, const std::string& AEntryName) {
    if (ASource.size() > 0x7FFFFF00u)
        return 0;
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper, which deflateSetHeader requires.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return 0;
    std::string name = AEntryName;  // the header needs it until the stream ends
    gz_header head{};
    head.name = reinterpret_cast<Bytef*>(name.data());
    head.os = 255;
    std::string out;
    bool ok = deflateSetHeader(&z, &head) == Z_OK;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ASource.data()));
    z.avail_in = static_cast<uInt>(ASource.size());
    char buf[16384];
    int rc = Z_OK;
    // All the input is handed over at once, so each call asks to finish. Z_OK then means that the
    // buffer filled up and more output is waiting; Z_STREAM_END ends the loop.
    while (ok && rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = deflate(&z, Z_FINISH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    deflateEnd(&z);
    if (!ok || rc != Z_STREAM_END)
        return 0;
    ADest = std::move(out);
    return 1;
}

namespace {

// Always returns false, so callers can set the optional message and return in one statement.
bool failWith(std::string* AError, const char* AWhy) {
    if (AError)
        *AError = AWhy;
    return false;
}

// Inflates a zlib or gzip stream (AWindowBits 15 + 32) or raw deflate data (-15).
bool inflateCapped(std::string_view ASource, int AWindowBits, std::string& ADest, std::string* AError,
                   std::size_t AMaxSize) {
    auto fail = [AError](const char* why) { return failWith(AError, why); };
    if (ASource.size() > std::numeric_limits<uInt>::max())
        return fail("the zipped stream is too large");
    z_stream z{};
    if (inflateInit2(&z, AWindowBits) != Z_OK)
        return fail("cannot start unzipping");
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ASource.data()));
    z.avail_in = static_cast<uInt>(ASource.size());
    char buf[16384];
    int rc = Z_OK;
    bool tooLarge = false;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // out never grows past AMaxSize, so the subtraction below can't wrap. With a cap of 20000,
        // the first full buffer of 16384 is kept, 3616 remain, and a second full buffer is
        // refused.
        const std::size_t produced = sizeof buf - z.avail_out;
        // Checked before keeping the bytes, so a bomb never costs more than
        // the cap and one buffer.
        if (produced > AMaxSize - out.size()) {
            tooLarge = true;
            break;
        }
        out.append(buf, produced);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    if (tooLarge)
        return fail("the zipped stream unpacks to more than the allowed size");
    // Z_BUF_ERROR means that inflate could make no progress: the input ran out before the end of
    // the stream. Bytes after the end of the first stream are ignored.
    if (rc != Z_STREAM_END)
        return fail(rc == Z_BUF_ERROR ? "the zipped stream is truncated" : "the stream is not valid zlib or gzip data");
    ADest = std::move(out);
    return true;
}

}  // namespace

bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, const TUnzipLimits& ALimits) {
    // A zip archive is known by its first four bytes and goes to the entry reader; a source
    // shorter than that simply fails to match.
    if (ASource.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        return UnzipFirstEntry(ASource, ADest, AError, ALimits);
    return inflateCapped(ASource, 15 + 32, ADest, AError, ALimits.CapFor(ASource.size()));
}

bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError) {
    return UnZipToStream(ASource, ADest, AError, UnzipLimits());
}

bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, std::size_t AMaxSize) {
    // Works on a copy of the current limits, so the new size holds for this call and the other
    // limits still apply.
    TUnzipLimits limits = UnzipLimits();
    limits.MaxSize = AMaxSize;
    return UnZipToStream(ASource, ADest, AError, limits);
}

bool UnZipToStream(std::string_view ASource, std::string& ADest, std::string* AError, std::size_t AMaxSize,
                   std::uint32_t AMaxRatio) {
    TUnzipLimits limits = UnzipLimits();
    limits.MaxSize = AMaxSize;
    limits.MaxRatio = AMaxRatio;
    return UnZipToStream(ASource, ADest, AError, limits);
}

namespace {

// Runs AES-128-CBC in either direction with OpenSSL's default padding. Encrypting always adds 1 to
// 16 bytes, so 5 bytes become 16 and 16 become 32; decrypting fails when the padding doesn't fit.
// Callers must bound the size first, as it is passed on as an int.
bool aes(bool encrypt, const unsigned char* iv, std::string_view in, std::string& out,
         std::span<const std::uint8_t, 16> key) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx)
        return false;
    // Leaves room for the extra block that padding can add; the string is cut to the bytes really
    // written further down.
    std::string buf(in.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
              EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(buf.data()), &n1,
                               reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(buf.data()) + n1, &n2) == 1;
    // Freed before the result is checked, so failure releases the context too.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return false;
    buf.resize(static_cast<std::size_t>(n1 + n2));
    out = std::move(buf);
    return true;
}

}  // namespace

// The output is the 16-byte IV followed by the encrypted body: 5 source bytes give 16 + 16 = 32.
// The IV is drawn afresh on each call, and decoding reads it back from the front.
bool RijndaelEncodeStreamWithKey(std::string_view ASource, std::string& ADest, std::span<const std::uint8_t, 16> AKey) {
    if (ASource.size() > 0x7FFFFF00u)
        return false;
    unsigned char iv[16];
    if (RAND_bytes(iv, sizeof iv) != 1)
        return false;
    std::string body;
    if (!aes(true, iv, ASource, body, AKey))
        return false;
    ADest.assign(reinterpret_cast<const char*>(iv), sizeof iv);
    ADest += body;
    return true;
}

bool RijndaelDecodeStreamWithKey(std::string_view ASource, std::string& ADest, std::span<const std::uint8_t, 16> AKey) {
    // The least valid input is the IV plus one block, since even an empty source is padded to a
    // full block. The rest must be whole blocks: 48 bytes pass, 47 don't.
    if (ASource.size() < 32 || (ASource.size() - 16) % 16 != 0 || ASource.size() > 0x7FFFFF00u)
        return false;
    std::string plain;
    if (!aes(false, reinterpret_cast<const unsigned char*>(ASource.data()), ASource.substr(16), plain, AKey))
        return false;
    ADest = std::move(plain);
    return true;
}

// Gives 16 raw bytes, which may include zeros, or an empty string on failure.
std::string MD5Digest(std::string_view AText) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(AText.data(), AText.size(), md, &n, EVP_md5(), nullptr) != 1 || n != 16)
        return {};
    return std::string(reinterpret_cast<const char*>(md), n);
}

std::string MD5Encode(std::string_view AText) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Unsigned, so both halves index the table within 0 to 15; byte 0xAF becomes "af".
    for (unsigned char c : MD5Digest(AText)) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

namespace {

// Civil date of a day number (days since 1899-12-30, which is 25569 days
// before 1970-01-01) and back.
void civilFromDays(long long d, int& y, int& m, int& day) {
    // Moves day 0 to 1 March of year 0. Counting years from March puts the leap day last, so month
    // lengths follow one formula. Day 25569 gives z 719468, era 4, doe 135080, yoe 369, doy 306
    // and mp 10, which is 1 January 1970.
    const long long z = d - 25569 + 719468;
    // Division truncates towards zero, so negative values are shifted first to round down.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

long long daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the previous March-based year, the reverse of the
    // step above.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

// The month must be 1 to 12, as it indexes the table. 1900 has a 28-day February, 2000 a 29-day
// one.
int daysInMonth(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return k[m - 1];
}

}  // namespace

// Years and months move the calendar date and keep the time of day; the smaller units just add a
// fraction of a day. An unknown part code returns the date unchanged.
double DateAdd(double ADateTime, int APartCode, double ANumber) {
    switch (APartCode) {
        case dpYear:
        case dpMonth: {
            const double whole = std::floor(ADateTime);
            const double frac = ADateTime - whole;
            int y, m, d;
            civilFromDays(static_cast<long long>(whole), y, m, d);
            // The fraction of ANumber is dropped here, so 1.9 months adds one.
            long long months = static_cast<long long>(ANumber) * (APartCode == dpYear ? 12 : 1);
            long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
            // Rounds down for negative totals, so the month stays in 1 to 12: a total of -1 gives
            // year -1, month 12.
            int ny = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
            int nm = static_cast<int>(total - static_cast<long long>(ny) * 12) + 1;
            // Clips to the length of the new month: 31 January 2024 plus one month gives 29
            // February 2024.
            int nd = std::min(d, daysInMonth(ny, nm));
            return static_cast<double>(daysFromCivil(ny, nm, nd)) + frac;
        }
        case dpDay:
            return ADateTime + ANumber;
        case dpHour:
            return ADateTime + ANumber / 24.0;
        case dpMinute:
            return ADateTime + ANumber / 1440.0;
        case dpSecond:
            return ADateTime + ANumber / 86400.0;
        case dpMillisecond:
            return ADateTime + ANumber / 86400000.0;
        default:
            return ADateTime;
    }
}

double EncodeDateFromInt(std::int32_t AYYYYMMDD) {
    const int y = AYYYYMMDD / 10000;
    const int m = AYYYYMMDD / 100 % 100;
    const int d = AYYYYMMDD % 100;
    // The month is checked before daysInMonth uses it as an index. 20240229 passes, 20230229
    // throws.
    if (AYYYYMMDD < 0 || y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        throw EInvalidDate("not a date (yyyymmdd): " + std::to_string(AYYYYMMDD));
    return static_cast<double>(daysFromCivil(y, m, d));
}

double EncodeDateFromString(std::string_view AText) {
    std::size_t b = 0, e = AText.size();
    // Compared as unsigned, so bytes of non-ASCII text are not taken for blanks.
    while (b < e && static_cast<unsigned char>(AText[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(AText[e - 1]) <= ' ')
        --e;
    const std::string text(AText.substr(b, e - b));
    auto bad = [&]() { return EInvalidDate("not a date: '" + text + "'"); };
    // Four digits at most, so the numbers parsed below can't overflow.
    auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 4 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (text.size() == 8 && digits(std::string_view(text).substr(0, 4)) && digits(std::string_view(text).substr(4, 4)))
        return EncodeDateFromInt(platform::text::parseInt32(text).value_or(0));
    const std::size_t blank = text.find(' ');
    const std::string date = text.substr(0, blank);
    const char sep = date.find('-') != std::string::npos ? '-' : date.find('/') != std::string::npos ? '/' : '.';
    const std::size_t p1 = date.find(sep), p2 = p1 == std::string::npos ? p1 : date.find(sep, p1 + 1);
    // Exactly two separators are required: "2024-1" and "2024-1-2-3" both throw.
    if (p2 == std::string::npos || date.find(sep, p2 + 1) != std::string::npos)
        throw bad();
    const std::string_view ys(date.data(), p1), ms(date.data() + p1 + 1, p2 - p1 - 1),
        ds(date.data() + p2 + 1, date.size() - p2 - 1);
    if (ys.size() != 4 || !digits(ys) || ms.size() > 2 || !digits(ms) || ds.size() > 2 || !digits(ds))
        throw bad();
    const auto number = [](std::string_view s) { return platform::text::parseInt32(s).value_or(0); };
    // "2024-1-5" becomes 20240105, and the range checks are left to EncodeDateFromInt.
    double value = EncodeDateFromInt(number(ys) * 10000 + number(ms) * 100 + number(ds));
    if (blank != std::string::npos) {
        // "h:n" or "h:n:s", one or two digits each.
        int clock[3] = {0, 0, 0};
        const std::string_view time = std::string_view(text).substr(blank + 1);
        std::size_t parts = 0, at = 0;
        for (bool more = true; more; ++parts) {
            const std::size_t colon = time.find(':', at);
            more = colon != std::string_view::npos;
            const std::string_view part = time.substr(at, more ? colon - at : std::string_view::npos);
            // The count is tested before clock is written, so a fourth part throws instead of
            // running past the array.
            if (parts == 3 || part.size() > 2 || !digits(part))
                throw bad();
            clock[parts] = number(part);
            at = colon + 1;
        }
        const int h = clock[0], n = clock[1], sec = clock[2];
        // An hour alone is refused, while missing seconds stay 0.
        if (parts < 2 || h > 23 || n > 59 || sec > 59)
            throw bad();
        // "6:00" adds 21600 / 86400 = 0.25 of a day.
        value += (h * 3600 + n * 60 + sec) / 86400.0;
    }
    return value;
}

}  // namespace tools
