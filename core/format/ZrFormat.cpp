/*
 * Turns numbers, argument lists and date-times into text. Numbers take one route: toDecimal yields
 * up to 15 significant decimal digits, roundDigits or roundDecimals rounds them half away from
 * zero, and the caller lays them out by pattern, decimal places or significant digits. Format
 * reads a % template and passes floating-point arguments to these same functions. Date-times count
 * days from 1899-12-30 with the time as a fraction; split separates the two for both decoding and
 * printing. Only constant tables and default settings outlive a call, so the functions can be
 * called in whatever order.
 */
#include "core/format/ZrFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/contracts/ZrExceptions.h"

namespace core::format {
namespace {

// Fifteen decimal digits survive a trip through a double, and stopping there hides binary noise:
// 0.1 + 0.2 gives the single digit 3, not 0.30000000000000004.
constexpr int kSignificant = 15;

// A decimal value: 0.d1d2d3... x 10^exp (digits without trailing zeros;
// empty for zero).
struct Decimal {
    // Taken from the sign bit, so it is set for -0.0 as well. Code that prints a minus must also
    // check that digits are left.
    bool negative = false;
    std::string digits;
    int exp = 0;
};

// The value must be finite; callers deal with NAN and INF first. 1234.5 is written as
// 1.23450000000000e+03 and becomes digits "12345" with exp 4, and 0.05 becomes "5" with exp -1.
Decimal toDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    if (v == 0)
        return d;
    // "d.dddddddddddddde+XX", correctly rounded as printf's, several times
    // faster; read in place, the digits fit the string's own buffer.
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, kSignificant - 1);
    const char* e = std::find(buf, written.ptr, 'e');
    const char* last = e;
    // Stops behind the point, so the leading digit stays even when all the others are zeros.
    while (last > buf + 2 && last[-1] == '0')
        --last;
    d.digits.push_back(buf[0]);
    if (last > buf + 2)
        d.digits.append(buf + 2, static_cast<std::size_t>(last - (buf + 2)));
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    const char* x = e + 1;
    if (x < written.ptr && *x == '+')
        ++x;
    std::from_chars(x, written.ptr, d.exp);
    // The text has one digit before its point, while Decimal has none, hence one power of ten
    // more.
    d.exp += 1;
    return d;
}

// Rounds half away from zero so that `keep` digits remain (keep may be <= 0).
void roundDigits(Decimal& d, int keep) {
    // The first digit lies at least one place right of the rounding place, so the value is below
    // half a unit and becomes zero. With 0.05 and no decimals keep is -1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    // With keep 0 the first digit alone decides: 0.6 becomes 1, 0.4 becomes empty.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // The carry ran through every kept digit, or none was kept. "996" at keep 2 turns into
        // "00", gets a 1 in front and a higher exp, and is then trimmed to "1".
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        } else {
            ++d.digits[i];
        }
    }
    // Restores the rule that digits have no trailing zeros, which also makes an empty string the
    // one form of zero.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// Rounds to `decimals` places after the point.
void roundDecimals(Decimal& d, int decimals) {
    if (d.digits.empty())
        return;
    // exp digits stand before the point, so exp + decimals digits remain. 1.005 has digits "1005"
    // and exp 1; at two decimals the 5 is dropped and rounds up to 1.01, although the double
    // itself lies slightly below 1.005.
    roundDigits(d, d.exp + decimals);
    if (d.digits.empty())
        d.exp = 0;
}

// Returns an empty string for values below 1; callers add the zeros they need. Digits "12" with
// exp 4 are filled up to "1200".
std::string intDigits(const Decimal& d) {
    if (d.digits.empty() || d.exp <= 0)
        return {};
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.exp));
    s.append(d.exp - s.size(), '0');
    return s;
}

std::string fracDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        // A negative index means zeros between the point and the first digit: 0.05 has exp -1, so
        // two places give '0' and then '5'.
        int idx = d.exp + i;
        s += (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[idx] : '0';
    }
    return s;
}

std::string withThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        // A comma follows when the number of digits still to come is a multiple of three:
        // "1234567" gives "1,234,567".
        std::size_t left = digits.size() - i - 1;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out;
}

