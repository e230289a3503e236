/*
 * Turns search words and options into a request body, posts it, and decodes the answer into packed
 * items that can be filtered, highlighted and sorted. Execute posts the body and passes the answer
 * to the inherited HandleResponseStream; DecodeProps takes one item off the reader and keeps it in
 * FItems unless a kick token hits, and ApplyProps moves the kept items to OnApply. IsExitting and
 * FClientLock tie Stop to the running transfer. Tokens are compared with the items as code page
 * 936 bytes, so typed words pass through KovraSearchText first.
 */
#include "kovra/calc/uZrKovraSearch.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/url/ServerAddress.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrStringList.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

template <std::size_t N>
void readSearchText(TKovraLeReader& AReader, char (&ATo)[N]) {
    const std::int32_t length = AReader.I32();
    if (length < 0)
        throw EReadError("Stream read error: negative length");
    const std::string_view bytes = AReader.Bytes(static_cast<std::size_t>(length));
    // Bytes has already consumed the whole length, so cutting the copy leaves the reader at the
    // next field. With N = 8 and a length of 10, seven bytes and the zero are stored and ten are
    // consumed.
    const std::size_t n = std::min(bytes.size(), N - 1);
    std::memcpy(ATo, bytes.data(), n);
    ATo[n] = 0;
}

// Gives the first or last day of the period that holds a raw date. The result goes into a 16-bit
// field, so it is clamped instead of wrapping: 70000 gives 65535.
std::uint16_t searchDay(TZrKovraFreqType AFreq, std::int32_t ADateInt, bool AEnd) {
    int begin = 0, end = 0;
    GetObsPeriodDates(AFreq, ADateInt, begin, end);
    return static_cast<std::uint16_t>(std::clamp(AEnd ? end : begin, 0, 65535));
}

bool searchFind(std::string_view AText, std::string_view AToken, bool ACase, bool AWhole) {
    int pos = 0;
    return FindTextMatch(AText, AToken, ACase, pos, AWhole);
}

}  // namespace

std::string KovraSearchText(std::string_view AUtf8) {
    // Replacement comes before trim and conversion: the pattern is UTF-8 bytes, and an ideographic
    // space at either end becomes a blank that trim can remove.
    std::string s(AUtf8);
    // The ideographic space "　" is U+3000.
    for (std::size_t at = s.find("\xE3\x80\x80"); at != std::string::npos; at = s.find("\xE3\x80\x80", at))
        s.replace(at, 3, " ");
    return platform::text::utf8ToCp936(platform::text::trim(s));
}

std::vector<std::string> KovraSearchTokens(std::string_view ACp936) {
    TAnsiStringList list;
    SplitAnsiText(ACp936, ' ', &list);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Strings(i));
    return out;
}

std::string KovraSearchDatabaseList(const std::vector<int>& ADatabases) {
    std::string out;
    for (int db : ADatabases) {
        if (!out.empty())
            out += ',';
        out += std::to_string(db);
    }
    return out;
}

std::string KovraSearchBody(std::string_view AText, std::string_view ADBList, std::string_view ASource,
                            const TZrKovraSearchOption& AOption, std::int32_t ALanguage) {
    std::string body(1, '\x01');
    WriteAnsiStringToMemStream(body, AText);
    WriteAnsiStringToMemStream(body, ADBList);
    WriteAnsiStringToMemStream(body, ASource);
    // The options go out as their raw four bytes, so reordering the members of the struct changes
    // the request.
    body.append(reinterpret_cast<const char*>(&AOption), sizeof AOption);
    AppendKovraLe(body, ALanguage);
    return body;
}

