/*
 * Holds a value under a type tag and converts it between kinds. Small values sit inside the
 * Variant. Text and arrays live in heap blocks with an atomic reference count, so a copy shares
 * the block and an array is cloned only when a shared one is about to be written. Two families of
 * conversions follow: the To... functions throw on input they can't read, while the script ones
 * (ScriptTextToFloat, ValueToInteger, ValueToFloat) read a numeric prefix and turn Null into 0.
 * Both follow references through deref() before looking at the kind, and most roundings to whole
 * numbers go half to even.
 */
#include "screener/engine/Variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"

namespace screener::engine {

// The count starts at 1, so whoever creates a block already owns one reference and must not call
// retain() for it. There is no virtual destructor, so a block has to be deleted through its real
// type, as release() does.
struct Variant::Heap {
    std::atomic<int> refs{1};
};
// Shared by the three text kinds (UString, String, OleStr), which differ only in the tag of the
// Variant; that is why Text() can change the tag after construction.
struct Variant::TextHeap : Heap {
    std::u16string s;
};
// The items are one flat row-major list, with the last index varying fastest. Its length must
// equal the product of the bound counts, because offsetOf() checks indexes against the bounds and
// not against the list.
struct Variant::ArrayHeap : Heap {
    std::vector<ArrayBound> bounds;
    std::vector<Variant> items;
};

namespace {

// Decides which kinds take part in reference counting. A kind that stores a counted block must be
// listed here, or retain() and release() ignore it. ByRef is absent because its pointer is
// borrowed.
bool onHeap(VarType t) {
    return t == VarType::UString || t == VarType::String || t == VarType::OleStr || t == VarType::Array;
}

// References are followed this far; only hand-made code builds longer chains.
constexpr int kMaxRefChain = 64;

// Being [[noreturn]], it can end a switch branch in functions that return a value, without a dummy
// return after it.
[[noreturn]] void cannotConvert(VarType AFrom, const char* ATo) {
    throw EConvertError("Could not convert variant of type (" + VarTypeName(AFrom) + ") into type (" + ATo + ")");
}

// Counts every code unit up to the space as blank, so tabs, line ends and NUL are trimmed too; a
// no-break space is not.
bool isBlank(char16_t c) { return c <= u' '; }

// Formats ten-thousandths with a fixed "." and no trailing zeros: -12500 splits into 1 and 2500
// and gives "-1.25", 5 gives "0.0005", and 30000 gives "3" without a point.
std::u16string currencyText(std::int64_t raw) {
    const bool negative = raw < 0;
    // The magnitude is taken in unsigned arithmetic because negating the lowest 64-bit value as a
    // signed number would overflow.
    const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::string s = std::to_string(a / 10000);
    std::uint64_t frac = a % 10000;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        // Restores the leading zeros that to_string drops: a remainder of 50 must read "0050"
        // before trimming, otherwise 0.005 would come out as 0.5.
        f.insert(0, 4 - f.size(), '0');
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        s += "." + f;
    }
    return U16((negative ? "-" : "") + s);
}

// A run of ASCII digits as a number (capped far above any valid field);
// nullopt when empty or not all digits.
std::optional<int> digitRun(std::u16string_view s) {
    if (s.empty())
        return std::nullopt;
    int v = 0;
    for (const char16_t c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The cap also prevents overflow: v is at most 100000000 before the step, so v * 10 + 9
        // still fits in an int however long the run is.
        v = std::min(v * 10 + (c - u'0'), 100000000);
    }
    return v;
}

// Exactly three digit runs separated by ASeparator.
bool threeRuns(std::u16string_view s, char16_t ASeparator, int (&AOut)[3]) {
    std::size_t b = 0;
    for (int k = 0; k < 3; ++k) {
        // The third run takes the whole rest of the text, so an extra separator ends up inside it
        // and digitRun() refuses it: "1-2-3-4" fails on "3-4". AOut may be partly filled when the
        // result is false.
        const std::size_t e = k < 2 ? s.find(ASeparator, b) : s.size();
        if (e == std::u16string_view::npos)
            return false;
        const auto v = digitRun(s.substr(b, e - b));
        if (!v)
            return false;
        AOut[k] = *v;
        b = e + 1;
    }
    return true;
}

// Returns a view into the caller's characters, which must outlive it. Text made only of blanks
// gives an empty view.
std::u16string_view trimBlanks(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

// --- Life cycle ------------------------------------------------------------------

void Variant::retain() const noexcept {
    if (onHeap(type_))
        u_.heap->refs.fetch_add(1, std::memory_order_relaxed);
}

// Drops one reference and frees the block with the last one. It leaves the tag and the pointer as
// they were, so a caller that keeps using the object must overwrite them right away, or a later
// release would count down twice.
void Variant::release() noexcept {
    if (!onHeap(type_))
        return;
    // fetch_sub returns the count before the decrement, so 1 means this was the last owner. The
    // acquire-release order makes what other threads did to the block visible before it is
    // deleted.
    if (u_.heap->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        if (type_ == VarType::Array)
            delete static_cast<ArrayHeap*>(u_.heap);
        else
            delete static_cast<TextHeap*>(u_.heap);
    }
}

// Sets a whole range to Null or Empty in place. The tag must be changed after each release(),
// since the old one would still point at a block that may be gone.
void Variant::ResetAll(std::span<Variant> AValues, bool ANull) {
    const VarType kind = ANull ? VarType::Null : VarType::Empty;
    for (Variant& v : AValues) {
        v.release();
        v.type_ = kind;
        v.u_.i = 0;
    }
}

Variant& Variant::operator=(const Variant& o) noexcept {
    if (this != &o) {
        o.retain();
        release();
        type_ = o.type_;
        u_ = o.u_;
    }
    return *this;
}

// Takes over the source's reference without touching the count. The source becomes Empty so that
// it no longer claims the block; self-assignment is skipped because it would release the value
// being kept.
Variant& Variant::operator=(Variant&& o) noexcept {
    if (this != &o) {
        release();
        type_ = o.type_;
        u_ = o.u_;
        o.type_ = VarType::Empty;
        o.u_.i = 0;
    }
    return *this;
}

Variant::Variant(std::u16string_view v) : type_(VarType::UString) {
    auto* h = new TextHeap;
    h->s.assign(v);
    u_.heap = h;
}

Variant Variant::FromUtf8(std::string_view AText) { return Variant(U16(AText)); }

// Builds a whole-number kind by cutting AValue to the width of that kind, without a range check:
// 300 as Byte becomes 44 and 200 as ShortInt becomes -56. The result is widened again into the
// 64-bit slot, so rawInt() needs no knowledge of the width. UInt64 keeps its bit pattern, and
// Boolean is stored as 0 or 1.
Variant Variant::OfKind(VarType AType, std::int64_t AValue) {
    Variant v;
    v.type_ = AType;
    switch (AType) {
        case VarType::Smallint:
            v.u_.i = static_cast<std::int16_t>(AValue);
            break;
        case VarType::Integer:
        case VarType::Error:
            v.u_.i = static_cast<std::int32_t>(AValue);
            break;
        case VarType::ShortInt:
            v.u_.i = static_cast<std::int8_t>(AValue);
            break;
        case VarType::Byte:
            v.u_.i = static_cast<std::uint8_t>(AValue);
            break;
        case VarType::Word:
            v.u_.i = static_cast<std::uint16_t>(AValue);
            break;
        case VarType::LongWord:
            v.u_.i = static_cast<std::uint32_t>(AValue);
            break;
        case VarType::Int64:
        case VarType::UInt64:
            v.u_.i = AValue;
            break;
        case VarType::Boolean:
            v.u_.i = AValue != 0 ? 1 : 0;
            break;
        default:
            // A kind that isn't listed above, such as Double or Text kinds, yields an Integer
            // instead of an error.
            v.type_ = VarType::Integer, v.u_.i = static_cast<std::int32_t>(AValue);
            break;
    }
    return v;
}

Variant Variant::Single(float AValue) {
    Variant v;
    v.type_ = VarType::Single;
    v.u_.i = 0;
    v.u_.f = AValue;
    return v;
}

Variant Variant::Date(double AValue) {
    Variant v;
    v.type_ = VarType::Date;
    v.u_.d = AValue;
    return v;
}

// The argument is already scaled: 12500 means 1.25. The conversions below divide by 10000 on that
// basis.
Variant Variant::Currency(std::int64_t ATenThousandths) {
    Variant v;
    v.type_ = VarType::Currency;
    v.u_.i = ATenThousandths;
    return v;
}

// Only OleStr and String change the tag; any other requested kind leaves a UString.
Variant Variant::Text(VarType AKind, std::u16string_view AText) {
    Variant v(AText);
    if (AKind == VarType::OleStr || AKind == VarType::String)
        v.type_ = AKind;
    return v;
}

// Gives an object kind with no object behind it. Any other requested kind returns a
// default-constructed Variant.
Variant Variant::Cleared(VarType AKind) {
    Variant v;
    if (AKind == VarType::Dispatch || AKind == VarType::Unknown)
        v.type_ = AKind;
    return v;
}

// Allocates one default Variant per element. An empty list of bounds gives no elements at all,
// hence the start value of 0 instead of 1.
Variant Variant::Array(std::vector<ArrayBound> ABounds) {
    std::int64_t n = ABounds.empty() ? 0 : 1;
    for (const ArrayBound& b : ABounds) {
        n *= b.count();
        // Tested after each factor, not once at the end, so the running product is still small
        // when the next dimension is multiplied in. The limit is 67108864 elements.
        if (n > (1 << 26))
            throw Exception("Variant array too large");
    }
    auto* h = new ArrayHeap;
    h->bounds = std::move(ABounds);
    h->items.resize(static_cast<std::size_t>(n));
    Variant v;
    v.type_ = VarType::Array;
    v.u_.heap = h;
    return v;
}

Variant Variant::ArrayOf(std::vector<Variant> AItems) {
    auto* h = new ArrayHeap;
    // One dimension starting at 0. An empty list gives the bounds 0 to -1. The size is read here,
    // before the items are moved out on the next line.
    h->bounds = {ArrayBound{0, static_cast<std::int32_t>(AItems.size()) - 1}};
    h->items = std::move(AItems);
    Variant v;
    v.type_ = VarType::Array;
    v.u_.heap = h;
    return v;
}

// Stores a borrowed pointer that isn't counted, so the target must outlive this Variant and every
// copy of it.
Variant Variant::Ref(Variant* ATarget) noexcept {
    Variant v;
    v.type_ = VarType::ByRef;
    v.u_.ref = ATarget;
    return v;
}

// Boolean counts as ordinal, while Error and Currency don't, although both also keep their value
// in the integer slot. ToInt64() relies on this to treat Currency separately.
bool Variant::isOrdinal() const noexcept {
    switch (type_) {
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::ShortInt:
        case VarType::Byte:
        case VarType::Word:
        case VarType::LongWord:
        case VarType::Int64:
        case VarType::UInt64:
        case VarType::Boolean:
            return true;
        default:
            return false;
    }
}

bool Variant::isNumeric() const noexcept { return isOrdinal() || isFloat(); }

// The cast is unchecked: call it only on one of the three text kinds. The same holds for bounds()
// and items(), which need an Array.
const std::u16string& Variant::text() const noexcept { return static_cast<TextHeap*>(u_.heap)->s; }

const Variant& Variant::deref() const {
    const Variant* v = this;
    for (int i = 0; v->type_ == VarType::ByRef; ++i) {
        // Up to 64 links are followed; a value that is still a reference after that is taken for a
        // cycle. A null target raises the same error.
        if (i == kMaxRefChain || v->u_.ref == nullptr)
            throw Exception("Circular variable reference");
        v = v->u_.ref;
    }
    return *v;
}

Variant& Variant::deref() { return const_cast<Variant&>(static_cast<const Variant*>(this)->deref()); }

const std::vector<ArrayBound>& Variant::bounds() const { return static_cast<ArrayHeap*>(u_.heap)->bounds; }

const std::vector<Variant>& Variant::items() const { return static_cast<ArrayHeap*>(u_.heap)->items; }

// The copy-on-write step: returns a block that only this Variant owns, cloning it first if it is
// shared. The clone copies the items as Variants, so texts and nested arrays inside stay shared
// until they are written themselves.
Variant::ArrayHeap& Variant::writableArray() {
    auto* h = static_cast<ArrayHeap*>(u_.heap);
    if (h->refs.load(std::memory_order_acquire) != 1) {
        auto* copy = new ArrayHeap;
        copy->bounds = h->bounds;
        copy->items = h->items;
        // Released only after the copy is complete, because this may turn out to be the last
        // reference to the old block if another owner let go meanwhile.
        release();
        u_.heap = copy;
        h = copy;
    }
    return *h;
}

// Turns one index per dimension into a position in the flat list, after checking each against its
// bounds. With bounds 0..2 and 1..4, the indexes (1, 3) give 1 * 4 + (3 - 1) = 6.
std::size_t Variant::offsetOf(const std::vector<std::int32_t>& AIndexes) const {
    const auto& b = bounds();
    if (AIndexes.size() != b.size())
        throw Exception("Variant or safe array index out of bounds");
    std::size_t offset = 0;
    for (std::size_t d = 0; d < b.size(); ++d) {
        if (AIndexes[d] < b[d].Low || AIndexes[d] > b[d].High)
            throw Exception("Variant or safe array index out of bounds");
        offset = offset * static_cast<std::size_t>(b[d].count()) + static_cast<std::size_t>(AIndexes[d] - b[d].Low);
    }
    return offset;
}

const Variant& Variant::element(const std::vector<std::int32_t>& AIndexes) const { return items()[offsetOf(AIndexes)]; }

Variant& Variant::elementForWrite(const std::vector<std::int32_t>& AIndexes) {
    // The offset comes first so that a bad index throws before a shared array is cloned. It stays
    // valid afterwards, as the clone has the same bounds.
    const std::size_t offset = offsetOf(AIndexes);
    return writableArray().items[offset];
}

std::string Variant::toUtf8() const { return U8(isText() ? text() : ToText(*this)); }

// --- Standard conversions -------------------------------------------------------

std::string VarTypeName(VarType AType) {
    switch (AType) {
        case VarType::Empty:
            return "Empty";
        case VarType::Null:
            return "Null";
        case VarType::Smallint:
            return "Smallint";
        case VarType::Integer:
            return "Integer";
        case VarType::Single:
            return "Single";
        case VarType::Double:
            return "Double";
        case VarType::Currency:
            return "Currency";
        case VarType::Date:
            return "Date";
        case VarType::OleStr:
            return "OleStr";
        case VarType::Dispatch:
            return "Dispatch";
        case VarType::Error:
            return "Error";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Unknown:
            return "Unknown";
        case VarType::ShortInt:
            return "ShortInt";
        case VarType::Byte:
            return "Byte";
        case VarType::Word:
            return "Word";
        case VarType::LongWord:
            return "LongWord";
        case VarType::Int64:
            return "Int64";
        case VarType::UInt64:
            return "UInt64";
        case VarType::String:
            return "String";
        case VarType::UString:
            return "UnicodeString";
        case VarType::Array:
            return "Array";
        case VarType::ByRef:
            return "ByRef";
    }
    return "Unknown";
}

// Rounds half to even: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3 with a difference of
// 0.5, and since -3 is odd the result is -2.
std::int64_t RoundToInt64(double AValue) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Both ends are exclusive, so exactly -2^63 also throws.
    if (!(AValue > -9223372036854775808.0 && AValue < 9223372036854775808.0))
        throw EConvertError("Invalid floating point operation");
    double r = std::floor(AValue);
    const double diff = AValue - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    if (r >= 9223372036854775808.0)
        throw EConvertError("Invalid floating point operation");
    return static_cast<std::int64_t>(r);
}

// Null, Empty and the object kinds give empty text, so the result can't tell them from an empty
// string. Arrays throw.
std::u16string ToText(const Variant& AValue) {
    const Variant& v = AValue.deref();
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Dispatch:
        case VarType::Unknown:
            return {};
        case VarType::Boolean:
            return v.boolValue() ? u"True" : u"False";
        case VarType::UInt64:
            return U16(std::to_string(static_cast<std::uint64_t>(v.rawInt())));
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::ShortInt:
        case VarType::Byte:
        case VarType::Word:
        case VarType::LongWord:
        case VarType::Int64:
        case VarType::Error:
            return U16(std::to_string(v.rawInt()));
        case VarType::Single:
            return U16(core::format::FloatToStr(static_cast<double>(v.rawSingle())));
        case VarType::Double:
            return U16(core::format::FloatToStr(v.rawDouble()));
        case VarType::Currency:
            return currencyText(v.rawInt());
        case VarType::Date:
            // Refuses NaN, infinities and day numbers beyond 3 million either way before the date
            // formatter sees them. ValueDebugText() catches this error.
            if (!std::isfinite(v.rawDouble()) || std::fabs(v.rawDouble()) > 3e6)
                cannotConvert(VarType::Date, "String");
            return U16(core::format::FormatDateTime("c", v.rawDouble()));
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            return v.text();
        default:
            cannotConvert(v.type(), "String");
    }
}

