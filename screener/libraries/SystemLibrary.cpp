/*
 * Supplies the general-purpose routines that scripts call without naming a library: text, number
 * and date conversion, formatting, dialogs, basic maths and object creation. Init registers each
 * routine with the scripter as a small function that reads its arguments from the virtual machine
 * by zero-based position, calls a helper from the unnamed namespace and hands back a Variant.
 * Script text is UTF-16 and is converted to UTF-8 where the formatting, parsing and dialog code
 * needs it. Bad input ends in an exception carrying a message for the script. The library also
 * owns the objects that scripts create, and it must withdraw their handles from the scripter
 * before the objects die.
 */
#include "screener/libraries/SystemLibrary.h"

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/engine/ScreenerEngine.h"

namespace screener::libraries {

namespace {

// Stand-ins that let scripts hold the machine and the scripter as objects;
// they publish nothing, so a script can only pass them on.
class TQEMachineRef : public TObject {
public:
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        // Built on first use and kept for the life of the program, so its address stays valid as
        // the identity of the class. __Create compares class descriptors by address in the same
        // way.
        static const TNativeClass c{"TQEVirtualMachine", &TObject::StaticClass(), false, {}};
        return c;
    }
};
class TQEScripterRef : public TObject {
public:
    const TNativeClass& ClassType() const override { return StaticClass(); }
    static const TNativeClass& StaticClass() {
        static const TNativeClass c{"TQECustomScripter", &TObject::StaticClass(), false, {}};
        return c;
    }
};

// An object made by TObject.Create: the base object only, of the class the
// script named.
class TQECreatedObject : public TObject {
public:
    // Keeps only the address of the descriptor, so AClass must outlive the object.
    explicit TQECreatedObject(const TNativeClass& AClass) : class_(&AClass) {}
    // Reports the class the script named, although the C++ object behind it has none of that
    // class's fields. __Create therefore has to refuse classes whose members would be read through
    // this object.
    const TNativeClass& ClassType() const override { return *class_; }

private:
    const TNativeClass* class_;
};

// Joins surrogate pairs into single code points, so that case mapping and comparison see whole
// characters. An unpaired surrogate is passed through as its own value, and fromCodePoints writes
// it back unchanged.
std::u32string toCodePoints(std::u16string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // The bound on i + 1 is tested before the next unit is read, so a high surrogate at the
        // end of the text is safe to meet. For D83D DE00 the sum is 10000 + (3D << 10) + 200 =
        // 1F600 in hex, and ++i consumes the second unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

std::u16string fromCodePoints(std::u32string_view s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c >= 0x10000) {
            // Reverses the pairing: 1F600 less 10000 is F600 in hex, whose upper bits give D83D
            // and whose low ten bits give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Unicode case rules, independent of the machine's locale settings.
locale_t unicodeLocale() {
    // Created once and never freed, since every later case mapping uses it. If the UTF-8 locale
    // cannot be opened, the plain C locale takes its place, and then only ASCII letters change
    // case.
    static const locale_t l = [] {
        locale_t u = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return u ? u : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return l;
}

// Maps one code point to one code point, so the count never changes and a letter whose other case
// needs two characters cannot expand. The result stays in code points because AnsiCompareText
// compares it in that form.
std::u32string mapCase(std::u16string_view s, bool AUpper) {
    std::u32string cps = toCodePoints(s);
    for (char32_t& c : cps)
        c = static_cast<char32_t>(AUpper ? towupper_l(static_cast<wint_t>(c), unicodeLocale())
                                         : towlower_l(static_cast<wint_t>(c), unicodeLocale()));
    return cps;
}

// Standard compare functions promise only the sign of their result, so this reduces it to exactly
// -1, 0 or 1 for scripts.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Changes only the 26 ASCII letters, whose two cases lie 32 apart. Accented and non-Latin letters
// stay as they are, unlike in mapCase.
std::u16string asciiCase(std::u16string_view s, bool AUpper) {
    std::u16string out(s);
    for (char16_t& c : out) {
        if (AUpper && c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
        if (!AUpper && c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return out;
}

int compareOrdinal(std::u16string_view a, std::u16string_view b) { return sign(a.compare(b)); }

// Cuts every unit up to and including the space, so tabs, line ends and other control characters
// go too, but wider blanks such as the no-break space stay. The b < e tests stop both loops on
// text that is all blank, which gives an empty result.
std::u16string trimmed(std::u16string_view s, bool ALeft, bool ARight) {
    std::size_t b = 0, e = s.size();
    if (ALeft)
        while (b < e && s[b] <= u' ')
            ++b;
    if (ARight)
        while (e > b && s[e - 1] <= u' ')
            --e;
    return std::u16string(s.substr(b, e - b));
}

bool identStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

// The parts of S split at every occurrence of the delimiter character; an
// empty S has no part, an empty delimiter leaves S whole.
std::vector<std::u16string> splitParts(std::u16string_view s, std::u16string_view delimiter) {
    // Only the first character of the delimiter counts. With "," the text "a,,b," gives four
    // parts: "a", "", "b" and "".
    std::vector<std::u16string> parts;
    if (s.empty())
        return parts;
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the text closes the final part just as
    // a delimiter would. The size test must come first, because s[i] is out of range at that step.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == delimiter[0]) {
            parts.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

[[noreturn]] void notInteger(std::u16string_view s) {
    throw EConvertError("'" + U8(s) + "' is not a valid integer value");
}

// Decimal with optional sign, or hexadecimal after '$' or "0x"; blanks around.
bool tryStrToInt(std::u16string_view text, std::int32_t& AValue) {
    // AValue is written only on success, so a caller's variable is untouched when the text is
    // refused. The whole trimmed text must be used up: "12a" and "1 2" both fail.
    const std::u16string s = trimmed(text, true, true);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        neg = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text, a lone sign and a prefix without digits such as "$" or "0x".
    if (i >= s.size())
        return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        v = v * base + d;
        // Checked after each digit, so v never grows far enough to overflow 64 bits, however long
        // the text. Hexadecimal may fill all 32 bits, while decimal may reach 2147483648 only
        // because that is the size of the lowest negative number.
        if (v > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL))
            return false;
    }
    // 2147483648 fits only with a minus sign: "-2147483648" is accepted, "2147483648" is not.
    if (base == 10 && v == 2147483648LL && !neg)
        return false;
    // Going through the unsigned type keeps the low 32 bits, so "$FFFFFFFF" gives -1 and
    // "$80000000" gives the lowest integer.
    AValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(neg ? -v : v));
    return true;
}

double strToFloat(std::u16string_view text) {
    if (const std::optional<double> v = FloatTextValue(text))
        return *v;
    throw EConvertError("'" + U8(trimmed(text, true, true)) + "' is not a valid floating point value");
}

// A time of day from its parts; none outside a day.
std::optional<double> clockValue(int h, int n, int sec, int ms) {
    // The parts are checked before encoding, and the upper ends are strict: 24:00:00 and a seconds
    // value of 60 are both refused.
    if (h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59 || ms < 0 || ms > 999)
        return std::nullopt;
    return core::format::EncodeTime(h, n, sec, ms);
}

// "hh:nn" or "hh:nn:ss" (ss may carry ".zzz").
std::optional<double> timeTextValue(std::u16string_view text) {
    const std::string s = U8(trimmed(text, true, true));
    const std::size_t point = s.find('.');
    const std::string hms = s.substr(0, point);
    const std::vector<std::string> clock = platform::text::splitText(hms, ':');
    const auto colons = static_cast<std::size_t>(std::count(hms.begin(), hms.end(), ':'));
    // The number of parts must be exactly one more than the number of colons, so the result does
    // not depend on how splitText treats empty pieces. A point is allowed only after seconds:
    // "10:30:15.250" passes this test and "10:30.5" does not.
    if (clock.size() < 2 || clock.size() > 3 || colons + 1 != clock.size() ||
        (point != std::string::npos && clock.size() != 3))
        return std::nullopt;
    const std::optional<std::int32_t> h = platform::text::parseInt32(clock[0]),
                                      n = platform::text::parseInt32(clock[1]);
    const std::optional<std::int32_t> sec = clock.size() == 3 ? platform::text::parseInt32(clock[2]) : 0;
    // The digits after the point are read as a whole number of milliseconds, not as a decimal
    // fraction, so ".250" gives 250 and ".5" gives 5.
    const std::optional<std::int32_t> ms =
        point == std::string::npos ? 0 : platform::text::parseInt32(std::string_view(s).substr(point + 1));
    if (!h || !n || !sec || !ms)
        return std::nullopt;
    return clockValue(*h, *n, *sec, *ms);
}

[[noreturn]] void notDate(std::u16string_view s, const char* AWhat) {
    throw EConvertError("'" + U8(s) + "' is not a valid " + AWhat);
}

std::string dateTimeText(double d) {
    const std::string date = core::format::FormatDate(d);
    // A value with no time part is shown as the date alone, so midnight never appears as a time.
    return TimePartOf(d) == 0 ? date : date + " " + core::format::FormatTime(d);
}

// The entry of Format for one array element.
core::format::FormatArg formatArgOf(const Variant& AElement) {
    // Follows a reference to the value it stands for, so the switch sees the type of the actual
    // value.
    const Variant& v = AElement.deref();
    switch (v.type()) {
        case VarType::Smallint:
        case VarType::Integer:
        case VarType::Byte:
        case VarType::Boolean:
            return core::format::FormatArg(v.rawInt());
        case VarType::Single:
        case VarType::Double:
        case VarType::Date: {
            // Script literals are doubles: a whole one also serves "%d".
            const double d = v.type() == VarType::Single ? v.rawSingle() : v.rawDouble();
            // Below 9e15 a double holds every whole number exactly, so 3.0 becomes the integer 3
            // without loss. NaN fails the equality and infinity fails the limit, so both go on as
            // doubles. Dates are excluded and always stay floating-point.
            if (v.type() != VarType::Date && std::trunc(d) == d && std::fabs(d) < 9e15)
                return core::format::FormatArg(static_cast<std::int64_t>(d));
            return core::format::FormatArg(d);
        }
        case VarType::Currency:
            // Currency is stored as an integer count of ten-thousandths: a raw 12345 stands for
            // 1.2345.
            return core::format::FormatArg(static_cast<double>(v.rawInt()) / 10000.0);
        case VarType::OleStr:
        case VarType::String:
        case VarType::UString:
            return core::format::FormatArg(U8(v.text()));
        default:
            RaiseRuntimeError("Illegal argument to Format function");
    }
}

// Keeps the low 32 bits instead of limiting the value: 4294967297 becomes 1 and 2147483648 becomes
// -2147483648.
std::int32_t systemLibraryLow32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::int32_t truncToInt32(double x) {
    // The negated test also catches NaN, for which every comparison is false. The limit lies just
    // under 2^63, about 9.22e18, so the cast to 64 bits that follows is always defined. Values
    // beyond 32 bits are not refused but wrap: 3000000000.7 gives -1294967296.
    if (!(std::fabs(x) < 9.2e18))
        throw Exception("Invalid floating point operation");
    return systemLibraryLow32(static_cast<std::int64_t>(std::trunc(x)));
}

// Turns an absent user interface into a script error that names the routine, so callers can use
// the returned reference without a null test.
IScriptUI& requireUI(TQEVirtualMachine& m, const char* ARoutine) {
    IScriptUI* ui = m.Scripter().UI.get();
    if (!ui)
        RaiseRuntimeError(std::string(ARoutine) + " needs a user interface; this script runs without one");
    return *ui;
}

// Valid only for routines registered with the library itself as their bound object, as Machine and
// Scripter are in Init.
TQESystemLibrary& self(void* d) { return *static_cast<TQESystemLibrary*>(d); }
std::u16string str(TQEVirtualMachine& m, int i) { return m.GetInputArgAsString(i); }

}  // namespace

std::u16string AnsiUpperCase(std::u16string_view AText) { return fromCodePoints(mapCase(AText, true)); }
std::u16string AnsiLowerCase(std::u16string_view AText) { return fromCodePoints(mapCase(AText, false)); }
int AnsiCompareStr(std::u16string_view A, std::u16string_view B) {
    return sign(toCodePoints(A).compare(toCodePoints(B)));
}
int AnsiCompareText(std::u16string_view A, std::u16string_view B) {
    // Folds to lower case, while the script's CompareText folds to upper case, and the two can
    // order differently. The underscore lies between "Z" and "a", so against "a" it is smaller
    // here (-1) but greater in CompareText (1).
    return sign(mapCase(A, false).compare(mapCase(B, false)));
}

// The handles are withdrawn here because the objects themselves are destroyed only after this
// body, when the members go. Otherwise the scripter would be left with handles to dead objects.
// The scripter must still be alive at this point.
TQESystemLibrary::~TQESystemLibrary() {
    for (auto& o : created_)
        Scripter().ForgetObject(o.get());
    if (machineRef_)
        Scripter().ForgetObject(machineRef_.get());
    if (scripterRef_)
        Scripter().ForgetObject(scripterRef_.get());
}

// Builds an object of the class on which the script called Create and returns a handle to it. The
// library keeps ownership until __Free or its own destruction.
void TQESystemLibrary::__Create(TQEVirtualMachine& m) {
    TQEClass* c = m.CurrentClass();
    const TNativeClass* native = c ? c->ClassRef : nullptr;
    if (!native)
        RaiseRuntimeError("Create needs a class");
    // Only the base object is built, so a class whose published properties
    // or library routines would read fields of the real class is refused.
    for (const TNativeClass* k = native; k; k = k->Parent)
        if (!k->Properties.empty() || k == &TQEScripterLibrary::StaticClass())
            RaiseRuntimeError(std::string("Cannot create an object of class ") + native->Name + " in a script");
    // The object enters the owning list before its handle is requested, so it already has an owner
    // if HandleOf throws.
    created_.push_back(std::make_unique<TQECreatedObject>(*native));
    m.ReturnOutputArg(Variant(Scripter().HandleOf(created_.back().get())));
}

// Searches the owning list by address, so an object the script merely received, such as the one
// from Machine, is refused, and so is a null object.
void TQESystemLibrary::__Free(TQEVirtualMachine& m) {
    TObject* o = m.CurrentObject();
    const auto it = std::find_if(created_.begin(), created_.end(), [&](const auto& p) { return p.get() == o; });
    if (!o || it == created_.end())
        RaiseRuntimeError("Free: only objects the script made with Create can be freed");
    // Must come before the erase, which destroys the object and leaves o dangling.
    Scripter().ForgetObject(o);
    created_.erase(it);
}

// Fills the scripter's class entry for this library. The number after each name is its argument
// count, and SetVarArgs lists the zero-based positions that the routine writes back through
// SetInputArg. A routine's position list and its SetInputArg calls must be kept in step.
void TQESystemLibrary::Init() {
    TQEClass& cls = Scripter().DefineClass(StaticClass());
    TRoutineRegistrar def(cls, *this);
    using M = TQEVirtualMachine;

    def("UpperCase", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(asciiCase(str(m, 0), true))); });
    def("LowerCase", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(asciiCase(str(m, 0), false))); });
    def("CompareStr", 2, tkInteger,
        [](void*, M& m) { m.ReturnOutputArg(Variant(compareOrdinal(str(m, 0), str(m, 1)))); });
    def("CompareText", 2, tkInteger, [](void*, M& m) {
        m.ReturnOutputArg(Variant(compareOrdinal(asciiCase(str(m, 0), true), asciiCase(str(m, 1), true))));
    });
    def("AnsiUpperCase", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(AnsiUpperCase(str(m, 0)))); });
    def("AnsiLowerCase", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(AnsiLowerCase(str(m, 0)))); });
    def("AnsiCompareStr", 2, tkString,
        [](void*, M& m) { m.ReturnOutputArg(Variant(AnsiCompareStr(str(m, 0), str(m, 1)))); });
    def("AnsiCompareText", 2, tkString,
        [](void*, M& m) { m.ReturnOutputArg(Variant(AnsiCompareText(str(m, 0), str(m, 1)))); });
    def("Trim", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(trimmed(str(m, 0), true, true))); });
    def("TrimLeft", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(trimmed(str(m, 0), true, false))); });
    def("TrimRight", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(trimmed(str(m, 0), false, true))); });
    // Accepts ASCII letters, digits and the underscore, with no digit in first place. Empty text
    // is refused before s[0] is read.
    def("IsValidIdent", 1, tkInteger, [](void*, M& m) {
        const std::u16string s = str(m, 0);
        bool ok = !s.empty() && identStart(s[0]);
        for (char16_t c : s)
            ok = ok && (identStart(c) || (c >= u'0' && c <= u'9'));
        m.ReturnOutputArg(Variant(ok));
    });
    def("IntToStr", 1, tkString,
        [](void*, M& m) { m.ReturnOutputArg(Variant::FromUtf8(std::to_string(m.GetInputArgAsInteger(0)))); });
    // Prints the 32-bit pattern, so -1 gives FFFFFFFF. The second argument is a minimum width,
    // capped at 32: 255 with width 4 gives 00FF, and a smaller width never cuts digits off. The
    // widths are compared as signed numbers, so a negative one adds nothing.
    def("IntToHex", 2, tkString, [](void*, M& m) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", static_cast<std::uint32_t>(m.GetInputArgAsInteger(0)));
        std::string s = buf;
        const int digits = std::min(m.GetInputArgAsInteger(1), 32);
        if (digits > static_cast<int>(s.size()))
            s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
        m.ReturnOutputArg(Variant::FromUtf8(s));
    });
    def("StrToInt", 1, tkInteger, [](void*, M& m) {
        std::int32_t v = 0;
        if (!tryStrToInt(str(m, 0), v))
            notInteger(str(m, 0));
        m.ReturnOutputArg(Variant(v));
    });
    // The second argument is read only when the text is refused.
    def("StrToIntDef", 2, tkInteger, [](void*, M& m) {
        std::int32_t v = 0;
        m.ReturnOutputArg(Variant(tryStrToInt(str(m, 0), v) ? v : m.GetInputArgAsInteger(1)));
    });
    def("FloatToStr", 1, tkString,
        [](void*, M& m) { m.ReturnOutputArg(Variant::FromUtf8(core::format::FloatToStr(m.GetInputArgAsFloat(0)))); });
    def("Format", 2, tkString, [](void*, M& m) {
        const Variant args = m.GetInputArg(1);
        // The element list is read only after this check, so a single value or a table with
        // several dimensions ends in a script error.
        if (!args.isArray() || args.dimCount() != 1)
            RaiseRuntimeError("Format function expects second argument as a variant vector");
        std::vector<core::format::FormatArg> list;
        for (const Variant& e : args.items())
            list.push_back(formatArgOf(e));
        m.ReturnOutputArg(Variant::FromUtf8(core::format::Format(U8(str(m, 0)), list)));
    });
    def("FormatFloat", 2, tkString, [](void*, M& m) {
        m.ReturnOutputArg(Variant::FromUtf8(core::format::FormatFloat(U8(str(m, 0)), m.GetInputArgAsFloat(1))));
    });
    def("StrToFloat", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(strToFloat(str(m, 0)))); });
    def("EncodeDate", 3, tkFloat, [](void*, M& m) {
        m.ReturnOutputArg(Variant::Date(
            core::format::EncodeDate(m.GetInputArgAsInteger(0), m.GetInputArgAsInteger(1), m.GetInputArgAsInteger(2))));
    });
    def("EncodeTime", 4, tkFloat, [](void*, M& m) {
        m.ReturnOutputArg(
            Variant::Date(core::format::EncodeTime(m.GetInputArgAsInteger(0), m.GetInputArgAsInteger(1),
                                                   m.GetInputArgAsInteger(2), m.GetInputArgAsInteger(3))));
    });
    // Returns its results by overwriting arguments 1 to 3 with year, month and day, and sets no
    // return value.
    def("DecodeDate", 4, tkInteger, [](void*, M& m) {
        int y, mo, d;
        DecodeDateChecked(m.GetInputArgAsDateTime(0), y, mo, d);
        m.SetInputArg(1, Variant(y));
        m.SetInputArg(2, Variant(mo));
        m.SetInputArg(3, Variant(d));
    }).SetVarArgs({1, 2, 3});
    def("DecodeTime", 5, tkInteger, [](void*, M& m) {
        int h, n, s, ms;
        core::format::DecodeTime(m.GetInputArgAsDateTime(0), h, n, s, ms);
        m.SetInputArg(1, Variant(h));
        m.SetInputArg(2, Variant(n));
        m.SetInputArg(3, Variant(s));
        m.SetInputArg(4, Variant(ms));
    }).SetVarArgs({1, 2, 3, 4});
    def("DayOfWeek", 1, tkInteger, [](void*, M& m) {
        // 1899-12-30 (day 0) was a Saturday: 7.
        const auto days = static_cast<std::int64_t>(std::trunc(m.GetInputArgAsDateTime(0)));
        // Adding 6 makes day 0 give 6 + 1 = 7, and day 1, a Sunday, give 1. The second remainder
        // handles dates before day 0, where % is negative: day -10 gives -4, then 3, then 4, a
        // Wednesday.
        m.ReturnOutputArg(Variant(static_cast<int>(((days + 6) % 7 + 7) % 7) + 1));
    });
    // Date, Time and Now each read the clock anew, so a Date and a Time taken one after the other
    // may fall on either side of midnight. Now takes both parts from one reading.
    def("Date", 0, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant::Date(DatePartOf(ScriptNow()))); });
    def("Time", 0, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant::Date(TimePartOf(ScriptNow()))); });
    def("Now", 0, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant::Date(ScriptNow())); });
    def("IncMonth", 2, tkFloat, [](void*, M& m) {
        m.ReturnOutputArg(Variant::Date(IncMonths(m.GetInputArgAsDateTime(0), m.GetInputArgAsInteger(1))));
    });
    def("IsLeapYear", 1, tkInteger,
        [](void*, M& m) { m.ReturnOutputArg(Variant(core::format::IsLeapYear(m.GetInputArgAsInteger(0)))); });
    def("DateToStr", 1, tkString, [](void*, M& m) {
        m.ReturnOutputArg(Variant::FromUtf8(core::format::FormatDate(m.GetInputArgAsDateTime(0))));
    });
    def("TimeToStr", 1, tkString, [](void*, M& m) {
        m.ReturnOutputArg(Variant::FromUtf8(core::format::FormatTime(m.GetInputArgAsDateTime(0))));
    });
    def("DateTimeToStr", 1, tkString,
        [](void*, M& m) { m.ReturnOutputArg(Variant::FromUtf8(dateTimeText(m.GetInputArgAsDateTime(0)))); });
    def("StrToDate", 1, tkFloat, [](void*, M& m) {
        const auto d = DateTextValue(str(m, 0));
        if (!d)
            notDate(trimmed(str(m, 0), true, true), "date");
        m.ReturnOutputArg(Variant::Date(*d));
    });
    def("StrToTime", 1, tkFloat, [](void*, M& m) {
        const auto t = timeTextValue(str(m, 0));
        if (!t)
            notDate(str(m, 0), "time");
        m.ReturnOutputArg(Variant::Date(*t));
    });
    def("StrToDateTime", 1, tkFloat, [](void*, M& m) {
        const auto d = DateTimeTextValue(trimmed(str(m, 0), true, true));
        if (!d)
            notDate(str(m, 0), "date and time");
        m.ReturnOutputArg(Variant::Date(*d));
    });
    def("FormatDateTime", 2, tkFloat, [](void*, M& m) {
        m.ReturnOutputArg(Variant::FromUtf8(core::format::FormatDateTime(U8(str(m, 0)), m.GetInputArgAsDateTime(1))));
    });
    def("Beep", 0, tkNone, [](void*, M& m) { requireUI(m, "Beep").Beep(); });
    def("VarIsNull", 1, tkInteger, [](void*, M& m) { m.ReturnOutputArg(Variant(m.GetInputArg(0).isNull())); });
    // Rounds in 64 bits and then keeps the low 32, so a result too large for an integer wraps, as
    // it does in Trunc.
    def("Round", 1, tkInteger,
        [](void*, M& m) { m.ReturnOutputArg(Variant(systemLibraryLow32(RoundToInt64(m.GetInputArgAsFloat(0))))); });
    def("Trunc", 1, tkInteger, [](void*, M& m) { m.ReturnOutputArg(Variant(truncToInt32(m.GetInputArgAsFloat(0)))); });
    // Positions start at 1 and a lower index is raised to 1, so Copy('abc', 0, 2) gives "ab". The
    // test against the length is needed because substr throws for a start beyond the end. A count
    // that is too long is cut by substr: Copy('abc', 2, 10) gives "bc".
    def("Copy", 3, tkString, [](void*, M& m) {
        const std::u16string s = str(m, 0);
        const std::int64_t index = std::max(m.GetInputArgAsInteger(1), 1);
        const std::int64_t count = m.GetInputArgAsInteger(2);
        if (index > static_cast<std::int64_t>(s.size()) || count <= 0) {
            m.ReturnOutputArg(Variant(std::u16string()));
            return;
        }
        m.ReturnOutputArg(Variant(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count))));
    });
    // Unlike in Copy, an index below 1 is not adjusted. An index outside the text, or a count that
    // is not positive, leaves the text as it was. A count past the end removes the rest.
    def("Delete", 3, tkString, [](void*, M& m) {
        std::u16string s = str(m, 0);
        const std::int64_t index = m.GetInputArgAsInteger(1), count = m.GetInputArgAsInteger(2);
        if (index >= 1 && index <= static_cast<std::int64_t>(s.size()) && count > 0)
            s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
        m.SetInputArg(0, Variant(s));
    }).SetVarArgs({0});
    // Argument 0 is the text to insert and argument 1 the text that is changed. The position is
    // forced into 1 to length + 1, where the last value appends: inserting "X" into "ab" at 9
    // gives "abX".
    def("Insert", 3, tkString, [](void*, M& m) {
        std::u16string s = str(m, 1);
        const std::int64_t index =
            std::clamp<std::int64_t>(m.GetInputArgAsInteger(2), 1, static_cast<std::int64_t>(s.size()) + 1);
        s.insert(static_cast<std::size_t>(index - 1), str(m, 0));
        m.SetInputArg(1, Variant(s));
    }).SetVarArgs({1});
    auto pos = [](void*, M& m) {
        const std::u16string sub = str(m, 0);
        // Searching for empty text would succeed at position 0 and be reported as 1, so it is
        // treated as not found. Results count from 1, and 0 means absent.
        const std::size_t p = sub.empty() ? std::u16string::npos : str(m, 1).find(sub);
        m.ReturnOutputArg(Variant(p == std::u16string::npos ? 0 : static_cast<int>(p) + 1));
    };
    def("Pos", 2, tkInteger, pos);
    def("PosText", 2, tkInteger, pos);
    def("TextMatch", 2, tkInteger, [](void*, M& m) { m.ReturnOutputArg(Variant(str(m, 0) == str(m, 1))); });
    def("Length", 1, tkInteger, [](void*, M& m) { m.ReturnOutputArg(Variant(static_cast<int>(str(m, 0).size()))); });
    def("ShowMessage", 1, tkString,
        [](void*, M& m) { requireUI(m, "ShowMessage").ShowMessage("提示", U8(m.GetInputArgAsString(0))); });
    def("InputQuery", 3, tkString, [](void*, M& m) {
        IScriptUI& ui = requireUI(m, "InputQuery");
        std::string value = U8(str(m, 2));
        const bool ok = ui.InputQuery(U8(str(m, 0)), U8(str(m, 1)), value);
        // The third argument supplies the initial text and receives the answer. On cancel its own
        // value is written back, so the script's variable keeps its content.
        m.SetInputArg(2, ok ? Variant::FromUtf8(value) : m.GetInputArg(2));
        m.ReturnOutputArg(Variant(ok));
    }).SetVarArgs({2});
    def("Raise", 1, tkNone, [](void*, M& m) { RaiseRuntimeError(U8(m.GetInputArgAsString(0))); });
    // No automation exists here: a script never starts a program.
    def("CreateOleObject", 1, tkVariant,
        [](void*, M& m) { RaiseRuntimeError("Automation objects are not available ('" + U8(str(m, 0)) + "')"); });
    def("GetActiveOleObject", 1, tkVariant,
        [](void*, M& m) { RaiseRuntimeError("Automation objects are not available ('" + U8(str(m, 0)) + "')"); });
    def("VarToStr", 1, tkString, [](void*, M& m) { m.ReturnOutputArg(Variant(ToText(m.GetInputArg(0)))); });
    // Calculates in unsigned arithmetic, where wrapping is defined: lowering -2147483648 gives
    // 2147483647. The result goes back into the argument.
    def("Dec", 1, tkInteger, [](void*, M& m) {
        m.SetInputArg(0, Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(m.GetInputArgAsInteger(0)) - 1)));
    }).SetVarArgs({0});
    def("Inc", 1, tkInteger, [](void*, M& m) {
        m.SetInputArg(0, Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(m.GetInputArgAsInteger(0)) + 1)));
    }).SetVarArgs({0});
    def("Random", 0, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(ScriptRandom())); });
    def("Sin", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::sin(m.GetInputArgAsFloat(0)))); });
    def("Cos", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::cos(m.GetInputArgAsFloat(0)))); });
    def("ArcTan", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::atan(m.GetInputArgAsFloat(0)))); });
    def("Exp", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::exp(m.GetInputArgAsFloat(0)))); });
    def("Ln", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::log(m.GetInputArgAsFloat(0)))); });
    def("Abs", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::fabs(m.GetInputArgAsFloat(0)))); });
    def("Sqr", 1, tkFloat, [](void*, M& m) {
        const double x = m.GetInputArgAsFloat(0);
        m.ReturnOutputArg(Variant(x * x));
    });
    def("Sqrt", 1, tkFloat, [](void*, M& m) { m.ReturnOutputArg(Variant(std::sqrt(m.GetInputArgAsFloat(0)))); });
    // Takes the text, a part number that counts from 0, and then the delimiter: SubStr('a,b,c', 1,
    // ',') gives "b". A part number out of range gives empty text, not an error.
    def("SubStr", 3, tkString, [](void*, M& m) {
        const auto parts = splitParts(str(m, 0), str(m, 2));
        const std::int32_t i = m.GetInputArgAsInteger(1);
        m.ReturnOutputArg(Variant(i >= 0 && i < static_cast<std::int32_t>(parts.size())
                                      ? parts[static_cast<std::size_t>(i)]
                                      : std::u16string()));
    });
    def("StringReplace", 4, tkString, [](void*, M& m) {
        std::u16string s = str(m, 0);
        const std::u16string from = str(m, 1), to = str(m, 2);
        // Empty search text would match at every position, so it is skipped. Each search resumes
        // after the text just inserted, so a replacement that contains the search text cannot loop
        // forever: replacing "a" by "ab" in "aa" gives "abab" and stops.
        if (!from.empty())
            for (std::size_t p = s.find(from); p != std::u16string::npos; p = s.find(from, p + to.size()))
                s.replace(p, from.size(), to);
        m.ReturnOutputArg(Variant(s));
    });
    // Counts parts, not delimiters: "a,b,c" gives 3, text without the delimiter gives 1 and empty
    // text gives 0.
    def("SubStrCount", 2, tkInteger,
        [](void*, M& m) { m.ReturnOutputArg(Variant(static_cast<int>(splitParts(str(m, 0), str(m, 1)).size()))); });
    // Makes the placeholder on the first call and keeps it, so later calls refer to the same
    // object. The lambda captures nothing, so it reaches the library through the bound pointer
    // passed at the end.
    cls.DefineMethod("Machine", 0, tkClass, nullptr,
                     TMachineProc{[](void* d, M& m) {
                                      TQESystemLibrary& lib = self(d);
                                      if (!lib.machineRef_)
                                          lib.machineRef_ = std::make_unique<TQEMachineRef>();
                                      m.ReturnOutputArg(Variant(lib.Scripter().HandleOf(lib.machineRef_.get())));
                                  },
                                  this});
    cls.DefineMethod("Scripter", 0, tkClass, nullptr,
                     TMachineProc{[](void* d, M& m) {
                                      TQESystemLibrary& lib = self(d);
                                      if (!lib.scripterRef_)
                                          lib.scripterRef_ = std::make_unique<TQEScripterRef>();
                                      m.ReturnOutputArg(Variant(lib.Scripter().HandleOf(lib.scripterRef_.get())));
                                  },
                                  this});
    def("NullValue", 0, tkVariant, [](void*, M& m) { m.ReturnOutputArg(Variant()); });

    // The three exception properties ask the running machine at each read, so the library stores
    // no error state of its own.
    cls.DefineProp(
        "LastExceptionMessage", tkString,
        TMachineProc{[](void*, M& m) { m.ReturnOutputArg(Variant::FromUtf8(m.LastExceptionMessage())); }, this}, {});
    cls.DefineProp("LastExceptionHelpContext", tkInteger,
                   TMachineProc{[](void*, M& m) { m.ReturnOutputArg(Variant(m.LastExceptionHelpContext())); }, this},
                   {});
    cls.DefineProp(
        "LastExceptionClassName", tkString,
        TMachineProc{[](void*, M& m) { m.ReturnOutputArg(Variant::FromUtf8(m.LastExceptionClassName())); }, this}, {});

    // These two go on the base class TObject, not on the library's class. They work on the class
    // or object of the current call, which __Create and __Free fetch from the machine.
    TQEClass& object = Scripter().DefineClass(TObject::StaticClass());
    object.DefineMethod("Create", 0, tkClass, nullptr, MethodProc<&TQESystemLibrary::__Create>(this), true);
    object.DefineMethod("Free", 0, tkNone, nullptr, MethodProc<&TQESystemLibrary::__Free>(this));
}

}  // namespace screener::libraries
