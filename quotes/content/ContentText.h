#pragma once

// The text steps of a content layout: macro collection and replacement,
// value texts of quote fields, the PE-year label and the style font.

#include "platform/gfx/Objects.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::content {

// What a content layout reads from one security.
class IContentValues {
public:
    virtual ~IContentValues() = default;
    virtual std::string StockCode() const = 0;
    virtual std::string StockName() const = 0;
    virtual std::string StockType() const { return {}; }
    // The security has a global real-time item.
    virtual bool HasItem() const = 0;
    // Its real-time data reports a positive intraday length.
    virtual bool HasIntraday() const = 0;
    // The item's number under a field or expression name (0 when absent).
    virtual double Number(const std::string& name) const = 0;
    // The column format of the security's type for the name applied to v;
    // nullopt when the type has none.
    virtual std::optional<std::string> ColumnFormat(const std::string& name, double v) const = 0;
    // The column format's colour for v of the name (against its compared
    // field, or its default colour); nullopt when the type has no format.
    virtual std::optional<gfx::Color> ColumnColor(const std::string&, double) const { return std::nullopt; }
    // The column format's colour for v against a given value.
    virtual std::optional<gfx::Color> ColumnColorAgainst(const std::string&, double, double) const {
        return std::nullopt;
    }
    // The item ids a field or expression name needs beyond its dictionary
    // id: an expression's items for the security's quote type, and the
    // compared field of its column format. None by default.
    virtual std::vector<std::int32_t> ItemIDs(const std::string& name) const {
        (void)name;
        return {};
    }
    // The fund company of an id ("MANAGEMENTCOMPANY").
    virtual std::string FundCompany(int id) const = 0;
    // The year of the server's current date.
    virtual int CurrentYear() const = 0;
};

// "{$name}" macros of a text in order (duplicates kept): the names into
// vars, the full macro texts into exps. An unterminated "{$" stays literal.
void ParseMacros(std::string_view text, std::vector<std::string>& vars, std::vector<std::string>& exps);
// The name of the first complete macro, or the text unchanged.
std::string GetMacroName(std::string_view text);
// Every occurrence of `what` replaced by `with`, letters compared in ASCII
// upper case.
std::string ReplaceNoCase(std::string_view text, std::string_view what, std::string_view with);
// The PE year label: param "0" the last reported year with "A", "1" the
// estimated year with "E", v the two-digit year of the last annual report.
std::string GetPEYear(std::string_view param, double v, int currentYear);
// A format text of the layout applied to v. Only a format with exactly one
// floating conversion is used; any other gives the plain value (logged once
// per text), so a document's text can never pick what the formatter reads.
std::string FormatValue(std::string_view formatText, double v);
// The style's font: -MulDiv(size, dpi, 72) high, weight 700 for "BOLD",
// underline for "UNDERLINE", italic for "ITALIC" (the whole word, any case).
gfx::Font StyleFont(const std::string& face, int points, std::string_view styleWord, int dpi = 96);
// "showzero"/"zeroisnull": empty gives the default, otherwise true only
// for "true" in any case.
bool ReadFlag(std::string_view attr, bool emptyDefault);

// One template text with its macros and the caption after replacement.
struct TGPContentText {
    std::string FText;
    std::vector<std::string> FVarList;
    std::vector<std::string> FExpList;
    std::string FCaption;
    std::string FFormatText;
    bool FShowZero = true;
    bool FZeroIsNull = false;

    // The text with "#13"/"#10" turned into line breaks and its macros collected.
    void SetText(std::string_view text);
    // The text with every macro replaced by the security's value text.
    std::string CalcText(const IContentValues* sec) const;
    void OnDataUpdate(const IContentValues* sec) { FCaption = CalcText(sec); }

private:
    std::string ValueText(const std::string& name, const IContentValues& sec) const;
};

}  // namespace quotes::content