// Empty counts as 0 but Null, Error, object kinds and arrays throw. True is -1 here and in
// ToInt64(), whereas the script conversions below give 1.
double ToDouble(const Variant& AValue) {
    const Variant& v = AValue.deref();
    switch (v.type()) {
        case VarType::Empty:
            return 0;
        case VarType::Boolean:
            return v.boolValue() ? -1 : 0;
        case VarType::UInt64:
            return static_cast<double>(static_cast<std::uint64_t>(v.rawInt()));
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::ShortInt:
        case VarType::Byte:
        case VarType::Word:
        case VarType::LongWord:
        case VarType::Int64:
            return static_cast<double>(v.rawInt());
        case VarType::Single:
            return v.rawSingle();
        case VarType::Double:
        case VarType::Date:
            return v.rawDouble();
        case VarType::Currency:
            return static_cast<double>(v.rawInt()) / 10000.0;
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            if (const auto d = FloatTextValue(v.text()))
                return *d;
            cannotConvert(v.type(), "Double");
        default:
            cannotConvert(v.type(), "Double");
    }
}

std::int64_t ToInt64(const Variant& AValue) {
    const Variant& v = AValue.deref();
    if (v.isOrdinal())
        return v.type() == VarType::Boolean ? (v.boolValue() ? -1 : 0) : v.rawInt();
    // Whole-number text is tried first because a detour through double would lose digits above
    // 2^53. Only then is it read as a decimal and rounded, so "2.5" gives 2.
    if (v.isText()) {
        if (const auto i = platform::text::parseIntOrHex64(U8(trimBlanks(v.text()))))
            return *i;
        if (const auto d = FloatTextValue(v.text()))
            return RoundToInt64(*d);
        cannotConvert(v.type(), "Int64");
    }
    if (v.type() == VarType::Currency) {
        // Whole ten-thousandths: round the quotient half to even exactly.
        const std::int64_t q = v.rawInt() / 10000, r = v.rawInt() % 10000;
        if (r > 5000 || (r == 5000 && (q & 1)))
            return q + 1;
        if (r < -5000 || (r == -5000 && (q & 1)))
            return q - 1;
        return q;
    }
    return RoundToInt64(ToDouble(v));
}

