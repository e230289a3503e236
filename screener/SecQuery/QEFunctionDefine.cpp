#include "screener/SecQuery/QEFunctionDefine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QELookupTables.h"

namespace screener::secquery {

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

namespace {

const char* const kFuncDisplayNames[kFuncDisplayCount] = {
    "qeStock",   "qeFund",   "dbStock",    "dbFund",     "dbBond",   "qeBond",  "dbExcel",    "dbNExcel",
    "tsStock",   "tsFund",   "tsBond",     "dbLib",      "tsExcel",  "dbMacro", "dbIndustry", "indivStock",
    "indivFund", "dbSector", "dbSectorHQ", "dbSectorZB", "dbHStock", "twStock", "dbFuture",   "qeFuture"};

// The order in which the flags are read and written in the catalogue XML.
const TQEFuncDisplay kFlagOrder[kFuncDisplayCount] = {
    qeStock,    qeFund,    qeBond,   dbStock,    dbHStock,   dbFund,  dbBond,   tsStock,
    tsFund,     tsBond,    dbExcel,  dbNExcel,   dbLib,      tsExcel, dbMacro,  dbIndustry,
    indivStock, indivFund, dbSector, dbSectorHQ, dbSectorZB, twStock, dbFuture, qeFuture};

const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string AppendPairs(std::string_view ABytes) {
    std::string out = "_";
    for (unsigned char b : ABytes) {
        out += kLetters[b / 16];
        out += kLetters[b % 16];
    }
    return out;
}

std::string Attr(pugi::xml_node ANode, const char* AName, std::string_view ADefault = {}) {
    pugi::xml_attribute a = ANode.attribute(AName);
    return a ? std::string(a.value()) : std::string(ADefault);
}

// A text read as a variant reads a Boolean: true/false in any case, or a number.
bool FunctionVariantTextToBool(const std::string& AText) {
    if (asciiEqualNoCase(AText, "true"))
        return true;
    if (asciiEqualNoCase(AText, "false"))
        return false;
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (!v)
        throw EConvertError("Could not convert variant of type (String) into type (Boolean)");
    return *v != 0;
}

bool BoolAttr(pugi::xml_node ANode, const char* AName, bool ADefault) {
    pugi::xml_attribute a = ANode.attribute(AName);
    return a ? FunctionVariantTextToBool(a.value()) : ADefault;
}

bool TrueAttr(pugi::xml_node ANode, const char* AName, const char* ADefault) {
    return asciiEqualNoCase(Attr(ANode, AName, ADefault), "true");
}

std::string NodeText(pugi::xml_node ANode) { return core::GetXMLDOMNodeText(ANode); }

// Escapes what would break the file: "<" and ">" as always, and "&" and '"'
// too, so that a text holding them reads back as written.
std::string Esc(std::string_view AText) { return core::XmlEscapeText(AText); }

// The user file puts a body on a line of its own between the tags; the line
// breaks and indent around it are layout, not body, else every save and
// reload would add a blank line.
std::string_view WithoutLayoutBreaks(std::string_view AText) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::size_t first = 0;
    while (first < AText.size() && isSpace(AText[first]))
        ++first;
    if (std::any_of(AText.begin(), AText.begin() + static_cast<std::ptrdiff_t>(first), isBreak))
        AText.remove_prefix(first);
    std::size_t last = AText.size();
    while (last > 0 && isSpace(AText[last - 1]))
        --last;
    if (std::any_of(AText.begin() + static_cast<std::ptrdiff_t>(last), AText.end(), isBreak))
        AText = AText.substr(0, last);
    return AText;
}

const char* BoolText(bool A) { return A ? "true" : "false"; }

std::string JoinLines(const std::vector<std::string>& ALines) {
    std::string out;
    for (const std::string& l : ALines)
        out += l + "\r\n";
    return out;
}

}  // namespace

std::string FuncDisplayName(TQEFuncDisplay A) { return kFuncDisplayNames[A]; }

TQEScriptType ScriptTypeFromName(std::string_view AName) {
    if (asciiEqualNoCase(AName, "script"))
        return stScript;
    if (asciiEqualNoCase(AName, "plan"))
        return stPlan;
    throw Exception("bad ScriptType name:" + std::string(AName));
}

