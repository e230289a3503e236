// The per-security real-time and intraday data fed random packages of every
// data kind: quote records with any ids and values, history answers of any
// type with series of differing lengths, order queues whose counts disagree,
// market events with any ids; then every intraday row prepared with any
// range, and the restore and signal lists read anywhere.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/QuoteFileWorkDir.h"
#include "hqcalc/SessionMinutes.h"
#include "quotedata/tests/RealTimeDictionary.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQRealDataImpl.h"

using namespace quotedata;

namespace {

// The first two differ only in the case of the suffix. Packages for the first one concern the
// security that rt and the store's item are set to.
const char* const kCodes[] = {"600000.SH", "600000.sh", "00700.HK", "", "881001.ZL"};

class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int32_t i32() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | u8();
        return static_cast<int32_t>(v);
    }
    // The first byte picks the kind of number, since raw bits alone would seldom give a plausible
    // time or date. In the second kind, byte 30 gives 93000 and byte 60 gives 96000, which no
    // clock shows.
    double f64() {
        switch (u8() % 4) {
            case 0:
                return u8();
            case 1:
                return 90000 + u8() * 100;  // times of day
            case 2:
                return 20261217 + (u8() % 3);
            default: {
                uint64_t v = 0;
                for (int k = 0; k < 8; ++k)
                    v = (v << 8) | u8();
                double d;
                std::memcpy(&d, &v, sizeof d);
                return d;
            }
        }
    }
    std::string code() { return kCodes[u8() % std::size(kCodes)]; }
    hqcalc::TZrItemValue value() {
        switch (u8() % 4) {
            case 0:
                return std::monostate{};
            case 1:
                return static_cast<std::int64_t>(i32());
            case 2:
                return std::string("x");
            default:
                return f64();
        }
    }
    hqcalc::TZrItemValueDynArray values() {
        hqcalc::TZrItemValueDynArray v(u8() % 9);
        for (auto& x : v)
            x = value();
        return v;
    }
    // Ids the objects know (and some they do not).
    int32_t id() {
        // One byte can reach every entry, as the table has fewer than 256. Apart from -1 and 5000
        // the ids lie between 1 and 388.
        static const int32_t known[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  51,  52,  53,  56,  57,
                                        58,  59,  75,  76,  77,  78,  79,  92,  99,  102, 130, 157, 169, 187, 188,
                                        202, 209, 214, 215, 329, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340,
                                        341, 342, 345, 348, 349, 359, 362, 363, 370, 387, 388, -1,  5000};
        return known[u8() % std::size(known)];
    }
    bool more() const { return i_ < n_; }

private:
    const uint8_t* d_;
    size_t n_, i_ = 0;
};

const TZrHQDictionaryImpl& Dictionary() {
    static const std::unique_ptr<TZrHQDictionaryImpl> dict = [] {
        const auto file = FuzzWorkDir("quotes_intraday") / "HQDictionary.xml";
        std::ofstream(file) << quotedata::test::kRealTimeDictionary;
        return std::make_unique<TZrHQDictionaryImpl>(file, nullptr, nullptr);
    }();
    return *dict;
}

