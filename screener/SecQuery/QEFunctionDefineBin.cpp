#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionDefine.h"

namespace screener::secquery {

using screener::engine::VarType;

namespace {

enum : std::uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaCollection = 0x0E,
    vaDate = 0x11,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
};

const char* const kFuncTypeIdents[] = {
    "ftVariant",        "ftString",         "ftTradeDate",        "ftDate",        "ftYQ",
    "ftYear",           "ftFloat",          "ftBoolean",          "ftInteger",     "ftOleIntegerArray",
    "ftOleStringArray", "ftOleDoubleArray", "ftOleDateTimeArray", "ftUnsupported", "ftCurrency"};
const char* const kDaySetIdents[] = {"mdYear", "mdHalfYear", "mdQuarter", "mdMonth", "mdWeek", "mdDay"};
const char* const kScriptTypeIdents[] = {"stScript", "stPlan"};

// 80-bit extended reals, the form the binary cache stores floating values in.
void DoubleToExtended(double AValue, unsigned char AOut[10]) {
    std::memset(AOut, 0, 10);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(AValue);
    const bool negative = bits >> 63;
    const int exp = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
    std::uint64_t mant = 0;
    int e = 0;
    if (exp == 0 && frac == 0) {
        e = 0;
    } else if (exp == 0x7FF) {
        e = 0x7FFF;
        mant = (std::uint64_t(1) << 63) | (frac << 11);
    } else if (exp == 0) {  // subnormal: normalise
        int shift = 0;
        while (!(frac & (std::uint64_t(1) << 52))) {
            frac <<= 1;
            ++shift;
        }
        e = 1 - 1023 - shift + 16383;
        mant = frac << 11;
    } else {
        e = exp - 1023 + 16383;
        mant = (std::uint64_t(1) << 63) | (frac << 11);
    }
    for (int i = 0; i < 8; ++i)
        AOut[i] = static_cast<unsigned char>(mant >> (8 * i));
    const std::uint16_t se = static_cast<std::uint16_t>(e | (negative ? 0x8000 : 0));
    AOut[8] = static_cast<unsigned char>(se);
    AOut[9] = static_cast<unsigned char>(se >> 8);
}

double ExtendedToDouble(const unsigned char* AIn) {
    std::uint64_t mant = 0;
    for (int i = 0; i < 8; ++i)
        mant |= std::uint64_t(AIn[i]) << (8 * i);
    const std::uint16_t se = static_cast<std::uint16_t>(AIn[8] | (AIn[9] << 8));
    const bool negative = se & 0x8000;
    const int e = se & 0x7FFF;
    double v;
    if (e == 0x7FFF)
        v = (mant << 1) ? std::nan("") : HUGE_VAL;
    else
        v = std::ldexp(static_cast<double>(mant), e - 16383 - 63);
    return negative ? -v : v;
}

class Writer {
public:
    std::string out;