std::string FunctionNameToInternalName(std::string_view AName) {
    assert(!AName.empty());
    if (AName.empty())
        throw Exception("empty function name");
    return AppendPairs(asciiUpper(platform::text::utf8ToCp936(AName)));
}

std::string JPFunctionNameToInternalName(std::string_view AName) {
    assert(!AName.empty());
    if (AName.empty())
        throw Exception("empty function name");
    std::string lows;
    for (char16_t c : platform::text::utf8ToUtf16(asciiUpper(AName)))
        lows += static_cast<char>(c & 0xFF);
    return AppendPairs(lows);
}

std::string InternalNameToFunctionName(std::string_view AInternalName) {
    std::u16string out;
    const auto pos = [](char c) {
        const char* p = std::strchr(kLetters, c);
        return (c != 0 && p) ? static_cast<int>(p - kLetters) + 1 : 26;
    };
    for (std::size_t k = 1; k < AInternalName.size(); k += 2) {
        const int i = pos(AInternalName[k]);
        const int j = k + 1 < AInternalName.size() ? pos(AInternalName[k + 1]) : 26;
        out += static_cast<char16_t>(((i - 1) * 16) % 256 + (j - 1));
    }
    return platform::text::utf16ToUtf8(out);
}

// --- parameters ---------------------------------------------------------------

std::string TQEParamDefine::GetValueText(const Variant& AValue) const {
    using screener::engine::VarType;
    if (!LookupTable.empty()) {
        // A table the catalogue names but the tables lack reads as no name.
        TQELookupTable* table = LookupTableManager()->LookupTables().Get(LookupTable);
        return table ? table->ValueOfName(AValue) : std::string();
    }
    switch (AValue.type()) {
        case VarType::Integer:
            return std::to_string(AValue.rawInt());
        case VarType::Double:
            return core::format::FormatFloat("0", std::trunc(AValue.rawDouble()));
        case VarType::Date:
            return core::format::FormatDateTime("yyyymmdd", AValue.rawDouble());
        case VarType::OleStr:
            return AValue.toUtf8();
        default:
            return {};
    }
}

TQEParamDefine& TQEParamDefines::Add() {
    items_.push_back(std::make_unique<TQEParamDefine>());
    return *items_.back();
}

TQEParamDefine* TQEParamDefines::FindByIndex(std::int32_t AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? items_[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

TQEParamDefine* TQEParamDefines::FindByName(std::string_view AName) const {
    for (const auto& p : items_)
        if (asciiEqualNoCase(p->Name, AName))
            return p.get();
    return nullptr;
}

bool TQEParamDefines::HasOneRemark() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& p) { return !p->Remark.empty(); });
}

// --- the tree -------------------------------------------------------------------

TQEFunctionDefine& TQEFunctionDefine::Add() {
    items_.push_back(std::make_unique<TQEFunctionDefine>());
    items_.back()->parent_ = this;
    return *items_.back();
}

TQEFunctionDefine& TQEFunctionDefine::AddFirst() {
    items_.insert(items_.begin(), std::make_unique<TQEFunctionDefine>());
    items_.front()->parent_ = this;
    return *items_.front();
}

void TQEFunctionDefine::Remove(TQEFunctionDefine* AChild) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == AChild; });
    if (it != items_.end())
        items_.erase(it);
}

void TQEFunctionDefine::SetName(std::string_view AName) {
    name_ = std::string(AName);
    InternalName = FunctionNameToInternalName(AName);
}

namespace {

template <class Match>
TQEFunctionDefine* FindIn(TQEFunctionDefine& ANode, const Match& AMatch) {
    if (AMatch(ANode))
        return &ANode;
    for (std::int32_t i = 0; i < ANode.Count(); ++i)
        if (TQEFunctionDefine* found = FindIn(ANode[i], AMatch))
            return found;
    return nullptr;
}

}  // namespace

TQEFunctionDefine* TQEFunctionDefine::FindNode(std::string_view AName, bool AIsGroup) {
    return FindIn(*this,
                  [&](TQEFunctionDefine& d) { return d.IsGroup == AIsGroup && asciiEqualNoCase(d.Name(), AName); });
}