bool ToBoolean(const Variant& AValue) {
    const Variant& v = AValue.deref();
    if (v.isText()) {
        if (const auto b = platform::text::parseBoolText(U8(v.text())))
            return *b;
        cannotConvert(v.type(), "Boolean");
    }
    return ToDouble(v) != 0;
}

double ToDateTime(const Variant& AValue) {
    const Variant& v = AValue.deref();
    if (v.isText()) {
        if (const auto d = DateTimeTextValue(v.text()))
            return *d;
        cannotConvert(v.type(), "Date");
    }
    return ToDouble(v);
}

// Reads "year-month-day", optionally followed by one space and "hour:minute:second", as a day
// number with the time as its fraction; 18:00:00 adds 0.75. Fields need no leading zeros. Anything
// else gives nullopt, not an exception.
std::optional<double> DateTimeTextValue(std::u16string_view AText) {
    std::u16string_view parts[2];
    std::size_t count = 0, b = 0;
    while (true) {
        const std::size_t e = AText.find(u' ', b);
        // A third part means more than one space. Two spaces between date and time are refused as
        // well, since they produce an empty part in the middle.
        if (count == 2)
            return std::nullopt;
        parts[count++] =
            trimBlanks(AText.substr(b, e == std::u16string_view::npos ? std::u16string_view::npos : e - b));
        if (e == std::u16string_view::npos)
            break;
        b = e + 1;
    }
    int date[3];
    if (!threeRuns(parts[0], u'-', date) || date[0] < 1 || date[0] > 9999 ||
        !core::format::IsValidDate(date[0], date[1], date[2]))
        return std::nullopt;
    double value = core::format::EncodeDate(date[0], date[1], date[2]);
    if (count == 2) {
        int time[3];
        if (!threeRuns(parts[1], u':', time))
            return std::nullopt;
        // 24:00:00 is accepted as midnight at the end of the day, so it yields the next day; any
        // other time with hour 24 fails the test below.
        if (time[0] == 24 && time[1] == 0 && time[2] == 0)
            return value + 1;
        if (time[0] > 23 || time[1] > 59 || time[2] > 59)
            return std::nullopt;
        value += (time[0] * 3600 + time[1] * 60 + time[2]) / 86400.0;
    }
    return value;
}

