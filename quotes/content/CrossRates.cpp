/*
 * Loads the currency and pair files and supplies the arithmetic and small state rules behind the
 * cross-rate table. Both loaders walk the root's child elements with one running record, so an
 * attribute left out inherits the value from the element before. The rate, price-kind and
 * column-width functions keep no state, while a RateCell carries its own flash count from one
 * paint to the next.
 */
#include "quotes/content/CrossRates.h"

#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "widgets/UGraphicsUtil.h"

#include <pugixml.hpp>

#include <algorithm>

namespace quotes::content {

namespace text = platform::text;

namespace {

// Matches the name in any ASCII case. A null result means the attribute is absent, while an empty
// attribute gives "" and so overwrites an inherited value. The pointer belongs to the document and
// is valid only as long as that is.
const char* FindAttr(const pugi::xml_node& n, std::string_view name) {
    for (const pugi::xml_attribute& a : n.attributes())
        if (text::asciiEqualNoCase(a.name(), name))
            return a.value();
    return nullptr;
}

bool Load(const std::filesystem::path& file, pugi::xml_document& doc) {
    std::error_code ec;
    // The error-code overload keeps a missing or unreadable path from throwing; it simply counts
    // as not loaded.
    return std::filesystem::is_regular_file(file, ec) &&
           platform::xml::loadXmlFile(doc, file, nullptr, pugi::parse_default);
}

}  // namespace

std::vector<TCrossCurrency> LoadCountries(const std::filesystem::path& file) {
    std::vector<TCrossCurrency> list;
    pugi::xml_document doc;
    if (!Load(file, doc))
        return list;
    TCrossCurrency current;
    for (const pugi::xml_node& n : doc.document_element().children()) {
        // Without this test a text or other non-element node would add a second copy of the
        // running record.
        if (n.type() != pugi::node_element)
            continue;
        if (const char* v = FindAttr(n, "NAME"))
            current.Name = v;
        if (const char* v = FindAttr(n, "ICONNAME"))
            current.IconName = v;
        list.push_back(current);
    }
    return list;
}

bool LoadCurrencyPairs(const std::filesystem::path& file, std::map<std::string, TDicCurrentcy>& pairs,
                       std::vector<std::string>& codes) {
    pugi::xml_document doc;
    if (!Load(file, doc))
        return false;
    TDicCurrentcy current;
    // Inserts at the sorted position and skips a code already there, so a security used by several
    // pairs is requested once. This relies on codes being sorted, or empty, on entry.
    const auto addCode = [&](const std::string& code) {
        const auto it = std::lower_bound(codes.begin(), codes.end(), code);
        if (it == codes.end() || *it != code)
            codes.insert(it, code);
    };
    for (const pugi::xml_node& n : doc.document_element().children()) {
        if (n.type() != pugi::node_element)
            continue;
        if (const char* v = FindAttr(n, "caption"))
            current.Caption = v;
        if (const char* v = FindAttr(n, "maincurrency"))
            current.MainCurrency = v;
        if (const char* v = FindAttr(n, "subcurrency"))
            current.SubCurrency = v;
        // Text that is no number gives 0 rather than the inherited value, and rule 0 yields no
        // rate.
        if (const char* v = FindAttr(n, "exchangerule"))
            current.ExchangeRule = text::parseInt32(v).value_or(0);
        if (const char* v = FindAttr(n, "unitfactor"))
            current.UnitFactor = text::parseInt32(v).value_or(0);
        // Captions are the table's keys: the first of a caption stays.
        pairs.emplace(current.Caption, current);
        addCode(current.MainCurrency);
        addCode(current.SubCurrency);
    }
    return true;
}

// All four prices must be nonzero, even for rules 1 and -1, which use only M; this also guards the
// divisions. Each negative rule is the reciprocal of its positive one. With M = 1.25 and S = 150,
// rule 3 gives 150 / 1.25 = 120 and rule -3 gives 1.25 / 150.
std::optional<std::pair<double, double>> CalcCrossRate(int rule, double M, double Mp, double S, double Sp) {
    if (S == 0 || M == 0 || Mp == 0 || Sp == 0)
        return std::nullopt;
    switch (rule) {
        case 1:
            return std::pair{M, Mp};
        case -1:
            return std::pair{1 / M, 1 / Mp};
        case 2:
            return std::pair{1 / (M * S), 1 / (Mp * Sp)};
        case -2:
            return std::pair{M * S, Mp * Sp};
        case 3:
            return std::pair{S / M, Sp / Mp};
        case -3:
            return std::pair{M / S, Mp / Sp};
        default:
            return std::nullopt;
    }
}

std::optional<PriceKind> PriceKindOfTag(int tag) {
    switch (tag) {
        case 3:
            return PriceKind{"中间价", "NewPrice"};
        case 11:
            return PriceKind{"买价", "BidPrice1"};
        case 21:
            return PriceKind{"卖价", "AskPrice1"};
        default:
            return std::nullopt;
    }
}

bool RateCell::SetText(const std::string& t) {
    // An equal text returns before touching flash, so repeated updates neither restart nor cut
    // short a running flash. The first text of an empty cell counts as a change.
    if (t == text)
        return false;
    text = t;
    flash = 2;
    return true;
}

int RateCell::TakeFlash() {
    if (flash <= 0)
        return -1;
    // Returns the count before lowering it: after a change the calls give 2, 1 and then -1.
    return flash--;
}

// The extra 1 is the caption column, which also keeps the divisor above zero for an empty list.
// With one currency a grid of 101 gives 50.5, rounded to 50, and one of 103 gives 51.5, rounded to
// 52, so the columns together may miss or exceed the grid by a few pixels.
int CrossColumnWidth(int gridWidth, int currencies) {
    return widgets::RoundEven(static_cast<double>(gridWidth) / (currencies + 1));
}

}  // namespace quotes::content
