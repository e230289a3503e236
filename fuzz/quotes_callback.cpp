// The market-data callback and the global real-time store fed random
// packages: value arrays shorter or longer than their ids, texts where
// numbers belong, ids outside the store's arrays, level counts that disagree
// with their levels, history answers of any type, unknown codes, and the
// hqcalc rules (suspension, level volume differences) on any number.
// Pending requests of live and vanished widgets watch the codes.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/QuoteFileWorkDir.h"
#include "quotedata/tests/RealTimeDictionary.h"
#include "quotedata/uZrHQCallBack.h"
#include "quotedata/uZrHQDictionaryImpl.h"

using namespace quotedata;

namespace {

// Requests and packages both draw from this short table, so they often name the same security;
// free random text would hardly ever match. The last entry has 33 bytes.
const char* const kCodes[] = {"600000.SH", "000001.sz", "00700.HK",
                              "",          "881001.ZL", "A_CODE_LONGER_THAN_THIRTY_BYTES_X"};

class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    // Past the end each draw is 0, so no input is too short, and counts drawn then come out as 0
    // and end the building loops.
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int32_t i32() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | u8();
        return static_cast<int32_t>(v);
    }
    // Eight bytes taken as a raw bit pattern, so NaN, infinities and denormals turn up too. memcpy
    // converts them without breaking the aliasing rules.
    double f64() {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v = (v << 8) | u8();
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    std::string code() { return kCodes[u8() % std::size(kCodes)]; }
    hqcalc::TZrItemValue value() {
        switch (u8() % 5) {
            case 0:
                return std::monostate{};
            case 1:
                return f64();
            case 2:
                return static_cast<std::int64_t>(i32());
            case 3:
                return std::string("12.5");
            default:
                return std::string("文本");
        }
    }
    // The length, 0 to 7, is drawn apart from that of ids(), so a record may have more values than
    // ids or fewer.
    hqcalc::TZrItemValueDynArray values() {
        hqcalc::TZrItemValueDynArray v(u8() % 8);
        for (auto& x : v)
            x = value();
        return v;
    }
    hqcalc::TZrItemIDDynArray ids() {
        hqcalc::TZrItemIDDynArray v(u8() % 8);
        // The remainder keeps the sign, so ids run from -23 to 23: byte 0xFF is -1 and stays -1,
        // byte 0x80 is -128 and becomes -8.
        for (auto& x : v)
            x = static_cast<int8_t>(u8()) % 24;
        return v;
    }
    bool more() const { return i_ < n_; }

private:
    const uint8_t* d_;
    size_t n_, i_ = 0;
};

class Sec final : public TZrRefCounted, public IZrHQRequestSecurity {
public:
    explicit Sec(std::string c) : code(std::move(c)) {}
    std::string GetSecurityID() override { return code; }
    std::string GetGUID() override { return "g" + code; }
    IZrObserver* GetObServer() override { return nullptr; }
    void Prepare() override {}
    void SetLocalData(const hqcalc::TZrTavroData&) override {}
    bool IsNeedRequestData(std::uint32_t) override { return false; }
    bool GetHisLocalDataNew() override { return false; }
    bool GetHisLocalDataOld() override { return false; }
    std::int32_t GetCycleType() override { return 1120; }
    bool GetMultiMinuteStatus(std::int32_t) override { return false; }
    std::string code;
};

class Widget final : public IHQRequestWidget {
public:
    // Writing a member makes a late call on a destroyed widget a real access to freed memory,
    // which an address sanitizer can report.
    void StartFireDataUpdate(const THQTypeList& t, const THQIdList& i) override { count += t.size() + i.size(); }
    void NotifyHisDataReceive(std::uint32_t) override {}
    bool GetRequestMaster() override { return true; }
    void FireCleanData(const std::string&) override {}
    size_t count = 0;
};

// Built on the first call and kept for the process. The temporary stream closes at the end of its
// statement, before the constructor is given the file.
const TZrHQDictionaryImpl& Dictionary() {
    static const std::unique_ptr<TZrHQDictionaryImpl> dict = [] {
        const auto file = FuzzWorkDir("quotes_callback") / "HQDictionary.xml";
        std::ofstream(file) << quotedata::test::kRealTimeDictionary;
        return std::make_unique<TZrHQDictionaryImpl>(file, nullptr, nullptr);
    }();
    return *dict;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    ZrPtr<TGlobalRealTimeData> store = zrMake<TGlobalRealTimeData>(Dictionary(), nullptr);
    ZrPtr<TZrHQCallBack> callback = zrMake<TZrHQCallBack>([] { return std::vector<std::string>{}; });
    callback->SetGlobalRealTimeData(store.get());
    Widget live;
    auto gone = std::make_unique<Widget>();
    std::vector<ZrPtr<Sec>> secs;
    for (const char* c : kCodes)
        secs.push_back(zrMake<Sec>(c));
    // Three bytes per request, for kind, security and widget: the first 18 bytes go here, and an
    // input no longer than that runs no package.
    for (int k = 0; k < 6; ++k) {
        const std::uint32_t kinds[] = {1, 2, 3, 4, 5, 6, 7, 9, 25, kRealTimeRequest};
        const std::uint32_t kind = kinds[in.u8() % std::size(kinds)];
        IZrHQRequestSecurity* sec = secs[in.u8() % secs.size()].get();
        callback->SetRequestObj(kind, 0, 0, sec, (in.u8() & 1) ? &live : gone.get());
    }
    // The callback was given raw pointers. Destroying this widget after registration and before
    // the first package leaves requests whose widget is gone.
    gone.reset();

    // Each round draws at least one byte, so the loop ends. A round that runs out midway carries
    // on with zeros.
    while (in.more()) {
        hqcalc::TZrTavroData p;
        for (int q = in.u8() % 4; q > 0; --q)
            p.FQuoteData.push_back({in.code(), in.ids(), in.values()});
        for (int h = in.u8() % 3; h > 0; --h) {
            hqcalc::TTavroHisData his;
            his.FZelmCode = in.code();
            his.FHisType = in.u8() % 42;
            his.FPeriod = in.u8() % 14;
            // Line ids fall in -19 to 19 or, with 247 added, in 228 to 266: byte 0xFD is -3 and
            // gives -3 or 244.
            for (int l = in.u8() % 3; l > 0; --l)
                his.FLineSet.push_back({static_cast<int8_t>(in.u8()) % 20 + (in.u8() & 1 ? 247 : 0), in.values()});
            p.FHisData.push_back(std::move(his));
        }
        p.FL2OrderQueue.FZelmCode = in.code();
        // The stated level count is a free 32-bit number, negative ones included, while 0 to 2
        // levels are really there.
        p.FL2OrderQueue.FNoPriceLevel = in.i32();
        p.FL2OrderQueue.FPriceLevel.resize(in.u8() % 3);
        if (in.u8() & 1)
            p.FMarketEventData.resize(1);
        callback->SaveTavroData(p);
        callback->NotifyReqResponse(0, in.u8());

        for (const std::string& code : store->GetRealTimeItemList()) {
            ZrPtr<IRealTimeItem> item = store->GetRealTimeItem(code);
            item->GetUpdateIndexList();
            item->GetDoubleSpecialDataByID(in.u8() % 3);
            item->GetStringDataByID(in.u8());
            item->GetDoubleHisData(17);
        }
        hqcalc::SuspensionMinutes(in.f64(), in.f64());
        // Once the input is used up the draw is 0, so this branch is taken, with the first code
        // and an empty id list.
        if (in.u8() % 4 == 0)
            store->UpdateRealTimeDataCode({{in.code(), in.ids()}});
    }
    return 0;
}
