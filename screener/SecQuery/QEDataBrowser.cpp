#include "screener/SecQuery/QEDataBrowser.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ZQLScripter.h"

namespace screener::secquery {

namespace {

ZrPtr<IZrSecurity> SecurityOf(std::string_view ACode) {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    if (!addIn || !addIn->GetContext())
        return nullptr;
    const ZrPtr<IZrCache> cache = addIn->GetContext()->GetCache();
    return cache ? cache->GetSecurity(std::string(ACode)) : nullptr;
}

}  // namespace

TQEDataBrowser::TQEDataBrowser()
    : scripter_(std::make_unique<screener::engine::TQEZQLScripter>()), dataManager_(TQEDataManager::CreateInstance()) {
    plan_.IsGroup = false;
    // The browser's scripts run on the user-interface thread: they get the
    // program's dialogs.
    scripter_->UI = screener::engine::ScriptUI();
}

TQEDataBrowser::~TQEDataBrowser() = default;

TQEDataBrowser* TQEDataBrowser::CreateInstance() { return TZrSingletonFactory::CreateInstance<TQEDataBrowser>(); }

void TQEDataBrowser::BuildColumns() {
    columns_.clear();
    const auto plain = [](const char* AName, TQEFuncType AType) {
        TQEColumn c;
        c.Name = AName;
        c.ColumnType = AType;
        return c;
    };
    columns_.push_back(plain("代码", ftString));
    columns_.push_back(plain("名称", ftString));
    for (std::int32_t k = 1; k <= plan_.ConditionCount(); ++k) {
        TQECondition& c = plan_.Conditions(k - 1);
        if (!c.Visible)
            continue;
        TQEColumn col;
        col.Condition = &c;
        col.ShortName = col.Name = c.FunctionDisplayName();
        col.ShortEnName = col.EnName = c.FunctionEnDisplayName();
        col.FunctionCallName = "_f" + std::to_string(k);
        const TQEFunctionDefine* define = c.GetFunctionDefine(true);
        col.ColumnType = define->ResultType;
        col.DisplayFormat = define->DisplayFormat;
        if (DisplayParam) {
            const std::string unit = c.FunctionUnit(), hint = c.HintParamDisplayName();
            const std::string hintPart = hint.empty() ? "" : hint + "\r\n";
            if (!unit.empty()) {
                col.Name = col.ShortName + "\r\n" + hintPart + "[单位] " + unit;
                col.EnName = col.ShortEnName + "\r\n" + hintPart + "[单位] " + unit;
            } else if (!hint.empty()) {
                col.Name = col.ShortName + "\r\n" + hint;
                col.EnName = col.ShortEnName + "\r\n" + hint;
            }
        }
        columns_.push_back(std::move(col));
    }
    const std::u16string expr = screener::engine::U16(platform::text::trim(plan_.Expression));
    if (!screener::engine::TextIsCondition(expr)) {
        columns_.push_back(plain("表达式运算结果", ftFloat));
        columns_.back().ShortName = columns_.back().Name;
    }
}

void TQEDataBrowser::Clear() {
    {
        std::lock_guard<std::mutex> g(lock_);
        rows_.clear();
    }
    BuildColumns();
}

void TQEDataBrowser::Init_Compile() {
    scripter_->SetSourceText(plan_.Script());
    scripter_->Compile();
}

void TQEDataBrowser::AddSecurity(std::string_view AZelmCode, const Variant& AResult, bool AFlag) {
    Row row;
    row.Code = std::string(AZelmCode);
    row.Cells.assign(columns_.size(), Variant::Null());
    try {
        const bool chart = plan_.QEFuncDisplay == dbMacro || plan_.QEFuncDisplay == dbIndustry;
        std::size_t first = 1;
        if (chart) {
            row.Cells[0] = Variant::FromUtf8(AZelmCode);
        } else {
            const ZrPtr<IZrSecurity> security = SecurityOf(AZelmCode);
            // A code the cache does not know shows as itself, without a name.
            row.Cells[0] = Variant::FromUtf8(security ? security->GetStockCode() : std::string(AZelmCode));
            row.Cells[1] = Variant::FromUtf8(security ? security->GetStockName() : std::string());
            first = 2;
        }
        for (std::size_t c = first; c < columns_.size(); ++c) {
            if (columns_[c].FunctionCallName.empty())
                continue;
            try {
                dataManager_->SetCurrentEquityID(AZelmCode);
                row.Cells[c] = scripter_->ExecuteSubroutine(columns_[c].FunctionCallName);
            } catch (const std::exception&) {
                row.Cells[c] = Variant::Null();
            }
        }
    } catch (const std::exception&) {
        // The row keeps what was filled.
    }
    if (AFlag && !row.Cells.empty())
        row.Cells.back() = AResult;
    {
        std::lock_guard<std::mutex> g(lock_);
        rows_.push_back(std::move(row));
    }
    if (OnAddSecurity)
        OnAddSecurity(*this);
}

void TQEDataBrowser::AddSecurities(const std::vector<std::string>& ACodes) {
    for (const std::string& code : ACodes)
        AddSecurity(code, Variant::Null(), false);
}

std::int32_t TQEDataBrowser::Rows() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<std::int32_t>(rows_.size());
}

