#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/SecQuery/QEValueKinds.h"

// The indicator catalogue's nodes: groups and functions with their
// parameters, help texts and script bodies, read from and written to the
// catalogue XML, and turned into script text.
namespace screener::secquery {

enum TQEScriptType : std::uint8_t { stScript, stPlan };
enum TQERefType : std::uint8_t { rtNone, rtSeed, rtRefer, rtConst };
enum TQEFuncDisplay : std::uint8_t {
    qeStock,
    qeFund,
    dbStock,
    dbFund,
    dbBond,
    qeBond,
    dbExcel,
    dbNExcel,
    tsStock,
    tsFund,
    tsBond,
    dbLib,
    tsExcel,
    dbMacro,
    dbIndustry,
    indivStock,
    indivFund,
    dbSector,
    dbSectorHQ,
    dbSectorZB,
    dbHStock,
    twStock,
    dbFuture,
    qeFuture,
};
constexpr int kFuncDisplayCount = 24;
// Bit n is the member of ordinal n.
using TQEFuncDisplays = std::uint32_t;
constexpr TQEFuncDisplays FuncDisplayBit(TQEFuncDisplay A) { return TQEFuncDisplays(1) << A; }
std::string FuncDisplayName(TQEFuncDisplay A);

// "script" / "plan", ASCII case ignored; "bad ScriptType name:<text>" otherwise.
TQEScriptType ScriptTypeFromName(std::string_view AName);

class TQEParamDefine {
public:
    std::string Name;
    std::string EnName;
    std::string DisplayName;
    TQEFuncType ParamType = ftVariant;
    std::string LookupTable;
    Variant DefaultValue = Variant::Null();
    std::string DefaultValueText;
    std::string MacroTable;
    std::string Remark;
    Variant Value;
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    TQERefType RefType = rtNone;
    TQEParamDefine* RefTo = nullptr;
    std::string ConstValueText;
    bool Visible = false;

    // The lookup table's name for the value, or the value's text.
    std::string GetValueText(const Variant& AValue) const;
};

class TQEParamDefines {
public:
    TQEParamDefine& Add();
    void Clear() { items_.clear(); }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEParamDefine& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    TQEParamDefine* FindByIndex(std::int32_t AIndex) const;
    TQEParamDefine* FindByName(std::string_view AName) const;
    bool HasOneRemark() const;

private:
    std::vector<std::unique_ptr<TQEParamDefine>> items_;
};

class TQEFunctionDefine {
public:
    TQEFunctionDefine() = default;
    TQEFunctionDefine(const TQEFunctionDefine&) = delete;
    TQEFunctionDefine& operator=(const TQEFunctionDefine&) = delete;

    // Tree.
    TQEFunctionDefine& Add();
    TQEFunctionDefine& AddFirst();
    void Clear() { items_.clear(); }
    // Frees the child (one of this define's).
    void Remove(TQEFunctionDefine* AChild);
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEFunctionDefine& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    TQEFunctionDefine* Parent() const { return parent_; }

    // Depth-first, the receiver first; names compared ignoring ASCII case.
    TQEFunctionDefine* FindNode(std::string_view AName, bool AIsGroup);
    TQEFunctionDefine* FindGroup(std::string_view AName) { return FindNode(AName, true); }
    TQEFunctionDefine* FindNodeByDisplayName(std::string_view ADisplayName, bool AIsGroup);
    TQEFunctionDefine* FindNodeByNotIsLink(std::string_view AName, bool AIsGroup);
    std::int32_t LeftCount();

    // Name also sets InternalName.
    const std::string& Name() const { return name_; }
    void SetName(std::string_view AName);
    TQEParamDefines& ParamDefines() { return params_; }
    const TQEParamDefines& ParamDefines() const { return params_; }
    // The first parameter when it is a time parameter; null without parameters.
    TQEParamDefine* TimeParamDefine() const;

    // Catalogue XML; "Config file is bad: <file>" without a functionGroup root.
    void LoadFromFile(const std::filesystem::path& AFile);
    void LoadFromXML(pugi::xml_node ANode);
    // Writes the subtree as code page 936 lines with CR LF (the user file).
    void SaveToFile(const std::filesystem::path& AFile) const;
    std::string XmlText() const;

    // Script text: the lines of the function declaration, joined with CR LF.
    std::string Script() const;
    void Script(std::vector<std::string>& ALines) const;
    // File form -> script form (fills Usings), and back; help texts.
    std::string Reformat(std::string_view ABody);
    std::string ReverseFormat(std::string_view ABody) const;
    static std::string ReformatText(std::string_view AText);
    std::string UsageText() const;
    // Copies the define and its subtree.
    void Assign(const TQEFunctionDefine& ASource);

    bool Enabled = true;
    bool Visible = true;
    bool IsGroup = true;
    bool Expand = false;
    std::string Body;
    std::string DisplayName;
    std::vector<std::string> Usings;
    std::string InternalName;
    TQEFuncType ResultType = ftVariant;
    bool IsData = false;
    std::string VarSection;
    bool IsLink = false;
    std::string reFunc;
    std::int32_t NoneGroupLeftCount = 0;
    std::int32_t LeftCountCache = 0;
    std::string ResultUnit;
    std::string Summary;
    std::vector<std::string> Algorithms, Returns, Remarks;
    std::string ScalarTable;
    std::string ScalarDefault;
    bool ReadOnly = false;
    TQEScriptType ScriptType = stScript;
    TQEVersionInfo VersionInfo{2, 0};
    std::string EnName;
    TQEFuncDisplays FuncDisplays = 0;
    std::string DisplayFormat;
    std::string CurrencyType;
    std::string EndYear;
    std::string Country;
    std::string BeginYear;
    TDaySet DaySet = mdYear;
    std::string Source;
    bool NullorZero = true;
    std::string OriBody;

private:
    void WriteXml(std::string& AOut, int ADepth, bool AInUserGroup) const;
    std::string name_;
    TQEParamDefines params_;
    std::vector<std::unique_ptr<TQEFunctionDefine>> items_;
    TQEFunctionDefine* parent_ = nullptr;
};

// The binary cache: a define and its subtree as a property stream. Reading
// checks every length against the bytes and fails with EReadError on a short
// or malformed stream or an unknown property.
class TQEFunctionDefineWriter {
public:
    std::string WriteFunctionDefine(const TQEFunctionDefine& ADefine);
};
class TQEFunctionDefineReader {
public:
    explicit TQEFunctionDefineReader(std::string_view ABytes) : bytes_(ABytes) {}
    void ReadFunctionDefine(TQEFunctionDefine& ADefine);

private:
    std::string_view bytes_;
};

// Internal names: "_" and two capital letters per code page 936 byte.
std::string FunctionNameToInternalName(std::string_view AName);
std::string JPFunctionNameToInternalName(std::string_view AName);
std::string InternalNameToFunctionName(std::string_view AInternalName);

}  // namespace screener::secquery
