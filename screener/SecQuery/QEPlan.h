#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/base/ZrSingleton.h"
#include "platform/thread/ThreadAffinity.h"
#include "screener/SecQuery/QEFunctionDefine.h"

// Screening plans: conditions over catalogue indicators and an expression
// over the conditions, stored as a tree of groups and plans in XML files and
// turned into the script that the executor runs. Main thread only: the plan
// manager keeps a platform::ThreadAffinity and checks it as it loads, saves
// and sets up plans; the plans themselves are plain values.
namespace screener::secquery {

class TQEFunctionManager;
class TQELookupTable;

enum TQEOperator : std::uint8_t { opNone, opEqu, opNotEqu, opA, opB, opAE, opBE, opContain, opNotContain };
enum TQEParamType : std::uint8_t { ptDirect, ptOffset };
enum TQEOffsetOrientation : std::uint8_t { ooBefore, ooAfter };
enum TQEOffsetUnit : std::uint8_t { ouDay, ouWeek, ouMonth, ouYear, ouTradeDay };

// "bad operator name:<name>" for a name not in the table.
TQEOperator OperatorFromName(std::string_view AName);
std::string OperatorToName(TQEOperator AOperator);
TQEOffsetUnit OffsetUnitFromName(std::string_view AName);

// The compare value the user is asked for when the run starts.
inline constexpr std::string_view AskAtQueryMarker = "【查询时问我】";

struct TQETimeParam {
    TQEParamType ParamType = ptDirect;
    std::string DirectValue;
    TQEOffsetOrientation OffsetOrientation = ooBefore;
    std::int32_t OffsetValue = 0;
    TQEOffsetUnit OffsetUnit = ouDay;
};

struct TQEParam {
    std::string ValueText;
    std::string MacroName;
};

class TQEPlan;

class TQECondition {
public:
    explicit TQECondition(TQEPlan* AOwner = nullptr) : owner_(AOwner) {}
    virtual ~TQECondition() = default;

    virtual TQEFunctionManager* GetFunctionManager() const;
    virtual TQEFunctionDefine* GetFunctionDefine(bool AIsCheck) const;
    virtual void GetFunctionParamEx(std::int32_t AIndex, Variant& AValue, std::string& AMacroName) const;
    virtual void SetFunctionParamEx(std::int32_t AIndex, const Variant& AValue, std::string_view AMacroName);

    // The parts of the condition's script; AFunctionLabel names its routine.
    void ScriptPart(std::string& AConditionScript, std::string& AFunctionScript, std::string& AOperatorScript,
                    std::string& AValueScript, std::string& AScalarValue, std::string_view AFunctionLabel,
                    std::vector<std::string>& AUsings, bool AIsTranslate) const;
    TQELookupTable* GetScalarLookupTable() const;

    std::string FunctionDisplayName() const;
    std::string FunctionEnDisplayName() const;
    std::string FunctionUnit() const;
    std::string ParamDisplayName() const;
    std::string HintParamDisplayName() const;
    std::string ConditionHint() const;

    void AddExpItem(std::string_view AExpStr);
    std::int32_t ExpItemCount() const { return static_cast<std::int32_t>(ExpStringList.size()); }
    void Assign(const TQECondition& ASource);
    TQEPlan* Owner() const { return owner_; }

    std::string RangeFunction;
    std::string TimeMacro;
    bool Visible = true;
    std::string FunctionName;
    std::string CompareValue;
    TQEOperator Operator = opNone;
    std::vector<TQEParam> FunctionParams;
    TQETimeParam TimeSecendParam;
    TQETimeParam TimeFirstParam;
    std::string ScalarName;
    std::vector<std::string> ExpStringList;
    bool SelectedInChart = false;
    std::int32_t ColumnTag = 0;

private:
    std::string BuildFunctionCall(const TQEFunctionDefine& ADefine, std::vector<std::string>& AUsings,
                                  bool AIsTranslate) const;
    std::string ParamItemText(std::int32_t AIndex, bool ALongDate) const;
    TQEPlan* owner_;
};

// The same condition over the sector catalogue.
class TQESectorCondition : public TQECondition {
public:
    using TQECondition::TQECondition;
    TQEFunctionManager* GetFunctionManager() const override;
};

class TQEPlan {
public:
    TQEPlan() = default;
    TQEPlan(const TQEPlan&) = delete;
    TQEPlan& operator=(const TQEPlan&) = delete;
    virtual ~TQEPlan() = default;

    // The catalogue: the one given (inherited by child plans), else the
    // program's. The group of the user's indicator plans likewise.
    virtual TQEFunctionManager* GetFunctionManager() const;
    void SetFunctionManager(TQEFunctionManager* AManager) { catalogue_ = AManager; }
    TQEPlan* IndicatorPlans() const;
    void SetIndicatorPlans(TQEPlan* APlans) { indicatorPlans_ = APlans; }