TQEFunctionDefine* TQEFunctionDefine::FindNodeByDisplayName(std::string_view ADisplayName, bool AIsGroup) {
    return FindIn(*this, [&](TQEFunctionDefine& d) {
        return d.IsGroup == AIsGroup && asciiEqualNoCase(d.DisplayName, ADisplayName);
    });
}

TQEFunctionDefine* TQEFunctionDefine::FindNodeByNotIsLink(std::string_view AName, bool AIsGroup) {
    return FindIn(*this, [&](TQEFunctionDefine& d) {
        return d.IsGroup == AIsGroup && !d.IsLink && asciiEqualNoCase(d.Name(), AName);
    });
}

std::int32_t TQEFunctionDefine::LeftCount() {
    if (LeftCountCache != 0)
        return LeftCountCache;
    std::int32_t sum = 0;
    for (auto& child : items_)
        if (child->IsGroup && child->Visible)
            sum += child->LeftCount();
    if (NoneGroupLeftCount == 0)
        NoneGroupLeftCount = static_cast<std::int32_t>(
            std::count_if(items_.begin(), items_.end(), [](const auto& c) { return !c->IsGroup && c->Visible; }));
    LeftCountCache = sum + NoneGroupLeftCount;
    return LeftCountCache;
}

TQEParamDefine* TQEFunctionDefine::TimeParamDefine() const {
    if (params_.Count() == 0)
        return nullptr;
    TQEParamDefine& first = params_[0];
    const bool timeType = first.ParamType == ftTradeDate || first.ParamType == ftDate || first.ParamType == ftYQ ||
                          first.ParamType == ftYear;
    assert(timeType);
    if (!timeType)
        throw Exception("first parameter is no time parameter - " + name_);
    return &first;
}

// --- catalogue XML ----------------------------------------------------------------

void TQEFunctionDefine::LoadFromFile(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFile))
        RaiseBadConfigFile(AFile);
    pugi::xml_node root = doc.child("functionGroup");
    if (!root)
        RaiseBadConfigFile(AFile);
    LoadFromXML(root);
}

