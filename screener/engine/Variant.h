#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The script value: every stack slot, variable, argument, result and
// constant of the script engine is one of these. Texts are UTF-16, since
// indexes, lengths, literals and the code stream count UTF-16 units; hosts
// convert at the boundary (FromUtf8 / ToUtf8). Arrays are values: copies
// share their elements until one of them is changed (copy on write).
namespace screener::engine {

// The kinds, numbered by the automation variant type codes.
enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Smallint = 2,  // signed 16-bit
    Integer = 3,   // signed 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,  // 64-bit count of 1/10000
    Date = 7,      // days since 1899-12-30, the fraction the time of day
    OleStr = 8,    // automation text
    Dispatch = 9,  // automation object; none of ours ever holds one (cleared)
    Error = 10,    // error code
    Boolean = 11,
    Unknown = 13,  // interface; none of ours ever holds one (cleared)
    ShortInt = 16,
    Byte = 17,
    Word = 18,
    LongWord = 19,
    Int64 = 20,
    UInt64 = 21,
    String = 0x100,   // narrow (single-byte) text, held as UTF-16 here
    UString = 0x102,  // the engine's own text kind
    Array = 0x2000,   // array of values with bounds per dimension
    ByRef = 0x4000,   // reference to another value
};

class Variant;

// Bounds of one array dimension, both inclusive.
struct ArrayBound {
    std::int32_t Low = 0;
    std::int32_t High = -1;
    std::int64_t count() const { return High >= Low ? static_cast<std::int64_t>(High) - Low + 1 : 0; }
};

class Variant {
public:
    Variant() noexcept { u_.i = 0; }
    Variant(const Variant& o) noexcept : type_(o.type_), u_(o.u_) { retain(); }
    Variant(Variant&& o) noexcept : type_(o.type_), u_(o.u_) {
        o.type_ = VarType::Empty;
        o.u_.i = 0;
    }
    Variant& operator=(const Variant& o) noexcept;
    Variant& operator=(Variant&& o) noexcept;
    ~Variant() { release(); }

    // Exactly bool: no pointer or number becomes a Boolean on its way in.
    template <class T, std::enable_if_t<std::is_same_v<T, bool>, int> = 0>
    Variant(T v) noexcept : type_(VarType::Boolean) {
        u_.i = v ? 1 : 0;
    }
    Variant(int v) noexcept : type_(VarType::Integer) { u_.i = v; }
    Variant(long v) noexcept : type_(VarType::Int64) { u_.i = v; }
    Variant(long long v) noexcept : type_(VarType::Int64) { u_.i = v; }
    Variant(double v) noexcept : type_(VarType::Double) { u_.d = v; }
    Variant(std::u16string_view v);
    Variant(const std::u16string& v) : Variant(std::u16string_view(v)) {}
    Variant(const char16_t* v) : Variant(std::u16string_view(v)) {}
    // A narrow literal would silently become a Boolean: say FromUtf8.
    Variant(const char*) = delete;

    static Variant Null() noexcept {
        Variant v;
        v.type_ = VarType::Null;
        return v;
    }
    static Variant FromUtf8(std::string_view AText);
    static Variant OfKind(VarType AType, std::int64_t AValue);  // an integer kind, Error or Boolean
    static Variant Single(float AValue);
    static Variant Date(double AValue);
    static Variant Currency(std::int64_t ATenThousandths);
    static Variant Text(VarType AKind, std::u16string_view AText);  // OleStr, String or UString
    static Variant Cleared(VarType AKind);                          // Dispatch or Unknown without object
    static Variant Array(std::vector<ArrayBound> ABounds);          // every element Empty
    static Variant ArrayOf(std::vector<Variant> AItems);            // bounds [0..n-1]
    static Variant Ref(Variant* ATarget) noexcept;

    VarType type() const noexcept { return type_; }
    bool isEmpty() const noexcept { return type_ == VarType::Empty; }
    bool isNull() const noexcept { return type_ == VarType::Null; }
    bool isByRef() const noexcept { return type_ == VarType::ByRef; }
    bool isArray() const noexcept { return type_ == VarType::Array; }
    bool isText() const noexcept {
        return type_ == VarType::UString || type_ == VarType::String || type_ == VarType::OleStr;
    }
    // Integer kinds and Boolean.
    bool isOrdinal() const noexcept;
    // An integer kind, Boolean, Single, Double or Currency (a date is not numeric).
    bool isNumeric() const noexcept;
    bool isFloat() const noexcept {
        return type_ == VarType::Single || type_ == VarType::Double || type_ == VarType::Currency;
    }
    // Empty, or an object kind that holds no object.
    bool isCleared() const noexcept {
        return type_ == VarType::Empty || type_ == VarType::Dispatch || type_ == VarType::Unknown;
    }

