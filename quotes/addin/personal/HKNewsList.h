#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"

// The Hong Kong institution-views list: the request of one page (all Hong
// Kong stocks, 20 a page) or of one security's reports, and the reading of
// the server's answer into grid rows. Qt-free; the list lives on the thread
// that pumps its downloader's window (the GUI thread in the program).
namespace core {
class IComm;
class TURLMgr;
class TZrHttpDownLoader;
}  // namespace core
namespace platform {
class MsgTarget;
}

namespace quotes::addin::personal {

inline constexpr int kHKNewsPageSize = 20;
// The grid's only row when there are no reports.
inline constexpr const char* kHKNewsNoReports = "该股暂无研报";

struct THKNewsRow {
    std::string Number;  // 1-based, counting the rows of earlier pages
    std::string Date;
    std::string Title;
    std::string Url;  // the report's address, decoded
    friend bool operator==(const THKNewsRow&, const THKNewsRow&) = default;
};

// The rows of an answer: a marked answer (the marker, a 32-bit length n,
// n bytes of code page 936 text) whose text holds "&"-joined name=value
// pairs, "flag" being "1" and the pairs 4 for all stocks, 2 for one
// security. nullopt when the answer is too short or fails any of that
// (AWhy says which). Reports come from "reports": ";" between reports, "|"
// between address, title and date; a report with fewer parts, or whose
// address does not decode, is skipped.
std::optional<std::vector<THKNewsRow>> ReadHKNewsAnswer(std::string_view AAnswer, bool AIsSecurity, int ARowsBefore,
                                                        std::string* AWhy = nullptr);

class TZrHKNewsList {
public:
    // Called with the new rows (placeholder included) after an answer, or
    // with the unchanged rows after a failure; AWhy empty on success.
    using TOnChanged = std::function<void(const std::string& AWhy)>;

    // AHostAddress: the server of alias "hkreport" ("http://host[:port]").
    TZrHKNewsList(ZrPtr<core::IComm> AComm, const core::TURLMgr* AUrls, const std::string& AHostAddress);
    ~TZrHKNewsList();
    TZrHKNewsList(const TZrHKNewsList&) = delete;
    TZrHKNewsList& operator=(const TZrHKNewsList&) = delete;

    // Page 1 of all stocks, or the reports of ACode.
    void Start(bool AIsSecurity, const std::string& ACode);
    // Paging of the list of all stocks; each refetches (a newer request
    // voids an older one still running). False when nothing changes.
    bool FirstPage();
    bool PriorPage();
    bool NextPage();

    int PageNumber() const { return FPageNumber; }
    int RowCountPrior() const { return FRowCountPrior; }
    bool IsSecurity() const { return FIsSecurity; }
    const std::string& Host() const { return FHost; }
    std::int32_t Port() const { return FPort; }
    // The grid: the rows of the last good answer, or the placeholder row.
    const std::vector<THKNewsRow>& Rows() const { return FRows; }
    bool Pending() const;

    TOnChanged OnChanged;
    // The downloader's window: the owner pumps it or hands it a host loop.
    platform::MsgTarget& Window();

private:
    void Fetch();
    void Answered(bool AOk, const std::string& ABody, const std::string& AError, std::uint32_t AToken);

    bool FHasComm;
    std::unique_ptr<core::TZrHttpDownLoader> FLoader;
    const core::TURLMgr* FUrls;
    std::string FHost;
    std::int32_t FPort = 80;
    bool FIsSecurity = false;
    std::string FCode;
    int FPageNumber = 1;
    int FRowCountPrior = 0;
    std::vector<THKNewsRow> FRows;
    // The request fired last and the row count its numbers start after.
    std::uint32_t FToken = 0;
    int FTokenRowsBefore = 0;
};

}  // namespace quotes::addin::personal
