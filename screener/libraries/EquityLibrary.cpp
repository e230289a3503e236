#include "screener/libraries/EquityLibrary.h"

#include <algorithm>

#include "core/format/ZrFormat.h"
#include "core/startup/ZrStartup.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEValueKinds.h"
#include "screener/SecQuery/TradeDates.h"
#include "screener/libraries/ScreenerLibraries.h"

namespace screener::libraries {

namespace {

using M = TQEVirtualMachine;
using secquery::TQEDataManager;

TQEEquityLibrary& self(void* d) { return *static_cast<TQEEquityLibrary*>(d); }
std::string text(M& m, int i) { return U8(m.GetInputArgAsString(i)); }
void integer(M& m, std::int64_t v) { m.ReturnOutputArg(Variant(static_cast<int>(v))); }
void textResult(M& m, const std::string& v) { m.ReturnOutputArg(Variant::FromUtf8(v)); }
void date(M& m, double v) { m.ReturnOutputArg(Variant(v)); }

std::int32_t DateToNumber(double ADate) { return secquery::EncodeTradeDate(ADate); }

double NumberToDate(std::int32_t ANumber) {
    if (ANumber < 18491231 || ANumber > 21991231)
        return core::format::EncodeDate(1900, 1, 1);
    try {
        return secquery::DecodeTradeDate(ANumber);
    } catch (const std::exception&) {
        return core::format::EncodeDate(1900, 1, 1);
    }
}

double ShiftTradeDays(double ADate, std::int32_t ADays) {
    return NumberToDate(secquery::TradeDateOffset(DateToNumber(ADate), ADays));
}

// The fitted range of a security: the range source gives the zero date for
// both ends, so every fitted range is the zero date.
void FitDateRange(double& AStart, double& AEnd) {
    // Weekends move inward first, but each end then becomes the valid trade
    // date of the range source, which is the zero date here.
    AStart = 0;
    AEnd = 0;
    const double rangeStart = 0, rangeEnd = 0;
    AStart = std::max(AStart, rangeStart);
    AEnd = std::min(AEnd, rangeEnd);
    if (AStart > AEnd)
        RaiseRuntimeError("Data Range Error!");
}

Variant DateArray(double AStart, double AEnd) {
    FitDateRange(AStart, AEnd);
    const std::int32_t first = DateToNumber(AStart), last = DateToNumber(AEnd);
    const std::int32_t n = secquery::CountTradeDates(first, last);
    std::vector<Variant> items;
    std::int32_t day = first;
    for (std::int32_t i = 0; i < n; ++i) {
        items.emplace_back(NumberToDate(day));
        day = secquery::TradeDateOffset(day, 1);
    }
    return Variant::ArrayOf(std::move(items));
}

}  // namespace

std::filesystem::path EquityElementFolder() { return platform::paths::userDir() / "EquityQuery2005"; }

std::string TQEEquityLibrary::GetYQDataClass(std::int32_t AYQ, std::int32_t AReportType) {
    const std::int32_t quarter = AYQ % 4 + 1;
    return std::to_string(AReportType == 1 ? quarter : quarter + 5);
}

std::string TQEEquityLibrary::GetYQDataClassEx(std::int32_t AYQ) {
    static const char* const kEnds[] = {"0331", "0630", "0930", "1231"};
    return std::to_string(AYQ / 4 + 1970) + kEnds[((AYQ % 4) + 4) % 4];
}

void TQEEquityLibrary::TradeWeekRange(double ADate) {
    RaiseRuntimeError(core::format::FormatDateTime("yyyy-mm-dd", ADate) + " is not valid trade date!");
}

std::string TQEEquityLibrary::ForceZelmCode(const std::string&) { return {}; }

void TQEEquityLibrary::DataValue(const std::string& AElementName, const std::string& AElementClass,
                                 const std::string& AElementPath) {
    TQEDataManager& manager = *DataManager;
    manager.Lock();
    struct Unlock {
        TQEDataManager& m;
        ~Unlock() { m.Unlock(); }
    } unlock{manager};
    const std::string key = AElementName + "." + AElementClass;
    if (secquery::TQEElement* loaded = manager.FindElement(key))
        manager.RemoveElement(loaded);
    // Element files come only from the user's element folder; a path that
    // climbs out of it or names another place is refused.
    std::string rel = AElementPath + AElementClass + ".dat";
    std::replace(rel.begin(), rel.end(), '\\', '/');
    const std::filesystem::path relPath = std::filesystem::path(rel).lexically_normal();
    if (rel.empty() || relPath.is_absolute() || relPath.has_root_name() || *relPath.begin() == "..")
        RaiseRuntimeError("Element path is outside the element folder: " + AElementPath);
    const std::filesystem::path local = EquityElementFolder() / relPath;
    // No server is configured for element files: nothing names an address.
    if (relPath.generic_string().find("行情指标/") == std::string::npos)
        manager.DownloadElementData(AElementName, std::string(), local);
    manager.LoadElementData(key, local);
}

void TQEEquityLibrary::Init() {
    DataManager = secquery::TQEDataManager::CreateInstance();
    CurrentItemIndex = 0;
    TQEClass& cls = Scripter().DefineClass(StaticClass());
    TRoutineRegistrar def(cls, *this);
    const TQETypeKind V = tkVariant, I = tkInteger, F = tkFloat, S = tkString, P = tkNone;

    // Data functions, a whole table per function and parameters.
    def("DATAVALUESYS", 2, V, [](void* d, M& m) {
        const std::string func = text(m, 0), params = text(m, 1);
        const std::string code = self(d).DataManager->CurrentEquityID();
        const secquery::TQEDataTablePtr table = secquery::TJPDataManager::InitInstance()->JPGetData(func, params);
        m.ReturnOutputArg(table ? table->GetValue(code, func) : Variant::Null());
    });
    def("TWDATAVALUESYS", 2, V, [](void* d, M& m) {
        const std::string func = text(m, 0), params = text(m, 1);
        const std::string code = self(d).DataManager->CurrentEquityID();
        const secquery::TQEDataTablePtr table = secquery::TJPDataManager::InitInstance()->GetTWData(func, params, code);
        m.ReturnOutputArg(table ? table->GetValue(code, func) : Variant::Null());
    });

    // Element data.
    def("DataValue", 5, V, [](void* d, M& m) {
        const std::string name = text(m, 0), path = text(m, 1);
        (void)m.GetInputArg(2);
        const std::string elementClass = text(m, 3);
        (void)m.GetInputArgAsBoolean(4);
        self(d).DataValue(name, elementClass, path);
        m.ReturnOutputArg(Variant());
    });
    def("DATA", 1, tkClass, [](void* d, M& m) {
        const std::string key = text(m, 0);
        TQEDataManager& manager = *self(d).DataManager;
        secquery::TQEElement* element = manager.FindElement(key);
        if (!element)
            RaiseRuntimeError("Element is not loaded: " + key);
        secquery::TQEEquityDataSet* set = element->Equity(manager.CurrentEquityID());
        m.ReturnOutputArg(set ? Variant(self(d).Scripter().HandleOf(set)) : Variant());
    });

    // Report periods.
    def("EncodeYQ", 2, I, [](void*, M& m) {
        const std::int64_t v =
            (static_cast<std::int64_t>(m.GetInputArgAsInteger(0)) - 1970) * 4 + m.GetInputArgAsInteger(1) - 1;
        integer(m, ((v % 256) + 256) % 256);
    });
    def("DecodeYQ", 3, I, [](void*, M& m) {
        const std::int32_t yq = m.GetInputArgAsInteger(0);
        m.SetInputArg(1, Variant(yq / 4 + 1970));
        m.SetInputArg(2, Variant(yq % 4 + 1));
    }).SetVarArgs({1, 2});
    def("QuarterOfYQ", 1, I, [](void*, M& m) { integer(m, m.GetInputArgAsInteger(0) % 4 + 1); });
    def("YearOfYQ", 1, I, [](void*, M& m) { integer(m, m.GetInputArgAsInteger(0) / 4 + 1970); });
    def("GETYQDATACLASS", 2, V,
        [](void*, M& m) { textResult(m, GetYQDataClass(m.GetInputArgAsInteger(0), m.GetInputArgAsInteger(1))); });
    def("GETYQDATACLASSEX", 1, V, [](void*, M& m) { textResult(m, GetYQDataClassEx(m.GetInputArgAsInteger(0))); });
    def("RECENTYQ", 1, V, [](void*, M& m) {
        int y, mo, dd;
        core::format::DecodeDate(m.GetInputArgAsDateTime(0), y, mo, dd);
        const int year = mo >= 5 ? y - 1 : y - 2;
        m.ReturnOutputArg(secquery::QEStrToVariant(std::to_string(year) + ".4", 13));
    });

    // Trade dates.
    def("PrevT", 1, F, [](void*, M& m) { date(m, ShiftTradeDays(m.GetInputArgAsDateTime(0), -1)); });
    def("NextT", 1, F, [](void*, M& m) { date(m, ShiftTradeDays(m.GetInputArgAsDateTime(0), 1)); });
    def("AddT", 2, F,
        [](void*, M& m) { date(m, ShiftTradeDays(m.GetInputArgAsDateTime(0), m.GetInputArgAsInteger(1))); });
    def("IncTradeDate", 2, F,
        [](void*, M& m) { date(m, ShiftTradeDays(m.GetInputArgAsDateTime(0), m.GetInputArgAsInteger(1))); });
    def("CountT", 2, I, [](void*, M& m) {
        integer(m, secquery::CountTradeDates(DateToNumber(m.GetInputArgAsDateTime(0)),
                                             DateToNumber(m.GetInputArgAsDateTime(1))));
    });
    def("LastTradeDate", 0, F, [](void*, M& m) { date(m, NumberToDate(secquery::GetTradeDateByIndex(0))); });
    def("NewestTradeDate", 0, F, [](void*, M& m) { date(m, NumberToDate(secquery::GetNewestTradeDate())); });
    def("CnyRate", 1, F, [](void*, M& m) { date(m, platform::text::asciiUpper(text(m, 0)) == "CNY" ? 1.0 : 0.0); });
    def("CnyHisRate", 2, F, [](void*, M& m) {
        (void)m.GetInputArgAsDateTime(1);
        date(m, platform::text::asciiUpper(text(m, 0)) == "CNY" ? 1.0 : 0.0);
    });

    // Quote ranges: no source here, so every range is the zero date.
    def("HQDateRange", 2, I, [](void*, M& m) {
        m.SetInputArg(0, Variant::Date(0));
        m.SetInputArg(1, Variant::Date(0));
    }).SetVarArgs({0, 1});
    def("HQIndexDateRange", 3, I, [](void*, M& m) {
        (void)text(m, 0);
        m.SetInputArg(1, Variant::Date(0));
        m.SetInputArg(2, Variant::Date(0));
    }).SetVarArgs({1, 2});
    def("FitDateRange", 2, I, [](void*, M& m) {
        double s = m.GetInputArgAsDateTime(0), e = m.GetInputArgAsDateTime(1);
        FitDateRange(s, e);
        m.SetInputArg(0, Variant::Date(s));
        m.SetInputArg(1, Variant::Date(e));
    }).SetVarArgs({0, 1});
    def("FitIndexDateRange", 3, I, [](void*, M& m) {
        (void)text(m, 0);
        double s = m.GetInputArgAsDateTime(1), e = m.GetInputArgAsDateTime(2);
        FitDateRange(s, e);
        m.SetInputArg(1, Variant::Date(s));
        m.SetInputArg(2, Variant::Date(e));
    }).SetVarArgs({1, 2});
    def("HQDateArray", 2, V,
        [](void*, M& m) { m.ReturnOutputArg(DateArray(m.GetInputArgAsDateTime(0), m.GetInputArgAsDateTime(1))); });
    def("HQIndexDateArray", 3, V, [](void*, M& m) {
        (void)text(m, 0);
        m.ReturnOutputArg(DateArray(m.GetInputArgAsDateTime(1), m.GetInputArgAsDateTime(2)));
    });
    def("HQDataValue", 2, F, [](void*, M& m) {
        (void)m.GetInputArgAsInteger(0);
        (void)m.GetInputArgAsDateTime(1);
        date(m, 0);
    });
    def("HQIndexValue", 3, F, [](void*, M& m) {
        (void)text(m, 0);
        (void)m.GetInputArgAsInteger(1);
        (void)m.GetInputArgAsDateTime(2);
        date(m, 0);
    });
    for (const char* name : {"TradeWeekRange", "TradeMonthRange", "TradeYearRange"})
        def(name, 3, I, [](void*, M& m) { TradeWeekRange(m.GetInputArgAsDateTime(0)); }).SetVarArgs({1, 2});

    // The current security.
    def("SetZelmCode", 1, S, [](void* d, M& m) { self(d).DataManager->SetCurrentEquityID(ForceZelmCode(text(m, 0))); });
    def("ForceZelmCode", 1, S, [](void*, M& m) { textResult(m, ForceZelmCode(text(m, 0))); });

    // Data routines without a data source here: their arguments are read
    // (and converted), their result is the empty value.
    def("DATAVALUE2", 2, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1);
        m.ReturnOutputArg(Variant());
    });
    def("TSDataValue", 4, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1), (void)text(m, 2), (void)m.GetInputArgAsInteger(3);
        m.ReturnOutputArg(Variant());
    });
    def("TSDJDDataValue", 3, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1), (void)m.GetInputArgAsInteger(2);
        m.ReturnOutputArg(Variant());
    });
    def("TSGetBGQDataValue", 2, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1);
        m.ReturnOutputArg(Variant());
    });
    def("MDDataValue", 4, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1), (void)text(m, 2), (void)text(m, 3);
        m.ReturnOutputArg(Variant());
    });
    def("ExcelSys", 3, V, [](void*, M& m) {
        (void)m.GetInputArg(0), (void)text(m, 1), (void)m.GetInputArgAsInteger(2);
        m.ReturnOutputArg(Variant());
    });
    def("XmlDataValue", 3, V, [](void*, M& m) {
        (void)text(m, 0), (void)text(m, 1), (void)text(m, 2);
        m.ReturnOutputArg(Variant());
    });
    def("XmlDataValue3", 7, V, [](void*, M& m) {
        for (int i = 0; i < 5; ++i)
            (void)text(m, i);
        (void)m.GetInputArgAsInteger(5), (void)m.GetInputArgAsBoolean(6);
        m.ReturnOutputArg(Variant());
    });
    def("RealHQDataValue", 2, V, [](void*, M& m) {
        (void)text(m, 0), (void)m.GetInputArgAsInteger(1);
        m.ReturnOutputArg(Variant());
    });
    for (const char* name : {"FinArray", "FinDateArray"})
        def(name, 3, V, [](void*, M& m) {
            (void)text(m, 0), (void)text(m, 1), (void)text(m, 2);
            m.ReturnOutputArg(Variant());
        });
    def("XmlDataValue2", 7, V, [](void*, M&) {});
    def("HQArray", 4, V, [](void*, M&) {});
    def("HQIndexArray", 4, V, [](void*, M&) {});
    def("SecType", 0, S, [](void*, M&) {});
    def("AF", 1, F, [](void*, M&) {});
    def("Watch", 1, S, [](void*, M&) {});
    def("LOADERROR", 0, I, [](void*, M&) {});
    def("SETBASEDATE", 1, P, [](void*, M&) {});

    // The classes scripts reach through DATA.
    TQEClass& field = Scripter().DefineClass(secquery::TQEField::StaticClass());
    field.DefineProp(
        "Value", tkVariant,
        TMachineProc{
            [](void*, M& m) { m.ReturnOutputArg(static_cast<secquery::TQEField*>(m.CurrentObject())->AsVariant()); },
            this},
        {});
    TQEClass& set = Scripter().DefineClass(secquery::TQEEquityDataSet::StaticClass());
    set.DefineProp(
        "Value", tkVariant,
        TMachineProc{[](void*, M& m) {
                         m.ReturnOutputArg(static_cast<secquery::TQEEquityDataSet*>(m.CurrentObject())->Value());
                     },
                     this},
        {});
}

}  // namespace screener::libraries

namespace {

void startupEquityLibrary() {
    // Its data functions block on the network and read the user's files:
    // the screener's scripts have it, a report layout's never.
    screener::engine::RegisterScripterLibrary(screener::engine::LibraryClassOf<screener::libraries::TQEEquityLibrary>(),
                                              false, true);
}

}  // namespace

void registerStartupEquityLibrary() {
    registerStartupScreenerLibraries();
    static const core::startup::StartupStep steps[] = {{"EquityLibrary", &startupEquityLibrary}};
    core::startup::runStartup(steps);
}