    void Byte(std::uint8_t b) { out += static_cast<char>(b); }
    void LE(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void ShortText(std::string_view s) {
        Byte(static_cast<std::uint8_t>(s.size()));
        out += s;
    }
    void PropName(std::string_view name) { ShortText(name); }
    void Bool(std::string_view name, bool v) {
        PropName(name);
        Byte(v ? vaTrue : vaFalse);
    }
    void Ident(std::string_view name, std::string_view ident) {
        PropName(name);
        Byte(vaIdent);
        ShortText(ident);
    }
    void IntValue(std::int64_t v) {
        if (v >= -128 && v <= 127) {
            Byte(vaInt8);
            LE(static_cast<std::uint64_t>(v), 1);
        } else if (v >= -32768 && v <= 32767) {
            Byte(vaInt16);
            LE(static_cast<std::uint64_t>(v), 2);
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
            Byte(vaInt32);
            LE(static_cast<std::uint64_t>(v), 4);
        } else {
            Byte(vaInt64);
            LE(static_cast<std::uint64_t>(v), 8);
        }
    }
    void Int(std::string_view name, std::int64_t v) {
        PropName(name);
        IntValue(v);
    }
    void TextValue(std::string_view s) {
        const std::u16string u = platform::text::utf8ToUtf16(s);
        const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (s.size() < 2 * u.size()) {
            if (ascii && s.size() <= 255) {
                Byte(vaString);
                ShortText(s);
            } else {
                Byte(ascii ? vaLString : vaUTF8String);
                LE(s.size(), 4);
                out += s;
            }
            return;
        }
        Byte(vaWString);
        LE(u.size(), 4);
        for (char16_t c : u)
            LE(c, 2);
    }
    void Text(std::string_view name, std::string_view s, bool omitEmpty) {
        if (omitEmpty && s.empty())
            return;
        PropName(name);
        TextValue(s);
    }
    void Lines(std::string_view name, const std::vector<std::string>& lines) {
        if (lines.empty())
            return;
        PropName(std::string(name) + ".Strings");
        Byte(vaList);
        for (const std::string& l : lines)
            TextValue(l);
        Byte(vaNull);
    }
    void VariantValue(std::string_view name, const Variant& v) {
        if (v.isEmpty())
            return;
        PropName(name);
        switch (v.type()) {
            case VarType::Null:
                Byte(vaNull);
                break;
            case VarType::Boolean:
                Byte(v.boolValue() ? vaTrue : vaFalse);
                break;
            case VarType::Smallint:
            case VarType::Integer:
            case VarType::ShortInt:
            case VarType::Byte:
            case VarType::Word:
            case VarType::LongWord:
            case VarType::Int64:
                IntValue(v.rawInt());
                break;
            case VarType::Date:
                Byte(vaDate);
                LE(std::bit_cast<std::uint64_t>(v.rawDouble()), 8);
                break;
            case VarType::Single:
            case VarType::Double:
            case VarType::Currency: {
                Byte(vaExtended);
                unsigned char ext[10];
                DoubleToExtended(screener::engine::ToDouble(v), ext);
                out.append(reinterpret_cast<const char*>(ext), 10);
                break;
            }
            default:
                TextValue(v.toUtf8());
                break;
        }
    }

    void Param(const TQEParamDefine& p) {
        Text("Name", p.Name, true);
        Ident("ParamType", kFuncTypeIdents[p.ParamType]);
        Text("DisplayName", p.DisplayName, true);
        Text("LookupTable", p.LookupTable, true);
        Text("MacroTable", p.MacroTable, true);
        VariantValue("DefaultValue", p.DefaultValue);
        Text("DefaultValueText", p.DefaultValueText, true);
        Text("Remark", p.Remark, true);
        VariantValue("Value", p.Value);
        Int("Min", p.Min);
        Int("Max", p.Max);
        Bool("Visible", p.Visible);
        Text("EnName", p.EnName, true);
    }

    void Define(const TQEFunctionDefine& d) {
        Text("Name", d.Name(), true);
        Text("InternalName", d.InternalName, true);
        Bool("IsGroup", d.IsGroup);
        Bool("Enabled", d.Enabled);
        Bool("Visible", d.Visible);
        Text("DisplayName", d.DisplayName, true);
        Bool("IsLink", d.IsLink);
        Text("reFunc", d.reFunc, true);
        Bool("ReadOnly", d.ReadOnly);
        Bool("Expand", d.Expand);
        Bool("IsData", d.IsData);
        Ident("ResultType", kFuncTypeIdents[d.ResultType]);
        Text("ResultUnit", d.ResultUnit, true);
        Text("ScalarTable", d.ScalarTable, true);
        Text("ScalarDefault", d.ScalarDefault, true);
        Lines("Usings", d.Usings);
        Text("VarSection", d.VarSection, true);
        Ident("ScriptType", kScriptTypeIdents[d.ScriptType]);
        Text("Body", d.Body, true);
        Text("OriBody", d.OriBody, true);
        Text("Summary", d.Summary, true);
        Lines("Remarks", d.Remarks);
        Lines("Returns", d.Returns);
        Lines("Algorithms", d.Algorithms);
        Text("BeginYear", d.BeginYear, true);
        Text("EndYear", d.EndYear, true);
        Ident("DaySet", kDaySetIdents[d.DaySet]);
        Text("CurrencyType", d.CurrencyType, true);
        Text("Country", d.Country, true);
        Text("Source", d.Source, true);
        Text("EnName", d.EnName, true);
        Text("DisplayFormat", d.DisplayFormat, true);
        PropName("FuncDisplays");
        Byte(vaSet);
        for (int f = 0; f < kFuncDisplayCount; ++f)
            if (d.FuncDisplays & FuncDisplayBit(static_cast<TQEFuncDisplay>(f)))
                ShortText(FuncDisplayName(static_cast<TQEFuncDisplay>(f)));
        Byte(0);
        PropName("ParamDefines");
        Byte(vaCollection);
        for (std::int32_t i = 0; i < d.ParamDefines().Count(); ++i) {
            Byte(vaList);
            Param(d.ParamDefines()[i]);
            Byte(vaNull);
        }
        Byte(vaNull);
        PropName("Items");
        Byte(vaCollection);
        for (std::int32_t i = 0; i < d.Count(); ++i) {
            Byte(vaList);
            Define(d[i]);
            Byte(vaNull);
        }
        Byte(vaNull);
        Bool("NullorZero", d.NullorZero);
    }
};

[[noreturn]] void Bad(const std::string& AWhat) { throw EReadError("Error reading function define: " + AWhat); }

class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}

