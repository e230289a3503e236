#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/base/ZrPropertyStream.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionDefine.h"

namespace screener::secquery {

using screener::engine::VarType;

namespace {

using namespace core;  // the value type bytes

const char* const kFuncTypeIdents[] = {
    "ftVariant",        "ftString",         "ftTradeDate",        "ftDate",        "ftYQ",
    "ftYear",           "ftFloat",          "ftBoolean",          "ftInteger",     "ftOleIntegerArray",
    "ftOleStringArray", "ftOleDoubleArray", "ftOleDateTimeArray", "ftUnsupported", "ftCurrency"};
const char* const kDaySetIdents[] = {"mdYear", "mdHalfYear", "mdQuarter", "mdMonth", "mdWeek", "mdDay"};
const char* const kScriptTypeIdents[] = {"stScript", "stPlan"};

class Writer : public TZrPropertyWriter {
public:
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
            case VarType::Currency:
                ExtendedValue(screener::engine::ToDouble(v));
                break;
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

constexpr const char* kErrorPrefix = "Error reading function define: ";
[[noreturn]] void Bad(const std::string& AWhat) { throw EReadError(kErrorPrefix + AWhat); }

class Reader : public TZrPropertyReader {
public:
    explicit Reader(std::string_view b) : TZrPropertyReader(b, kErrorPrefix) {}
    using TZrPropertyReader::Bad;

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
                Collection([&](int) { Param(d.ParamDefines().Add()); });
            } else if (n == "Items") {
                Collection([&](int) { Define(d.Add(), depth + 1); });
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
