#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/thread/ThreadAffinity.h"
#include "tavroint/include/ITavro.h"

// The holder of one composite-ranking answer: the request service fills it
// through IZrTop8, the ranking lists read it through IHQTop8DataManager.
// Every list and item index is checked: one outside the last answer gives
// no value. Main thread only.
namespace quotedata {

// A value of a ranking item: a number, a code, or none.
using TTop8Value = std::variant<std::monostate, double, std::string>;

enum TTop8Field : std::int32_t {
    kTop8NewPrice = 1000,
    kTop8PrevClose = 1001,
    kTop8Value = 1002,
    kTop8ZelmCode = 1003,
};

class ZR_INTERFACE IHQTop8DataManager : public virtual IZrUnknown {
public:
    virtual std::int32_t GetListCount() = 0;
    // 0 for a list index outside the answer.
    virtual std::int32_t GetCount(std::int32_t AListIndex) = 0;
    // False, and AValue untouched, for an index outside the answer or a
    // field id that is none of the four.
    virtual bool GetIndexValue(std::int32_t AListIndex, std::int32_t AIndex, TTop8Value& AValue,
                               std::int32_t AFieldId) = 0;
};

class TZrHQQuoteTop8DataImpl final : public TZrRefCounted, public IHQTop8DataManager, public IZrTop8 {
public:
    std::int32_t GetListCount() override;
    std::int32_t GetCount(std::int32_t AListIndex) override;
    bool GetIndexValue(std::int32_t AListIndex, std::int32_t AIndex, TTop8Value& AValue,
                       std::int32_t AFieldId) override;
    // Keeps the answer and raises OnTop8DataUpdate.
    void FillData(const TSectorChartData& AData) override;
    std::string GetSectorName() override { return FCurrentSectorName; }
    void SetSectorName(const std::string& AValue) override { FCurrentSectorName = AValue; }

    // Raised after each answer; the owner clears it before it goes.
    std::function<void()> OnTop8DataUpdate;

private:
    std::string FCurrentSectorName;
    std::shared_ptr<const TSectorChartData> FSectorChartData = std::make_shared<const TSectorChartData>();
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