    std::uint8_t Byte() {
        if (pos_ >= b_.size())
            Bad("stream read error");
        return static_cast<std::uint8_t>(b_[pos_++]);
    }
    std::uint8_t Peek() {
        if (pos_ >= b_.size())
            Bad("stream read error");
        return static_cast<std::uint8_t>(b_[pos_]);
    }
    std::string_view Bytes(std::uint64_t n) {
        if (n > b_.size() - pos_)
            Bad("stream read error");
        std::string_view s = b_.substr(pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return s;
    }
    std::uint64_t LE(int n) {
        std::string_view s = Bytes(static_cast<std::uint64_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(s[static_cast<std::size_t>(i)])) << (8 * i);
        return v;
    }
    std::string ShortText() { return std::string(Bytes(Byte())); }
    bool AtEnd() const { return pos_ == b_.size(); }

    std::string TextOf(std::uint8_t kind) {
        switch (kind) {
            case vaString:
                return ShortText();
            case vaLString:
            case vaUTF8String:
                return std::string(Bytes(LE(4)));
            case vaWString: {
                const std::uint64_t count = LE(4);
                std::string_view raw = Bytes(count * 2);
                std::u16string u;
                for (std::size_t i = 0; i < raw.size(); i += 2)
                    u += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                               (static_cast<unsigned char>(raw[i + 1]) << 8));
                return platform::text::utf16ToUtf8(u);
            }
            default:
                Bad("text expected");
        }
    }
    std::string Text() { return TextOf(Byte()); }
    bool Bool() {
        const std::uint8_t k = Byte();
        if (k != vaTrue && k != vaFalse)
            Bad("Boolean expected");
        return k == vaTrue;
    }
    std::int64_t IntOf(std::uint8_t k) {
        switch (k) {
            case vaInt8:
                return static_cast<std::int8_t>(LE(1));
            case vaInt16:
                return static_cast<std::int16_t>(LE(2));
            case vaInt32:
                return static_cast<std::int32_t>(LE(4));
            case vaInt64:
                return static_cast<std::int64_t>(LE(8));
            default:
                Bad("integer expected");
        }
    }
    std::int32_t Int32() {
        const std::int64_t v = IntOf(Byte());
        if (v < INT32_MIN || v > INT32_MAX)
            Bad("integer out of range");
        return static_cast<std::int32_t>(v);
    }
    template <std::size_t N>
    int Ident(const char* const (&names)[N]) {
        if (Byte() != vaIdent)
            Bad("identifier expected");
        const std::string id = ShortText();
        for (std::size_t i = 0; i < N; ++i)
            if (id == names[i])
                return static_cast<int>(i);
        Bad("invalid property value " + id);
    }
    std::vector<std::string> Lines() {
        if (Byte() != vaList)
            Bad("list expected");
        std::vector<std::string> lines;
        while (Peek() != vaNull)
            lines.push_back(Text());
        Byte();
        return lines;
    }
    Variant VariantValue() {
        const std::uint8_t k = Byte();
        switch (k) {
            case vaNull:
                return Variant::Null();
            case vaTrue:
                return Variant(true);
            case vaFalse:
                return Variant(false);
            case vaInt8:
            case vaInt16:
            case vaInt32:
                return Variant(static_cast<int>(IntOf(k)));
            case vaInt64:
                return Variant(static_cast<long long>(IntOf(k)));
            case vaExtended: {
                std::string_view raw = Bytes(10);
                return Variant(ExtendedToDouble(reinterpret_cast<const unsigned char*>(raw.data())));
            }
            case vaDate:
                return Variant::Date(std::bit_cast<double>(LE(8)));
            default:
                return Variant::FromUtf8(TextOf(k));
        }
    }

    void Param(TQEParamDefine& p) {
        while (Peek() != vaNull) {
            const std::string n = ShortText();
            if (n == "Name")
                p.Name = Text();
            else if (n == "ParamType")
                p.ParamType = static_cast<TQEFuncType>(Ident(kFuncTypeIdents));
            else if (n == "DisplayName")
                p.DisplayName = Text();
            else if (n == "LookupTable")
                p.LookupTable = Text();
            else if (n == "MacroTable")
                p.MacroTable = Text();
            else if (n == "DefaultValue")
                p.DefaultValue = VariantValue();
            else if (n == "DefaultValueText")
                p.DefaultValueText = Text();
            else if (n == "Remark")
                p.Remark = Text();
            else if (n == "Value")
                p.Value = VariantValue();
            else if (n == "Min")
                p.Min = Int32();
            else if (n == "Max")
                p.Max = Int32();
            else if (n == "Visible")
                p.Visible = Bool();
            else if (n == "EnName")
                p.EnName = Text();
            else
                Bad("property " + n + " does not exist");
        }
        Byte();
    }