// One minute as a fraction of a day. The bounds below are thus 9:30, 11:30, 13:00 and 15:00: 570
// minutes are 9 hours 30.
constexpr double kMin = 1.0 / 1440;
const double kSessions[4] = {570 * kMin, 690 * kMin, 780 * kMin, 900 * kMin};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    ZrPtr<TGlobalRealTimeData> store = zrMake<TGlobalRealTimeData>(Dictionary(), nullptr);
    ZrPtr<IRealTimeItem> item = store->CreateRealTimeItem();
    item->SetSecurityID("600000.SH");
    store->AddRealTimeItem(item.get());
    // One object takes all packages of the input, so each meets the state left by those before it.
    // Declared after the store, it is destroyed first.
    TZrHQRealDataImpl rt;
    rt.SetGlobalRealTimeData(store.get());
    // The 4 counts the bounds in kSessions, not the sessions, and must follow the array's size.
    rt.SetMinuteMomentProc([](double t) { return hqcalc::SessionMinuteIndex(kSessions, 4, false, t); });
    rt.SetSecurityID("600000.SH");
    while (in.more()) {
        hqcalc::TZrTavroData p;
        p.FPacketType = in.u8() & 1 ? 64 : 0;
        for (int q = in.u8() % 3; q > 0; --q) {
            // Up to 8 values are drawn first, then up to 7 ids one by one, so either list may be
            // the longer.
            hqcalc::TTavroQuoteData r{in.code(), {}, in.values()};
            for (int k = in.u8() % 8; k > 0; --k)
                r.FItemArray.push_back(in.id());
            p.FQuoteData.push_back(std::move(r));
        }
        for (int h = in.u8() % 3; h > 0; --h) {
            hqcalc::TTavroHisData his;
            his.FZelmCode = in.code();
            his.FHisType = in.u8() % 42;
            // Each line draws its own 0 to 8 values, so the series of one answer need not be
            // equally long, and an id may come twice.
            for (int l = in.u8() % 5; l > 0; --l)
                his.FLineSet.push_back({in.id(), in.values()});
            p.FHisData.push_back(std::move(his));
        }
        hqcalc::TL2OrderQueue& q = p.FL2OrderQueue;
        q.FSide = in.u8() % 3;
        q.FImageStatus = in.u8() % 4;
        // The count says 0 to 3 while 0 to 2 levels follow. FNoOrders and FOrders below can
        // disagree in the same way, such as 3 orders stated and 1 held.
        q.FNoPriceLevel = in.u8() % 4;
        q.FDateTimeStamp = in.i32();
        for (int l = in.u8() % 3; l > 0; --l) {
            hqcalc::TL2OrderQueuePriceLevel level;
            level.FPriceLevelOperator = in.u8() % 5;
            level.FPrice = in.value();
            level.FNumofOrders = in.i32();
            level.FNoOrders = in.u8() % 4;
            for (int o = in.u8() % 4; o > 0; --o)
                level.FOrders.push_back({in.u8() % 5, static_cast<int8_t>(in.u8()), in.i32()});
            q.FPriceLevel.push_back(std::move(level));
        }
        for (int e = in.u8() % 2; e > 0; --e) {
            hqcalc::TMarketEventDataItem ev;
            ev.FEventID = static_cast<int8_t>(in.u8());
            ev.FFieldsTotal = in.u8() % 6;
            ev.FFieldValues.resize(in.u8() % 5);
            ev.FZelmCode = in.code();
            p.FMarketEventData.push_back(ev);
        }
        // The store goes first, so what rt finds there belongs to this package and not to the one
        // before.
        store->SetTavroData(p);
        const std::uint32_t kind = in.u8() % 28;
        if (in.u8() % 8 == 0)
            rt.SetMulteMinuteData(p, kind);
        else
            rt.SetData(p, kind);

        hqcalc::TZrHQCycleDataToMinuteImpl& c = rt.Cycle();
        // The cast keeps the low 16 bits, which are the last two of the four bytes: 00 01 FF FE
        // gives -2. Start may be negative or lie after end.
        const std::int32_t start = static_cast<int16_t>(in.i32()), end = static_cast<int16_t>(in.i32());
        // Each row is prepared before it is read. The index read is drawn apart from start and
        // end, so it may fall outside the prepared range.
        for (std::int32_t row = 200; row <= 273; ++row) {
            c.Prepare(row, start, end);
            double v = 0;
            c.GetCycleData(row, in.u8(), v);
            c.GetCycleLength(row);
            c.GetDataStartCycle(row);
        }
        c.GetTransactionLength(240, start, end);
        // The same order holds for the restore list: prepare, then read at an index from 0 to 255
        // whatever the length is.
        rt.GetDealRestoreData().PrepareReturnData(start, end);
        rt.GetDealRestoreData().GetRestoreLength(start, end);
        hqcalc::TZrHQRestoreDataItem restored{};
        rt.GetDealRestoreData().GetRestoreData(in.u8(), restored);
        // The filter is a text of two numbers, such as 42,200, set before the list is prepared.
        // The arguments then asked for run from -128 to 127.
        rt.GetShortSmartData().SetFilter(1, std::to_string(in.u8() % 100) + "," + std::to_string(in.u8()));
        rt.GetShortSmartData().PrepareReturnData();
        rt.GetShortSmartData().GetSingleIDData(static_cast<int8_t>(in.u8()), static_cast<int8_t>(in.u8()));
        double t = 0;
        rt.GetLevel2ConsignCountData(in.f64(), in.u8() % 3, in.u8(), t);
        // The colon is the character right after 9 in ASCII, one step past the digits.
        rt.GetBrokerName(in.u8() & 1 ? '9' : ':', in.u8() % 4, in.u8() % 4);
        rt.GetCycleRealTimeData(in.u8() % 3);
        rt.GetRealTimeQuote();
    }
    return 0;
}
