#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace screener::secquery {
class TQECondition;
class TQEFunctionDefine;
class TQELookupTableManager;
class TQEPlan;
}  // namespace screener::secquery

// The rows of the screener's condition grid over the temporary plan, and the
// commands that move data between the rows, the expression box and the plan.
// The plan is the truth; the rows mirror it. Qt-free; main thread only.
namespace screener::pages {

enum TValueType : std::uint8_t {
    vtNone,
    vtString,
    vtPickString,
    vtNumber,
    vtPickNumber,
    vtMemo,
    vtDate,
    vtButtonEdit,
    vtCheck,
};

inline constexpr int kConditionColumns = 7;
enum TConditionColumn : int { ccNumber, ccIndicator, ccParams, ccOperator, ccValue, ccUnit, ccVisible };
// A text typed into the parameter cell is kept to this many characters.
inline constexpr std::size_t kButtonEditMaxLength = 1023;

struct TGridData {
    secquery::TQECondition* ConditionData = nullptr;
    std::array<TValueType, kConditionColumns> ValueType{};
    std::array<std::string, kConditionColumns> Value{};
    bool Changed = false;
};

// The operator texts the list offers, blank first.
const std::vector<std::string>& OperatorTexts();
// The captions and widths of the columns for a grid AWidth wide.
const std::array<const char*, kConditionColumns>& ColumnCaptions();
std::array<int, kConditionColumns> ColumnWidths(int AWidth);

class TConditionGrid {
public:
    // Caption, prompt, value in and out; true when confirmed.
    using TAskValue = std::function<bool(const std::string& ACaption, const std::string& APrompt, std::string& AValue)>;

    // ATables null: the program's lookup tables.
    explicit TConditionGrid(secquery::TQEPlan& APlan, secquery::TQELookupTableManager* ATables = nullptr);

    std::vector<TGridData> Rows;
    // The expression box's text.
    std::string ExpressionText;

    secquery::TQEPlan& Plan() const { return FPlan; }
    void UpdateTempPlan();
    // Copies the rows back; with AScriptRunning the ask-me values are asked for.
    void PrepareTempPlan(bool AScriptRunning, const TAskValue& AAsk = {});
    void ExpressionReset();
    void ExpressionMerge();
    std::string ConditionDescription(int ARow) const;
    std::vector<std::string> UnitChoices(int ARow) const;

    // Commands over the plan.
    // Appends the indicator as a condition; nothing for no definition or a group.
    bool AddFunction(const secquery::TQEFunctionDefine* ADefine, bool AMerge);
    void DeleteRows(std::vector<int> ASelected);
    void Clear();
    void MoveUp(int ARow);
    void MoveDown(int ARow);

    // Editing: whether an editor may open on the cell (a check cell flips
    // instead); whether the editor made for it edits anything; the text an
    // editor leaves in the cell.
    bool BeforeEdit(int ARow, int AColumn);
    bool EditsValue(int ARow, int AColumn) const;
    void EndEdit(int ARow, int AColumn, const std::string& AText, bool AFromList);
    // The list editor's notifications.
    void OperatorBlurred() { ExpressionMerge(); }
    void OperatorCloseup();

private:
    secquery::TQELookupTableManager& Tables() const;
    secquery::TQEPlan& FPlan;
    secquery::TQELookupTableManager* FTables;
    platform::ThreadAffinity FThread;
};

}  // namespace screener::pages
