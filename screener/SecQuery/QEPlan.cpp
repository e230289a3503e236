/*
 * Loads, edits and saves trees of plans, and turns a plan into script text for the ZQL engine. A
 * plan holds conditions and an expression that refers to them by position from 1, as in "#1 and
 * #2". Parameters are kept as text and resolved against the catalogue's define when they are
 * needed. Script combines the pieces that ScriptPart gives for each condition, after writing the
 * functions they depend on. A plan finds its catalogue and indicator plans through its parents, so
 * the manager sets both on its root plans before it loads them.
 */
#include "screener/SecQuery/QEPlan.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/SecQuery/TradeDates.h"
#include "screener/engine/Variant.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::secquery {

using platform::text::asciiEqualNoCase;
using platform::text::asciiLower;
using platform::text::asciiUpper;

namespace {

// The position of a name is its TQEOperator value, as both conversions below index by it: ">="
// stands at 5. Changing the order on one side only would change the meaning of saved plans.
const char* const kOperatorNames[] = {"", "=", "<>", ">", "<", ">=", "<=", "包含", "不包含"};
// Indexed by TQEOffsetUnit in the same way, so the order must follow the enum.
const char* const kOffsetUnitNames[] = {"天", "周", "月", "年", "交易日"};

// Holds the catalogue's lock for a scope, released on every way out.
class CatalogueLock {
public:
    explicit CatalogueLock(TQEFunctionManager* AManager) : m_(AManager) { m_->Lock(); }
    ~CatalogueLock() { m_->Unlock(); }
    // A copy would unlock a second time when it is destroyed, so copying is ruled out.
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

private:
    TQEFunctionManager* m_;
};

// Works in one pass from left to right. Inserted text is not searched again, so replacing ' by ''
// ends, although the new text contains the old.
std::string ReplaceAll(std::string AText, std::string_view AFrom, std::string_view ATo) {
    // An empty search text is found at every position without moving on, and the loop would never
    // end.
    if (AFrom.empty())
        return AText;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = AText.find(AFrom, pos);
        if (hit == std::string::npos)
            break;
        out.append(AText, pos, hit - pos);
        out += ATo;
        pos = hit + AFrom.size();
    }
    out.append(AText, pos, std::string::npos);
    return out;
}

// A text literal of the script: quotes doubled, so no value ends it early.
std::string Quoted(std::string_view AText) { return "'" + ReplaceAll(std::string(AText), "'", "''") + "'"; }

bool IsNumberText(std::string_view AText) { return platform::text::parseDecimal(AText).has_value(); }

// Every text escaped once, so that it reads back as written.
std::string XmlEscape(std::string_view AText) { return core::XmlEscapeText(AText, true); }

// Used for operator names, where angle brackets are the only characters that need escaping: "<>"
// becomes "&lt;&gt;".
std::string XmlEscapeAngles(std::string_view AText) {
    return ReplaceAll(ReplaceAll(std::string(AText), "<", "&lt;"), ">", "&gt;");
}

// Files of older writers escaped the expression twice; the parser undoes one.
std::string XmlUnescape(std::string AText) {
    // An expression stored as "&amp;gt;" arrives from the parser as "&gt;" and becomes ">" here;
    // one stored as "&gt;" arrives as ">" already and passes unchanged.
    AText = ReplaceAll(std::move(AText), "&lt;", "<");
    AText = ReplaceAll(std::move(AText), "&gt;", ">");
    AText = ReplaceAll(std::move(AText), "&amp;", "&");
    AText = ReplaceAll(std::move(AText), "&apos;", "'");
    return ReplaceAll(std::move(AText), "&quot;", "\"");
}

std::string QEPlanAttr(pugi::xml_node ANode, const char* AName, std::string_view ADefault = {}) {
    pugi::xml_attribute a = ANode.attribute(AName);
    return a ? std::string(a.value()) : std::string(ADefault);
}

std::string ChildText(pugi::xml_node ANode, const char* AName, std::string_view ADefault = {}) {
    pugi::xml_node child = ANode.child(AName);
    if (!child)
        return std::string(ADefault);
    return core::GetXMLDOMNodeText(child);
}

// Accepts true and false in any letter case, and numbers, where all but zero is true: "2" gives
// true, "0" false. Other text throws, and inside a group that drops the plan being loaded.
bool VariantTextToBool(const std::string& AText) {
    if (asciiEqualNoCase(AText, "true"))
        return true;
    if (asciiEqualNoCase(AText, "false"))
        return false;
    const std::optional<double> v = platform::text::parseDecimal(AText);
    if (!v)
        throw EConvertError("Could not convert variant of type (String) into type (Boolean)");
    return *v != 0;
}

// Equal width keeps one label from being the start of another: "_f1" is found inside "_f12", but
// "_f0001" is not found inside "_f0012". This holds up to 9999.
std::string Pad4(std::int32_t k) {
    std::string s = std::to_string(k);
    while (s.size() < 4)
        s = "0" + s;
    return s;
}

// The order decides when an element carries several kinds, as saved groups do: the first kind here
// whose attribute is "true" wins.
const TQEFuncDisplay kReadKinds[] = {qeStock, qeFund,     qeBond,     dbExcel,   dbNExcel, dbFund,
                                     dbStock, tsStock,    dbBond,     tsFund,    tsBond,   dbHStock,
                                     dbMacro, dbIndustry, indivStock, indivFund, twStock};

TQEFuncDisplay ReadFuncDisplay(pugi::xml_node ANode) {
    for (TQEFuncDisplay k : kReadKinds)
        if (QEPlanAttr(ANode, FuncDisplayName(k).c_str(), "false") == "true")
            return k;
    return qeStock;
}

// dbMacro and dbIndustry write the same pair of attributes. A kind that writes nothing is read
// back as qeStock, the fallback of ReadFuncDisplay.
std::string FuncDisplayAttributes(TQEFuncDisplay AKind) {
    const auto one = [](TQEFuncDisplay k) { return " " + FuncDisplayName(k) + " = \"true\" "; };
    switch (AKind) {
        case qeStock:
        case qeFund:
        case dbStock:
        case dbFund:
        case dbBond:
        case qeBond:
        case dbExcel:
        case dbNExcel:
        case tsStock:
        case tsFund:
        case tsBond:
        case indivStock:
        case indivFund:
        case twStock:
            return one(AKind);
        case dbMacro:
        case dbIndustry:
            return " dbMacro = \"true\" dbIndustry = \"true\" ";
        case dbHStock:
            return " dbHStock = \"true\"";
        default:
            return {};
    }
}

