#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The securities the stand-in servers know, about 5,000 of every kind the
// quote pages show: Shanghai and Shenzhen shares of every board, B shares,
// funds, bonds and repos, warrants, indices, index and commodity futures,
// Hong Kong shares and indices, open-end funds and the main exchange rates,
// with Chinese short names,
// drawn from a seed so that every run with the same seed knows the same ones
// at the same prices; and the system sectors that group them.
namespace testkit::standin {

// A small generator whose sequence is fixed by its seed on every platform
// (the standard distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // A number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // A whole number in [lo, hi].
    int64_t between(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // Roughly normal, mean 0 and deviation 1 (a sum of uniforms).
    double normal();

private:
    uint64_t state_;
};

// A seed mixed with a text, for a generator of its own per security.
uint64_t mix(uint64_t seed, const std::string& text);

// What a security is; it decides its trading hours, its daily limit and how
// it moves. Unknown: worked out from the code (see kindOf).
enum class Kind : uint8_t {
    Unknown,
    Share,        // A shares
    BShare,       // B shares
    Index,        // Shanghai, Shenzhen and CSI indices
    Fund,         // exchange-traded funds: ETF, LOF, closed-end, structured
    OpenFund,     // open-end funds (.OF): a net value a day, no trading
    Bond,         // government and corporate bonds
    Convertible,  // convertible bonds
    Repo,         // bond repos
    Warrant,
    IndexFuture,      // .CFE
    CommodityFuture,  // .SHF, .DCE, .CZC
    HKShare,
    HKIndex,
    Forex,          // exchange rates (.FX): prices in ten-thousandths, no volume
    InterbankBond,  // bonds of the inter-bank market (.IB)
    InterbankRepo,  // the inter-bank market's repo contracts ("R007.IB", "OR007.IB")
};

// The board of a share, for the sectors.
enum class Board : uint8_t { None, ShanghaiMain, Star, ShenzhenMain, Sme, ChiNext, HKMain, HShare, RedChip };

struct Security {
    std::string code;     // "600000.SH"
    std::string name;     // short name, UTF-8
    std::string english;  // English name
    bool index = false;
    int64_t basePrice = 0;  // in priceUnit: where its year of bars starts
    Kind kind = Kind::Unknown;
    Board board = Board::None;
    int64_t floatShares = 0;  // shares in free float (0: none known)
    std::string stockType{};  // the code file's stock type; empty: by its kind
};

// The security's kind: its own, else worked out from its code and index flag.
Kind kindOf(const Security& s);
// The stock type the code file gives it ("A", "B", "S", "J", "Z", "Q", "K",
// "QZ", "FU", "X", "FX"; repos "G" (pledge-style) and "M" (outright),
// lending "CJ"; an inter-bank bond's own: "Z", "F", "P", "DQ", "T").
std::string stockTypeOf(const Security& s);
// The price decimals the market-data client reads the code's prices with,
// by the same rules the client uses (the stand-in does not link it).
int priceDecimals(std::string_view code);
// The decimals the market keeps a kind's prices in: hundredths, but
// ten-thousandths for exchange rates, which move by the pip.
int priceUnit(Kind kind);

// The trading periods of a kind, hhmm from and to, both included; none for a
// kind that does not trade (open-end funds).
const std::vector<std::pair<int32_t, int32_t>>& tradingPeriods(Kind kind);

// About 5,000 securities: the indices first, then the others in code order.
// Futures contracts run from the month `yyyymm` on (the month of the market's
// clock; 0 for January 2026). The same seed and month give the same list.
std::vector<Security> makeUniverse(uint64_t seed, int32_t yyyymm = 0);

// A system sector of the sector file: its id, its parent's ("0" at the top),
// name, type and member codes.
struct SectorRow {
    std::string id, parent, name;
    int32_t type = 0;
    std::vector<std::string> codes;
};
// The sector types the quote pages key their report definitions by.
namespace sector_type {
inline constexpr int32_t kAShares = 0, kBShares = 1, kIndices = 5, kOpenFunds = 6, kFunds = 7, kGovernmentBonds = 10,
                         kCorporateBonds = 11, kConvertibles = 12, kRepos = 13, kHongKong = 15, kWarrants = 21,
                         kFutures = 30, kForex = 40;
}
// The system sector tree of a universe: top-level groups (沪深股票, 指数,
// 基金, 债券, 权证, 期货, 港股, 外汇) with their sectors, parents before
// children.
std::vector<SectorRow> makeSectors(const std::vector<Security>& universe);

}  // namespace testkit::standin