void TQEFunctionDefine::LoadFromXML(pugi::xml_node ANode) {
    const std::string element = ANode.name();
    if (element != "functionGroup" && element != "function")
        return;
    IsGroup = element == "functionGroup";
    const std::string name = asciiUpper(Attr(ANode, "name"));
    if (name.empty())
        throw Exception("name is null, loading ScriptConfig");
    SetName(name);
    EnName = Attr(ANode, "enName", name);
    DisplayName = Attr(ANode, "displayName", name);
    Visible = BoolAttr(ANode, "visible", true);
    Enabled = BoolAttr(ANode, "enabled", true);
    IsLink = TrueAttr(ANode, "link", "false");
    reFunc = Attr(ANode, "reFunc");
    ReadOnly = TrueAttr(ANode, "readOnly", "true");
    NullorZero = TrueAttr(ANode, "nullorzero", "true");

    const auto readFlags = [&] {
        FuncDisplays = 0;
        for (TQEFuncDisplay f : kFlagOrder)
            if (Attr(ANode, kFuncDisplayNames[f], "false") == "true")
                FuncDisplays |= FuncDisplayBit(f);
    };

    if (IsGroup) {
        Expand = TrueAttr(ANode, "expand", "false");
        readFlags();
        if (name_ == "MYFUNCTIONDEFINE")
            FuncDisplays |= FuncDisplayBit(dbHStock);
        for (pugi::xml_node child : ANode.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string childName = child.name();
            if (childName != "functionGroup" && childName != "function")
                continue;
            Add().LoadFromXML(child);
        }
        return;
    }

    IsData = BoolAttr(ANode, "isData", false);
    ResultType = FuncTypeFromName(Attr(ANode, "resultType", "Variant"));
    ResultUnit = Attr(ANode, "unit");
    ScalarDefault = Attr(ANode, "scalarDefault");
    ScalarTable = Attr(ANode, "scalarTable");
    DisplayFormat = Attr(ANode, "displayFormat");
    BeginYear = Attr(ANode, "beginYear");
    EndYear = Attr(ANode, "endYear");
    DaySet = DaySetFromUnitName(Attr(ANode, "daySet"));
    CurrencyType = Attr(ANode, "currencyType");
    Country = Attr(ANode, "country");
    Source = Attr(ANode, "source");
    ScriptType = ScriptTypeFromName(Attr(ANode, "scriptType", "script"));
    readFlags();

    params_.Clear();
    if (pugi::xml_node params = ANode.child("params")) {
        for (pugi::xml_node p : params.children()) {
            const std::string pname = asciiUpper(Attr(p, "name"));
            const TQEFuncType type = FuncTypeFromName(Attr(p, "type"));
            TQEParamDefine& param = params_.Add();
            param.Name = pname;
            param.EnName = asciiUpper(Attr(p, "enName", pname));
            param.ParamType = type;
            param.DisplayName = Attr(p, "displayName");
            param.DefaultValueText = Attr(p, "default");
            if (param.DefaultValueText.empty())
                param.DefaultValue = Variant::Null();
            else if (type == ftTradeDate || type == ftDate)
                param.DefaultValue = Variant::FromUtf8(param.DefaultValueText);
            else
                param.DefaultValue = StrToFuncValue(param.DefaultValueText, type);
            param.LookupTable = Attr(p, "lookupTable");
            param.MacroTable = Attr(p, "macroTable", FuncTypeDateMacro(type));
            param.Remark = Attr(p, "remark");
            param.Visible = true;
        }
    }
    VarSection = NodeText(ANode.child("var"));
    OriBody = NodeText(ANode.child("body"));
    Body = Reformat(WithoutLayoutBreaks(OriBody));

    if (pugi::xml_node summary = ANode.child("summary")) {
        Summary = ReformatText(NodeText(summary));
        for (pugi::xml_node p : summary.children("param"))
            if (TQEParamDefine* param = params_.FindByName(Attr(p, "name")))
                param->Remark = ReformatText(NodeText(p));
        Remarks.clear();
        Returns.clear();
        Algorithms.clear();
        for (pugi::xml_node r : summary.children("remarks"))
            Remarks.push_back(ReformatText(NodeText(r)));
        for (pugi::xml_node r : summary.children("returns"))
            Returns.push_back(ReformatText(NodeText(r)));
        for (pugi::xml_node r : summary.children("algorithms"))
            Algorithms.push_back(ReformatText(NodeText(r)));
    }
}

// --- text conversions ----------------------------------------------------------