// The last line gets its line end too, so the text of a non-empty list always ends in CR LF.
std::string JoinCrLf(const std::vector<std::string>& ALines) {
    std::string out;
    for (const std::string& l : ALines)
        out += l + "\r\n";
    return out;
}

// Empty without an add-in or a context. The manager then leaves its user file paths empty, and
// loading and saving pass over them.
std::filesystem::path UserEquityFolder() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    if (!addIn || !addIn->GetContext())
        return {};
    return std::filesystem::path(tools::GetUserPath(addIn->GetContext()->GetUserID())) / "EquityQuery";
}

}  // namespace

// An empty name matches the first entry, so a condition stored without an operator loads and does
// not throw. The bound 9 must equal the length of the name table.
TQEOperator OperatorFromName(std::string_view AName) {
    for (int i = 0; i < 9; ++i)
        if (asciiEqualNoCase(kOperatorNames[i], AName))
            return static_cast<TQEOperator>(i);
    throw Exception("bad operator name:" + std::string(AName));
}

std::string OperatorToName(TQEOperator AOperator) { return kOperatorNames[AOperator]; }

// The unit table has no empty entry, so unlike with operators a missing unit throws.
TQEOffsetUnit OffsetUnitFromName(std::string_view AName) {
    for (int i = 0; i < 5; ++i)
        if (asciiEqualNoCase(kOffsetUnitNames[i], AName))
            return static_cast<TQEOffsetUnit>(i);
    throw Exception("bad operator name:" + std::string(AName));
}

// --- conditions -----------------------------------------------------------------

TQEFunctionManager* TQECondition::GetFunctionManager() const {
    // A condition follows the catalogue of its plan; the shared instance serves only a condition
    // without an owner.
    return owner_ ? owner_->GetFunctionManager() : TQEFunctionManager::CreateInstance();
}

TQEFunctionManager* TQESectorCondition::GetFunctionManager() const {
    // The catalogue of the owning plan is not consulted here, so names in a sector condition are
    // looked up among the sector functions.
    return TQESectorFunctionManager::CreateInstance();
}

TQEFunctionDefine* TQECondition::GetFunctionDefine(bool AIsCheck) const {
    return GetFunctionManager()->GetFunctionDefine(FunctionName, AIsCheck);
}

// Resolves one parameter to a value and a macro name. The value comes from the condition's stored
// text, else from the define's default text, else from the default of the type. Both results may
// be filled; BuildFunctionCall and ParamItemText then let the macro win.
void TQECondition::GetFunctionParamEx(std::int32_t AIndex, Variant& AValue, std::string& AMacroName) const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    TQEParamDefine* pd = define->ParamDefines().FindByIndex(AIndex);
    assert(pd);
    if (!pd)
        throw Exception("parameter index out of range - " + FunctionName);
    AMacroName.clear();
    if (!pd->MacroTable.empty())
        AMacroName = LookupTableManager()->LookupTables().CheckGet(pd->MacroTable).DefaultItem;
    if (AIndex < static_cast<std::int32_t>(FunctionParams.size())) {
        const TQEParam& p = FunctionParams[static_cast<std::size_t>(AIndex)];
        // A stored parameter replaces the table's default macro even when its own macro name is
        // empty. That is how a plain value turns the default macro off.
        AMacroName = p.MacroName;
        if (!p.ValueText.empty()) {
            AValue = StrToFuncValue(p.ValueText, pd->ParamType);
            return;
        }
    }
    if (!pd->DefaultValueText.empty())
        AValue = pd->DefaultValue;
    else
        DefaultFuncValue(pd->ParamType, AValue);
}

void TQECondition::SetFunctionParamEx(std::int32_t AIndex, const Variant& AValue, std::string_view AMacroName) {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    TQEParamDefine* pd = define->ParamDefines().FindByIndex(AIndex);
    assert(pd);
    if (!pd)
        throw Exception("parameter index out of range - " + FunctionName);
    // Converted before the list is touched, so that a failed conversion leaves the parameters as
    // they were.
    const std::string text = FuncValueToStr(AValue, pd->ParamType);
    // Parameters are stored by position, so the gaps before AIndex are filled with default texts.
    // Setting index 2 on an empty list adds three entries and then overwrites the third.
    while (static_cast<std::int32_t>(FunctionParams.size()) < AIndex + 1) {
        TQEParamDefine* at = define->ParamDefines().FindByIndex(static_cast<std::int32_t>(FunctionParams.size()));
        FunctionParams.push_back({at ? at->DefaultValueText : std::string(), {}});
    }
    FunctionParams[static_cast<std::size_t>(AIndex)] = {text, std::string(AMacroName)};
}

// Null has three causes: the function is unknown, it names no scale table, or that table is not
// loaded. ScriptPart then leaves out the scaling.
TQELookupTable* TQECondition::GetScalarLookupTable() const {
    TQEFunctionDefine* define = GetFunctionDefine(false);
    if (!define || define->ScalarTable.empty())
        return nullptr;
    return LookupTableManager()->LookupTables().Get(define->ScalarTable);
}

