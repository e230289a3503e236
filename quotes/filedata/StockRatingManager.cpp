/*
 * Loads the stock rating file once, on first demand, and serves its ratings, hints and notes as
 * maps keyed by stock code. Any of the three getters triggers EnsureLoaded, which may first fetch
 * the file through the downloader, then reads the local copy whole and hands the bytes to
 * ParseStockRatingFile. The parser walks them with a bounds-checked reader and fills the shared
 * result that the getters return by reference. A missing or short file gives empty or partial
 * maps, not an error.
 */
#include "quotes/filedata/StockRatingManager.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "core/contracts/ICache.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace quotes::filedata {

namespace {

// Sequential little-endian reader over bytes it does not own; they must outlive it, since the
// conversion cache is keyed by views into them. A failed read does not rewind, so parsing has to
// stop there.
class StockRatingManagerReader {
public:
    explicit StockRatingManagerReader(std::string_view d) : d_(d) {}
    bool U8(std::int32_t& v) {
        if (Left() < 1)
            return false;
        v = static_cast<unsigned char>(d_[p_++]);
        return true;
    }
    bool U16(std::int32_t& v) {
        if (Left() < 2)
            return false;
        // Low byte first: 2C 01 gives 300.
        v = static_cast<unsigned char>(d_[p_]) | (static_cast<unsigned char>(d_[p_ + 1]) << 8);
        p_ += 2;
        return true;
    }
    bool Single(float& v) {
        if (Left() < 4)
            return false;
        std::uint32_t u = 0;
        // Runs from the last byte down so that the first ends up lowest: 00 00 C0 C0 becomes
        // 0xC0C00000, which is -6.0.
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | static_cast<unsigned char>(d_[p_ + i]);
        p_ += 4;
        v = std::bit_cast<float>(u);
        return true;
    }
    // One length byte, then that many raw bytes, so at most 255 before conversion; a length of
    // zero gives an empty string.
    bool Text(std::string& v) {
        std::int32_t n = 0;
        if (!U8(n) || Left() < static_cast<std::size_t>(n))
            return false;
        const std::string_view raw = d_.substr(p_, static_cast<std::size_t>(n));
        p_ += static_cast<std::size_t>(n);
        // Bytes below 0x80 are the same in code page 936 and UTF-8, so plain codes skip both
        // conversion and cache.
        if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            v.assign(raw);
            return true;
        }
        // The words repeat from record to record: each distinct text is converted once.
        auto it = converted_.find(raw);
        if (it == converted_.end())
            it = converted_.emplace(raw, platform::text::cp936ToUtf8(raw)).first;
        v = it->second;
        return true;
    }
    // Cannot wrap below zero, because each read checks the remainder before moving p_.
    std::size_t Left() const { return d_.size() - p_; }

private:
    std::string_view d_;
    std::size_t p_ = 0;
    std::unordered_map<std::string_view, std::string> converted_;
};

void StockRatingManagerLog(const std::string& AText) { AppLog::TryLine("[StockRating] " + AText); }

// "%.1f" (half away from zero), and the value read back from that text, so
// it carries one decimal.
void OneDecimal(float ARaw, float& AValue, std::string& AText) {
    // Rounding in double before cutting digits: -2.25 becomes -23 tenths, hence "-2.3", while
    // -0.04 becomes integer 0 and prints "0.0" without a sign.
    const double tenths = std::round(static_cast<double>(ARaw) * 10.0);
    // NaN, infinities and huge values must not reach the integer cast, which is undefined for
    // values out of range.
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e9) {
        AText = core::format::FormatFixed(ARaw, 1);
    } else {
        const auto n = static_cast<long long>(tenths);
        const long long whole = (n < 0 ? -n : n) / 10;
        AText = (n < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string((n < 0 ? -n : n) % 10);
    }
    // from_chars leaves its target alone when nothing parses, so this zero is the fallback.
    AValue = 0;
    std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
}

bool ReadRating(StockRatingManagerReader& r, TZrStockRatingInfo& o) {
    float pj = 0, t5 = 0, t10 = 0, t30 = 0;
    // The order of this chain is the record layout; it stops at the first field that does not fit.
    if (!r.Text(o.StockId) || !r.U16(o.SSortId) || !r.U8(o.SSort) || !r.Single(pj) || !r.Single(t5) || !r.Single(t10) ||
        !r.Single(t30) || !r.Text(o.DXSB) || !r.Text(o.SZHPJ) || !r.U8(o.KXD) || !r.U16(o.LSortId) || !r.U8(o.LSort) ||
        !r.Text(o.CXSB) || !r.Text(o.LZHPJ))
        return false;
    // Exactly -6 is replaced by 0 for this value alone, so it shows as "0.0"; the other three pass
    // through unchanged.
    if (pj == -6.0f)
        pj = 0;
    OneDecimal(pj, o.PJPJ, o.PJPJStr);
    OneDecimal(t5, o.PJTZD5, o.PJTZD5Str);
    OneDecimal(t10, o.PJTZD10, o.PJTZD10Str);
    OneDecimal(t30, o.PJTZD30, o.PJTZD30Str);
    o.KXDStr = std::to_string(o.KXD);
    o.LongPM = o.ShortPM = true;
    return true;
}

}  // namespace

