#pragma once

// A trading calendar for tests, read from a CNTRADEDATES.DAT file as the
// quotes add-in's is, and a data-cube add-in whose context's cache holds it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/addin/tests/ShellDouble.h"
#include "core/containers/UCsvFile.h"
#include "core/contracts/ITradeDate.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::secquery::testing {

class TradeCalendar : public TZrRefCounted, public ITradeDate {
public:
    // One trading day per record; records with another field count are skipped.
    explicit TradeCalendar(const std::filesystem::path& AFile) {
        TCsvFile csv(64);
        if (!csv.OpenFile(AFile.string()))
            return;
        std::vector<std::string> fields;
        while (csv.GetRecord(fields))
            if (fields.size() == 1)
                days_.push_back(std::stoi(fields[0]));
    }
    void GetDatePeriod(std::int32_t ADate, std::int32_t ACount, std::vector<std::int32_t>& AList) override {
        if (days_.empty())
            return;
        AList.clear();
        for (auto it = days_.rbegin(); it != days_.rend() && static_cast<std::int32_t>(AList.size()) < ACount; ++it)
            if (*it <= ADate)
                AList.push_back(*it);
    }

private:
    std::vector<std::int32_t> days_;
};

struct DataCubeAddIn : TZrUserAddInBase {
    DataCubeAddIn() : TZrUserAddInBase("DataCube") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// Installs a calendar of the days given (written to a CNTRADEDATES.DAT in
// AFolder) behind a data-cube add-in, for the scope of the object.
class TradeCalendarScope {
public:
    TradeCalendarScope(const std::filesystem::path& AFolder, const std::vector<std::string>& ALines) {
        const std::filesystem::path file = AFolder / "CNTRADEDATES.DAT";
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : ALines)
            out << line << "\r\n";
        out.close();
        context_.cache->SetObject("ITradeDate", zrMake<TradeCalendar>(file));
        addIn_->SetContext(&context_);
        SetDataCubeAddIn(addIn_.get());
    }
    ~TradeCalendarScope() {
        SetDataCubeAddIn(nullptr);
        addIn_->SetContext(nullptr);
    }

private:
    shelldouble::Context context_;
    ZrPtr<DataCubeAddIn> addIn_ = zrMake<DataCubeAddIn>();
};

// Days 4 to 8 and 11 January 2010, a header line and a two-field record.
inline std::vector<std::string> January2010() {
    return {"TRADEDATE,X", "20100104", "20100105", "20100106", "20100107", "20100108", "20100111"};
}

}  // namespace screener::secquery::testing
