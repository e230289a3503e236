#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "news/uZrFinaInfoTypes.h"

namespace news {

// The catalogue of every field an information list can show, each with its
// column style, read once from the display configuration. A user's column
// choice is a list of pointers into it.
class TZrFinaView {
public:
    // Null is ignored.
    void AddField(std::unique_ptr<TZrFinaInfoField> AField);
    void AddStyle(std::unique_ptr<TZrFinaInfoStyle> AStyle);

    std::int32_t FieldCount() const { return static_cast<std::int32_t>(FFields.size()); }
    std::int32_t StyleCount() const { return static_cast<std::int32_t>(FStyles.size()); }
    // Null outside 0 to count - 1.
    PZrFinaInfoField Field(std::int32_t AIndex) const;
    PZrFinaInfoStyle Style(std::int32_t AIndex) const;
    // The first style of the field; null when none.
    PZrFinaInfoStyle GetStyleByFieldID(std::int32_t AFieldID) const;
    // Case ignored; the first match, null when none.
    PZrFinaInfoField FindFieldByDisplayName(std::string_view AText) const;
    PZrFinaInfoField FindFieldByID(std::int32_t AID) const;

private:
    std::vector<std::unique_ptr<TZrFinaInfoField>> FFields;
    std::vector<std::unique_ptr<TZrFinaInfoStyle>> FStyles;
};

// The one look of the information grids; the style reader takes its
// defaults from it. Colours are 0x00BBGGRR.
struct TZrFinaGridTheme {
    std::uint32_t FEvenRowColor;
    std::uint32_t FOddRowColor;
    std::int32_t FDefaultRowHeight;
    std::uint32_t FGridColor;
    std::uint32_t FLineColor;
    std::uint32_t FFixedColor;  // a system colour: 0x80000000 + index
    std::uint32_t FFixedLineColor;
    std::uint32_t FSelectFontColor;
    std::uint32_t FSelectColor;
    std::int32_t FFontSize;
    std::uint32_t FFontColor;
    const char* FFontName;
};
inline constexpr TZrFinaGridTheme kFinaGridTheme{0xDCFCF5, 0xDCFCF5, 21,       0xDCFCF5, 0xC0C0C0, 0x8000000F,
                                                 0xC0C0C0, 0xFFFFFF, 0xDEA596, 8,        0x000000, "Tahoma"};

}  // namespace news