std::string specialText(double v) {
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// Splits a pattern into its sections at ';' outside quotes.
std::vector<std::string> sections(std::string_view p) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : p) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

struct Token {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    std::string text;  // literal text; for Digit "0" or "#"; for Exponent "E+" etc.
    int expDigits = 0;
};

// A comma before the point yields no token; it only switches on the separators for the whole
// number. Commas after the point are dropped, and a second point is a literal. An E without a sign
// behind it is a literal too.
std::vector<Token> tokenize(const std::string& s, bool& thousands) {
    std::vector<Token> t;
    bool pointSeen = false;
    thousands = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            std::size_t e = s.find(c, i + 1);
            if (e == std::string::npos)
                e = s.size();
            t.push_back({Token::Literal, s.substr(i + 1, e - i - 1)});
            i = e;
        } else if (c == '0' || c == '#') {
            t.push_back({Token::Digit, std::string(1, c)});
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            t.push_back({Token::Point, "."});
        } else if (c == ',') {
            if (!pointSeen)
                thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            // The token keeps the letter and the sign; the zeros after them give the least number
            // of exponent digits, two for "E+00".
            Token e{Token::Exponent, s.substr(i, 2)};
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++e.expDigits;
                ++i;
            }
            // The scan stopped on the first character after the exponent, and the loop will step
            // forward once more.
            --i;
            t.push_back(e);
        } else {
            t.push_back({Token::Literal, std::string(1, c)});
        }
    }
    return t;
}

// Works in three steps: count the placeholders, round and split the value to fit them, then walk
// the tokens again and fill them in. The value comes without its sign; withSign puts a minus in
// front of everything, so "$0" with -5 gives "-$5".
std::string formatSection(const std::string& section, double absValue, bool withSign) {
    bool thousands = false;
    std::vector<Token> tokens = tokenize(section, thousands);
    int intSlots = 0, intZeroFrom = -1, fracMax = 0, fracZeros = 0;
    bool afterPoint = false;
    const Token* expTok = nullptr;
    for (const auto& t : tokens) {
        if (t.kind == Token::Exponent) {
            expTok = &t;
            break;
        }
        if (t.kind == Token::Point)
            afterPoint = true;
        if (t.kind != Token::Digit)
            continue;
        if (!afterPoint) {
            // Each integer place from the first "0" rightwards must show a digit: "#,##0" has four
            // places and needs one digit, "0##" needs three.
            if (t.text == "0" && intZeroFrom < 0)
                intZeroFrom = intSlots;
            ++intSlots;
        } else {
            // fracMax is where rounding happens, fracZeros the last place that must be shown.
            // "0.0#" gives 2 and 1, so 1.5 prints as "1.5" and 1.25 as "1.25".
            ++fracMax;
            if (t.text == "0")
                fracZeros = fracMax;
        }
    }
    int minInt = intZeroFrom < 0 ? 0 : intSlots - intZeroFrom;

    Decimal d = toDecimal(absValue);
    int exponent = 0;
    std::string intPart, fracPart;
    if (expTok) {
        int sig = std::max(intSlots, 1) + fracMax;
        // Rounding comes before the exponent is taken, because a carry can raise it. 9.996 under
        // "0.00E+00" keeps three digits, becomes "1" with exp 2, and prints as "1.00E+01".
        roundDigits(d, sig);
        int lead = std::max(intSlots, 1);
        // Zero has no digits and keeps exponent 0.
        if (!d.digits.empty()) {
            exponent = d.exp - lead;
            d.exp = lead;
        }
    } else {
        roundDecimals(d, fracMax);
    }
    intPart = intDigits(d);
    if (static_cast<int>(intPart.size()) < minInt)
        intPart.insert(0, minInt - intPart.size(), '0');
    fracPart = fracDigits(d, fracMax);
    // Drops optional zeros only down to the last place that the pattern demands.
    while (static_cast<int>(fracPart.size()) > fracZeros && fracPart.back() == '0')
        fracPart.pop_back();

    // Integer digits fill the integer placeholders from the right; the first
    // one takes what is left over.
    std::vector<std::string> slotText(intSlots);
    {
        int pos = static_cast<int>(intPart.size());
        // Literals may stand between the placeholders, so each gets its own piece of text. 12345
        // under "00-00" fills them with "12", "3", "4" and "5" and prints "123-45".
        for (int slot = intSlots - 1; slot >= 0; --slot) {
            int take = slot == 0 ? pos : std::min(pos, 1);
            slotText[slot] = intPart.substr(pos - take, take);
            pos -= take;
        }
    }
    if (thousands) {
        // Separators follow the digits' places in the whole number.
        std::string sep = withThousands(intPart);
        int idx = 0;
        // idx runs on through all slots. A comma joins the digit that follows it: 1234567 under
        // "#,##0" has the slots "1234", "5", "6", "7", which become "1,234", ",5", "6", "7".
        for (auto& st : slotText) {
            std::string out;
            for (char c : st) {
                (void)c;
                while (sep[idx] == ',')
                    out += sep[idx++];
                out += sep[idx++];
            }
            st = out;
        }
    }

    std::string out;
    if (withSign)
        out += '-';
    int intSlot = 0, fracSlot = 0;
    afterPoint = false;
    for (const auto& t : tokens) {
        switch (t.kind) {
            case Token::Literal:
                out += t.text;
                break;
            case Token::Point:
                afterPoint = true;
                // No point without decimals: 5 under "0.##" prints as "5".
                if (!fracPart.empty())
                    out += '.';
                break;
            case Token::Digit:
                if (!afterPoint) {
                    out += slotText[intSlot++];
                } else {
                    if (fracSlot < static_cast<int>(fracPart.size()))
                        out += fracPart[fracSlot];
                    // Counts on after the decimals have run out, since the remaining placeholders
                    // print nothing.
                    ++fracSlot;
                }
                break;
            case Token::Exponent: {
                bool neg = exponent < 0;
                out += t.text[0];
                // "E+" shows the sign in both directions, "E-" only for a negative exponent.
                if (neg)
                    out += '-';
                else if (t.text[1] == '+')
                    out += '+';
                std::string e = std::to_string(std::abs(exponent));
                if (static_cast<int>(e.size()) < t.expDigits)
                    e.insert(0, t.expDigits - e.size(), '0');
                out += e;
                goto done;  // what follows the exponent digits is not part of the number
            }
        }
    }
done:
    if (expTok) {
        // Literals after the exponent are shown as they stand.
        bool past = false;
        for (const auto& t : tokens) {
            if (&t == expTok) {
                past = true;
                continue;
            }
            if (past && t.kind == Token::Literal)
                out += t.text;
        }
    }
    return out;
}