// Builds the call in two passes: first the text of each parameter, then one scan over the joined
// texts that resolves references between them. With AIsTranslate the internal names are written
// and the functions named in braces are added to AUsings; without it the braces stay for a later
// step.
std::string TQECondition::BuildFunctionCall(const TQEFunctionDefine& ADefine, std::vector<std::string>& AUsings,
                                            bool AIsTranslate) const {
    std::vector<std::string> items;
    for (std::int32_t i = 0; i < ADefine.ParamDefines().Count(); ++i) {
        Variant value;
        std::string macro;
        GetFunctionParamEx(i, value, macro);
        const TQEParamDefine& pd = ADefine.ParamDefines()[i];
        if (!macro.empty()) {
            TQELookupTable& table = LookupTableManager()->LookupTables().CheckGet(pd.MacroTable);
            // Macro text is script, not data, so it goes in without quotes and may hold %name% and
            // {name} references.
            items.push_back(table.NameOfValue(macro).toUtf8());
        } else if (pd.ParamType == ftVariant) {
            // Such a parameter can enter a script only through a macro, which the branch above
            // handles.
            throw Exception("ftVariant type cannot join to plan!");
        } else if (pd.ParamType == ftString) {
            items.push_back(Quoted(value.toUtf8()));
        } else {
            items.push_back(value.toUtf8());
        }
    }
    std::string l;
    // A newline separates the items because a comma may occur inside one, which would spoil
    // picking an item by its position below.
    for (std::size_t i = 0; i < items.size(); ++i)
        l += (i ? "\n" : "") + items[i];

    std::string out;
    for (std::size_t i = 0; i < l.size();) {
        const char c = l[i];
        if (c == '\n') {
            out += ',';
            ++i;
        } else if (c == '%') {
            // %name% stands for another parameter of the same call. With a first parameter N of 5
            // and a second text "x/%N%", the result is "5,x/(5)". Without a closing sign the name
            // runs to the end of the text.
            const std::size_t close = l.find('%', i + 1);
            const std::size_t end = close == std::string::npos ? l.size() : close;
            const std::string name = l.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? l.size() : close + 1;
            bool found = false;
            for (std::int32_t j = 0; j < ADefine.ParamDefines().Count(); ++j) {
                if (asciiEqualNoCase(ADefine.ParamDefines()[j].Name, name)) {
                    // The parentheses keep the inserted text together as one operand. It is copied
                    // as it stands, so a reference inside it is not resolved again.
                    out += "(" + GetDelimitedPart(l, j + 1, '\n') + ")";
                    found = true;
                    break;
                }
            }
            // A name that matches no parameter stays in the text without its percent signs.
            if (!found)
                out += name;
        } else if (c == '{' && AIsTranslate) {
            const std::size_t close = l.find('}', i + 1);
            const std::size_t end = close == std::string::npos ? l.size() : close;
            const std::string name = l.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? l.size() : close + 1;
            // The caller must define these functions as well; Script passes each of them to
            // AddFunctionDefinition.
            AUsings.push_back(name);
            if (!name.empty())
                out += FunctionNameToInternalName(name);
        } else {
            out += c;
            ++i;
        }
    }
    // Done on the finished text, so that a token that came in through a macro is replaced too.
    out = ReplaceNewestTradeDateToken(out);
    const std::string head = AIsTranslate ? ADefine.InternalName : "{" + ADefine.Name() + "}";
    // A call without arguments is written without parentheses.
    return out.empty() ? head : head + "(" + out + ")";
}

// Gives the separate script pieces of one condition. AFunctionLabel is the name under which the
// caller stores the function's result, and the condition text compares that name, not the call.
// Throws for an unknown function, a value not yet given, or a value that does not fit the result
// type.
void TQECondition::ScriptPart(std::string& AConditionScript, std::string& AFunctionScript, std::string& AOperatorScript,
                              std::string& AValueScript, std::string& AScalarValue, std::string_view AFunctionLabel,
                              std::vector<std::string>& AUsings, bool AIsTranslate) const {
    TQEFunctionManager* catalogue = GetFunctionManager();
    CatalogueLock lock(catalogue);
    AUsings.clear();
    TQEFunctionDefine* define = catalogue->GetFunctionDefine(FunctionName, true);
    AFunctionScript = RangeFunction.empty() ? BuildFunctionCall(*define, AUsings, AIsTranslate) : std::string();
    AOperatorScript = OperatorToName(Operator);
    AValueScript = CompareValue;
    AScalarValue.clear();
    if (TQELookupTable* scalar = GetScalarLookupTable())
        AScalarValue = scalar->NameOfValue(ScalarName).toUtf8();
    // A value still to be asked for has no script; reusing another
    // condition's would screen on the wrong test.
    if (AValueScript == AskAtQueryMarker)
        throw Exception("Condition value is not given - " + define->Name());
    const std::string label(AFunctionLabel);
    switch (Operator) {
        case opNone:
            // Neutral in an "and" chain. The value is not checked against the result type in this
            // case, but the marker test above has already been made.
            AConditionScript = "true";
            return;
        case opContain:
            // The value sought comes first and the function's result second; a position above 0
            // means that it was found.
            AConditionScript = "PosText(" + Quoted(AValueScript) + ", " + label + ") > 0";
            return;
        case opNotContain:
            AConditionScript = "PosText(" + Quoted(AValueScript) + ", " + label + ") <= 0";
            return;
        default:
            break;
    }
    std::string v;
    switch (define->ResultType) {
        case ftString:
            v = Quoted(AValueScript);
            break;
        case ftTradeDate:
        case ftDate:
        case ftYQ:
            v = NormalizeFuncValueText(AValueScript, define->ResultType);
            break;
        case ftBoolean: {
            // "T" and "1" become "true", "F" and "0" become "false"; a text such as "yes" is
            // refused below.
            v = asciiLower(AValueScript);
            if (v == "t" || v == "1")
                v = "true";
            else if (v == "f" || v == "0")
                v = "false";
            if (v != "true" && v != "false")
                throw Exception("Bad condition value for boolean type! - " + define->Name());
            break;
        }
        case ftFloat:
        case ftInteger:
        case ftYear:
        case ftCurrency:
            // Only a number goes into the script as it stands.
            if (!IsNumberText(AValueScript))
                throw Exception("Bad condition value for numeric type! - " + define->Name());
            v = std::string(platform::text::trim(AValueScript));
            break;
        default:
            // For the remaining types the text itself decides: "12" goes in as a number, "abc" as
            // a quoted text.
            v = IsNumberText(AValueScript) ? AValueScript : Quoted(AValueScript);
            break;
    }
    // The parentheses keep a sign apart from the operator: a value of -5 with ">" gives
    // "_f1>(-5)".
    AConditionScript = label + AOperatorScript + "(" + v + ")";
}

// Text for display, not for the script. A macro shows its name, a date its short or long form, and
// a value with a lookup table the name that the table gives it.
std::string TQECondition::ParamItemText(std::int32_t AIndex, bool ALongDate) const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    const TQEParamDefine& pd = define->ParamDefines()[AIndex];
    Variant value;
    std::string macro;
    GetFunctionParamEx(AIndex, value, macro);
    if (!macro.empty())
        return macro;
    if (pd.ParamType == ftTradeDate || pd.ParamType == ftDate)
        return core::format::FormatDateTime(ALongDate ? "yyyy-m-d" : "yy-m-d", screener::engine::ToDateTime(value));
    std::string t = FuncValueToStr(value, pd.ParamType);
    if (!pd.LookupTable.empty()) {
        // The text is converted to the table's own type first, since values of different kinds do
        // not match. A value that the table lacks gives an empty text; if the table is not loaded,
        // the plain value stays.
        if (TQELookupTable* table = LookupTableManager()->LookupTables().Get(pd.LookupTable))
            t = table->ValueOfName(StrToFuncValue(t, table->DataType));
    } else if (pd.ParamType == ftYQ) {
        t = YQTextToDisplay(t);
    }
    return t;
}

