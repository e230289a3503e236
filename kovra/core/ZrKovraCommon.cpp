/*
 * Groups the small helpers on texts, numbers, file names and byte streams that the rest of the
 * economic database calls, working on their arguments alone except where shared state is named
 * here. That state is the current database id, an atomic, and the message notifier, guarded by a
 * mutex. A message goes from ShowLanguageMessageBox to ShowLanguageMessageBoxEx, which picks text
 * and caption by interface language and database id, and on through notify to the installed
 * callback. The UI must therefore install its notifier, and the workspace set the id, before
 * messages show as intended. Stream writers and ReadAnsiStringFromStream share one length-prefixed
 * layout and must change together.
 */
#include "kovra/core/ZrKovraCommon.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "kovra/core/ZrStringList.h"
#include "outside/tools/Tools.h"
#include "outside/tools/ZipWriter.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Read and written with relaxed order: the id stands alone, and setting it publishes no other data
// to the reading thread.
std::atomic<int> g_databaseId{0};

std::mutex g_notifierLock;
TMessageNotifier g_notifier;

bool isBlank(char c) { return c == ' '; }

// Takes both slash kinds as separators; a path that ends in one gives an empty name. The result is
// a view into path.
std::string_view fileNamePart(std::string_view path) {
    std::size_t at = path.find_last_of("/\\");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

// The extension of the name part, dot included ("" when none).
std::string_view extensionOf(std::string_view path) {
    // Searching the name part alone keeps a dot in a folder from counting: "a.b/c" has no
    // extension. A name such as ".cfg" is all extension.
    std::string_view name = fileNamePart(path);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

// Strips control characters as well as blanks. The cast to unsigned char matters: with a signed
// char, bytes from 128 up would compare as negative and be cut off as blanks.
std::string trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

int CurrentDatabaseId() { return g_databaseId.load(std::memory_order_relaxed); }
void SetCurrentDatabaseId(int AId) { g_databaseId.store(AId, std::memory_order_relaxed); }

bool IsChineseUI() { return core::format::IsChineseUILanguage(); }

std::string SelectTextByLanguage(std::string_view cn, std::string_view en) {
    return std::string(IsChineseUI() ? cn : en);
}

bool IsSingleByteChar(std::uint8_t b) { return b < 128; }

int GetAnsiCharCount(std::string_view s) {
    int count = 0;
    // A byte from 128 up starts a two-byte character. When the text ends after such a byte, i
    // steps past the end and the half character still counts as one.
    for (std::size_t i = 0; i < s.size(); ++count)
        i += IsSingleByteChar(static_cast<std::uint8_t>(s[i])) ? 1 : 2;
    return count;
}

void GetAnsiCharAt(std::string_view s, int pos, char (&out)[2]) {
    out[0] = out[1] = 0;
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size())
        return;
    out[0] = s[pos - 1];
    if (static_cast<std::size_t>(pos) < s.size())
        out[1] = s[pos];
}

int FindCharPos(char c, std::string_view s) {
    std::size_t at = s.find(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int CompareNodeText(std::string_view a, std::string_view b) { return platform::text::asciiCompareNoCase(a, b); }

int HashNodeText(std::string_view s, int size) {
    if (size <= 0)
        return 0;
    // The running value is reduced only once it passes 2^31 - 1, so the next multiplication by 131
    // stays far inside 64 bits. Nothing here is negative, so the result lies in 0..size-1.
    std::int64_t h = 0;
    for (char16_t c : platform::text::utf8ToUtf16(s)) {
        h = h * 131 + c;
        if (h > 2147483647)
            h %= size;
    }
    return static_cast<int>(h % size);
}

// Rounds up to whole bytes: 8 bits need 1 byte, 9 need 2, 0 need none.
int GetByteCountOfBits(int n) { return n / 8 + (n % 8 != 0 ? 1 : 0); }

// Bits beyond a field's width are dropped silently, so value must stay below 2^25 and table below
// 32 to survive the round trip. Value 5, table 2 and flag true give 0x84000005. Bit 30 stays zero.
std::uint32_t PackNameRef(std::uint32_t value, bool flag, std::uint32_t table) {
    return (value & 0x1FFFFFFu) | ((table & 0x1Fu) << 25) | (flag ? 0x80000000u : 0u);
}

TNameRef UnpackNameRef(std::uint32_t w) { return {w & 0x1FFFFFFu, (w & 0x80000000u) != 0, (w >> 25) & 0x1Fu}; }

std::uint8_t EncodeNodeFlags(bool isFolder, bool isFetched) {
    return static_cast<std::uint8_t>((isFolder ? 16 : 0) + (isFetched ? 1 : 0));
}

// Reads more bytes than EncodeNodeFlags writes (0, 1, 16, 17): a nonzero high half means folder, a
// nonzero low half means fetched.
TNodeFlags DecodeNodeFlags(std::uint8_t b) { return {b > 15, (b & 0x0F) != 0}; }

TKovraRect MakeNormalizedRect(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

int MinOfIntegers(const std::vector<int>& values) {
    // Without this check the end iterator of an empty vector would be dereferenced.
    if (values.empty())
        throw Exception("MinOfIntegers: no values");
    return *std::min_element(values.begin(), values.end());
}

int MaxOfIntegers(const std::vector<int>& values) {
    if (values.empty())
        throw Exception("MaxOfIntegers: no values");
    return *std::max_element(values.begin(), values.end());
}

std::string GetNumberFormatText(TZrKovraDataFormatType type, int n) {
    // A decimal count outside 0..15 falls back to two decimals for the fixed and scientific types;
    // the general type ignores n.
    const bool inRange = n >= 0 && n <= 15;
    switch (type) {
        case TZrKovraDataFormatType::dftFixed:
            if (!inRange)
                return "##,###,###,###,##0.00";
            return n == 0 ? "###,###,###,###,##0" : "###,###,###,###,##0." + std::string(n, '0');
        case TZrKovraDataFormatType::dftGeneral:
            return "##,###,###,###,##0.00000000";
        case TZrKovraDataFormatType::dftScientific:
            if (!inRange)
                return "0.00E+00";
            return n == 0 ? "0E+00" : "0." + std::string(n, '0') + "E+00";
    }
    return {};
}

std::string FormatNumberText(TZrKovraDataFormatType type, int n, double x) {
    std::string text = core::format::FormatFloat(GetNumberFormatText(type, n), x);
    // The general format prints eight decimals, so "1.50000000" is cut to "1.5" and "2.00000000"
    // to "2". Requiring a point keeps the zeros of a whole number such as "100".
    if (type == TZrKovraDataFormatType::dftGeneral && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

// Folds the two pairs of equivalent values into one each, so that CompareFrequency finds ftDaily
// equal to ftEveryday and ftAnnual equal to ftYearly.
TZrKovraFreqType NormalizeFrequency(TZrKovraFreqType f) {
    if (f == TZrKovraFreqType::ftAnnual)
        return TZrKovraFreqType::ftYearly;
    if (f == TZrKovraFreqType::ftDaily)
        return TZrKovraFreqType::ftEveryday;
    return f;
}

// Relies on the order of the enumerators, from undated through daily to yearly; reordering them
// changes the result. Daily against weekly gives 1 - 3 = -2.
int CompareFrequency(TZrKovraFreqType a, TZrKovraFreqType b) {
    return static_cast<int>(NormalizeFrequency(a)) - static_cast<int>(NormalizeFrequency(b));
}

void SortListByFloatKey(int lo, int hi, const std::function<double(int)>& key,
                        const std::function<void(int, int)>& swap) {
    while (lo < hi) {
        int i = lo, j = hi;
        // The pivot is kept as a value, since a swap may move the item it came from. Keys are read
        // again by index after each swap, so swap must move an item's key along with it.
        const double pivot = key((lo + hi) / 2);
        do {
            // Strict comparisons stop both scans at keys equal to the pivot, which keeps i and j
            // inside the range.
            while (key(i) < pivot)
                ++i;
            while (key(j) > pivot)
                --j;
            if (i <= j) {
                if (i != j)
                    swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurses into the left part only; the right part is handled by the next turn of the
        // outer loop.
        if (lo < j)
            SortListByFloatKey(lo, j, key, swap);
        lo = i;
    }
}

std::string ZipStreamToStream(std::string_view source) { return tools::ZipOneEntry(source, "zippedfile"); }

std::string UnZipStreamFirstEntry(std::string_view archive) {
    // Requires a local file header at the very start, so an archive without entries, which begins
    // with a different signature, is refused too.
    if (archive.substr(0, 4) != std::string_view("PK\x03\x04", 4))
        throw EReadError("Not a zip archive");
    std::string out, why;
    if (!tools::UnZipToStream(archive, out, &why))
        throw EReadError("Cannot unpack the zip archive: " + why);
    return out;
}

bool FindTextMatch(std::string_view text, std::string_view pattern, bool caseSensitive, int& pos, bool wholeWords) {
    pos = 0;
    if (text.empty() || pattern.empty())
        return false;
    const std::size_t n = text.size(), m = pattern.size();
    std::size_t r = 0, i = 0, j = 0, start = 0;
    // The pattern's character decides on folding: only ASCII letters ignore case, and other bytes,
    // including those of multi-byte characters, must match exactly.
    auto same = [&](char p, char t) {
        if (!caseSensitive && ((p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z')))
            return platform::text::asciiLower(p) == platform::text::asciiLower(t);
        return p == t;
    };
    while (i < n) {
        if (same(pattern[j], text[i])) {
            if (j == 0)
                start = i;
            ++i;
            ++j;
            if (j < m)
                continue;
            const std::size_t end = i - 1;
            // Only a space or an end of the text bounds a word; tabs and punctuation do not. For
            // "ab" in "xab ab" the match at offset 1 is refused and the one at offset 4 gives pos
            // 5.
            const bool bounded = (start == 0 || isBlank(text[start - 1])) && (end + 1 == n || isBlank(text[end + 1]));
            if (!wholeWords || bounded) {
                pos = static_cast<int>(start) + 1;
                return true;
            }
        }
        // Restarts one byte after the previous starting point, not after the mismatch, so
        // overlapping candidates are tried as well.
        i = ++r;
        j = 0;
    }
    return false;
}

// Only the empty text and this single character count as blank; a text of ordinary spaces does
// not.
bool IsBlankText(std::string_view s) { return s.empty() || s == "\xE3\x80\x80"; }

TAxisDateLabel SplitAxisDateLabel(std::string_view s) {
    TAxisDateLabel out;
    // Splits at the first dash only. "2020-01-05" gives "2020" and "01-05"; the Chinese interface
    // puts "01-05" on the first line, the other one "2020".
    std::size_t dash = s.find('-');
    if (dash == std::string_view::npos) {
        out.Line1 = platform::text::truncateCp936(s, 20);
        return out;
    }
    std::string before = platform::text::truncateCp936(s.substr(0, dash), 20);
    std::string after = platform::text::truncateCp936(s.substr(dash + 1), 20);
    out.LineCount = 2;
    if (IsChineseUI()) {
        out.Line1 = after;
        out.Line2 = before;
    } else {
        out.Line1 = before;
        out.Line2 = after;
    }
    return out;
}

// Checks the part after the last separator, so folder names are not examined and an empty name
// passes.
bool IsValidFileName(std::string_view path) {
    return fileNamePart(path).find_first_of(kForbiddenFileNameChars) == std::string_view::npos;
}

// Pass a bare name, not a path: separators are dropped too, turning "a/b" into "ab".
std::string RemoveInvalidFileNameChars(std::string_view s) {
    std::string out;
    for (char c : s)
        if (kForbiddenFileNameChars.find(c) == std::string_view::npos)
            out += c;
    return out;
}

// Expects ext with its dot, since the old extension is replaced dot included. The name also comes
// back trimmed, while a blank one is left untouched.
void ChangeFileExtension(std::string& name, std::string_view ext) {
    std::string t = trimmed(name);
    if (t.empty())
        return;
    std::string_view old = extensionOf(t);
    if (old.empty()) {
        t.append(ext);
    } else {
        std::size_t at = t.find(old);
        t.replace(at, old.size(), ext);
    }
    name = std::move(t);
}

std::string ExtractFileBaseName(std::string_view path) {
    std::string name(fileNamePart(path));
    std::string ext(extensionOf(name));
    // An empty search text is found at every call, so the loop below would not end without this
    // return.
    if (ext.empty())
        return name;
    for (std::size_t at; (at = name.find(ext)) != std::string::npos;)
        name.erase(at, ext.size());
    return name;
}

// The caption is both input and output: its old text ends up between the prefix and the file's
// base name, so a second call on the result adds another prefix.
void MakeTemplateNameCaption(std::string_view path, std::string& caption) {
    std::string name(fileNamePart(path));
    std::string ext(extensionOf(name));
    if (!ext.empty())
        name.erase(name.find(ext), ext.size());
    std::string out = "[";
    out += SelectTextByLanguage("模板名称", "Template Name");
    out += "]:";
    out += caption;
    out += name;
    caption = std::move(out);
}

// Leaves folders alone and reports no failure; a caller that needs the file gone must check for
// itself.
void DeleteFileIfExists(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        std::filesystem::remove(path, ec);
}

// Errors are swallowed, so a failure midway can leave part of the tree behind.
void DeleteFolderTree(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

int GetDecimalCount(double x) {
    const double fraction = x > 1 ? x - std::trunc(x) : x;
    if (fraction == 0 || fraction >= 1 || std::isnan(x))
        return 0;
    int count = 0;
    double rest = x;
    // A double holds at most 53 fraction bits, so the rest runs out well before the cap.
    while (rest > 1e-11 && count < 400) {
        const double shifted = rest * 10;
        // The small nudge absorbs binary rounding. For 2.3 the fraction times ten is
        // 2.999999999999998; nudged, it truncates to 3, the rest falls below the limit and the
        // count is 1. Without it the rest would be nearly 1 and counting would go on.
        rest = shifted - std::trunc(shifted + 1e-9);
        ++count;
    }
    return count;
}

double RoundToSignificant(double x) {
    if (x == 0 || !std::isfinite(x))
        return x;
    // Tries ever more decimals and takes the first result within 1 percent of x: 123.4 gives 123,
    // 1.234 gives 1.23 and 0.0123 stays 0.0123. The finiteness check skips powers that overflow at
    // high k.
    for (int k = 0; k <= 330; ++k) {
        const double scale = std::pow(10.0, k);
        const double rounded = std::round(x * scale) / scale;
        if (std::isfinite(rounded) && std::fabs((x - rounded) / x) <= 0.01)
            return rounded;
    }
    return x;
}

std::optional<double> KovraParseNumber(std::string_view AText) { return platform::text::parseDecimal(AText); }

bool KovraParseNumber(std::string_view AText, double& AValue) {
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (v)
        AValue = *v;
    return v.has_value();
}

// Infinities fail the magnitude limit, so only finite values up to 1e30 in size pass.
bool IsValidNumber(double x) { return !std::isnan(x) && std::fabs(x) <= 1e30; }

std::string BoolToFlagText(bool b) { return b ? "1" : "0"; }

std::string MakeActionParam(int n) { return "action=" + std::to_string(n); }

namespace {

// Writes the lowest byte first by shifting, so the layout does not depend on the machine's byte
// order.
void putInt32(std::string& stream, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        stream += static_cast<char>((u >> (8 * k)) & 0xFF);
}

}  // namespace

void WriteAnsiStringToStream(std::string_view s, std::string& stream) {
    putInt32(stream, static_cast<std::int32_t>(s.size()));
    stream.append(s);
}

std::string ReadAnsiStringFromStream(std::string_view stream, std::size_t& at) {
    // The position is compared first, because the unsigned subtraction would wrap for one past the
    // end.
    if (at > stream.size() || stream.size() - at < 4)
        throw EReadError("Stream read error");
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(stream[at + k])) << (8 * k);
    at += 4;
    const auto len = static_cast<std::int32_t>(u);
    // A zero or negative length reads as an empty text, with the position just behind the prefix.
    if (len <= 0)
        return {};
    if (stream.size() - at < static_cast<std::size_t>(len))
        throw EReadError("Stream read error");
    std::string out(stream.substr(at, static_cast<std::size_t>(len)));
    at += static_cast<std::size_t>(len);
    return out;
}

// The prefix counts only the bytes kept: a text with a zero byte after "ab" is stored with length
// 2.
void WriteAnsiStringToMemStream(std::string& stream, std::string_view s) {
    WriteAnsiStringToStream(s.substr(0, std::min(s.find('\0'), s.size())), stream);
}

void SplitAnsiText(std::string_view s, char sep, TAnsiStringList* list) {
    if (!list)
        return;
    // The list is emptied before s is read, so s must not point into the list's own texts.
    list->Clear();
    std::size_t from = 0;
    while (from <= s.size()) {
        std::size_t to = s.find(sep, from);
        if (to == std::string_view::npos)
            to = s.size();
        // Skips empty pieces, so "a,,b" yields two items and positions between separators are not
        // preserved.
        if (to > from)
            list->Add(s.substr(from, to - from));
        from = to + 1;
    }
}

// An empty function removes the notifier; messages are then answered with kMsgOk.
void SetMessageNotifier(TMessageNotifier ANotifier) {
    std::lock_guard lock(g_notifierLock);
    g_notifier = std::move(ANotifier);
}

namespace {

int notify(const std::string& text, const std::string& caption, int flags) {
    TMessageNotifier show;
    {
        // Copies the callback and releases the lock before calling it. The box may stay open for
        // long, and the callback may itself show a message or install another notifier, which
        // would lock this mutex again.
        std::lock_guard lock(g_notifierLock);
        show = g_notifier;
    }
    // Without a notifier even a Yes/No question gets kMsgOk, which is neither kMsgYes nor kMsgNo.
    return show ? show(text, caption, flags) : kMsgOk;
}

}  // namespace

int ShowLanguageMessageBoxEx(std::string_view textCn, std::string_view textEn, std::string_view captionCn, int flags,
                             std::string_view captionEn) {
    // While the bond interest database is current, its own title replaces the caller's caption in
    // both languages.
    const bool bond = CurrentDatabaseId() == kBondInterestDatabaseId;
    if (IsChineseUI())
        return notify(std::string(textCn), bond ? "利率走势分析(QX)" : std::string(captionCn), flags);
    return notify(std::string(textEn), bond ? "Bond Interest Analysis" : std::string(captionEn), flags);
}

int ShowLanguageMessageBox(std::string_view textCn, std::string_view textEn, std::string_view caption, int flags) {
    return ShowLanguageMessageBoxEx(textCn, textEn, caption, flags, caption);
}

bool CheckExcelTextLength(std::string_view s) {
    if (platform::text::cp936Length(s) <= 32768)
        return true;
    ShowLanguageMessageBoxEx("超过Excel支持的最大数量", "Exceed the allowed limination supported!", "经济数据库(Kovra)",
                             miInformation, "Economic Database(Kovra)");
    return false;
}

// Accepts both names whatever the interface language; the match is exact, case and blanks
// included.
bool IsChinaBondSource(std::string_view s) { return s == "中国债券信息网" || s == "China Bond"; }

std::string GetSourceCaption() { return SelectTextByLanguage("数据来源:Zelm资讯", "Source:Zelm"); }

std::string GetSourceCaptionChinaBond() {
    return SelectTextByLanguage("数据来源:Zelm资讯 中国债券信息网", "Source:Zelm ChinaBond");
}

}  // namespace kovra