// Tells whether the section would show a value as zero, using the same rounding as formatSection
// so that choice of section and printed digits agree. With an exponent small values keep their
// digits, so only an exact zero counts.
bool roundsToZero(const std::string& section, double absValue) {
    bool thousands = false;
    int fracMax = 0;
    bool afterPoint = false;
    for (const auto& t : tokenize(section, thousands)) {
        if (t.kind == Token::Exponent)
            return absValue == 0;
        if (t.kind == Token::Point)
            afterPoint = true;
        if (t.kind == Token::Digit && afterPoint)
            ++fracMax;
    }
    Decimal d = toDecimal(absValue);
    roundDecimals(d, fracMax);
    return d.digits.empty();
}

}  // namespace

std::string FormatFloat(std::string_view APattern, double AValue) {
    if (!std::isfinite(AValue))
        return specialText(AValue);
    std::vector<std::string> sec = sections(APattern);
    // An empty pattern means the general form with up to 15 digits.
    if (sec.size() == 1 && sec[0].empty())
        return FloatToStr(AValue);
    const double a = std::fabs(AValue);
    const std::string& positive = sec[0];
    // The zero section also takes values that merely round to zero: under "0.00;;none" 0.004
    // prints "none".
    if (sec.size() >= 3 && !sec[2].empty() && roundsToZero(positive, a))
        return formatSection(sec[2], 0, false);
    // A negative value that rounds to zero goes through the first section without a sign, so
    // -0.004 under "0.00" gives "0.00".
    if (AValue < 0 && !roundsToZero(positive, a)) {
        // The second section brings its own sign or brackets: -2.5 under "0.0;(0.0)" gives
        // "(2.5)". If it is empty, the first section is used with a minus in front.
        if (sec.size() >= 2 && !sec[1].empty())
            return formatSection(sec[1], a, false);
        return formatSection(positive, a, true);
    }
    return formatSection(positive, a, false);
}