    // Raw payloads; valid only for the matching kinds.
    std::int64_t rawInt() const noexcept { return u_.i; }  // integer kinds, Boolean, Error, Currency
    double rawDouble() const noexcept { return u_.d; }     // Double, Date
    float rawSingle() const noexcept { return u_.f; }      // Single
    const std::u16string& text() const noexcept;           // text kinds
    Variant* target() const noexcept { return u_.ref; }    // ByRef
    bool boolValue() const noexcept { return u_.i != 0; }  // Boolean

    // The value a reference designates, following chains of references.
    // Throws when a chain is circular (only hand-made code can build one).
    const Variant& deref() const;
    Variant& deref();

    // Arrays.
    const std::vector<ArrayBound>& bounds() const;
    std::int32_t dimCount() const { return static_cast<std::int32_t>(bounds().size()); }
    const std::vector<Variant>& items() const;  // in row-major order
    // The element at the indexes (as many as dimensions); throws when out of
    // bounds. Element copies made writable first (copy on write).
    const Variant& element(const std::vector<std::int32_t>& AIndexes) const;
    Variant& elementForWrite(const std::vector<std::int32_t>& AIndexes);

    // Texts.
    std::string toUtf8() const;  // the text of a text kind, else the standard conversion

    // Makes every value Empty (or Null): the machine's whole-stack reset, in
    // one pass rather than one assignment per slot.
    static void ResetAll(std::span<Variant> AValues, bool ANull);

private:
    struct Heap;
    struct TextHeap;
    struct ArrayHeap;
    void retain() const noexcept;
    void release() noexcept;
    ArrayHeap& writableArray();
    std::size_t offsetOf(const std::vector<std::int32_t>& AIndexes) const;

    VarType type_ = VarType::Empty;
    union {
        std::int64_t i;
        double d;
        float f;
        Variant* ref;
        Heap* heap;
    } u_;
};

// --- Standard conversions of the value model ----------------------------------
// The variant rules: Boolean true counts -1, Empty is 0
// or the empty text, Null and objects cannot be converted to numbers, and a
// text converts when it is a whole decimal number ('.' the decimal point).
// A value that cannot be converted raises EConvertError.

std::u16string ToText(const Variant& AValue);  // Null and Empty give ""
double ToDouble(const Variant& AValue);
std::int64_t ToInt64(const Variant& AValue);  // floats rounded half to even
bool ToBoolean(const Variant& AValue);
double ToDateTime(const Variant& AValue);  // a date-time text or a number of days

// The kind's name as the conversion errors write it ("Null", "String"...).
std::string VarTypeName(VarType AType);

// Rounds half to even; throws EConvertError when the value does not fit 64 bits.
std::int64_t RoundToInt64(double AValue);

// A date-time text: "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss" (digit runs of any
// length, a valid date, hour 0..23 or exactly 24:00:00). The date-time, or
// nullopt for any other text.
std::optional<double> DateTimeTextValue(std::u16string_view AText);
// A date text as StrToDate reads it: "yyyy-mm-dd" of DateTimeTextValue
// alone, blanks and control characters around allowed.
std::optional<double> DateTextValue(std::u16string_view AText);

// A whole text as a number, as a script reads one (StrToFloat, a text used
// as a number): blanks and control characters around, then the one grammar
// of numbers in texts (platform::text::parseDecimal). Nullopt for any other
// text.
std::optional<double> FloatTextValue(std::u16string_view AText);

// --- Conversions that native routines use -------------------------------------

// The first comma becomes a point; then the longest leading decimal number
// (leading blanks, sign, digits, point and digits, exponent) is read. Never
// fails: a text without a number gives 0.
double ScriptTextToFloat(std::u16string_view AText);
// Integers as they are (low 32 bits), floats and texts rounded half to even
// (low 32 bits), Boolean true 1, Empty, Null and objects 0; other kinds by the
// standard conversion.
std::int32_t ValueToInteger(const Variant& AValue);
double ValueToFloat(const Variant& AValue);
std::int32_t CopyToInteger(Variant AValue);

// "Integer:5", "Null:"... the diagnostic text of a value in a stack dump: the
// kind's label and the value as text. Kinds without a label (the engine's own
// texts, arrays of values, references to values, 8-bit signed and the wide
// integer kinds) give the empty text.
std::u16string ValueDebugText(const Variant& AValue);

// ASCII-only case handling for names: letters a to z only.
char16_t UpperAscii(char16_t c);
std::u16string UpperAscii(std::u16string_view s);
bool SameName(std::u16string_view a, std::u16string_view b);
// The position of the first item whose name equals AName (a-z in any case),
// -1 when none; ANameOf gives an item's name.
template <class Items, class NameOf>
std::int32_t FirstIndexByName(const Items& AItems, std::u16string_view AName, NameOf ANameOf) {
    std::int32_t i = 0;
    for (const auto& item : AItems) {
        if (SameName(ANameOf(item), AName))
            return i;
        ++i;
    }
    return -1;
}
std::u16string U16(std::string_view AUtf8);
std::string U8(std::u16string_view AText);

}  // namespace screener::engine
