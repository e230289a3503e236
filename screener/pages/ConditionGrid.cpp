/*
 * Keeps a table of cell texts in step with a plan's conditions and its logical expression.
 * UpdateTempPlan fills the rows from the plan and PrepareTempPlan writes the cells back, so a
 * command that has to keep pending cell edits writes back first, then changes the plan, then
 * rebuilds the rows. The expression names conditions by their 1-based position, which is why
 * moving or removing one is followed by work on the expression. ExpressionReset writes it anew
 * from the operators, while ExpressionMerge starts from the box's text and appends what it lacks.
 */
#include "screener/pages/ConditionGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/text/Text.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEPlan.h"

namespace screener::pages {

using namespace secquery;

namespace {

std::string Trimmed(std::string_view AText) { return std::string(platform::text::trim(AText)); }

// Every double blank made single, in one pass.
std::string SingleBlanks(const std::string& AText) {
    std::string out;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        // Both blanks of the pair are consumed and the output is not scanned again, so a run of
        // four blanks comes out as two.
        if (AText[i] == ' ' && i + 1 < AText.size() && AText[i + 1] == ' ') {
            out += ' ';
            ++i;
        } else {
            out += AText[i];
        }
    }
    return out;
}

// The search resumes behind the inserted text, so an ATo that contains AFrom is not replaced
// again. AFrom must not be empty: an empty pattern matches everywhere and the loop would not end.
std::string ReplaceAll(std::string AText, std::string_view AFrom, std::string_view ATo) {
    for (std::size_t at = AText.find(AFrom); at != std::string::npos; at = AText.find(AFrom, at + ATo.size()))
        AText.replace(at, AFrom.size(), ATo);
    return AText;
}

// At most AUnits UTF-16 units of the text, never a character split.
std::string CutToUtf16Units(const std::string& AText, std::size_t AUnits) {
    std::size_t units = 0, at = 0;
    while (at < AText.size()) {
        const auto lead = static_cast<unsigned char>(AText[at]);
        // The lead byte of a UTF-8 sequence gives its length. Only four-byte sequences need a
        // surrogate pair, so with 1022 of 1023 units used such a character no longer fits and the
        // text ends at 1022.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t need = length == 4 ? 2 : 1;
        if (units + need > AUnits)
            break;
        units += need;
        at += length;
    }
    // A sequence broken off at the end of the text can carry the position past the last byte,
    // hence the minimum.
    return AText.substr(0, std::min(at, AText.size()));
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

}  // namespace

const std::vector<std::string>& OperatorTexts() {
    static const std::vector<std::string> texts{"", "=", "<", ">", "<=", ">=", "<>", "包含", "不包含"};
    return texts;
}

const std::array<const char*, kConditionColumns>& ColumnCaptions() {
    static const std::array<const char*, kConditionColumns> captions{"序号", "指标", "参数", "运算符",
                                                                     "数值", "单位", "显示"};
    return captions;
}

// The first and last columns are fixed; the others share AWidth less 130. A width of 1130 gives
// 50, 300, 300, 100, 150, 100 and 50, in the order of TConditionColumn.
std::array<int, kConditionColumns> ColumnWidths(int AWidth) {
    const double a = AWidth - 130;
    return {50,
            RoundHalfEven(0.3 * a),
            RoundHalfEven(0.3 * a),
            RoundHalfEven(0.1 * a),
            RoundHalfEven(0.15 * a),
            RoundHalfEven(0.1 * a),
            50};
}

TConditionGrid::TConditionGrid(TQEPlan& APlan, TQELookupTableManager* ATables) : FPlan(APlan), FTables(ATables) {}

TQELookupTableManager& TConditionGrid::Tables() const { return FTables ? *FTables : *LookupTableManager(); }

// Throws the rows away and builds them again, so cell edits not yet copied by PrepareTempPlan are
// lost, and the box text is replaced too. Each row points into the plan, so the rows have to be
// rebuilt or repointed once the plan's conditions are replaced.
void TConditionGrid::UpdateTempPlan() {
    FThread.check();
    FPlan.PrepareConditions();
    Rows.clear();
    for (std::int32_t i = 0; i < FPlan.ConditionCount(); ++i) {
        TQECondition& c = FPlan.Conditions(i);
        TGridData row;
        row.ConditionData = &c;
        row.ValueType = {vtNone, vtNone, vtButtonEdit, vtPickString, vtPickString, vtPickString, vtCheck};
        // The number cell uses the same "#1" form by which the expression refers to the condition.
        row.Value = {"#" + std::to_string(i + 1), c.FunctionDisplayName(), " " + c.ParamDisplayName(),
                     OperatorToName(c.Operator),  c.CompareValue,          c.FunctionUnit(),
                     c.Visible ? "True" : "False"};
        Rows.push_back(std::move(row));
    }
    ExpressionText = FPlan.Expression;
}

void TConditionGrid::PrepareTempPlan(bool AScriptRunning, const TAskValue& AAsk) {
    FThread.check();
    // Rows and conditions are paired by position; the double bound covers a moment when one side
    // is longer.
    for (std::size_t i = 0; i < Rows.size() && i < static_cast<std::size_t>(FPlan.ConditionCount()); ++i) {
        TGridData& row = Rows[i];
        TQECondition& c = FPlan.Conditions(static_cast<std::int32_t>(i));
        // The operator goes first: it decides below whether the value is kept, and the ask prompt
        // shows it through ConditionDescription.
        c.Operator = OperatorFromName(row.Value[ccOperator]);
        // The longest unit of the scale table found in the unit cell (the first of equal length).
        c.ScalarName.clear();
        if (const TQEFunctionDefine* define = c.GetFunctionDefine(false); define && !define->ScalarTable.empty())
            if (const TQELookupTable* table = Tables().LookupTables().Get(define->ScalarTable))
                for (std::int32_t k = 0; k < table->Count(); ++k) {
                    const std::string& name = table->IndexOf(k)->Name;
                    // The cell holds a scale name followed by the result unit, so the name is
                    // searched for inside it. With the names 万 and 百万, the cell 百万元 contains both
                    // and the longer one wins.
                    if (row.Value[ccUnit].find(name) != std::string::npos && name.size() > c.ScalarName.size())
                        c.ScalarName = name;
                }
        if (c.Operator != opNone) {
            std::string value = Trimmed(row.Value[ccValue]);
            // The answer goes to the condition only; the cell keeps the marker until the rows are
            // rebuilt.
            if (AScriptRunning && value == AskAtQueryMarker) {
                std::string answer;
                // A missing callback or a refused prompt gives an empty value, even if the
                // callback had already written into the answer.
                if (!AAsk || !AAsk("请输入参数值", ConditionDescription(static_cast<int>(i)), answer))
                    answer.clear();
                value = Trimmed(answer);
            }
            c.CompareValue = value;
        } else {
            c.CompareValue.clear();
        }
        c.Visible = platform::text::asciiEqualNoCase(row.Value[ccVisible], "TRUE");
    }
    FPlan.Expression = ExpressionText;
}

// ARow counts from 0 and the text from 1. Row 2 with function F, parameters 5, unit % and operator
// > reads "条件 3 : F(5)(%) >"; empty parameters or units leave out their brackets.
std::string TConditionGrid::ConditionDescription(int ARow) const {
    const TQECondition& c = FPlan.Conditions(ARow);
    std::string text = "条件 " + std::to_string(ARow + 1) + " : " + c.FunctionDisplayName();
    if (const std::string params = c.ParamDisplayName(); !params.empty())
        text += "(" + params + ")";
    if (const std::string unit = c.FunctionUnit(); !unit.empty())
        text += "(" + unit + ")";
    return text + " " + OperatorToName(c.Operator);
}

// Discards whatever was typed into the expression. With operators on conditions 1 and 3 of three
// the result is "#1 and #3"; with none it is empty. The operators are read from the plan, so the
// rows must have been copied back before.
void TConditionGrid::ExpressionReset() {
    FThread.check();
    std::string expression;
    for (std::int32_t k = 1; k <= FPlan.ConditionCount(); ++k)
        if (FPlan.Conditions(k - 1).Operator != opNone)
            expression += (expression.empty() ? "#" : " and #") + std::to_string(k);
    FPlan.Expression = expression;
    ExpressionText = expression;
}

void TConditionGrid::ExpressionMerge() {
    FThread.check();
    // AddFunction can call this while the plan has one condition more than there are rows; the new
    // one then keeps its own operator.
    for (std::size_t i = 0; i < Rows.size() && i < static_cast<std::size_t>(FPlan.ConditionCount()); ++i)
        FPlan.Conditions(static_cast<std::int32_t>(i)).Operator = OperatorFromName(Rows[i].Value[ccOperator]);
    FPlan.ResetExpression();
    const std::string box = SingleBlanks(ExpressionText);
    // Turning "and" into a comma leaves just the condition references between separators.
    const std::string items = ReplaceAll(SingleBlanks(FPlan.Expression), "and", ",");
    std::string result = Trimmed(box);
    std::string item;
    const auto take = [&] {
        // The box "#1 or #2" merged with the plan's "#1 and #2 and #3" becomes "#1 or #2 and #3":
        // what the box already contains stays as written.
        if (!item.empty() && result.find(item) == std::string::npos)
            result = result.empty() ? item : result + " and " + item;
        item.clear();
    };
    for (char ch : items) {
        if (ch == ',' || ch == ' ')
            take();
        else
            item += ch;
    }
    // The last reference has no separator behind it, so it is taken here.
    take();
    ExpressionText = result;
}

std::vector<std::string> TConditionGrid::UnitChoices(int ARow) const {
    std::vector<std::string> choices;
    if (ARow < 0 || ARow >= static_cast<int>(Rows.size()) || !Rows[ARow].ConditionData)
        return choices;
    try {
        const TQEFunctionDefine* define = Rows[ARow].ConditionData->GetFunctionDefine(false);
        if (!define)
            return choices;
        if (!define->ResultUnit.empty())
            choices.push_back(define->ResultUnit);
        if (!define->ScalarTable.empty()) {
            const TQELookupTable& table = Tables().LookupTables().CheckGet(define->ScalarTable);
            // A result unit 元 with the scale names 万 and 亿 offers 元, 万元 and 亿元, the form
            // PrepareTempPlan searches for the scale name.
            for (std::int32_t k = 0; k < table.Count(); ++k)
                choices.push_back(table.IndexOf(k)->Name + define->ResultUnit);
        }
    } catch (const std::exception&) {
        // The list stays as far as it got.
    }
    return choices;
}

bool TConditionGrid::AddFunction(const TQEFunctionDefine* ADefine, bool AMerge) {
    FThread.check();
    if (!ADefine || ADefine->IsGroup)
        return false;
    // Pending cell edits must reach the plan before the rebuild at the end overwrites the rows.
    PrepareTempPlan(false);
    TQECondition& c = FPlan.AddCondition();
    c.FunctionName = ADefine->Name();
    c.Visible = true;
    c.ScalarName = ADefine->ScalarDefault;
    // A yes/no indicator is usable at once, as "= true".
    if (ADefine->ResultType == ftBoolean) {
        c.Operator = opEqu;
        c.CompareValue = "true";
    }
    if (c.Operator != opNone)
        FPlan.ResetExpression();
    // Adding from the catalogue merges; either way the box then shows the plan's expression.
    if (AMerge)
        ExpressionMerge();
    UpdateTempPlan();
    return true;
}

void TConditionGrid::DeleteRows(std::vector<int> ASelected) {
    FThread.check();
    // Sorting serves the binary search below and the removal from the back.
    std::sort(ASelected.begin(), ASelected.end());
    ASelected.erase(std::unique(ASelected.begin(), ASelected.end()), ASelected.end());
    PrepareTempPlan(false);
    // The plan cannot drop one condition: the kept ones are copied back in order.
    std::vector<std::unique_ptr<TQECondition>> kept;
    for (std::int32_t i = 0; i < FPlan.ConditionCount(); ++i)
        if (!std::binary_search(ASelected.begin(), ASelected.end(), i)) {
            // Copies are needed because ClearConditions empties the plan before the kept
            // conditions are added again.
            kept.push_back(std::make_unique<TQECondition>(&FPlan));
            kept.back()->Assign(FPlan.Conditions(i));
        }
    const std::string expression = FPlan.Expression;
    FPlan.ClearConditions();
    for (const auto& c : kept)
        FPlan.AddCondition().Assign(*c);
    FPlan.Expression = expression;
    // Going from the highest index down keeps the remaining indexes valid: for 1 and 3, row 3 goes
    // first and row 1 has not shifted.
    for (auto it = ASelected.rbegin(); it != ASelected.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(Rows.size()))
            Rows.erase(Rows.begin() + *it);
    // The old pointers refer to conditions that were cleared, so each surviving row is tied to its
    // new copy by position.
    for (std::size_t i = 0; i < Rows.size(); ++i)
        Rows[i].ConditionData = &FPlan.Conditions(static_cast<std::int32_t>(i));
    ExpressionMerge();
    UpdateTempPlan();
}

void TConditionGrid::Clear() {
    FThread.check();
    FPlan.ClearConditions();
    UpdateTempPlan();
}

void TConditionGrid::MoveUp(int ARow) {
    FThread.check();
    if (ARow <= 0 || ARow >= FPlan.ConditionCount())
        return;
    FPlan.MoveCondition(ARow, ARow - 1);
    // After the swap "#2" would mean another condition, so the expression is rebuilt instead of
    // kept.
    ExpressionReset();
    UpdateTempPlan();
}

void TConditionGrid::MoveDown(int ARow) {
    FThread.check();
    // The last row has no neighbour below; a row of -1, meaning no focus, is refused as well.
    if (ARow < 0 || ARow + 1 >= FPlan.ConditionCount())
        return;
    FPlan.MoveCondition(ARow, ARow + 1);
    ExpressionReset();
    UpdateTempPlan();
}

bool TConditionGrid::BeforeEdit(int ARow, int AColumn) {
    FThread.check();
    if (ARow < 0 || ARow >= static_cast<int>(Rows.size()) || AColumn < 0 || AColumn >= kConditionColumns)
        return false;
    TGridData& row = Rows[ARow];
    // Runs whichever column is about to be edited, so a value left without an operator disappears
    // at the next attempt.
    if (Trimmed(row.Value[ccOperator]).empty() && !row.Value[ccValue].empty())
        row.Value[ccValue].clear();
    switch (row.ValueType[AColumn]) {
        case vtPickString:
        case vtMemo:
        case vtButtonEdit:
            return true;
        case vtCheck:
            // The flip is complete here; false tells the caller that no editor is to open.
            row.Value[AColumn] = platform::text::asciiEqualNoCase(row.Value[AColumn], "True") ? "False" : "True";
            return false;
        default:
            return false;
    }
}

// ARow is used unchecked, so callers have to pass an existing row.
bool TConditionGrid::EditsValue(int ARow, int AColumn) const {
    // The value of a condition without operator cannot be typed.
    return !(AColumn == ccValue && Rows[ARow].Value[ccOperator].empty());
}

void TConditionGrid::EndEdit(int ARow, int AColumn, const std::string& AText, bool AFromList) {
    FThread.check();
    TGridData& row = Rows[ARow];
    std::string text = AText;
    // The size counts bytes and is only a quick test: 400 Chinese characters take 1200 bytes but
    // 400 units, and come through the cut whole.
    if (!AFromList && text.size() > kButtonEditMaxLength) {
        text = CutToUtf16Units(text, kButtonEditMaxLength);
    }
    if (text != row.Value[AColumn]) {
        row.Value[AColumn] = text;
        row.Changed = true;
    }
    // Choosing the blank operator empties the value in the same step.
    if (AFromList && AColumn == ccOperator && text.empty())
        row.Value[ccValue].clear();
}

void TConditionGrid::OperatorCloseup() {
    FThread.check();
    // The chosen operator is still only in the row. Copying it to the plan first lets
    // ExpressionReset see it and keeps the rebuild from undoing it.
    PrepareTempPlan(false);
    ExpressionReset();
    UpdateTempPlan();
}

}  // namespace screener::pages
