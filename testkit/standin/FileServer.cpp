/*
 * Builds rating and sector table files from a universe of securities and answers requests for
 * their digests or their zipped contents. The constructor draws the ratings from the seed; the
 * first call of files() or answer() runs makeFiles once, which fills the map of plain bytes and
 * then the map of archives. After that both maps are only read, so requests need no further lock.
 * File names are looked up in upper case, and the binary framing is written byte by byte by the
 * small helpers at the top.
 */
#include "testkit/standin/FileServer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "testkit/standin/InfoPage.h"
#include "testkit/standin/KovraService.h"

namespace testkit::standin {

namespace fs = std::filesystem;

namespace {

// Writes the low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped, so counts
// and ranks passed here must stay below 65536.
void fileServerLe16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so 0x00012345 becomes 45 23 01 00.
void fileServerLe32(std::string& out, uint32_t v) {
    fileServerLe16(out, v & 0xFFFF);
    fileServerLe16(out, v >> 16);
}

// Writes the float's bit pattern, not a converted number: 1.0 is 0x3F800000 and goes out as 00 00
// 80 3F.
void fileServerSingle(std::string& out, float v) { fileServerLe32(out, std::bit_cast<uint32_t>(v)); }

// A length byte and the text in code page 936.
void fileServerText(std::string& out, const std::string& AUtf8) {
    // The limit applies to the encoded bytes, since the length must fit one byte: 买入 is written as
    // 4 and four bytes. An empty text is a single zero byte.
    const std::string bytes = platform::text::utf8ToCp936(AUtf8);
    if (bytes.size() > 255)
        throw std::runtime_error("a rating file text is at most 255 bytes: " + AUtf8);
    out += static_cast<char>(bytes.size());
    out += bytes;
}

// Two upper-case hex digits a byte, high half first, 32 in all.
std::string md5Hex(const std::string& ABytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(ABytes.data(), ABytes.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 failed");
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// A number from the seed, a code and a salt, the same every time.
uint64_t fileServerDraw(uint64_t ASeed, const std::string& ACode, uint64_t ASalt) {
    // Unsigned arithmetic wraps, so overflow here is well defined and the result is the same on
    // each run. Changing any step changes all the drawn ratings.
    uint64_t h = 1469598103934665603ull ^ (ASeed * 0x9E3779B97F4A7C15ull) ^ ASalt;
    for (unsigned char c : ACode)
        h = (h ^ c) * 1099511628211ull;
    // Folds high bits into the low ones, which callers pick out with % and &.
    return h ^ (h >> 29);
}

// Lower averages are better. A bound belongs to the worse word: 1.8 is already 增持.
std::string ratingWord(float AAverage) {
    if (AAverage < 1.8f)
        return "买入";
    if (AAverage < 2.5f)
        return "增持";
    if (AAverage < 3.2f)
        return "中性";
    return "减持";
}

// Splits at semicolons and drops empty names: "a;;b" gives a and b. A missing semicolon counts as
// one at the end, after which `at` is one past the size and the loop stops; an empty list gives no
// names.
std::vector<std::string> namesOf(const std::string& AList) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= AList.size();) {
        const size_t semi = std::min(AList.find(';', at), AList.size());
        if (semi > at)
            out.push_back(AList.substr(at, semi - at));
        at = semi + 1;
    }
    return out;
}

namespace fmt = core::format;

std::string fixed2(double v) { return fmt::FormatFixed(v, 2); }

std::string hyphen(int32_t d) { return fmt::Format("%.4d-%.2d-%.2d", {d / 10000, d / 100 % 100, d % 100}); }

// A table file: one row element per security, one element per column,
// in UTF-8 as the manager reads any declared encoding.
class TableFile {
public:
    // An empty cell list adds nothing, which lets the row builders return {} for a security
    // without data. Values are escaped but names are not, so a column name must be a valid element
    // name.
    void row(const std::vector<std::pair<std::string, std::string>>& ACells) {
        if (ACells.empty())
            return;
        FXml += "<Row>";
        for (const auto& [name, value] : ACells)
            FXml += "<" + name + ">" + core::XmlEscapeText(value) + "</" + name + ">";
        FXml += "</Row>\n";
    }
    std::string text() const { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Data>\n" + FXml + "</Data>\n"; }

private:
    std::string FXml;
};

// The change in percent from `from` to `to`.
std::string changePercent(int64_t from, int64_t to) { return fixed2(100.0 * double(to - from) / double(from)); }

// The latest report and the one a year before it (the same quarter) of a
// share, as its information page lists them.
std::vector<std::pair<std::string, std::string>> financeRow(const Security& s, const ShareFacts& f, uint64_t ASeed) {
    if (f.periods.empty())
        return {};
    const ShareFacts::Period& p = f.periods.front();
    // Periods run from newest to oldest, so index 4 is four quarters back. With four periods or
    // fewer there is no such report, and the growth columns are left out of the row.
    const ShareFacts::Period* before = f.periods.size() > 4 ? &f.periods[4] : nullptr;
    Rng r(mix(ASeed, "SA01" + s.code));
    // The draws come in a fixed order from one generator, so a new draw placed between them would
    // change the figures after it.
    const double deducted = 0.88 + 0.12 * r.unit(), cash = 0.6 + 0.9 * r.unit(), operating = 0.8 + 0.8 * r.unit();
    // The margin is the profit's share of revenue plus 8 to 30 points, so it stays above the net
    // margin: profit 10 on revenue 100 gives 18 to 40.
    const double gross = 100 * p.profit / p.revenue + 8 + 22 * r.unit();
    // Divides by the size of the old value so that the sign shows the direction: from -0.10 to
    // 0.05 gives 150.00, not -150.00. A zero base gives an empty cell.
    auto growth = [](double now, double then) {
        return then == 0 ? std::string() : fixed2(100 * (now - then) / std::fabs(then));
    };
    std::vector<std::pair<std::string, std::string>> row = {
        {"JYDM", s.code}, {"REPORTDATE", hyphen(p.date)}, {"MGSY", fmt::FormatFixed(p.eps, 3)}};
    if (before)
        row.push_back({"MGSYTBZZ", growth(p.eps, before->eps)});
    row.push_back({"MGSYKC", fmt::FormatFixed(p.eps * deducted, 3)});
    // The same factor scales both years and cancels out, so this growth equals MGSYTBZZ apart from
    // floating-point rounding.
    if (before)
        row.push_back({"MGSYKCTBZZ", growth(p.eps * deducted, before->eps * deducted)});
    row.push_back({"MGJZC", fixed2(p.equity)});
    row.push_back({"JZCSYL", fixed2(100 * p.eps / p.equity)});
    row.push_back({"ZYYWSR", fixed2(p.revenue / 1e4)});
    if (before)
        row.push_back({"ZYYWSRTBZZ", growth(p.revenue, before->revenue)});
    row.push_back({"MLL", fixed2(gross)});
    row.push_back({"MGXJL", fmt::FormatFixed(p.eps * cash, 3)});
    row.push_back({"MGJYXXJL", fmt::FormatFixed(p.eps * operating, 3)});
    return row;
}

// The share structure (in ten thousands of shares): the float, and the
// restricted rest split between the state, legal persons and people.
std::vector<std::pair<std::string, std::string>> capitalRow(const Security& s, const ShareFacts& f, uint64_t ASeed) {
    Rng r(mix(ASeed, "SA26" + s.code));
    const double restricted = f.total - f.floating;
    // Each part is taken from what the ones before left, and people get the remainder, so none is
    // negative and they add up. With 1000 restricted and draws 0.5 and 0.4, state is 250, legal
    // 300 and people 450.
    const double state = restricted * 0.5 * r.unit(), legal = (restricted - state) * r.unit();
    const double people = restricted - state - legal;
    const auto wan = [](double v) { return fixed2(v / 1e4); };
    return {{"JYDM", s.code},
            {"ZGB", wan(f.total)},
            {"LTAG", wan(f.floating)},
            {"LTBG", "0.00"},
            {"LTHG", "0.00"},
            {"GJG", wan(state)},
            {"GYFRG", wan(legal * 0.4)},
            {"JMFRG", wan(legal * 0.6)},
            {"ZRRG", wan(people)},
            {"NBZGG", "0.00"},
            {"GQFZXS", fixed2(100 * f.floating / f.total)}};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> performanceRow(const std::string& ACode,
                                                                const std::vector<quote::Bar>& ADays, int32_t AToday) {
    // Only closed days: the tables are made after the close.
    size_t n = ADays.size();
    // Bars must be in ascending date order: this trims today's and later ones from the end, and n
    // then stands for the number of closed days throughout.
    while (n > 0 && ADays[n - 1].date >= AToday)
        --n;
    if (n == 0)
        return {};
    const quote::Bar& last = ADays[n - 1];
    int run = 0;  // days up (positive) or down (negative) in a row
    // Walks back from the last close until the direction changes or two closes are equal. Closes
    // 10, 9, 10, 11 give steps +1, +1, then -1, so the run is 2; an unchanged last day gives 0.
    for (size_t k = n - 1; k > 0; --k) {
        const int step = ADays[k].close > ADays[k - 1].close ? 1 : ADays[k].close < ADays[k - 1].close ? -1 : 0;
        if (step == 0 || (run != 0 && (step > 0) != (run > 0)))
            break;
        run += step;
    }
    int64_t high = last.high, low = last.low;
    // Covers the last 250 closed days, or all of them if there are fewer.
    for (size_t k = n > 250 ? n - 250 : 0; k < n; ++k) {
        high = std::max(high, ADays[k].high);
        low = std::min(low, ADays[k].low);
    }
    const size_t dot = ACode.find('.');
    std::vector<std::pair<std::string, std::string>> row = {{"JYDM", ACode},
                                                            {"StockID", ACode.substr(0, dot)},
                                                            {"SPJ", fixed2(double(last.close) / 100)},
                                                            {"LXZDTS", std::to_string(run)},
                                                            {"YNZG", fixed2(double(high) / 100)},
                                                            {"YNZD", fixed2(double(low) / 100)}};
    // A change over 5 days needs 6 closed bars, hence n > days. A shorter history leaves the
    // column out, and a zero close is skipped because it would be the divisor.
    for (size_t days : {5, 10, 20, 60, 120, 250})
        if (n > days && ADays[n - 1 - days].close > 0)
            row.push_back({"ZDF" + std::to_string(days), changePercent(ADays[n - 1 - days].close, last.close)});
    row.push_back({"JZRQ", hyphen(last.date)});
    return row;
}

// The order and width of the writes are the format itself, as nothing in the bytes names a field.
// A text too long for its length byte makes the whole build throw.
std::string stockRatingFile(const std::vector<StockRating>& ARatings) {
    std::string out;
    fileServerLe16(out, static_cast<uint32_t>(ARatings.size()));
    for (const StockRating& r : ARatings) {
        fileServerText(out, r.code);
        fileServerLe16(out, static_cast<uint32_t>(r.shortRank));
        out += static_cast<char>(0);  // no movement
        fileServerSingle(out, r.average);
        fileServerSingle(out, r.change5);
        fileServerSingle(out, r.change10);
        fileServerSingle(out, r.change30);
        fileServerText(out, r.shortSince);
        fileServerText(out, r.shortWord);
        out += static_cast<char>(r.credibility);
        fileServerLe16(out, static_cast<uint32_t>(r.longRank));
        out += static_cast<char>(0);
        fileServerText(out, r.longSince);
        fileServerText(out, r.longWord);
    }
    // The hints: the institutions giving each share's word.
    fileServerLe16(out, static_cast<uint32_t>(ARatings.size()));
    for (const StockRating& r : ARatings) {
        fileServerText(out, r.code);
        fileServerText(out, r.longWord);
        // Gives 1 to 9: a credibility of 40 leaves 4, so 5 is written.
        out += static_cast<char>(r.credibility % 9 + 1);
    }
    fileServerLe16(out, 0);  // no notes
    return out;
}

FileServer::FileServer(const std::vector<Security>& AUniverse, uint64_t ASeed, const fs::path& AWork,
                       FileServerMarket AMarket)
    : FUniverse(AUniverse), FSeed(ASeed), FWork(AWork), FMarket(std::move(AMarket)) {
    // The institutions rate every listed share.
    std::vector<const Security*> shares;
    // FRatings runs parallel to this list: entry i of both is the same share. The pointers lead
    // into the caller's universe and are not kept after the constructor.
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share && !s.index)
            shares.push_back(&s);
    // Two rankings: by a drawn long-term and a drawn short-term score.
    std::vector<std::pair<uint64_t, size_t>> longOrder, shortOrder;
    for (size_t i = 0; i < shares.size(); ++i) {
        longOrder.push_back({fileServerDraw(ASeed, shares[i]->code, 1), i});
        shortOrder.push_back({fileServerDraw(ASeed, shares[i]->code, 2), i});
    }
    // Pairs sort by draw and then by index, so equal draws still rank the same way every time.
    std::sort(longOrder.begin(), longOrder.end());
    std::sort(shortOrder.begin(), shortOrder.end());
    FRatings.resize(shares.size());
    for (size_t rank = 0; rank < shares.size(); ++rank) {
        FRatings[longOrder[rank].second].longRank = static_cast<int>(rank + 1);
        FRatings[shortOrder[rank].second].shortRank = static_cast<int>(rank + 1);
    }
    for (size_t i = 0; i < shares.size(); ++i) {
        StockRating& r = FRatings[i];
        const uint64_t d = fileServerDraw(ASeed, shares[i]->code, 3);
        r.code = shares[i]->code;
        // The better ranked, the better rated: 1.0 to 4.0.
        r.average = 1.0f + 2.9f * static_cast<float>(r.longRank - 1) / static_cast<float>(shares.size()) +
                    static_cast<float>(d % 10) / 100.0f;
        // Four bits give 0 to 15, so a change lies between -0.7 and 0.8. Each figure reads other
        // bits of the one draw.
        r.change5 = static_cast<float>(static_cast<int>(d >> 8 & 15) - 7) / 10.0f;
        r.change10 = static_cast<float>(static_cast<int>(d >> 12 & 15) - 7) / 10.0f;
        r.change30 = static_cast<float>(static_cast<int>(d >> 16 & 15) - 7) / 10.0f;
        r.credibility = static_cast<int>(40 + (d >> 20) % 60);
        r.shortSince = "2026-12-" + std::string(d >> 28 & 1 ? "01" : "10");
        r.longSince = "2026-11-" + std::string(d >> 29 & 1 ? "02" : "16");
        // Forty places worse in the short ranking add 1.0: average 2.0 with long rank 20 and short
        // rank 60 is judged as 3.0, so the short word is 中性 and the long one 增持.
        r.shortWord = ratingWord(r.average + static_cast<float>(r.shortRank - r.longRank) / 40.0f);
        r.longWord = ratingWord(r.average);
    }
}

// Runs through call_once in files(), which is what makes writing the mutable maps from a const
// method sound. FFiles must be complete before the packing loop, since a file added later would
// have a digest but no archive.
void FileServer::makeFiles() const {
    FFiles[kStockRatingFile] = stockRatingFile(FRatings);
    if (FMarket.Bars && FMarket.Today) {
        // Read once, so the tables agree on the day even if midnight passes while they are made.
        const int32_t today = FMarket.Today();
        TableFile shares, indices, finance, capital;
        for (const Security& s : FUniverse) {
            const bool share = kindOf(s) == Kind::Share && !s.index;
            if (!share && !s.index)
                continue;
            const std::vector<quote::Bar> days = FMarket.Bars(s.code);
            (share ? shares : indices).row(performanceRow(s.code, days, today));
            if (share) {
                const ShareFacts facts = shareFactsOf(s, FSeed, days, today);
                finance.row(financeRow(s, facts, FSeed));
                capital.row(capitalRow(s, facts, FSeed));
            }
        }
        // The constants hold a lower-case extension, while answer() looks names up in upper case;
        // without this the tables would not be found.
        FFiles[platform::text::asciiUpper(kSharePerformanceFile)] = shares.text();
        FFiles[platform::text::asciiUpper(kIndexPerformanceFile)] = indices.text();
        FFiles[platform::text::asciiUpper(kShareFinanceFile)] = finance.text();
        FFiles[platform::text::asciiUpper(kShareCapitalFile)] = capital.text();
    }
    fs::create_directories(FWork);
    int n = 0;
    for (const auto& [name, bytes] : FFiles)
        FPacked[name] = zipOfOne(FWork / ("file" + std::to_string(++n) + ".zip"), "file", bytes);
}

const std::map<std::string, std::string>& FileServer::files() const {
    // Concurrent first callers wait here until the files exist. If makeFiles throws, the flag
    // stays unset and the next call tries again.
    std::call_once(FMade, [this] { makeFiles(); });
    return FFiles;
}

HttpAnswer FileServer::answer(const HttpRequest& ARequest) const {
    // Called for its effect: FPacked is empty until the files are made.
    files();
    const std::vector<std::string> names = namesOf(ARequest.queryValue("files"));
    std::string body = "888888";
    if (ARequest.queryValue("type") == "1") {
        // Collected apart from the body because the count goes first and is known only after
        // unknown names are skipped. If none is found, the body is "888888" and four zero bytes.
        std::string entries;
        uint32_t count = 0;
        for (const std::string& name : names) {
            const auto packed = FPacked.find(platform::text::asciiUpper(name));
            if (packed == FPacked.end())
                continue;
            ++count;
            fileServerLe32(entries, static_cast<uint32_t>(name.size()));
            entries += name;
            entries += '1';  // zip-packed, unpacked into the data folder
            fileServerLe32(entries, static_cast<uint32_t>(packed->second.size()));
            entries += packed->second;
        }
        fileServerLe32(body, count);
        body += entries;
    } else {
        std::string list;
        for (const std::string& name : names) {
            const auto file = FFiles.find(platform::text::asciiUpper(name));
            if (file == FFiles.end())
                continue;
            // The digest covers the plain bytes, not the archive sent for type 1. The name is
            // echoed in the letter case the request used.
            list += (list.empty() ? "" : ";") + name + ":" + md5Hex(file->second);
        }
        fileServerLe32(body, static_cast<uint32_t>(list.size()));
        body += list;
    }
    return httpAnswer(200, body, "application/octet-stream");
}

}  // namespace testkit::standin
