/*
 * Builds a dictionary from the shared XML and a real-time store over it before each test, and
 * releases the store first afterwards because it was made from a reference to the dictionary.
 */
#pragma once

#include <memory>
#include <string>

#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/tests/RealTimeDictionary.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"

namespace quotedata::test {

// These ids repeat the ones in kRealTimeDictionary and must change with it. Each order-book id
// names level 1, and level 2 is the id after it, so bid volumes are 5 and 6.
enum RtId : std::int32_t {
    kNewPrice = 1,
    kStockName = 2,
    kBidPrice1 = 3,
    kBidVolume1 = 5,
    kAskPrice1 = 7,
    kAskVolume1 = 9,
    kBidDiff1 = 11,
    kAskDiff1 = 13,
    kSuspensionFlag = 15,
    kTradeDate = 16,
    kCirculations = 17,
};

class RealTimeTest : public QuoteDataTest {
protected:
    void SetUp() override {
        QuoteDataTest::SetUp();
        dict = std::make_unique<TZrHQDictionaryImpl>(Etc("HQ/HQDictionary.xml", kRealTimeDictionary), nullptr, &box);
        store = zrMake<TGlobalRealTimeData>(*dict, nullptr);
    }
    void TearDown() override {
        store = nullptr;
        dict.reset();
        QuoteDataTest::TearDown();
    }
    static hqcalc::TTavroQuoteData Quote(std::string code, hqcalc::TZrItemIDDynArray ids,
                                         hqcalc::TZrItemValueDynArray values) {
        return {std::move(code), std::move(ids), std::move(values)};
    }

    RecordingMessageBox box;
    std::unique_ptr<TZrHQDictionaryImpl> dict;
    ZrPtr<TGlobalRealTimeData> store;
};

}  // namespace quotedata::test