    void Define(TQEFunctionDefine& d, int depth) {
        if (depth > 256)
            Bad("nesting too deep");
        while (Peek() != vaNull) {
            const std::string n = ShortText();
            if (n == "Name") {
                const std::string name = Text();
                if (name.empty())
                    Bad("empty name");
                d.SetName(name);
            } else if (n == "InternalName")
                d.InternalName = Text();
            else if (n == "IsGroup")
                d.IsGroup = Bool();
            else if (n == "Enabled")
                d.Enabled = Bool();
            else if (n == "Visible")
                d.Visible = Bool();
            else if (n == "DisplayName")
                d.DisplayName = Text();
            else if (n == "IsLink")
                d.IsLink = Bool();
            else if (n == "reFunc")
                d.reFunc = Text();
            else if (n == "ReadOnly")
                d.ReadOnly = Bool();
            else if (n == "Expand")
                d.Expand = Bool();
            else if (n == "IsData")
                d.IsData = Bool();
            else if (n == "ResultType")
                d.ResultType = static_cast<TQEFuncType>(Ident(kFuncTypeIdents));
            else if (n == "ResultUnit")
                d.ResultUnit = Text();
            else if (n == "ScalarTable")
                d.ScalarTable = Text();
            else if (n == "ScalarDefault")
                d.ScalarDefault = Text();
            else if (n == "Usings.Strings")
                d.Usings = Lines();
            else if (n == "VarSection")
                d.VarSection = Text();
            else if (n == "ScriptType")
                d.ScriptType = static_cast<TQEScriptType>(Ident(kScriptTypeIdents));
            else if (n == "Body")
                d.Body = Text();
            else if (n == "OriBody")
                d.OriBody = Text();
            else if (n == "Summary")
                d.Summary = Text();
            else if (n == "Remarks.Strings")
                d.Remarks = Lines();
            else if (n == "Returns.Strings")
                d.Returns = Lines();
            else if (n == "Algorithms.Strings")
                d.Algorithms = Lines();
            else if (n == "BeginYear")
                d.BeginYear = Text();
            else if (n == "EndYear")
                d.EndYear = Text();
            else if (n == "DaySet")
                d.DaySet = static_cast<TDaySet>(Ident(kDaySetIdents));
            else if (n == "CurrencyType")
                d.CurrencyType = Text();
            else if (n == "Country")
                d.Country = Text();
            else if (n == "Source")
                d.Source = Text();
            else if (n == "EnName")
                d.EnName = Text();
            else if (n == "DisplayFormat")
                d.DisplayFormat = Text();
            else if (n == "FuncDisplays")
                d.FuncDisplays = Set();
            else if (n == "ParamDefines") {
                Collection([&] { Param(d.ParamDefines().Add()); });
            } else if (n == "Items") {
                Collection([&] { Define(d.Add(), depth + 1); });
            } else if (n == "NullorZero")
                d.NullorZero = Bool();
            else
                Bad("property " + n + " does not exist");
        }
        Byte();
    }

private:
    TQEFuncDisplays Set() {
        if (Byte() != vaSet)
            Bad("set expected");
        TQEFuncDisplays set = 0;
        for (;;) {
            const std::string member = ShortText();
            if (member.empty())
                return set;
            int found = -1;
            for (int f = 0; f < kFuncDisplayCount; ++f)
                if (FuncDisplayName(static_cast<TQEFuncDisplay>(f)) == member)
                    found = f;
            if (found < 0)
                Bad("invalid property value " + member);
            set |= FuncDisplayBit(static_cast<TQEFuncDisplay>(found));
        }
    }
    template <class F>
    void Collection(const F& readItem) {
        if (Byte() != vaCollection)
            Bad("collection expected");
        while (Peek() != vaNull) {
            if (Byte() != vaList)
                Bad("item expected");
            readItem();
        }
        Byte();
    }

    std::string_view b_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string TQEFunctionDefineWriter::WriteFunctionDefine(const TQEFunctionDefine& ADefine) {
    Writer w;
    w.Byte(vaList);
    w.Define(ADefine);
    w.Byte(vaNull);
    return std::move(w.out);
}

void TQEFunctionDefineReader::ReadFunctionDefine(TQEFunctionDefine& ADefine) {
    Reader r(bytes_);
    if (r.Byte() != vaList)
        Bad("list expected");
    r.Define(ADefine, 0);
    if (!r.AtEnd())
        Bad("data after the end");
}

}  // namespace screener::secquery
