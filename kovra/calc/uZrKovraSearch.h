#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/core/ZrKovraPropsRequest.h"

class IZrContext;

namespace core {
class TZrHTTPClientWrapper;
}

// The indicator search of the catalogues: the words, options and databases
// posted to the tree server, its answer of matching indicators and tables,
// the local narrowing of a result (search within results), the matched
// pieces of a description and the sort of the result list. Texts of the
// words and items are code page 936 bytes, as the server and the catalogue
// keep them. Qt-free.
namespace kovra {

#pragma pack(push, 1)
struct TZrKovraSearchOption {
    std::uint8_t IsCaseSensitive = 0;
    std::uint8_t IsWholeWord = 0;
    std::uint8_t IsIncludeTableName = 1;
    std::uint8_t IsIncludeDesc = 1;
};

struct TZrKovraSearchItem {
    TKovraTreeNodeProps4 Props;
    std::int32_t NodeId;
    std::int32_t DBId;  // -1: a user indicator
    std::int32_t Language;
    std::int32_t ParentId;
    std::uint8_t IsFolder;  // 1: a table of the catalogue
};
#pragma pack(pop)
static_assert(sizeof(TZrKovraSearchOption) == 4);
static_assert(sizeof(TZrKovraSearchItem) == 384);

inline constexpr const char* kKovraSearchPath = "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx";
inline constexpr const char* kKovraNotePath = "/KovraTreeServerWeb/KovraItemHelpHandler.aspx";

// Trimmed, ideographic spaces as blanks, in code page 936.
std::string KovraSearchText(std::string_view AUtf8);
// The blank-separated tokens of a prepared text (empty ones dropped).
std::vector<std::string> KovraSearchTokens(std::string_view ACp936);
// The indexes joined by "," ("0,2"); empty for none.
std::string KovraSearchDatabaseList(const std::vector<int>& ADatabases);

// The request body: 1, the three texts (length and bytes up to a first
// zero), the option bytes, the interface language.
std::string KovraSearchBody(std::string_view AText, std::string_view ADBList, std::string_view ASource,
                            const TZrKovraSearchOption& AOption, std::int32_t ALanguage);

// One item of the answer; texts longer than their fields are cut.
TZrKovraSearchItem DecodeKovraSearchItem(TKovraLeReader& AReader);

// What a cached item must meet when the result is narrowed locally.
struct TKovraSearchFilter {
    std::vector<std::string> Tokens, KickTokens;
    std::string Source;
    bool CaseSensitive = false, WholeWords = false;
    bool IncludeTables = true, IncludeSeries = true;

    bool IsKicked(const TZrKovraSearchItem& AItem) const;
    bool Matches(const TZrKovraSearchItem& AItem) const;
};

// The description's pieces that the tokens match: (0-based byte offset,
// length), ascending by offset; every occurrence of every token.
std::vector<std::pair<int, int>> KovraSearchMatches(std::string_view ADescription,
                                                    const std::vector<std::string>& ATokens, bool ACaseSensitive,
                                                    bool AWholeWords);

// The result list's order for a header column (0 description, 1 frequency,
// 2 unit, 3 source): items without data first; <0, 0, >0.
int KovraSearchCompare(const TZrKovraSearchItem& A, const TZrKovraSearchItem& B, int AColumn, bool ADescending);

// The text of a fixed field (up to its first zero).
template <std::size_t N>
std::string_view KovraFieldText(const char (&AField)[N]) {
    std::size_t n = 0;
    while (n < N && AField[n] != 0)
        ++n;
    return {AField, n};
}

// One search on the tree server, on a worker thread of its own. The answer
// goes to OnApply on the main thread with the items that no eliminate token
// drops; a search whose generation is no longer the owner's current one
// delivers nothing.
class TZrKovraSearchThread final : public TZrKovraPropsRequestThread {
public:
    std::string SearchText, KickText, Source, DBId;  // code page 936
    TZrKovraSearchOption SearchOption;
    std::int32_t Language = 2052;
    std::string Url;  // the full address of the search handler
    std::unique_ptr<core::TZrHTTPClientWrapper> Client;
    // Main thread: the kept items.
    std::function<void(std::vector<TZrKovraSearchItem>)> OnApply;
    int Count() const { return FCount; }

    // Worker thread: posts and decodes; failures are logged.
    void Execute();
    // Any thread: cuts the transfer and drops the answer.
    void Stop();
    // The worker, once Execute returned: frees the client.
    void ReleaseClient();

protected:
    void DecodeProps(TKovraLeReader& AReader) override;
    void ApplyProps() override;

private:
    std::vector<std::string> FKickTokens;
    std::vector<TZrKovraSearchItem> FItems;
    std::atomic<int> FCount{0};
    std::mutex FClientLock;  // Stop and ReleaseClient may meet
};

// The note request's address: the handler, "?id=", the id, "&lan=c" or "&lan=e".
std::string KovraNoteUrl(std::string_view AServerAddress, std::int64_t ANodeId, int ALanguage);
// The note of an unzipped answer: a 32-bit length and that many bytes (a
// length below 1 gives none), cut at a first zero, as UTF-8.
std::string DecodeKovraNoteAnswer(std::string_view AEntry);

}  // namespace kovra
