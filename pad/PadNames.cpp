/*
 * Cuts list texts and links into parts and decides which names may become folders on disk.
 * DecodeFPLink cuts twice with SplitPadList, first at ":" and then at "_", while
 * SplitComponentNameID makes its own single cut and puts the name part through IsValidPadName.
 * Nothing here keeps state between calls.
 */
#include "pad/PadNames.h"

#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace pad {

// With ":" as separator, "a: 'b:c' :d" gives "a", "'b:c' " and "d". A mark that is never closed
// takes the rest of the text, line breaks included, into its piece.
std::vector<std::string> SplitPadList(std::string_view AText, char ASeparator) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    const std::size_t n = AText.size();
    while (i < n) {
        while (i < n && (AText[i] == ' ' || AText[i] == '\r' || AText[i] == '\n'))
            ++i;
        std::string piece;
        while (i < n && AText[i] != ASeparator && AText[i] != '\r' && AText[i] != '\n') {
            const char c = AText[i++];
            piece += c;
            if (c == '\'' || c == '"') {
                while (i < n && AText[i] != c)
                    piece += AText[i++];
                if (i < n)
                    piece += AText[i++];
            }
        }
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        ++i;  // the separator, CR or LF
    }
    return pieces;
}

bool DecodeFPLink(std::string_view ALink, TFreePadInfo& AInfo) {
    const std::vector<std::string> parts = SplitPadList(ALink, ':');
    if (parts.size() < 2)
        return false;
    AInfo.ViewName = parts[0];
    AInfo.PageName = parts[1];
    if (parts.size() != 3)
        return true;
    const std::vector<std::string> comp = SplitPadList(parts[2], '_');
    if (comp.size() != 2)
        return false;
    AInfo.FrameName = comp[0];
    AInfo.GUID = comp[1];
    return true;
}

bool IsValidPadName(std::string_view AName) {
    if (AName.empty() || platform::text::utf16Length(AName) > kMaxPadNameLength)
        return false;
    if (AName.find_first_not_of('.') == std::string_view::npos)
        return false;
    // Read as unsigned char, because the bytes of a UTF-8 name above 0x7F would be negative in a
    // signed char and fail the test as control characters.
    for (const unsigned char c : AName)
        if (c < 0x20 || c == 0x7F)
            return false;
    return quotedata::IsLegalFileName(AName);
}

bool SplitComponentNameID(std::string_view AText, std::string& AName, std::string& AID) {
    // "Chart_3_a" splits into "Chart" and "3_a".
    const std::size_t p = AText.find('_');
    if (p == std::string_view::npos || p + 1 >= AText.size())
        return false;
    const std::string_view name = AText.substr(0, p);
    const std::string_view id = AText.substr(p + 1);
    // The id may hold further "_" (kept whole), so only the name is held to
    // the full folder-name rule; the id must still be one plain folder part.
    if (!IsValidComponentPart(name) || id.find_first_not_of('.') == std::string_view::npos ||
        id.find("..") != std::string_view::npos)
        return false;
    for (const unsigned char c : id)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    // Written only after every test has passed, so on false the caller's strings are unchanged.
    AName = name;
    AID = id;
    return true;
}

bool IsInsideFolder(const fs::path& APath, const fs::path& ARoot) {
    std::error_code ec;
    const fs::path p = fs::absolute(APath, ec).lexically_normal();
    const fs::path r = fs::absolute(ARoot, ec).lexically_normal();
    if (ec)
        return false;
    // Compared part by part: "/v/ab" against "/v/a" gives "../ab" and is refused, where a plain
    // prefix test would accept it. Links are not resolved.
    const fs::path rel = p.lexically_relative(r);
    if (rel.empty() || rel == ".")
        return false;
    for (const fs::path& part : rel)
        if (part == "..")
            return false;
    return true;
}

}  // namespace pad
