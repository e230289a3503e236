#pragma once

// What the intraday widget tests share: a minute data source over plain
// vectors, and chart widgets set up for a test frame.

#include "quotes/charts/minute/UGPMinute.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quotes::charts::kit {

// Days of minutes held as plain vectors, day 0 the latest.
struct VectorMinuteSource : IMinuteDataSource {
    std::string code = "600000.SH";
    std::string name = "浦发银行";
    std::string type = "A.SH";
    std::map<std::string, std::string, std::less<>> vars;
    std::vector<TMinuteDayData> days;
    bool own = false;
    std::vector<std::pair<std::int32_t, int>> prepared;
    std::map<std::int32_t, std::vector<double>> extra;  // other series of day 0
    std::optional<TMinuteGlobalQuote> global;           // none: no global item

    std::string SecurityID() override { return code; }
    std::string SecurityName() override { return name; }
    std::string HQType() override { return type; }
    std::string StockTypeVariable(std::string_view n) override {
        auto it = vars.find(n);
        return it == vars.end() ? std::string() : it->second;
    }
    bool OwnSessions(TDateTime& s, TDateTime& e) override {
        s = 46000 + 9.5 / 24;
        e = 46000 + 11.5 / 24;
        return own;
    }
    int RealTimeLength() override { return days.empty() ? 0 : static_cast<int>(days[0].Price.size()); }
    void Prepare(std::int32_t item, int day) override { prepared.push_back({item, day}); }
    std::span<const double> Series(std::int32_t item, int day) override {
        if (day < 0 || day >= static_cast<int>(days.size()))
            return {};
        const TMinuteDayData& d = days[static_cast<std::size_t>(day)];
        switch (item) {
            case kMinPrice:
                return d.Price;
            case kMinAverage:
                return d.Average;
            case kMinVolume:
                return d.Volume;
            case kMinAmount:
                return d.Amount;
            case kMinLeadIndex:
                return d.LeadIndex;
            default: {
                auto it = extra.find(item);
                return day == 0 && it != extra.end() ? std::span<const double>(it->second) : std::span<const double>{};
            }
        }
    }
    TMinuteDayRecord DayRecord(int day) override {
        if (day < 0 || day >= static_cast<int>(days.size()))
            return {};
        const TMinuteDayData& d = days[static_cast<std::size_t>(day)];
        return {d.PrevClose, d.TodayHigh, d.TodayLow, 20260105 - day};
    }
    std::optional<TMinuteGlobalQuote> Global() override { return global; }
};

// A chart widget of the tests' frames: its colours, id and starting height
// given, filling its container and shown.
template <class W>
class Schemed : public W {
public:
    Schemed(widgets::TColorMgrEx* AScheme, std::uint32_t AID, int AInitHeight) {
        this->SetScheme(AScheme);
        this->SetID(AID);
        this->SetAlign(widgets::TAlign::alClient);
        this->SetInitHeight(AInitHeight);
        this->SetVisible(true);
    }
};

}  // namespace quotes::charts::kit