// Parameters with an empty text are left out together with their separator, so the positions in
// this text do not follow the parameter numbers.
std::string TQECondition::ParamDisplayName() const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    std::string out;
    for (std::int32_t i = 0; i < define->ParamDefines().Count(); ++i) {
        const std::string t = ParamItemText(i, false);
        if (t.empty())
            continue;
        out += (out.empty() ? "" : ";") + t;
    }
    return out;
}

// Unlike the short form, this keeps parameters with an empty text, since their names are shown
// too. The trim takes off the line end after the last one.
std::string TQECondition::HintParamDisplayName() const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    std::string out;
    for (std::int32_t i = 0; i < define->ParamDefines().Count(); ++i)
        out += "[" + define->ParamDefines()[i].DisplayName + "] " + ParamItemText(i, true) + "\r\n";
    return std::string(platform::text::trimControlsAndBlanks(out));
}

std::string TQECondition::ConditionHint() const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    std::string out = define->Summary;
    if (!out.empty())
        out += "\r\n";
    const std::string params = HintParamDisplayName();
    return out + "【参数】\r\n" + (params.empty() ? std::string("(无)") : params);
}

std::string TQECondition::FunctionDisplayName() const { return GetFunctionDefine(true)->DisplayName; }

// A name of blanks or control characters counts as missing, and the main display name is used.
std::string TQECondition::FunctionEnDisplayName() const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    return platform::text::trimControlsAndBlanks(define->EnName).empty() ? define->DisplayName : define->EnName;
}

// The scale name stands before the unit: a scale of 万 and a unit of 元 give 万元.
std::string TQECondition::FunctionUnit() const {
    TQEFunctionDefine* define = GetFunctionDefine(true);
    return (ScalarName.empty() ? define->ScalarDefault : ScalarName) + define->ResultUnit;
}

// Keeps the order of first entry and ignores repeats; the comparison heeds letter case.
void TQECondition::AddExpItem(std::string_view AExpStr) {
    if (std::find(ExpStringList.begin(), ExpStringList.end(), AExpStr) == ExpStringList.end())
        ExpStringList.emplace_back(AExpStr);
}

// The owner is not copied: the condition stays with its own plan and goes on using that plan's
// catalogue.
void TQECondition::Assign(const TQECondition& S) {
    RangeFunction = S.RangeFunction;
    TimeMacro = S.TimeMacro;
    Visible = S.Visible;
    FunctionName = S.FunctionName;
    CompareValue = S.CompareValue;
    ScalarName = S.ScalarName;
    Operator = S.Operator;
    FunctionParams = S.FunctionParams;
    TimeSecendParam = S.TimeSecendParam;
    TimeFirstParam = S.TimeFirstParam;
}

// --- plans ------------------------------------------------------------------------

TQEFunctionManager* TQEPlan::GetFunctionManager() const {
    for (const TQEPlan* p = this; p; p = p->parent_)
        if (p->catalogue_)
            return p->catalogue_;
    return TQEFunctionManager::CreateInstance();
}

// The same walk for the plans that hold the bodies of the user's indicators. Falling back to the
// manager's instance creates the manager if needed, so a tree used apart from it should have its
// own set.
TQEPlan* TQEPlan::IndicatorPlans() const {
    for (const TQEPlan* p = this; p; p = p->parent_)
        if (p->indicatorPlans_)
            return p->indicatorPlans_;
    return &TQEPlanManager::CreateInstance()->UserFunctionDefinePlan();
}

// The child keeps a plain pointer to this plan, which must therefore stay at its address while it
// has children. The returned reference stays valid when more children are added.
TQEPlan& TQEPlan::Add() {
    items_.push_back(std::make_unique<TQEPlan>());
    items_.back()->parent_ = this;
    return *items_.back();
}

// Removes the children only; conditions and expression stay. Empty clears those as well.
void TQEPlan::Clear() {
    items_.clear();
    isParsered_ = false;
}

// Looks among the direct children only and destroys the one found, so AChild must not be used
// after a true result.
bool TQEPlan::Remove(const TQEPlan* AChild) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& c) { return c.get() == AChild; });
    if (it == items_.end())
        return false;
    items_.erase(it);
    return true;
}

// Searches depth first in list order and returns the first match, so of two plans with one name
// the earlier is found. The plan it is called on is not compared.
TQEPlan* TQEPlan::FindPlan(std::string_view AName) const {
    for (const auto& child : items_) {
        if (asciiEqualNoCase(child->Name, AName))
            return child.get();
        if (child->IsGroup)
            if (TQEPlan* found = child->FindPlan(AName))
                return found;
    }
    return nullptr;
}

void TQEPlan::AssignTo(TQEPlan& D) const {
    D.Visible = Visible;
    D.Expand = Expand;
    D.IsGroup = IsGroup;
    D.Enabled = Enabled;
    D.Expression = Expression;
    D.Name = Name;
    D.VersionInfo = VersionInfo;
    D.QEFuncDisplay = QEFuncDisplay;
    D.DataFunctionNames = DataFunctionNames;
    // D creates its own conditions and children, so owner and parent links point into the new
    // tree. D must not be this plan or one below it, because its lists are emptied before the
    // copy.
    D.conditions_.clear();
    for (const auto& c : conditions_)
        D.AddCondition().Assign(*c);
    D.items_.clear();
    for (const auto& child : items_)
        child->AssignTo(D.Add());
    D.SectorList = SectorList;
    D.BeginYear = BeginYear;
}

TQECondition& TQEPlan::AddCondition() {
    conditions_.push_back(NewCondition());
    return *conditions_.back();
}

TQECondition& TQEPlan::InsertCondition(std::int32_t AIndex) {
    // An index outside the list is moved to the nearer end: with 4 conditions, -3 inserts at the
    // front and 10 appends.
    AIndex = std::clamp(AIndex, 0, ConditionCount());
    auto it = conditions_.insert(conditions_.begin() + AIndex, NewCondition());
    return **it;
}