TZrKovraSearchItem DecodeKovraSearchItem(TKovraLeReader& AReader) {
    TZrKovraSearchItem item;
    // Fields that the answer does not carry, HasData among them, stay zero.
    std::memset(&item, 0, sizeof item);
    TKovraTreeNodeProps4& p = item.Props;
    item.NodeId = AReader.I32();
    readSearchText(AReader, p.Identity);
    // Both dates precede the frequency code in the stream, so they are held raw until freq is
    // known. The declarators are evaluated left to right, which keeps begin ahead of end.
    const std::int32_t begin = AReader.I32(), end = AReader.I32();
    const TZrKovraFreqType freq = KovraFreqOfPropsCode(AReader.U8());
    p.TimeFrequency = static_cast<std::uint8_t>(freq);
    p.BeginDate = searchDay(freq, begin, false);
    p.EndDate = searchDay(freq, end, true);
    readSearchText(AReader, p.Country);
    readSearchText(AReader, p.Source);
    readSearchText(AReader, p.CurrencyType);
    readSearchText(AReader, p._Unit);
    readSearchText(AReader, p.Description);
    p.Decimals = AReader.U8();
    p.HasNote = AReader.U8();
    item.DBId = AReader.I32();
    item.Language = AReader.I32();
    item.ParentId = AReader.I32();
    item.IsFolder = AReader.U8();
    return item;
}

bool TKovraSearchFilter::IsKicked(const TZrKovraSearchItem& AItem) const {
    const std::string_view desc = KovraFieldText(AItem.Props.Description);
    return std::any_of(KickTokens.begin(), KickTokens.end(),
                       [&](const std::string& t) { return searchFind(desc, t, CaseSensitive, WholeWords); });
}

// Narrows by source, kick tokens, kind and words. The source may match as part of a word even when
// WholeWords is set, and every word must occur in the description; with no Tokens, an item that
// got this far passes.
bool TKovraSearchFilter::Matches(const TZrKovraSearchItem& AItem) const {
    if (!Source.empty() && !searchFind(KovraFieldText(AItem.Props.Source), Source, CaseSensitive, false))
        return false;
    if (IsKicked(AItem))
        return false;
    if (AItem.IsFolder ? !IncludeTables : !IncludeSeries)
        return false;
    const std::string_view desc = KovraFieldText(AItem.Props.Description);
    return std::all_of(Tokens.begin(), Tokens.end(),
                       [&](const std::string& t) { return searchFind(desc, t, CaseSensitive, WholeWords); });
}

std::vector<std::pair<int, int>> KovraSearchMatches(std::string_view ADescription,
                                                    const std::vector<std::string>& ATokens, bool ACaseSensitive,
                                                    bool AWholeWords) {
    std::vector<std::pair<int, int>> out;
    for (const std::string& token : ATokens) {
        // An empty token would not move from forward, so the loop below could run without end.
        if (token.empty())
            continue;
        std::size_t from = 0;
        int pos = 0;
        while (from < ADescription.size() &&
               FindTextMatch(ADescription.substr(from), token, ACaseSensitive, pos, AWholeWords) && pos > 0) {
            // pos is 1-based within the substring. For bc in abcabc the first hit has pos 2,
            // giving offset 1 and from 3; the second has pos 2 again, giving 3 + 1 = 4.
            const std::size_t at = from + static_cast<std::size_t>(pos - 1);
            out.emplace_back(static_cast<int>(at), static_cast<int>(token.size()));
            from = at + token.size();
        }
    }
    std::sort(out.begin(), out.end());
    // Overlapping pieces (one token inside another) are drawn once.
    std::vector<std::pair<int, int>> merged;
    for (const auto& m : out) {
        // The sort lets a comparison with the last merged piece suffice. Pieces (1,4) and (3,4)
        // end at 5 and 7 and become (1,6); pieces that merely touch, such as (1,2) and (3,2), stay
        // separate.
        if (!merged.empty() && m.first < merged.back().first + merged.back().second) {
            const int end = std::max(merged.back().first + merged.back().second, m.first + m.second);
            merged.back().second = end - merged.back().first;
        } else {
            merged.push_back(m);
        }
    }
    return merged;
}