std::string TQEDataBrowser::Securities(std::int32_t ARow) const {
    std::lock_guard<std::mutex> g(lock_);
    return ARow >= 0 && ARow < static_cast<std::int32_t>(rows_.size()) ? rows_[static_cast<std::size_t>(ARow)].Code
                                                                       : std::string();
}

Variant TQEDataBrowser::GetCellValue(std::int32_t ARow, std::int32_t ACol) const {
    std::lock_guard<std::mutex> g(lock_);
    if (ARow < 0 || ARow >= static_cast<std::int32_t>(rows_.size()))
        return Variant::Null();
    const Row& row = rows_[static_cast<std::size_t>(ARow)];
    if (ACol < 0 || ACol >= static_cast<std::int32_t>(row.Cells.size()))
        return Variant::Null();
    return row.Cells[static_cast<std::size_t>(ACol)];
}

std::string TQEDataBrowser::GetCellText(std::int32_t ARow, std::int32_t ACol) const {
    const Variant v = GetCellValue(ARow, ACol);
    if (v.isNull() || v.isEmpty() || ACol < 0 || ACol >= Cols())
        return {};
    const TQEColumn& column = columns_[static_cast<std::size_t>(ACol)];
    const TQEFuncType type = column.ColumnType;
    try {
        switch (type) {
            case ftString:
            case ftTradeDate:
            case ftDate:
            case ftYQ:
            case ftYear:
            case ftBoolean:
                return FuncValueToStr(v, type);
            case ftFloat:
            case ftCurrency:
                // The catalogue says how its indicator reads (a P/E of
                // "12.35", not "12.3457").
                if (!column.DisplayFormat.empty())
                    return core::format::FormatFloat(column.DisplayFormat, screener::engine::ToDouble(v));
                return core::format::FormatNumber(screener::engine::ToDouble(v), 4);
            case ftInteger:
                return core::format::FormatNumber(screener::engine::ToDouble(v), 0);
            default:
                return {};
        }
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::vector<std::string>> TQEDataBrowser::ExportRows() const {
    std::vector<std::vector<std::string>> out(1);
    for (const TQEColumn& c : columns_)
        out[0].push_back(c.Name);
    const std::int32_t rows = Rows();
    for (std::int32_t r = 0; r < rows; ++r) {
        std::vector<std::string> line;
        for (std::int32_t c = 0; c < Cols(); ++c)
            line.push_back((c == 0 ? "'" : "") + GetCellText(r, c));
        out.push_back(std::move(line));
    }
    return out;
}

void TQEDataBrowser::ExportToExcel(const TSheetWriter& AWrite) const {
    if (AWrite)
        AWrite("选股结果", ExportRows());
}

}  // namespace screener::secquery