void TQEPlan::MoveCondition(std::int32_t AFrom, std::int32_t ATo) {
    if (AFrom == ATo || AFrom < 0 || ATo < 0 || AFrom >= ConditionCount() || ATo >= ConditionCount())
        return;
    auto item = std::move(conditions_[static_cast<std::size_t>(AFrom)]);
    conditions_.erase(conditions_.begin() + AFrom);
    // ATo is the final position of the moved condition, counted after its removal: moving 0 to 2
    // in A B C D gives B C A D.
    conditions_.insert(conditions_.begin() + ATo, std::move(item));
}

void TQEPlan::ClearConditions() {
    conditions_.clear();
    ResetExpression();
}

void TQEPlan::Empty() {
    Clear();
    isParsered_ = false;
    ClearConditions();
    Expression.clear();
    DataFunctionNames.clear();
}

// --- expression helpers -------------------------------------------------------------

void TQEPlan::ResetExpression() {
    // Rebuilds the expression as an "and" of the conditions that have an operator, and drops the
    // cached script. An expression typed by hand is lost.
    Expression.clear();
    isParsered_ = false;
    for (std::int32_t k = 1; k <= ConditionCount(); ++k) {
        // The number is still used up, because it is a position: with no operator on the second of
        // three, the result is "#1 and #3".
        if (Conditions(k - 1).Operator == opNone)
            continue;
        Expression += (Expression.empty() ? "#" : " and #") + std::to_string(k);
    }
}

bool TQEPlan::ConditionHasOperator() const {
    return std::any_of(conditions_.begin(), conditions_.end(), [](const auto& c) { return c->Operator != opNone; });
}

// Tells a screening test from a computed value. An empty expression counts as a test because
// Script puts "true" in its place. Without operators on the conditions, "#1/#2" is a value and
// "#1>#2" a test.
bool TQEPlan::ExprIsBool() const {
    if (ConditionHasOperator() || Expression.empty())
        return true;
    const std::string up = asciiUpper(Expression);
    for (const char* word : {"AND", "OR", "XOR", ">", "<", "<=", ">=", "<>"})
        if (up.find(word) != std::string::npos)
            return true;
    return false;
}

std::int32_t TQEPlan::ConditionVisibleCount() const {
    return static_cast<std::int32_t>(
        std::count_if(conditions_.begin(), conditions_.end(), [](const auto& c) { return c->Visible; }));
}

// Drops conditions whose function the catalogue no longer has. Removal shifts the positions that
// the expression refers to, so it is rebuilt, but only when something was removed.
void TQEPlan::PrepareConditions() {
    const auto before = conditions_.size();
    std::erase_if(conditions_, [](const auto& c) { return c->GetFunctionDefine(false) == nullptr; });
    if (conditions_.size() != before)
        ResetExpression();
}

// --- files --------------------------------------------------------------------------

void TQEPlan::LoadFromFile(const std::filesystem::path& AFile) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFile))
        RaiseBadConfigFile(AFile);
    pugi::xml_node root = doc.child("planGroup");
    if (!root)
        RaiseBadConfigFile(AFile);
    // The version stands on the root element alone; groups and plans inside the file are read
    // without it.
    VersionInfo.Major = core::GetXmlAttrInt(root, "versionMajor", 2);
    VersionInfo.Minor = core::GetXmlAttrInt(root, "versionMinor", 0);
    LoadFromXML(root);
}

// The user's own group is asked first, then the whole tree. A function found in neither is not
// hidden, so its condition is loaded and PrepareConditions can remove it later.
bool TQEPlan::IsHidden(std::string_view AFunctionName) const {
    TQEFunctionManager* catalogue = GetFunctionManager();
    if (TQEFunctionDefine* user = catalogue->UserGroup())
        if (TQEFunctionDefine* d = user->FindNode(AFunctionName, false); d && !d->Visible)
            return true;
    TQEFunctionDefine* d = catalogue->RootGroup().FindNode(AFunctionName, false);
    return d && !d->Visible;
}

void TQEPlan::LoadFromXML(pugi::xml_node ANode) {
    // Comments and loose text between elements get an empty name and are refused below; in a group
    // this drops only that node.
    const std::string element = ANode.type() == pugi::node_element ? ANode.name() : "";
    if (element != "planGroup" && element != "plan")
        throw Exception("bad plan element: " + element);
    IsGroup = element == "planGroup";
    QEFuncDisplay = ReadFuncDisplay(ANode);
    Name = QEPlanAttr(ANode, "name");
    if (Name.empty())
        throw Exception("name is null, loading ScriptConfig");
    Visible = VariantTextToBool(QEPlanAttr(ANode, "visible", "true"));
    Enabled = VariantTextToBool(QEPlanAttr(ANode, "enabled", "true"));
    if (IsGroup) {
        Expand = asciiEqualNoCase(QEPlanAttr(ANode, "expand", "false"), "true");
        for (pugi::xml_node child : ANode.children()) {
            // The child joins the list before it loads, so that its parent link already leads
            // IsHidden to the right catalogue. If it fails it is still the last entry, and
            // pop_back removes just that one.
            TQEPlan& plan = Add();
            try {
                plan.LoadFromXML(child);
            } catch (const std::exception&) {
                // A bad element is dropped; the rest of the group loads.
                items_.pop_back();
            }
        }
        // A group has no expression or conditions of its own; what follows is for single plans.
        return;
    }
    Expression = XmlUnescape(QEPlanAttr(ANode, "expression"));
    BeginYear = QEPlanAttr(ANode, "beginyear");
    ChartType = core::GetXmlAttrInt(ANode, "charttype", 0);
    HasChartTitle = asciiEqualNoCase(QEPlanAttr(ANode, "hascharttitle", "false"), "true");
    ChartTitle = QEPlanAttr(ANode, "charttitle");
    if (pugi::xml_node stocks = ANode.child("stocks"))
        for (pugi::xml_node s : stocks.children())
            SectorList.push_back(core::GetXMLDOMNodeText(s));
    conditions_.clear();
    pugi::xml_node conditions = ANode.child("conditions");
    // An empty conditions element is accepted, a missing one is not: the plan is refused and its
    // group goes on without it.
    if (!conditions)
        throw Exception("plan without conditions: " + Name);
    for (pugi::xml_node c : conditions.children()) {
        const std::string function = ChildText(c, "functionName");
        if (IsHidden(function))
            continue;
        TQECondition& condition = AddCondition();
        condition.SelectedInChart = VariantTextToBool(QEPlanAttr(c, "selectedinchart", "false"));
        condition.RangeFunction = ChildText(c, "rangeFunction");
        condition.TimeMacro = ChildText(c, "timeMacro");
        condition.TimeFirstParam.ParamType = ptDirect;
        condition.TimeFirstParam.DirectValue = ChildText(c, "timeFirstParam");
        if (pugi::xml_node second = c.child("timeSecendParam")) {
            TQETimeParam& t = condition.TimeSecendParam;
            t.ParamType = asciiEqualNoCase(QEPlanAttr(second, "type"), "offset") ? ptOffset : ptDirect;
            t.DirectValue = QEPlanAttr(second, "type");
            t.OffsetOrientation =
                asciiEqualNoCase(QEPlanAttr(second, "offsetOrientation"), "before") ? ooBefore : ooAfter;
            t.OffsetValue = core::GetXmlAttrInt(second, "offsetValue", 0);
            t.OffsetUnit = OffsetUnitFromName(QEPlanAttr(second, "offsetUnit"));
        }
        condition.FunctionName = function;
        condition.FunctionParams.clear();
        if (pugi::xml_node params = c.child("functionParams"))
            for (pugi::xml_node p : params.children())
                condition.FunctionParams.push_back({core::GetXMLDOMNodeText(p), QEPlanAttr(p, "macroName")});
        // Throws for an unknown operator, which gives up the whole plan and not just this
        // condition.
        condition.Operator = OperatorFromName(ChildText(c, "operator"));
        condition.CompareValue = ChildText(c, "compareValue");
        condition.ScalarName = ChildText(c, "scalarName");
        condition.Visible = asciiEqualNoCase(ChildText(c, "visible", "true"), "true");
        HelpText = ChildText(c, "helptext");
    }
}

