#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ZrSingleton.h"
#include "screener/SecQuery/QEPlan.h"

namespace screener::engine {
class TQEZQLScripter;
}

// The result browser: one row per security that passed a screening, one
// column per visible condition plus code and name and, for an arithmetic
// expression, its value. The executor's worker adds rows while the page
// reads them: rows live in growable storage under a lock, and a row is
// counted (visible) only once its cells are filled.
namespace screener::secquery {

class TQEDataManager;

struct TQEColumn {
    std::string Name;
    std::string ShortName;
    std::string EnName;
    std::string ShortEnName;
    std::string FunctionScript;
    std::string FunctionCallName;
    TQEFuncType ColumnType = ftString;
    // The indicator's display format ("0.00"); empty: four decimals with
    // thousands separators.
    std::string DisplayFormat;
    TQECondition* Condition = nullptr;  // of the browser's plan copy
};

class TQEDataBrowser : public TZrBaseSingleton {
public:
    TQEDataBrowser();
    ~TQEDataBrowser() override;
    static TQEDataBrowser* CreateInstance();

    // Main thread, between runs.
    TQEPlan& Plan() { return plan_; }
    void SetFunctionManager(TQEFunctionManager* AManager) { plan_.SetFunctionManager(AManager); }
    virtual void BuildColumns();
    virtual void Clear();
    // Compiles the plan copy's script; a compile error reaches the caller.
    void Init_Compile();
    bool DisplayParam = true;

    // The worker during a run.
    void AddSecurity(std::string_view AZelmCode, const Variant& AResult, bool AFlag);
    void AddSecurities(const std::vector<std::string>& ACodes);

    // Any thread.
    std::int32_t Cols() const { return static_cast<std::int32_t>(columns_.size()); }
    std::int32_t Rows() const;
    std::int32_t VisibleColumnCount() const { return plan_.ConditionVisibleCount(); }
    const TQEColumn& Columns(std::int32_t AIndex) const { return columns_[static_cast<std::size_t>(AIndex)]; }
    std::string Securities(std::int32_t ARow) const;
    Variant GetCellValue(std::int32_t ARow, std::int32_t ACol) const;
    std::string GetCellText(std::int32_t ARow, std::int32_t ACol) const;
    // The heading row and then every row's cell texts, the first column's
    // text with a leading "'" so a spreadsheet keeps codes as text.
    std::vector<std::vector<std::string>> ExportRows() const;
    // Where an export goes: a sheet name and its rows, the first column
    // kept as text (the program hands the page's workbook writer).
    using TSheetWriter =
        std::function<void(const std::string& ASheetName, const std::vector<std::vector<std::string>>& ARows)>;
    // The browser's own export of its table ("选股结果"); the writer's
    // failure reaches the caller. Main thread.
    void ExportToExcel(const TSheetWriter& AWrite) const;

    std::function<void(TQEDataBrowser&)> OnAddSecurity;
    // The browser's own scripter (user-interface thread).
    screener::engine::TQEZQLScripter& Scripter() { return *scripter_; }

private:
    struct Row {
        std::string Code;
        std::vector<Variant> Cells;
    };
    std::vector<TQEColumn> columns_;
    mutable std::mutex lock_;
    std::vector<Row> rows_;
    TQEPlan plan_;
    std::unique_ptr<screener::engine::TQEZQLScripter> scripter_;
    TQEDataManager* dataManager_;
};

}  // namespace screener::secquery