// Accepts a date alone. Outer blanks are trimmed first, so any space still left must separate a
// second part, and the text is refused before a time could be read.
std::optional<double> DateTextValue(std::u16string_view AText) {
    const std::u16string_view s = trimBlanks(AText);
    if (s.find(u' ') != std::u16string_view::npos)
        return std::nullopt;
    return DateTimeTextValue(s);
}

std::optional<double> FloatTextValue(std::u16string_view AText) {
    const std::u16string_view s = trimBlanks(AText);
    if (s.size() > 400)
        return std::nullopt;
    std::string ascii;
    ascii.reserve(s.size());
    for (const char16_t c : s) {
        // Non-ASCII text is refused before the cast to char, which would otherwise cut a code unit
        // down to an unrelated character.
        if (c > 0x7F)
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    return platform::text::parseDecimal(ascii);
}

// --- Native routine conversions ----------------------------------------------------

double ScriptTextToFloat(std::u16string_view AText) {
    std::string s;
    s.reserve(AText.size());
    bool commaSeen = false;
    for (const char16_t c : AText) {
        if (c == u',' && !commaSeen) {
            commaSeen = true;
            s.push_back('.');
        } else {
            // Non-ASCII characters become a placeholder that is no digit, sign or point, so they
            // end the number just as a letter would.
            s.push_back(c < 0x80 ? static_cast<char>(c) : '\x7F');
        }
    }
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ')
        ++i;
    bool negative = false;
    // The sign is taken off here and applied at the end, because from_chars doesn't accept a
    // leading "+".
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    std::size_t end = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
        // The point joins the number only if there is a digit on at least one side: "5." and ".5"
        // count, a lone "." doesn't.
        if (digits > 0)
            end = i;
    }
    if (digits == 0)
        return 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t j = end + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t expStart = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        // An exponent without digits is left out, so "1e" and "1e+" both read as 1.
        if (j > expStart)
            end = j;
    }
    double v = 0;
    const auto r = std::from_chars(s.data() + start, s.data() + end, v);
    // from_chars leaves v unchanged on a range error, so the exponent's sign picks the result:
    // 1e-400 gives 0 and 1e400 infinity.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large becomes infinite, too small zero.
        const std::size_t e = s.find_first_of("eE", start);
        v = (e != std::string::npos && e < end && s.find('-', e) < end) ? 0.0 : HUGE_VAL;
    }
    return negative ? -v : v;
}