// Appends the element and its subtree as lines, with ADepth as the indent. Names and values are
// escaped here, because the XML is put together as plain text.
void TQEPlan::WritePlanXml(std::vector<std::string>& L, int ADepth) const {
    const std::string I(static_cast<std::size_t>(ADepth), ' ');
    const auto attr = [](const char* name, std::string_view value) {
        return std::string(" ") + name + "=\"" + std::string(value) + "\"";
    };
    const char* const visible = Visible ? "true" : "false";
    if (IsGroup) {
        std::string line = I + "<planGroup" + attr("name", XmlEscape(Name));
        // Depth 0 is the root of the file, the only place where LoadFromFile looks for the
        // version.
        if (ADepth == 0)
            line += attr("versionMajor", std::to_string(VersionInfo.Major)) +
                    attr("versionMinor", std::to_string(VersionInfo.Minor));
        line += attr("visible", visible) + " ";
        const char* kinds[] = {"qeStock", "qeFund",     "dbStock",   "dbFund",  "dbBond",
                               "qeBond",  "indivStock", "indivFund", "dbMacro", "dbIndustry"};
        // Groups carry a fixed set of kinds whatever their own is; the last turn of the loop also
        // closes the tag.
        for (int i = 0; i < 10; ++i)
            line += std::string(" ") + kinds[i] + " = \"true\"" + (i < 9 ? " " : " >");
        L.push_back(line);
        for (const auto& child : items_)
            child->WritePlanXml(L, ADepth + 1);
        L.push_back(I + "</planGroup >");
        return;
    }
    const bool chart = QEFuncDisplay == dbMacro || QEFuncDisplay == dbIndustry;
    std::string line = I + "<plan" + attr("name", XmlEscape(Name)) + attr("visible", visible) +
                       attr("expression", XmlEscape(Expression)) + " " + FuncDisplayAttributes(QEFuncDisplay);
    // The chart settings belong to macro and industry plans only; other kinds are saved without
    // them and read back with the defaults.
    if (chart)
        line += "beginyear=\"" + XmlEscape(BeginYear) + "\" charttype=\"" + std::to_string(ChartType) +
                "\" hascharttitle=\"" + (HasChartTitle ? "true" : "false") + "\" charttitle=\"" +
                XmlEscape(ChartTitle) + "\" ";
    L.push_back(line + " >");
    L.push_back("<stocks>");
    for (const std::string& s : SectorList)
        L.push_back("<stock>" + XmlEscape(s) + "</stock>");
    L.push_back("</stocks>");
    L.push_back(I + "  <conditions>");
    for (const auto& c : conditions_) {
        if (chart)
            L.push_back(I + "    <condition" + attr("selectedinchart", c->SelectedInChart ? "true" : "false") + ">");
        else
            L.push_back(I + "    <condition>");
        L.push_back(I + "      <rangeFunction/>");
        L.push_back(I + "      <functionName>" + XmlEscape(c->FunctionName) + "</functionName>");
        L.push_back(I + "      <functionParams>");
        for (const TQEParam& p : c->FunctionParams) {
            // With a macro only its name is saved. On loading the value text is then empty, and
            // GetFunctionParamEx takes the default as the value beside the macro.
            if (!p.MacroName.empty())
                L.push_back(I + "        <param" + attr("macroName", XmlEscape(p.MacroName)) + "></param>");
            else
                L.push_back(I + "        <param>" + XmlEscape(p.ValueText) + "</param>");
        }
        L.push_back(I + "      </functionParams>");
        L.push_back(I + "      <operator>" + XmlEscapeAngles(OperatorToName(c->Operator)) + "</operator>");
        L.push_back(I + "      <compareValue>" + XmlEscape(c->CompareValue) + "</compareValue>");
        L.push_back(I + "      <scalarName>" + XmlEscape(c->ScalarName) + "</scalarName>");
        L.push_back(I + "      <visible>" + (c->Visible ? "true" : "false") + "</visible>");
        L.push_back(I + "    </condition>");
    }
    L.push_back(I + "  </conditions>");
    L.push_back(I + "</plan>");
}

std::string TQEPlan::XmlText() const {
    // The declared encoding fits the bytes that SaveToFile writes; the text returned here is still
    // UTF-8.
    std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"gb2312\"?>"};
    WritePlanXml(lines, 0);
    return JoinCrLf(lines);
}

void TQEPlan::SaveToFile(const std::filesystem::path& AFile) const {
    // Code page 936 extends GB2312, so the bytes agree with the encoding named in the first line
    // of the text.
    platform::file::writeFileAtomic(AFile, {platform::text::utf8ToCp936(XmlText())});
}

