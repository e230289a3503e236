#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "outside/Corvex/Corvex.h"
#include "quodex/QuodexObject.h"
#include "quodex/include/Quodex.h"

// What one security code's type is configured with (IStockTypeInfo), made by
// the map manager for each request and filled before it is handed out; its
// setters change only this object. The type of the code comes from the
// outside security directory (libCorvex.so).
namespace quodex {

class HQStockTypeInfo : public IStockTypeInfo, public QuodexObject {
public:
    // Asks the security directory for the code's record.
    explicit HQStockTypeInfo(std::u16string_view code);
    ~HQStockTypeInfo() override;

    // Whether the directory knows the code.
    bool Found() const { return record_ != nullptr; }
    // The type text of the directory's record ("A"); empty without one.
    std::u16string GetSecurityType() const;

    HRESULT QueryInterface(const GUID* iid, void** out);
    int32_t GetTypeCode(char16_t* buffer, int32_t length);
    void SetTypeCode(const char16_t* value);
    int32_t GetTypeId() { return typeId_; }
    void SetTypeId(int32_t value) { typeId_ = value; }
    int32_t GetSuffix(char16_t* buffer, int32_t length);
    void SetSuffix(const char16_t* value);
    int32_t GetIndexCode(char16_t* buffer, int32_t length);
    void SetIndexCode(const char16_t* value);
    int32_t GetDefaultSector(char16_t* buffer, int32_t length);
    void SetDefaultSector(const char16_t* value);
    int32_t GetMarketCleanTime() { return marketClean_; }
    void SetMarketCleanTime(int32_t value) { marketClean_ = value; }
    int32_t GetValueA() { return valueA_; }
    void SetValueA(int32_t value) { valueA_ = value; }
    int32_t GetValueB() { return valueB_; }
    void SetValueB(int32_t value) { valueB_ = value; }
    int32_t GetHisDir(char16_t* buffer, int32_t length);
    void SetHisDir(const char16_t* value);
    int32_t GetClockCity(char16_t* buffer, int32_t length);
    void SetClockCity(const char16_t* value);
    void GetTradingPeriods(TradingPeriods* out);
    void SetTradingPeriods(TradingPeriods value);
    uint8_t IsGlobalIndex() { return globalIndex_ ? 1 : 0; }
    void SetGlobalIndex(uint8_t value) { globalIndex_ = value != 0; }
    void GetPeriodTimes(PeriodTimes* out);
    double GetKLineHisVolumeDiv() { return hisVolumeDiv_; }
    void SetKLineHisVolumeDiv(double value) { hisVolumeDiv_ = value; }
    double GetKLineRealTimeVolumeDiv() { return realTimeVolumeDiv_; }
    void SetKLineRealTimeVolumeDiv(double value) { realTimeVolumeDiv_ = value; }

    // The texts as kept (for the library's own readers).
    const std::u16string& TypeCode() const { return typeCode_; }
    const std::u16string& ClockCity() const { return clockCity_; }

private:
    // A type without an entry in the map keeps these: id -1, no texts, no
    // periods, divisors 0.
    int32_t typeId_ = -1;
    std::u16string typeCode_;
    std::u16string suffix_;
    std::u16string indexCode_;
    std::u16string defaultSector_;
    int32_t valueA_ = 0;
    int32_t marketClean_ = 0;
    int32_t valueB_ = 0;
    std::u16string hisDir_;
    std::u16string clockCity_;
    bool globalIndex_ = false;
    double hisVolumeDiv_ = 0;
    double realTimeVolumeDiv_ = 0;
    TradingPeriods periods_{};
    ISecurityRecord* record_ = nullptr;  // one reference, released with the object
};

}  // namespace quodex