std::string TQEFunctionDefine::Reformat(std::string_view ABody) {
    Usings.clear();
    std::string out;
    std::size_t i = 0;
    const std::size_t n = ABody.size();
    const auto isBlank = [&](std::size_t k) { return k < n && (ABody[k] == ' ' || ABody[k] == '\t'); };
    if (isBlank(0)) {
        while (isBlank(i))
            ++i;
        out += "  ";
    }
    while (i < n) {
        const char c = ABody[i];
        if (c == '\r' || c == '\n') {
            ++i;
            if (i < n && ABody[i] == '\n')
                ++i;
            while (isBlank(i))
                ++i;
            out += "\r\n  ";
        } else if (c == '{') {
            const std::size_t close = ABody.find('}', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            const std::string name(ABody.substr(i + 1, end - i - 1));
            Usings.push_back(name);
            out += name.empty() ? std::string() : FunctionNameToInternalName(name);
            i = close == std::string_view::npos ? n : close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string TQEFunctionDefine::ReverseFormat(std::string_view ABody) const {
    std::vector<std::string> names = Usings;
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::string out(ABody);
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        const std::string internal = FunctionNameToInternalName(name);
        const std::string braced = "{" + name + "}";
        std::string next;
        std::size_t k = 0;
        while (k < out.size()) {
            if (out.size() - k >= internal.size() &&
                asciiEqualNoCase(std::string_view(out).substr(k, internal.size()), internal)) {
                next += braced;
                k += internal.size();
            } else {
                next += out[k++];
            }
        }
        out = std::move(next);
    }
    return out;
}

std::string TQEFunctionDefine::ReformatText(std::string_view AText) {
    const std::string_view t = platform::text::trimControlsAndBlanks(AText);
    std::string out;
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '\r' || c == '\n') {
            ++i;
            if (i < t.size() && t[i] == '\n')
                ++i;
            out += "\r\n\t";
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// --- script and help text ------------------------------------------------------

void TQEFunctionDefine::Script(std::vector<std::string>& ALines) const {
    ALines.push_back("//" + name_);
    if (params_.Count() == 0) {
        ALines.push_back("function " + InternalName + ";");
    } else {
        std::string decl = "function " + InternalName + "(";
        for (std::int32_t i = 0; i < params_.Count(); ++i)
            decl += (i ? ", " : "") + params_[i].Name;
        ALines.push_back(decl + ");");
    }
    if (!VarSection.empty())
        ALines.push_back("var " + VarSection + ";");
    ALines.push_back("begin");
    ALines.push_back(Body);
    ALines.push_back("end;");
    ALines.push_back("");
}

std::string TQEFunctionDefine::Script() const {
    std::vector<std::string> lines;
    Script(lines);
    return JoinLines(lines);
}

std::string TQEFunctionDefine::UsageText() const {
    std::vector<std::string> lines;
    const auto heading = [&](const char* h) {
        lines.push_back("");
        lines.push_back(std::string("【") + h + "】");
        lines.push_back("");
    };
    const std::string indent = "　　";
    if (FuncDisplays & (FuncDisplayBit(dbMacro) | FuncDisplayBit(dbIndustry))) {
        heading("数据来源");
        lines.push_back(indent + Source + " ");
        heading("更新频率");
        lines.push_back(indent + DaySetUnitName(DaySet) + " ");
        heading("起始日期");
        lines.push_back(indent + BeginYear + " ");
        heading("截止日期");
        lines.push_back(indent + EndYear + " ");
        heading("指标单位");
        lines.push_back(indent + ResultUnit + " ");
        return JoinLines(lines);
    }
    lines.push_back(Summary);
    if (params_.HasOneRemark()) {
        heading("参数");
        for (std::int32_t i = 0; i < params_.Count(); ++i) {
            if (params_[i].Remark.empty())
                continue;
            lines.push_back(indent + "『" + params_[i].DisplayName + "』: " + params_[i].Remark);
            lines.push_back("");
        }
    }
    const auto list = [&](const char* h, const std::vector<std::string>& items) {
        if (items.empty())
            return;
        heading(h);
        for (const std::string& item : items)
            lines.push_back(indent + item);
    };
    list("返回值", Returns);
    list("备注", Remarks);
    list("算法", Algorithms);
    return JoinLines(lines);
}

void TQEFunctionDefine::Assign(const TQEFunctionDefine& S) {
    Enabled = S.Enabled;
    Visible = S.Visible;
    IsGroup = S.IsGroup;
    Expand = S.Expand;
    Body = S.Body;
    name_ = S.name_;
    DisplayName = S.DisplayName;
    Usings = S.Usings;
    InternalName = S.InternalName;
    params_.Clear();
    for (std::int32_t i = 0; i < S.params_.Count(); ++i) {
        const TQEParamDefine& from = S.params_[i];
        TQEParamDefine& to = params_.Add();
        to.Name = from.Name;
        to.DisplayName = from.DisplayName;
        to.ParamType = from.ParamType;
        to.LookupTable = from.LookupTable;
        to.DefaultValue = from.DefaultValue;
        to.DefaultValueText = from.DefaultValueText;
        to.MacroTable = from.MacroTable;
        to.Remark = from.Remark;
        to.Visible = from.Visible;
    }
    ResultType = S.ResultType;
    IsData = S.IsData;
    VarSection = S.VarSection;
    IsLink = S.IsLink;
    reFunc = S.reFunc;
    ResultUnit = S.ResultUnit;
    Summary = S.Summary;
    Algorithms = S.Algorithms;
    Returns = S.Returns;
    Remarks = S.Remarks;
    ScalarTable = S.ScalarTable;
    ScalarDefault = S.ScalarDefault;
    ReadOnly = S.ReadOnly;
    NullorZero = S.NullorZero;
    ScriptType = S.ScriptType;
    BeginYear = S.BeginYear;
    EndYear = S.EndYear;
    CurrencyType = S.CurrencyType;
    DaySet = S.DaySet;
    Country = S.Country;
    Source = S.Source;
    items_.clear();
    for (const auto& child : S.items_)
        Add().Assign(*child);
    NoneGroupLeftCount = 0;
    LeftCountCache = 0;
}

// --- the user file ----------------------------------------------------------------

void TQEFunctionDefine::WriteXml(std::string& AOut, int ADepth, bool AInUserGroup) const {
    const std::string indent(static_cast<std::size_t>(ADepth), ' ');
    const auto attr = [](const char* name, std::string_view value) {
        return std::string(" ") + name + "=\"" + std::string(value) + "\"";
    };
    if (IsGroup) {
        const bool user = asciiEqualNoCase(name_, "MyFunctionDefine");
        std::string line = indent + "<functionGroup" + attr("name", Esc(name_));
        if (ADepth == 0)
            line += attr("versionMajor", std::to_string(VersionInfo.Major)) +
                    attr("versionMinor", std::to_string(VersionInfo.Minor));
        line += attr("displayName", Esc(DisplayName));
        if (user)
            line += attr("enName", " Customized Data ");
        line += attr("expand", BoolText(Expand)) + attr("visible", BoolText(Visible));
        line +=
            " dbStock=\"true\" dbHStock=\"true\"  qeStock=\"true\" dbFund=\"true\" qeFund=\"true\" dbBond=\"true\" "
            "qeBond=\"true\" dbFuture=\"true\" qeFuture=\"true\" >";
        AOut += line + "\r\n";
        for (const auto& child : items_)
            child->WriteXml(AOut, ADepth + 1, AInUserGroup || user);
        AOut += indent + "</functionGroup >\r\n";
        return;
    }
    std::string line = indent + "<function" + attr("name", Esc(name_)) +
                       attr("resultType", FuncTypeToName(ResultType)) + attr("readOnly", BoolText(ReadOnly)) +
                       attr("nullorzero", BoolText(NullorZero)) + attr("displayName", Esc(DisplayName));
    if (AInUserGroup)
        line += attr("enName", Esc(DisplayName));
    line += attr("visible", BoolText(Visible)) + attr("scriptType", ScriptType == stPlan ? "plan" : "script") +
            attr("unit", Esc(ResultUnit)) + attr("scalarTable", Esc(ScalarTable)) +
            attr("scalarDefault", Esc(ScalarDefault)) + " ";
    for (int k = 0; k < kFuncDisplayCount; ++k) {
        const TQEFuncDisplay f = kFlagOrder[k];
        if (FuncDisplays & FuncDisplayBit(f))
            line += std::string(" ") + kFuncDisplayNames[f] + " = \"true\"" + (k < 18 ? " " : "");
    }
    AOut += line + ">\r\n";
    if (params_.Count() == 0) {
        AOut += indent + "  <params/>\r\n";
    } else {
        AOut += indent + "  <params>\r\n";
        for (std::int32_t i = 0; i < params_.Count(); ++i) {
            const TQEParamDefine& p = params_[i];
            AOut += indent + "<param" + attr("name", Esc(p.Name)) + attr("type", FuncTypeToName(p.ParamType)) +
                    attr("displayName", Esc(p.DisplayName)) + attr("macroTable", Esc(p.MacroTable)) +
                    attr("lookupTable", Esc(p.LookupTable)) + attr("default", Esc(p.DefaultValueText)) + " />\r\n";
        }
        AOut += indent + "  </params>\r\n";
    }
    const auto element = [&](const char* tag, const std::string& text) {
        AOut += indent + "  <" + tag + ">\r\n";
        AOut += indent + "    " + Esc(text) + "\r\n";
        AOut += indent + "  </" + tag + ">\r\n";
    };
    element("body", ReverseFormat(Body));
    element("remark", JoinLines(Remarks));
    element("algorithms", JoinLines(Algorithms));
    element("summary", Summary);
    AOut += indent + "</function>\r\n";
}

std::string TQEFunctionDefine::XmlText() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";
    WriteXml(out, 0, false);
    return out;
}

void TQEFunctionDefine::SaveToFile(const std::filesystem::path& AFile) const {
    platform::file::writeFileAtomic(AFile, {platform::text::utf8ToCp936(XmlText())});
}

}  // namespace screener::secquery