namespace {
// Rounds half to even and keeps the low 32 bits, wrapping where RoundToInt64() would throw:
// 4294967298 gives 2 and 2147483648 gives -2147483648. NaN and infinities give 0.
std::int32_t low32OfRounded(double d) {
    if (!std::isfinite(d))
        return 0;
    double r = std::floor(d);
    const double diff = d - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    double m = std::fmod(r, 4294967296.0);
    // fmod keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined. Adding 2^32 first maps -1 to 4294967295, which the signed cast turns back
    // into -1.
    if (m < 0)
        m += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
}
}  // namespace

// The lenient counterpart of ToInt64(): text is read by its numeric prefix, so "12abc" gives 12,
// True is 1, and Null and the object kinds give 0. Wider values lose their upper bits. Arrays
// still throw, through the default branch.
std::int32_t ValueToInteger(const Variant& AValue) {
    const Variant& v = AValue.deref();
    switch (v.type()) {
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::Byte:
        case VarType::Error:
            return static_cast<std::int32_t>(v.rawInt());
        case VarType::Single:
            return low32OfRounded(v.rawSingle());
        case VarType::Double:
        case VarType::Date:
            return low32OfRounded(v.rawDouble());
        case VarType::Currency:
            return static_cast<std::int32_t>(ToInt64(v));
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            return low32OfRounded(ScriptTextToFloat(v.text()));
        case VarType::Boolean:
            return v.boolValue() ? 1 : 0;
        case VarType::Dispatch:
        case VarType::Unknown:
        case VarType::Null:
        case VarType::Empty:
            return 0;
        default:
            return static_cast<std::int32_t>(ToInt64(v));
    }
}