// Rounds in decimal and reads the result back. -2.5 at 0 places gives -3, and a negative ADecimals
// rounds left of the point: 1250 at -2 gives 1300. NAN and infinities come back unchanged.
double RoundHalfAway(double AValue, int ADecimals) {
    if (!std::isfinite(AValue))
        return AValue;
    Decimal d = toDecimal(AValue);
    roundDecimals(d, ADecimals);
    // Also drops the sign of a negative value that rounded to zero.
    if (d.digits.empty())
        return 0.0;
    const std::string s = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
    // from_chars, not strtod: the point is '.' whatever the user's locale.
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Shared by FormatFixed and FormatNumber, which differ only in the separators. Decimals are held
// to 0 through 18, and places beyond the 15 significant digits show zeros.
static std::string fixed(double v, int decimals, bool thousands) {
    if (!std::isfinite(v))
        return specialText(v);
    decimals = std::max(0, std::min(decimals, 18));
    Decimal d = toDecimal(v);
    roundDecimals(d, decimals);
    std::string i = intDigits(d);
    if (i.empty())
        i = "0";
    if (thousands)
        i = withThousands(i);
    // The minus depends on digits being left after rounding: -0.001 at two decimals gives "0.00".
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    out += i;
    if (decimals > 0)
        out += "." + fracDigits(d, decimals);
    return out;
}

std::string FormatFixed(double AValue, int ADecimals) { return fixed(AValue, ADecimals, false); }
std::string FormatNumber(double AValue, int ADecimals) { return fixed(AValue, ADecimals, true); }

// Prints the shortest form at the given precision, held to 1 through 15, without trailing zeros.
static std::string general(double v, int precision) {
    if (!std::isfinite(v))
        return specialText(v);
    precision = std::max(1, std::min(precision, kSignificant));
    Decimal d = toDecimal(v);
    roundDigits(d, precision);
    if (d.digits.empty())
        return "0";
    const auto size = static_cast<int>(d.digits.size());
    std::string out;
    out.reserve(static_cast<std::size_t>(size) + 8);
    if (d.negative)
        out += '-';
    // Exponent form starts when the integer part has more digits than the precision, or when more
    // than three zeros follow the point. At 15 digits 1E15 has exp 16 and keeps the exponent;
    // 0.0001 has exp -3 and is written out, while 0.00001 becomes "1E-5".
    if (d.exp > precision || d.exp < -3) {
        out += d.digits.front();
        if (size > 1) {
            out += '.';
            // Appends the digits from the second one on; the 1 is a start position, not a count.
            out.append(d.digits, 1);
        }
        const int e = d.exp - 1;
        out += e < 0 ? "E-" : "E";
        char exp[16];
        out.append(exp, std::to_chars(exp, exp + sizeof exp, std::abs(e)).ptr);
        return out;
    }
    if (d.exp <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exp), '0');
        out += d.digits;
        return out;
    }
    // The integer digits (zeros past the digits up to the point), then the rest.
    const int whole = std::min(size, d.exp);
    out.append(d.digits, 0, static_cast<std::size_t>(whole));
    out.append(static_cast<std::size_t>(d.exp - whole), '0');
    if (size > d.exp) {
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.exp));
    }
    return out;
}

std::string FloatToStr(double AValue) { return general(AValue, kSignificant); }

// precision counts all digits, including the one before the point, and is held to 1 through 15.
// 1234.5 at 4 gives "1.235E+003".
static std::string scientific(double v, int precision) {
    if (!std::isfinite(v))
        return specialText(v);
    precision = std::max(1, std::min(precision, kSignificant));
    Decimal d = toDecimal(v);
    roundDigits(d, precision);
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    // Puts back the trailing zeros that Decimal leaves out, so the precision is always shown in
    // full.
    digits.resize(precision, '0');
    int e = d.digits.empty() ? 0 : d.exp - 1;
    std::string out = (d.negative && !d.digits.empty()) ? "-" : "";
    out += digits.substr(0, 1);
    if (precision > 1)
        out += "." + digits.substr(1);
    std::string es = std::to_string(std::abs(e));
    // The exponent has at least three digits.
    if (es.size() < 3)
        es.insert(0, 3 - es.size(), '0');
    out += (e < 0 ? "E-" : "E+") + es;
    return out;
}