// --- script -------------------------------------------------------------------------

void TQEPlan::AddFunctionDefinition(std::string_view AName, const std::string& AChain,
                                    std::vector<std::string>& AResults, std::vector<std::string>& ADefined) {
    // A function shared by several conditions is written once per script; ADefined lives as long
    // as the script being built.
    for (const std::string& d : ADefined)
        if (asciiEqualNoCase(d, AName))
            return;
    // AChain holds the names on the way down to this call, each between blanks so that only whole
    // names match. If A uses B and B uses A, the second visit to A stops here, and B is written
    // before A.
    if (AChain.find(" " + std::string(AName) + " ") != std::string::npos)
        return;
    TQEFunctionDefine* define = GetFunctionManager()->GetFunctionDefine(AName, true);
    // An indicator defined by a plan has its body built anew from that plan. This writes to the
    // shared define, so the catalogue's lock must be held, as it is in Script.
    if (define->ScriptType == stPlan)
        if (TQEPlan* plan = IndicatorPlans()->FindPlan(define->Name()))
            define->Body = define->Reformat(plan->FunctionScript());
    // A copy, so that the loop does not depend on the define's list while the calls below work on
    // the catalogue.
    const std::vector<std::string> usings = define->Usings;
    for (const std::string& u : usings)
        AddFunctionDefinition(asciiUpper(u), AChain + " " + std::string(AName) + " ", AResults, ADefined);
    // Written after the functions it uses, so that they stand earlier in the script.
    define->Script(AResults);
    ADefined.push_back(define->Name());
    if (define->IsData)
        DataFunctionNames.push_back(define->Name());
}

// Appends the full script: the needed definitions and a function _f per condition, then _loaddata,
// then _main with the result. The catalogue stays locked throughout; ScriptPart and FunctionScript
// lock it again from inside, which needs the lock to be re-entrant.
void TQEPlan::Script(std::vector<std::string>& AResults) {
    TQEFunctionManager* catalogue = GetFunctionManager();
    CatalogueLock lock(catalogue);
    // A collects the lines of _main, B its value assignments, D the functions already defined, and
    // U the functions named inside one condition's parameters.
    std::vector<std::string> A{"function _main;", "begin"}, B, D, U;
    DataFunctionNames.clear();
    std::string X = Expression.empty() ? "true" : Expression;
    const std::int32_t n = ConditionCount();
    // Goes from the highest number down, because "#1" is also the start of "#12"; replacing it
    // first would break the longer reference.
    for (std::int32_t k = n; k >= 1; --k)
        X = ReplaceAll(X, "#" + std::to_string(k), "_f" + Pad4(k));
    for (std::int32_t k = 1; k <= n; ++k) {
        TQECondition& c = Conditions(k - 1);
        const std::string ks = std::to_string(k), P = Pad4(k);
        TQEFunctionDefine* define = catalogue->GetFunctionDefine(c.FunctionName, true);
        // The definition goes into the output ahead of the _f function that calls it.
        AddFunctionDefinition(c.FunctionName, "", AResults, D);
        std::string condScript, funcScript, opScript, valueScript, scalar;
        // The condition text does not pass through the replacements on X, so it gets the plain
        // label, such as "_f1", at once.
        c.ScriptPart(condScript, funcScript, opScript, valueScript, scalar, "_f" + ks, U, true);
        for (const std::string& u : U)
            AddFunctionDefinition(u, "", AResults, D);
        std::string valueName = "_f" + P;
        // A numeric result is read through a variable that becomes 0 when the value is null or the
        // call fails, so the expression can still be computed.
        if (define->ResultType == ftFloat || define->ResultType == ftInteger) {
            B.push_back(" try ");
            B.push_back("_v" + ks + " := _f" + ks + ";");
            B.push_back(" if VarIsNull(_v" + ks + ") then _v" + ks + " := 0; ");
            B.push_back(" except ");
            B.push_back("_v" + ks + " := 0; end;");
            valueName = "_v" + P;
        }
        // X takes the last name that applies. For a numeric first condition with an operator, "#1"
        // goes through "_f0001", "_v0001" and "_c0001" and ends as "_c1"; without the operator it
        // ends as "_v1".
        X = ReplaceAll(X, "_f" + P, valueName);
        // A comparison that fails counts as false, so one bad value does not stop the whole test.
        if (c.Operator != opNone) {
            A.push_back("  try");
            A.push_back("    _c" + ks + " := " + condScript + ";");
            A.push_back("  except");
            A.push_back("    _c" + ks + " := false;");
            A.push_back("  end;");
            X = ReplaceAll(X, valueName, "_c" + P);
        }
        AResults.push_back("function _f" + ks + ";");
        AResults.push_back("begin");
        // The scale divides the result: with a scale value of 10000, a raw 50000 is compared as 5.
        // Both sides are in parentheses, as each may be an expression.
        AResults.push_back(scalar.empty() ? "  result := " + funcScript + ";"
                                          : "  result := (" + funcScript + ") / (" + scalar + ");");
        AResults.push_back("end;");
        AResults.push_back("");
    }
    // Calls every condition's function once and ignores its result. A failure is passed over
    // unless LOADERROR is set, which ends the loading early.
    AResults.insert(AResults.end(), {"function _loaddata;", "begin", "//load data"});
    for (std::int32_t k = 1; k <= n; ++k)
        AResults.insert(AResults.end(), {"  try", "    _f" + std::to_string(k) + ";", "  except",
                                         "    if LOADERROR > 0 then Exit;", "  end;"});
    AResults.insert(AResults.end(), {"end;", ""});
    A.insert(A.end(), B.begin(), B.end());
    // The padding has done its work once all replacements are made; the names go back to the form
    // in which the script declares them.
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::string ks = std::to_string(k), P = Pad4(k);
        X = ReplaceAll(X, "_c" + P, "_c" + ks);
        X = ReplaceAll(X, "_v" + P, "_v" + ks);
        X = ReplaceAll(X, "_f" + P, "_f" + ks);
    }
    A.push_back("  result := " + X + ";");
    A.push_back("end;");
    AResults.insert(AResults.end(), A.begin(), A.end());
}

std::string TQEPlan::Script() {
    std::vector<std::string> lines;
    Script(lines);
    return JoinCrLf(lines);
}

// The script is built at the first call and kept. Clear, Empty and ResetExpression mark it as out
// of date, and the next call builds it again.
const std::string& TQEPlan::JPScript() {
    if (!isParsered_) {
        jpScript_ = Script();
        isParsered_ = true;
    }
    return jpScript_;
}

