/*
 * Implements the fixed-size code cell: UTF-8 conversion in and out of its UTF-16 arrays, clearing,
 * and comparison guided by its flags. Setting a text leaves the flags alone, so a caller must also
 * set the matching bit for the text to count in Equal.
 */
#include "quotedata/UFreePadIntf.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Text.h"

namespace quotedata {
namespace {

std::string Read(const char16_t (&AField)[kCodeDataChars]) {
    // Without a zero in the field, the search stops at the array's end and all 51 units are taken.
    const char16_t* end = std::find(AField, AField + kCodeDataChars, u'\0');
    return platform::text::utf16ToUtf8(std::u16string_view(AField, static_cast<std::size_t>(end - AField)));
}

void Write(char16_t (&AField)[kCodeDataChars], std::string_view AText) {
    const std::u16string wide = platform::text::utf8ToUtf16(AText);
    // 50 units still fit with the terminator, 51 do not. Units after the new terminator keep their
    // old content.
    if (wide.size() >= kCodeDataChars)
        return;
    std::copy(wide.begin(), wide.end(), AField);
    AField[wide.size()] = u'\0';
}

// Stops at the first shared zero, because leftovers of a longer earlier text may differ behind it.
bool SameText(const char16_t (&a)[kCodeDataChars], const char16_t (&b)[kCodeDataChars]) {
    for (std::size_t i = 0; i < kCodeDataChars; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == u'\0')
            return true;
    }
    return true;
}

}  // namespace

std::string CodeData::GetZelmCode() const { return Read(FZelmCode); }
std::string CodeData::GetSectorName() const { return Read(FSectorName); }
void CodeData::SetZelmCode(std::string_view AText) { Write(FZelmCode, AText); }
void CodeData::SetSectorName(std::string_view AText) { Write(FSectorName, AText); }

void CodeData::Clear() { std::memset(this, 0, sizeof *this); }

bool Equal(const CodeData& a, const CodeData& b) {
    if (a.t != b.t || a.t == 0)
        return false;
    // With flags 1 only the codes are compared, and differing sector names do not matter.
    if ((a.t & 1) && !SameText(a.FZelmCode, b.FZelmCode))
        return false;
    if ((a.t & 2) && !SameText(a.FSectorName, b.FSectorName))
        return false;
    return true;
}

bool NotEqual(const CodeData& a, const CodeData& b) { return !Equal(a, b); }

// CodeData has no default member values, so it is zeroed here.
TComponentsLayoutInfo::TComponentsLayoutInfo() { FCodeData.Clear(); }

}  // namespace quotedata