double ValueToFloat(const Variant& AValue) {
    const Variant& v = AValue.deref();
    switch (v.type()) {
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            return ScriptTextToFloat(v.text());
        case VarType::Boolean:
            return v.boolValue() ? 1 : 0;
        case VarType::Dispatch:
        case VarType::Unknown:
        case VarType::Null:
        case VarType::Empty:
            return 0;
        default:
            return ToDouble(v);
    }
}

std::int32_t CopyToInteger(Variant AValue) { return ValueToInteger(AValue); }

// Writes the kind and the value, such as "Integer:5" or "Null:". The switch looks at the Variant
// itself without following references, so a ByRef gives empty text, as do arrays, UString and the
// other kinds without a label.
std::u16string ValueDebugText(const Variant& AValue) {
    const char16_t* label = nullptr;
    switch (AValue.type()) {
        case VarType::Empty:
            label = u"Empty:";
            break;
        case VarType::Null:
            label = u"Null:";
            break;
        case VarType::Smallint:
            label = u"Smallint:";
            break;
        case VarType::Integer:
            label = u"Integer:";
            break;
        case VarType::Single:
            label = u"Single:";
            break;
        case VarType::Double:
            label = u"Double:";
            break;
        case VarType::Currency:
            label = u"Currency:";
            break;
        case VarType::Date:
            label = u"Date:";
            break;
        case VarType::OleStr:
            label = u"OleStr:";
            break;
        case VarType::Dispatch:
            label = u"Dispatch:";
            break;
        case VarType::Error:
            label = u"Error:";
            break;
        case VarType::Boolean:
            label = u"Boolean:";
            break;
        case VarType::Unknown:
            label = u"Unknown:";
            break;
        case VarType::Byte:
            label = u"Byte:";
            break;
        case VarType::String:
            label = u"String:";
            break;
        default:
            return {};
    }
    std::u16string text;
    try {
        text = ToText(AValue);
    } catch (const Exception&) {
        // A date too far out to show keeps its label alone.
    }
    return label + text;
}

// --- Names ---------------------------------------------------------------------------

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

std::u16string UpperAscii(std::u16string_view s) {
    std::u16string r(s);
    for (char16_t& c : r)
        c = UpperAscii(c);
    return r;
}

// Names match regardless of ASCII case only. Folding never changes the length, so unequal sizes
// settle it at once.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

std::u16string U16(std::string_view AUtf8) { return platform::text::utf8ToUtf16(AUtf8); }
std::string U8(std::u16string_view AText) { return platform::text::utf16ToUtf8(AText); }

}  // namespace screener::engine