// Writes this plan as the body of an indicator, not as a script that runs by itself. Function
// names stay in braces, since AIsTranslate is false, and AddFunctionDefinition passes the text to
// Reformat of the define.
void TQEPlan::FunctionScript(std::vector<std::string>& AResults) {
    TQEFunctionManager* catalogue = GetFunctionManager();
    CatalogueLock lock(catalogue);
    DataFunctionNames.clear();
    std::vector<std::string> usings;
    // No padding is needed here, because every "#" changes alike and the numbers stay untouched:
    // "#1/#12" becomes "_f1/_f12".
    const std::string X = ReplaceAll(Expression, "#", "_f");
    for (std::int32_t k = 1; k <= ConditionCount(); ++k) {
        const std::string label = "_f" + std::to_string(k);
        std::string condScript, funcScript, opScript, valueScript, scalar;
        Conditions(k - 1).ScriptPart(condScript, funcScript, opScript, valueScript, scalar, label, usings, false);
        AResults.push_back(scalar.empty() ? label + " := " + funcScript + ";"
                                          : label + " := (" + funcScript + ") / (" + scalar + ");");
    }
    AResults.push_back("result := " + X);
}

std::string TQEPlan::FunctionScript() {
    std::vector<std::string> lines;
    FunctionScript(lines);
    return JoinCrLf(lines);
}

// Leaves ALine empty when the script compiles, and otherwise gives the message, the column and the
// source line. Building the script is outside the try, so an unknown function or a missing value
// reaches the caller as an exception.
void TQEPlan::CheckSyntax(std::string& ALine) {
    ALine.clear();
    const std::string text = Script();
    screener::engine::TQEZQLScripter scripter;
    scripter.SetSourceText(text);
    try {
        scripter.Compile();
    } catch (const std::exception&) {
        const std::vector<std::string> lines = platform::text::splitLines(text);
        // Rows count from 1. A row outside the text gives an empty source line, while the message
        // is still reported.
        const std::int32_t row = scripter.CompileErrorRow();
        const std::string line =
            row >= 1 && row <= static_cast<std::int32_t>(lines.size()) ? lines[static_cast<std::size_t>(row - 1)] : "";
        ALine = "错误信息：" + scripter.CompileErrorMsg() + "\r\n出错行(第" +
                std::to_string(scripter.CompileErrorCol()) + "列)：\r\n" + line;
    }
}

// --- the plan manager ---------------------------------------------------------------

TQEPlanManager::TQEPlanManager() : catalogue_(TQEFunctionManager::CreateInstance()) {
    files_.SystemFile = ScreenerEtcFile("EquityQuery/plan_system.xml");
    const std::filesystem::path user = UserEquityFolder();
    // Without a user folder both paths stay empty, and the manager works with the system plans
    // alone.
    if (!user.empty()) {
        files_.UserFile = user / "plan_user.xml";
        files_.UserFunctionDefineFile = user / "funcDefine_user_plan.xml";
    }
    Init();
}

TQEPlanManager::TQEPlanManager(TQEPlanFiles AFiles, TQEFunctionManager* ACatalogue)
    : files_(std::move(AFiles)), catalogue_(ACatalogue) {
    Init();
}

TQEPlanManager* TQEPlanManager::CreateInstance() { return TZrSingletonFactory::CreateInstance<TQEPlanManager>(); }

// Sets up the four root plans and loads three of them. The names given here stay only while no
// file is loaded, because LoadFromXML takes the name from the file.
void TQEPlanManager::Init() {
    thread_.check();
    userPlan_.Name = "用户方案";
    systemPlan_.Name = "系统方案";
    userFunctionDefinePlan_.Name = "MyFunctionDefinePlan";
    tempPlan_.Name = "临时计划";
    tempPlan_.IsGroup = false;
    // Must come before the loads, which ask the catalogue for hidden functions. It also keeps the
    // plans from calling for the manager's shared instance while the manager is still being built.
    for (TQEPlan* p : {&userPlan_, &systemPlan_, &userFunctionDefinePlan_, &tempPlan_}) {
        p->SetFunctionManager(catalogue_);
        p->SetIndicatorPlans(&userFunctionDefinePlan_);
    }
    // The system file is required: if it cannot be read this throws, and the manager is not
    // created. The user's files may be absent.
    LoadSystemPlan();
    LoadUserPlan();
    LoadUserFunctionDefinePlan();
}

void TQEPlanManager::LoadSystemPlan() {
    thread_.check();
    // Loading adds to the existing children, so without this a second load would double the plans.
    // After a failed load the group is empty.
    systemPlan_.Clear();
    systemPlan_.LoadFromFile(files_.SystemFile);
}

void TQEPlanManager::LoadUserPlan() {
    thread_.check();
    userPlan_.Clear();
    // With the error code, a path that cannot be examined counts as absent and does not throw. A
    // file that exists but is damaged still throws in LoadFromFile.
    std::error_code ec;
    if (!files_.UserFile.empty() && std::filesystem::exists(files_.UserFile, ec))
        userPlan_.LoadFromFile(files_.UserFile);
}

void TQEPlanManager::LoadUserFunctionDefinePlan() {
    thread_.check();
    userFunctionDefinePlan_.Clear();
    std::error_code ec;
    if (!files_.UserFunctionDefineFile.empty() && std::filesystem::exists(files_.UserFunctionDefineFile, ec))
        userFunctionDefinePlan_.LoadFromFile(files_.UserFunctionDefineFile);
}

void TQEPlanManager::SaveUserPlan() {
    thread_.check();
    // Without a user file there is nowhere to save; the call returns without an error and the
    // changes stay in memory only.
    if (files_.UserFile.empty())
        return;
    // The folder may not exist before the first save. This form throws if it cannot be created, so
    // the failure reaches the caller.
    std::filesystem::create_directories(files_.UserFile.parent_path());
    userPlan_.SaveToFile(files_.UserFile);
}

void TQEPlanManager::SaveUserFunctionDefinePlan() {
    thread_.check();
    if (files_.UserFunctionDefineFile.empty())
        return;
    std::filesystem::create_directories(files_.UserFunctionDefineFile.parent_path());
    userFunctionDefinePlan_.SaveToFile(files_.UserFunctionDefineFile);
}

}  // namespace screener::secquery
