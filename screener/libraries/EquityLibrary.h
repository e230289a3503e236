#pragma once

#include <cstdint>
#include <string>

#include "screener/libraries/LibraryKit.h"

namespace screener::secquery {
class TQEDataManager;
}

// The equity library "equity": report-period arithmetic, trade dates, local
// element data and the data routines scripts of plans call by name. Built
// into the screener's headless target; registered after the four base
// libraries.
namespace screener::libraries {

class TQEEquityLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    QE_LIBRARY_CLASS(TQEEquityLibrary, TQEScripterLibrary)
    static std::u16string LibraryName() { return u"equity"; }
    void Init() override;

    std::int32_t CurrentItemIndex = 0;
    secquery::TQEDataManager* DataManager = nullptr;

    static std::string GetYQDataClass(std::int32_t AYQ, std::int32_t AReportType);
    static std::string GetYQDataClassEx(std::int32_t AYQ);
    // Drops and reloads the element file under "name.class" (the user's
    // EquityQuery2005 folder; a path leaving it is refused).
    void DataValue(const std::string& AElementName, const std::string& AElementClass, const std::string& AElementPath);
    [[noreturn]] static void TradeWeekRange(double ADate);
    static std::string ForceZelmCode(const std::string& ACode);
};

// The folder that element files live in: the user's EquityQuery2005 folder.
std::filesystem::path EquityElementFolder();

}  // namespace screener::libraries

// Registers the system, array, math and date libraries, then the equity
// library, each loaded by every scripter. Runs once.
void registerStartupEquityLibrary();