// The list lives until the call is over, so viewing it as a span needs no copy.
std::string Format(std::string_view AFormat, std::initializer_list<FormatArg> AArgs) {
    return Format(AFormat, std::span<const FormatArg>(AArgs.begin(), AArgs.size()));
}

// A placeholder reads as %, optional index with a colon, optional minus, width, precision, type
// letter. A wrong type, an unknown letter, too few arguments or a template that ends inside a
// placeholder throws EConvertError; surplus arguments are ignored.
std::string Format(std::string_view AFormat, std::span<const FormatArg> AArgs) {
    std::vector<const FormatArg*> args;
    for (const auto& a : AArgs)
        args.push_back(&a);
    std::string out;
    std::size_t next = 0;
    auto bad = [&]() -> EConvertError {
        return EConvertError("Format '" + std::string(AFormat) + "' invalid or incompatible with argument");
    };
    for (std::size_t i = 0; i < AFormat.size(); ++i) {
        char c = AFormat[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= AFormat.size())
            throw bad();
        if (AFormat[i] == '%') {
            out += '%';
            continue;
        }
        // Reports whether there was a digit and leaves i behind the number. n is reset first, so
        // "%.f" gets precision 0.
        auto readNum = [&](int& n) {
            bool any = false;
            n = 0;
            while (i < AFormat.size() && AFormat[i] >= '0' && AFormat[i] <= '9') {
                n = n * 10 + (AFormat[i++] - '0');
                any = true;
            }
            return any;
        };
        int num = 0;
        bool left = false;
        int width = -1, prec = -1;
        std::size_t save = i;
        // A number here may be an argument index or a width; only the colon decides, so without
        // one the scan goes back and reads it again as the width. After an index counting
        // continues from there: "%1:s %s" prints arguments 1 and 2, counted from 0.
        if (readNum(num) && i < AFormat.size() && AFormat[i] == ':') {
            next = static_cast<std::size_t>(num);
            ++i;
        } else {
            i = save;
        }
        if (i < AFormat.size() && AFormat[i] == '-') {
            left = true;
            ++i;
        }
        if (readNum(num))
            width = num;
        if (i < AFormat.size() && AFormat[i] == '.') {
            ++i;
            readNum(num);
            prec = num;
        }
        if (i >= AFormat.size())
            throw bad();
        // Setting this bit turns a capital letter into a small one, so "%D" works like "%d".
        char type = static_cast<char>(AFormat[i] | 0x20);
        if (next >= args.size())
            throw bad();
        const auto& v = args[next++]->value();
        std::string text;
        const auto* iv = std::get_if<std::int64_t>(&v);
        const auto* dv = std::get_if<double>(&v);
        const auto* sv = std::get_if<std::string>(&v);
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                // Integer types take integers only; a double is not converted.
                if (!iv)
                    throw bad();
                std::int64_t n = *iv;
                // Keeps the low 32 bits: -1 prints as 4294967295.
                if (type == 'u')
                    n = static_cast<std::int64_t>(static_cast<std::uint32_t>(n));
                bool neg = type == 'd' && n < 0;
                // Adding 1 before the negation avoids overflow for the smallest 64-bit number,
                // whose positive counterpart doesn't fit.
                std::uint64_t m = neg ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
                char buf[32];
                std::snprintf(buf, sizeof buf, type == 'x' ? "%llX" : "%llu", static_cast<unsigned long long>(m));
                text = buf;
                // The zeros go in before the sign does, so "%.3d" with -5 gives "-005".
                if (prec > static_cast<int>(text.size()))
                    text.insert(0, prec - text.size(), '0');
                if (neg)
                    text.insert(0, "-");
                break;
            }
            case 'f':
            case 'n':
            case 'm':
            case 'e':
            case 'g': {
                double x;
                // An integer argument is accepted here and widened to double.
                if (dv)
                    x = *dv;
                else if (iv)
                    x = static_cast<double>(*iv);
                else
                    throw bad();
                if (type == 'f')
                    text = FormatFixed(x, prec < 0 ? 2 : prec);
                // 'm' gives the same text as 'n', with no currency sign.
                if (type == 'n' || type == 'm')
                    text = FormatNumber(x, prec < 0 ? 2 : prec);
                if (type == 'e')
                    text = scientific(x, prec < 0 ? kSignificant : prec);
                if (type == 'g')
                    text = general(x, prec < 0 ? kSignificant : prec);
                break;
            }
            case 's':
                if (!sv)
                    throw bad();
                // Precision is an upper limit here, counted in bytes.
                text = prec >= 0 && static_cast<std::size_t>(prec) < sv->size() ? sv->substr(0, prec) : *sv;
                break;
            case 'p': {
                if (!iv)
                    throw bad();
                char buf[32];
                std::snprintf(buf, sizeof buf, "%08llX", static_cast<unsigned long long>(*iv));
                text = buf;
                break;
            }
            default:
                throw bad();
        }
        // Width is a minimum: longer text is kept whole. It counts bytes, and the padding is on
        // the left unless a minus was given.
        if (width > static_cast<int>(text.size())) {
            if (left)
                text.append(width - text.size(), ' ');
            else
                text.insert(0, width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

// --- dates and times --------------------------------------------------------

namespace {

// A date-time of 0 is therefore 1899-12-30, and adding this constant leads to the day count used
// by the functions below.
constexpr std::int64_t kDelta = 693594;  // days from 0001-01-01 to 1899-12-30
constexpr double kMsPerDay = 86400000.0;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, as it indexes the table; callers check it.
int monthDays(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Days since 0001-01-01 (day 1) <-> civil date.
std::int64_t daysFromCivil(int y, int m, int d) {
    std::int64_t days = 0;
    int yy = y - 1;
    // Days of the full years before y, with a leap day for each fourth year except the centuries
    // not divisible by 400. 2024-01-01 gives 738885 + 1 = 738886, which less kDelta is the
    // date-time 45292.
    days = static_cast<std::int64_t>(yy) * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i)
        days += monthDays(y, i);
    return days + d;
}

// Years are counted from 1 March, which puts the leap day last. Day 738886 gives z 739191, era 5,
// day 8706 of the era, year 2023 and day 306 of it; mp 10 is January, so the result is 2024-01-01.
void civilFromDays(std::int64_t days, int& y, int& m, int& d) {
    // Howard Hinnant's algorithm over days since 1970-01-01.
    std::int64_t z = days - 719163 + 719468;
    // Division truncates towards zero, so the negative side is shifted first to get the era below.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t yr = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year before, so they need one year added.
    y = static_cast<int>(yr + (m <= 2));
}

// Whole days and milliseconds of the day of a date-time.
void split(TDateTime v, std::int64_t& days, std::int64_t& ms) {
    // The fraction is taken without its sign, as the time of day runs forward even before
    // 1899-12-30: -1.25 is day -1 at 06:00.
    double t = std::fabs(v - std::trunc(v));
    days = static_cast<std::int64_t>(std::trunc(v));
    ms = static_cast<std::int64_t>(std::llround(t * kMsPerDay));
    // Rounding can reach a full day. That becomes midnight of the next day away from zero, so the
    // hour stays below 24.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += v < 0 ? -1 : 1;
    }
}

const char* const kShortMonth[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonth[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kShortDay[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDay[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// "%02d" without the formatter: dates and times of whole tables go through it.
std::string two(int v) {
    // Values that need other than two digits take the slow way and print in full.
    if (v < 0 || v > 99) {
        char b[16];
        std::snprintf(b, sizeof b, "%02d", v);
        return b;
    }
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

bool IsLeapYear(int AYear) { return leap(AYear); }

// Gives 0 for a month outside 1 to 12 instead of reading past the table.
int DaysInAMonth(int AYear, int AMonth) { return AMonth >= 1 && AMonth <= 12 ? monthDays(AYear, AMonth) : 0; }

bool IsValidDate(int AYear, int AMonth, int ADay) {
    // The month is tested before monthDays is reached, which keeps its table index in range.
    return AYear >= 1 && AYear <= 9999 && AMonth >= 1 && AMonth <= 12 && ADay >= 1 && ADay <= monthDays(AYear, AMonth);
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
    if (!IsValidDate(AYear, AMonth, ADay))
        throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(daysFromCivil(AYear, AMonth, ADay) - kDelta);
}

TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond) {
    if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59 || AMilliSecond < 0 ||
        AMilliSecond > 999)
        throw EConvertError("Invalid argument to time encode");
    // Adds up whole milliseconds before the one division, so split can round back to the same
    // millisecond. 12:00 gives 43200000 / 86400000 = 0.5.
    return ((AHour * 3600 + AMinute * 60 + ASecond) * 1000.0 + AMilliSecond) / kMsPerDay;
}

// Takes the day from split rather than by plain truncation, so a time that rounds up to midnight
// moves the date as well, in step with DecodeTime.
void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay) {
    std::int64_t days, ms;
    split(ADate, days, ms);
    civilFromDays(days + kDelta, AYear, AMonth, ADay);
}

void DecodeTime(TDateTime ATime, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond) {
    std::int64_t days, ms;
    split(ATime, days, ms);
    AHour = static_cast<int>(ms / 3600000);
    AMinute = static_cast<int>(ms / 60000 % 60);
    ASecond = static_cast<int>(ms / 1000 % 60);
    AMilliSecond = static_cast<int>(ms % 1000);
}

// Fills in only the English names; the other settings keep the values the type starts with.
TFormatSettings TFormatSettings::Default() {
    TFormatSettings f;
    for (int i = 0; i < 12; ++i) {
        f.ShortMonthNames[i] = kShortMonth[i];
        f.LongMonthNames[i] = kLongMonth[i];
    }
    for (int i = 0; i < 7; ++i) {
        f.ShortDayNames[i] = kShortDay[i];
        f.LongDayNames[i] = kLongDay[i];
    }
    return f;
}

std::string FormatDateTime(std::string_view APattern, TDateTime AValue) {
    // Built once, on the first call; the language makes initialization of a local static
    // thread-safe.
    static const TFormatSettings defaults = TFormatSettings::Default();
    return FormatDateTime(APattern, AValue, defaults);
}

// Walks the pattern and replaces runs of the same letter, in either case, with a part of the date
// or time. Each branch moves i itself and cuts n to the run length it understands, so surplus
// letters are read again as a new run.
std::string FormatDateTime(std::string_view APattern, TDateTime AValue, const TFormatSettings& ASettings) {
    const std::string sep(1, ASettings.DateSeparator);
    int y, mo, d, h, mi, s, ms;
    DecodeDate(AValue, y, mo, d);
    DecodeTime(AValue, h, mi, s, ms);
    std::int64_t days, msOfDay;
    split(AValue, days, msOfDay);
    // Day 1 was a Monday, so the remainder 0 means Sunday, as the name tables expect. The second
    // step keeps the index from being negative for dates far back. Day 738886 leaves 1, a Monday.
    int dow = static_cast<int>(((days + kDelta) % 7 + 7) % 7);  // 0001-01-01 was a Monday
    std::string out;
    bool lastWasHour = false;
    bool usesAmPm = false;
    {
        // The marker usually stands behind the hour, so it has to be known before the hour is
        // printed.
        std::string lower;
        for (char c : APattern)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        usesAmPm = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos ||
                   lower.find("ampm") != std::string::npos;
    }
    auto run = [&](std::size_t i, char c) {
        std::size_t n = 0;
        while (i + n < APattern.size() && std::tolower(static_cast<unsigned char>(APattern[i + n])) == c)
            ++n;
        return n;
    };
    for (std::size_t i = 0; i < APattern.size();) {
        char raw = APattern[i];
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (raw == '"' || raw == '\'') {
            // An unclosed quote takes the rest of the pattern; i then lands beyond the end and the
            // loop stops.
            std::size_t e = APattern.find(raw, i + 1);
            if (e == std::string_view::npos)
                e = APattern.size();
            out.append(APattern.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        // The spelling picks the case of the result: "am/pm" and "a/p" give small letters, "ampm"
        // capitals. An 'a' that starts none of them falls through and is copied as text.
        if (c == 'a') {
            std::string_view rest = APattern.substr(i);
            auto starts = [&](std::string_view w) {
                if (rest.size() < w.size())
                    return false;
                for (std::size_t k = 0; k < w.size(); ++k)
                    if (std::tolower(static_cast<unsigned char>(rest[k])) != w[k])
                        return false;
                return true;
            };
            if (starts("am/pm")) {
                out += h < 12 ? "am" : "pm";
                i += 5;
                continue;
            }
            if (starts("a/p")) {
                out += h < 12 ? "a" : "p";
                i += 3;
                continue;
            }
            if (starts("ampm")) {
                out += h < 12 ? "AM" : "PM";
                i += 4;
                continue;
            }
        }
        std::size_t n = run(i, c);
        switch (c) {
            case 'y':
                out += n <= 2 ? two(y % 100) : std::to_string(y);
                lastWasHour = false;
                break;
            case 'm':
                // Directly after an hour m means minutes. Colons and other literals leave the flag
                // alone, so "hh:mm" prints minutes, while in "yyyy-mm" it is the month.
                if (lastWasHour) {
                    out += n == 1 ? std::to_string(mi) : two(mi);
                    n = std::min<std::size_t>(n, 2);
                } else if (n == 1) {
                    out += std::to_string(mo);
                } else if (n == 2) {
                    out += two(mo);
                } else if (n == 3) {
                    out += ASettings.ShortMonthNames[mo - 1];
                } else {
                    out += ASettings.LongMonthNames[mo - 1];
                    n = 4;
                }
                lastWasHour = false;
                break;
            case 'd':
                if (n == 1)
                    out += std::to_string(d);
                else if (n == 2)
                    out += two(d);
                else if (n == 3)
                    out += ASettings.ShortDayNames[dow];
                else if (n == 4)
                    out += ASettings.LongDayNames[dow];
                else if (n == 5)
                    out += std::to_string(y) + sep + two(mo) + sep + two(d);
                else {
                    out += std::to_string(y) + sep + two(mo) + sep + two(d);
                    n = 6;
                }
                lastWasHour = false;
                break;
            case 'h': {
                // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                int hh = usesAmPm ? (h % 12 == 0 ? 12 : h % 12) : h;
                out += n == 1 ? std::to_string(hh) : two(hh);
                n = std::min<std::size_t>(n, 2);
                lastWasHour = true;
                break;
            }
            case 'n':
                out += n == 1 ? std::to_string(mi) : two(mi);
                n = std::min<std::size_t>(n, 2);
                lastWasHour = false;
                break;
            case 's':
                out += n == 1 ? std::to_string(s) : two(s);
                n = std::min<std::size_t>(n, 2);
                lastWasHour = false;
                break;
            case 'z': {
                char b[8];
                // Three letters pad to three digits, fewer print the plain number.
                std::snprintf(b, sizeof b, n >= 3 ? "%03d" : "%d", ms);
                out += b;
                n = n >= 3 ? 3 : 1;
                break;
            }
            case 't':
                // One t gives hours and minutes, two add the seconds.
                out += n == 1 ? two(h) + ":" + two(mi) : two(h) + ":" + two(mi) + ":" + two(s);
                n = std::min<std::size_t>(n, 2);
                break;
            case 'c':
                out += std::to_string(y) + sep + two(mo) + sep + two(d);
                // At exactly midnight only the date is shown.
                if (msOfDay != 0)
                    out += " " + two(h) + ":" + two(mi) + ":" + two(s);
                n = 1;
                break;
            case '/':
                // The slash stands for the separator from the settings, whereas a dash is copied
                // as it is.
                out += sep;
                n = 1;
                break;
            case ':':
                out += ':';
                n = 1;
                break;
            default:
                // Copies the byte with its case unchanged, one at a time, so UTF-8 text in a
                // pattern comes through whole.
                out += raw;
                n = 1;
                break;
        }
        i += n;
    }
    return out;
}

// The dashes are literals, so this form does not depend on the date separator.
std::string FormatDate(TDateTime AValue) { return FormatDateTime("yyyy-mm-dd", AValue); }
// 'n' means minutes wherever it stands, with no need for an hour before it.
std::string FormatTime(TDateTime AValue) { return FormatDateTime("hh:nn:ss", AValue); }

}  // namespace core::format