// A difference in HasData decides before the column is looked at. ADescending negates that part
// too, so items without data then come last.
int KovraSearchCompare(const TZrKovraSearchItem& A, const TZrKovraSearchItem& B, int AColumn, bool ADescending) {
    int r = 0;
    if ((A.Props.HasData != 0) != (B.Props.HasData != 0)) {
        r = A.Props.HasData ? 1 : -1;
    } else {
        switch (AColumn) {
            case 1:
                r = int(A.Props.TimeFrequency) - int(B.Props.TimeFrequency);
                break;
            case 2:
                r = KovraFieldText(A.Props._Unit).compare(KovraFieldText(B.Props._Unit));
                break;
            case 3:
                r = KovraFieldText(A.Props.Source).compare(KovraFieldText(B.Props.Source));
                break;
            default:
                r = KovraFieldText(A.Props.Description).compare(KovraFieldText(B.Props.Description));
                break;
        }
    }
    return ADescending ? -r : r;
}

void TZrKovraSearchThread::Execute() {
    FCount = 0;
    if (SearchText.empty())
        return;
    try {
        const std::string body = KovraSearchBody(SearchText, DBId, Source, SearchOption, Language);
        std::string answer;
        if (!Client)
            throw Exception("no HTTP client");
        Client->Post(Url, body, answer);
        // Stop sets IsExitting before it cuts the transfer, so an answer that Post returns after
        // that is not decoded.
        if (!IsExitting)
            HandleResponseStream(answer);
    } catch (const std::exception& e) {
        log(core::format::Format("KovraTreeItemSearchHandler2 failure, Exception : %s", {std::string(e.what())}));
    }
}

void TZrKovraSearchThread::Stop() {
    IsExitting = true;
    std::lock_guard lock(FClientLock);
    if (Client)
        Client->Stop();
}

void TZrKovraSearchThread::ReleaseClient() {
    // Declared before the lock, gone is destroyed after the lock is released, so the client's
    // destructor runs outside FClientLock and does not hold up Stop.
    std::unique_ptr<core::TZrHTTPClientWrapper> gone;
    std::lock_guard lock(FClientLock);
    gone = std::move(Client);
}

void TZrKovraSearchThread::DecodeProps(TKovraLeReader& AReader) {
    // The item is read in full before the kick test, so a dropped one still moves the reader on to
    // the next.
    const TZrKovraSearchItem item = DecodeKovraSearchItem(AReader);
    if (FKickTokens.empty() && !KickText.empty())
        FKickTokens = KovraSearchTokens(KickText);
    TKovraSearchFilter kick;
    kick.KickTokens = FKickTokens;
    kick.CaseSensitive = SearchOption.IsCaseSensitive != 0;
    kick.WholeWords = SearchOption.IsWholeWord != 0;
    if (kick.IsKicked(item))
        return;
    FItems.push_back(item);
    FCount = static_cast<int>(FItems.size());
}

void TZrKovraSearchThread::ApplyProps() {
    if (OnApply)
        OnApply(std::move(FItems));
    // A moved-from vector has no promised content; clear makes it empty and also discards the
    // items when OnApply is unset. FCount keeps its value.
    FItems.clear();
}

std::string KovraNoteUrl(std::string_view AServerAddress, std::int64_t ANodeId, int ALanguage) {
    return core::url::UrlOnAddress(AServerAddress, std::string(kKovraNotePath) + "?id=" + std::to_string(ANodeId) +
                                                       (ALanguage == 2052 ? "&lan=c" : "&lan=e"));
}

std::string DecodeKovraNoteAnswer(std::string_view AEntry) {
    TKovraLeReader reader(AEntry);
    const std::int32_t length = reader.I32();
    if (length < 1)
        return {};
    std::string_view bytes = reader.Bytes(static_cast<std::size_t>(length));
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
        bytes = bytes.substr(0, zero);
    return platform::text::cp936ToUtf8(bytes);
}

}  // namespace kovra