// Three sections follow each other, each a 16-bit count and its records: ratings, hints, notes. If
// the data ends early, whatever was read up to then is returned.
TStockRatingData ParseStockRatingFile(std::string_view ABytes) {
    TStockRatingData data;
    if (ABytes.size() < 2)
        return data;
    StockRatingManagerReader r(ABytes);
    std::int32_t n = 0;
    if (!r.U16(n))
        return data;
    for (std::int32_t i = 0; i < n; ++i) {
        TZrStockRatingInfo info;
        if (!ReadRating(r, info)) {
            StockRatingManagerLog("rating file ends inside rating record " + std::to_string(i));
            return data;
        }
        // Tested after the whole record is consumed, so skipping leaves the reader at the next
        // one.
        if (data.Ratings.contains(info.StockId)) {
            // A repeated code keeps its first record; the rest of the file is still read.
            ++data.Duplicates;
            StockRatingManagerLog("repeated rating code skipped: " + info.StockId);
            continue;
        }
        // The key is copied before info is moved from.
        const std::string code = info.StockId;
        data.Ratings.emplace(code, std::move(info));
    }
    if (!r.U16(n))
        return data;
    for (std::int32_t i = 0; i < n; ++i) {
        TZrStockRatingHintInfo h;
        if (!r.Text(h.StockId) || !r.Text(h.HintInfo) || !r.U8(h.Count)) {
            StockRatingManagerLog("rating file ends inside hint record " + std::to_string(i));
            return data;
        }
        // Unlike ratings, a code may have several hints; they keep file order.
        data.Hints[h.StockId].push_back(std::move(h));
    }
    if (!r.U16(n))
        return data;
    for (std::int32_t i = 0; i < n; ++i) {
        TZrStockRatingHintMemo m;
        if (!r.Text(m.StockId) || !r.U8(m.HintType) || !r.Text(m.Hint)) {
            StockRatingManagerLog("rating file ends inside note record " + std::to_string(i));
            return data;
        }
        data.Memos[m.StockId].push_back(std::move(m));
    }
    return data;
}

TZrStockRatingManager::TZrStockRatingManager(TFileServerSettings ASettings) : FSettings(std::move(ASettings)) {}

// Returns the cached manager if there is one, in which case ASettings is ignored; otherwise the
// new one is cached for later callers.
ZrPtr<IStockRatingManager> TZrStockRatingManager::InitInstance(IZrCache* ACache, TFileServerSettings ASettings) {
    if (ZrPtr<IStockRatingManager> known = zrCacheGet<IStockRatingManager>(ACache, kCacheKey))
        return known;
    ZrPtr<IStockRatingManager> made(new TZrStockRatingManager(std::move(ASettings)));
    if (ACache)
        ACache->SetObject(kCacheKey, made);
    return made;
}

void TZrStockRatingManager::EnsureLoaded() {
    if (FIsDownLoadData)
        return;
    // Read once, whatever the outcome.
    FIsDownLoadData = true;
    // Without a server or a comm object the download is skipped and the file already on disk is
    // used.
    if (!FSettings.FileServer.empty() && FSettings.Comm) {
        TzrDownLoader loader(FSettings.Comm, FSettings.Runner);
        loader.DownLoadbyPB(FSettings.FileServer, TZrStaticDataManager::kDataDomain, rsFileCheck, {kRatingFile});
    }
    auto file = platform::paths::findNoCase(platform::paths::dataDir() / "SECTORANALYSIS" / "STOCKRATING_ALL.DAT");
    if (!file)
        return;
    std::ifstream in(*file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FData = ParseStockRatingFile(bytes);
}

// The reference points into FData, so it is valid only while the manager lives.
const TRatingInfoMap& TZrStockRatingManager::GetStockRatingInfo() {
    EnsureLoaded();
    return FData.Ratings;
}

const TRatingHintMap& TZrStockRatingManager::GetStockRatingHintInfo() {
    EnsureLoaded();
    return FData.Hints;
}

const TRatingMemoMap& TZrStockRatingManager::GetStockRatingHintMemo() {
    EnsureLoaded();
    return FData.Memos;
}

}  // namespace quotes::filedata
