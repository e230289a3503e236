/*
 * Keeps a list of sector names with its size limit and moves both between memory and one text
 * file. The file name has to be set first, since Load and Save return false without it. AddSector
 * changes only the memory; the file follows when Save is called.
 */
#include "quotedata/HQUserHistoryRecord.h"

#include <algorithm>
#include <system_error>

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace quotedata {
namespace {

constexpr std::size_t kMaxHistoryFile = std::size_t{1} << 20;

// The text of the file by its byte-order mark; code page 936 without one.
std::string DecodeText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    const bool le = bytes.substr(0, 2) == "\xFF\xFE";
    const bool be = bytes.substr(0, 2) == "\xFE\xFF";
    if (!le && !be)
        return platform::text::cp936ToUtf8(bytes);
    std::u16string wide;
    // Starts behind the mark; an odd last byte is dropped, so 5 bytes give one character.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Without the unsigned cast, a byte from 0x80 up could turn negative and spoil the
        // combined value.
        const auto lo = static_cast<unsigned char>(bytes[i + (le ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (le ? 1 : 0)]);
        wide += static_cast<char16_t>(lo | (hi << 8));
    }
    return platform::text::utf16ToUtf8(wide);
}

std::string EncodeUtf16LE(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t c : platform::text::utf8ToUtf16(utf8)) {
        // Low byte first, to match the mark: U+6D66 is written as 66 6D.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

}  // namespace

bool THQUserHistoryRecord::Load() {
    std::error_code ec;
    if (FConfigFileName.empty() || !fs::exists(FConfigFileName, ec))
        return false;
    const auto bytes = platform::file::readFile(FConfigFileName, kMaxHistoryFile);
    const std::vector<std::string> lines = platform::text::splitLines(bytes ? DecodeText(*bytes) : std::string());
    if (lines.empty())
        return true;
    // The first line is taken as the limit whatever its key, and never as a sector; without "="
    // the limit is 5.
    const auto eq = lines[0].find('=');
    const std::string value = eq == std::string::npos ? std::string() : lines[0].substr(eq + 1);
    iSavedDayes = value.empty() ? 5 : platform::text::parseInt32(value).value_or(5);
    // Nothing is cleared first, so a second Load adds the file's sectors again.
    m_lstHistorySectors.insert(m_lstHistorySectors.end(), lines.begin() + 1, lines.end());
    return true;
}

bool THQUserHistoryRecord::Save() {
    if (FConfigFileName.empty())
        return false;
    std::string text = "UserRecordCount=" + std::to_string(iSavedDayes) + "\r\n";
    for (const std::string& s : m_lstHistorySectors)
        text += s + "\r\n";
    try {
        platform::file::writeFileAtomic(FConfigFileName, {EncodeUtf16LE(text)});
        return true;
    } catch (const std::exception& e) {
        LogQuoteError(std::string("sector history not saved: ") + e.what());
        return false;
    }
}

void THQUserHistoryRecord::GetHistorySector(std::vector<std::string>& lstSectors) { lstSectors = m_lstHistorySectors; }

void THQUserHistoryRecord::AddSector(const std::string& strSectName) {
    std::erase_if(m_lstHistorySectors,
                  [&](const std::string& s) { return platform::text::asciiEqualNoCase(s, strSectName); });
    // The size is compared as a signed number so that a negative limit works. With limit 3 and A,
    // B, C, adding D gives D, A, B; adding b gives b, A, C, as B has already made room. At most
    // one entry goes, so a longer loaded list is not cut down to the limit.
    if (static_cast<std::int64_t>(m_lstHistorySectors.size()) >= iSavedDayes && !m_lstHistorySectors.empty())
        m_lstHistorySectors.pop_back();
    m_lstHistorySectors.insert(m_lstHistorySectors.begin(), strSectName);
}

}  // namespace quotedata