    // Children.
    TQEPlan& Add();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEPlan& Items(std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    TQEPlan* Parent() const { return parent_; }
    void Clear();
    // Frees a direct child; false (and nothing freed) when AChild is not one.
    bool Remove(const TQEPlan* AChild);
    TQEPlan* FindPlan(std::string_view AName) const;
    void AssignTo(TQEPlan& ADest) const;

    // Conditions.
    TQECondition& AddCondition();
    TQECondition& InsertCondition(std::int32_t AIndex);
    std::int32_t ConditionCount() const { return static_cast<std::int32_t>(conditions_.size()); }
    TQECondition& Conditions(std::int32_t AIndex) const { return *conditions_[static_cast<std::size_t>(AIndex)]; }
    void MoveCondition(std::int32_t AFrom, std::int32_t ATo);
    void ClearConditions();
    void Empty();

    // Files: "Config file is bad: <file>" without a planGroup root.
    void LoadFromFile(const std::filesystem::path& AFile);
    void LoadFromXML(pugi::xml_node ANode);
    void SaveToFile(const std::filesystem::path& AFile) const;
    std::string XmlText() const;

    // Script text.
    void Script(std::vector<std::string>& AResults);
    std::string Script();
    const std::string& JPScript();
    void FunctionScript(std::vector<std::string>& AResults);
    std::string FunctionScript();
    // Empty when the script compiles; else the message, column and line.
    void CheckSyntax(std::string& ALine);

    void ResetExpression();
    bool ConditionHasOperator() const;
    bool ExprIsBool() const;
    std::int32_t ConditionVisibleCount() const;
    void PrepareConditions();
    bool IsParsered() const { return isParsered_; }
    void SetIsParsered(bool AValue) { isParsered_ = AValue; }

    bool Visible = true;
    bool Expand = false;
    bool IsGroup = true;
    bool Enabled = true;
    std::string Expression;
    std::string Name;
    std::vector<std::string> DataFunctionNames;
    TQEVersionInfo VersionInfo{2, 0};
    TQEFuncDisplay QEFuncDisplay = qeStock;
    std::int32_t EndTime = 0;
    std::int32_t StartTime = 0;
    std::string BeginYear;
    std::int32_t ChartType = 0;
    bool HasChartTitle = false;
    std::string ChartTitle;
    std::vector<std::string> SectorList;
    std::string HelpText;

protected:
    virtual std::unique_ptr<TQECondition> NewCondition() { return std::make_unique<TQECondition>(this); }

private:
    void WritePlanXml(std::vector<std::string>& ALines, int ADepth) const;
    bool IsHidden(std::string_view AFunctionName) const;
    void AddFunctionDefinition(std::string_view AName, const std::string& AChain, std::vector<std::string>& AResults,
                               std::vector<std::string>& ADefined);

    std::vector<std::unique_ptr<TQECondition>> conditions_;
    std::vector<std::unique_ptr<TQEPlan>> items_;
    TQEPlan* parent_ = nullptr;
    TQEFunctionManager* catalogue_ = nullptr;
    TQEPlan* indicatorPlans_ = nullptr;
    std::string jpScript_;
    bool isParsered_ = false;
};

// The files of the plan trees.
struct TQEPlanFiles {
    std::filesystem::path SystemFile;
    std::filesystem::path UserFile;
    std::filesystem::path UserFunctionDefineFile;
};

class TQEPlanManager : public TZrBaseSingleton {
public:
    // The installed system plans and the signed-in user's files.
    TQEPlanManager();
    TQEPlanManager(TQEPlanFiles AFiles, TQEFunctionManager* ACatalogue);
    static TQEPlanManager* CreateInstance();

    void LoadSystemPlan();
    void LoadUserPlan();
    void LoadUserFunctionDefinePlan();
    void SaveUserPlan();
    void SaveUserFunctionDefinePlan();

    TQEPlan& SystemPlan() { return systemPlan_; }
    TQEPlan& UserPlan() { return userPlan_; }
    TQEPlan& TempPlan() { return tempPlan_; }
    TQEPlan& UserFunctionDefinePlan() { return userFunctionDefinePlan_; }
    TQEPlan* JPPlan = nullptr;

private:
    void Init();
    TQEPlanFiles files_;
    TQEFunctionManager* catalogue_;
    TQEPlan userPlan_, systemPlan_, tempPlan_, userFunctionDefinePlan_;
    platform::ThreadAffinity thread_;
};

}  // namespace screener::secquery
