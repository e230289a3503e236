#include "quotes/addin/personal/HKNewsList.h"

#include <cstring>

#include "core/des/uZrEncrypt.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Text.h"

namespace quotes::addin::personal {
namespace {

std::vector<std::string> split(std::string_view AText, char ASep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = AText.find(ASep, start);
        parts.emplace_back(AText.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

bool fail(std::string* AWhy, const char* AText) {
    if (AWhy)
        *AWhy = AText;
    return false;
}

}  // namespace

std::optional<std::vector<THKNewsRow>> ReadHKNewsAnswer(std::string_view AAnswer, bool AIsSecurity, int ARowsBefore,
                                                        std::string* AWhy) {
    if (AAnswer.size() <= 9)
        return fail(AWhy, "the answer is too short"), std::nullopt;
    const std::int32_t at = core::TZrFunctions::FindMSPosition(AAnswer);
    if (at <= 0 || AAnswer.size() - static_cast<std::size_t>(at) < 4)
        return fail(AWhy, "the answer has no message"), std::nullopt;
    std::int32_t n = 0;
    std::memcpy(&n, AAnswer.data() + at, 4);  // little-endian, as every marked answer
    const std::size_t rest = AAnswer.size() - static_cast<std::size_t>(at) - 4;
    if (n < 0 || static_cast<std::size_t>(n) > rest)
        return fail(AWhy, "the message length runs past the answer"), std::nullopt;
    const std::string text =
        platform::text::cp936ToUtf8(AAnswer.substr(static_cast<std::size_t>(at) + 4, static_cast<std::size_t>(n)));

    std::string flag, reports;
    const std::vector<std::string> pairs = split(text, '&');
    for (const std::string& pair : pairs) {
        const std::size_t eq = pair.find('=');
        const std::string name = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        if (name == "flag")
            flag = value;
        else if (name == "reports")
            reports = value;
    }
    if (flag != "1")
        return fail(AWhy, "the answer's flag is not 1"), std::nullopt;
    if (pairs.size() != (AIsSecurity ? 2u : 4u))
        return fail(AWhy, "the answer has the wrong number of pairs"), std::nullopt;

    std::vector<THKNewsRow> rows;
    const std::vector<std::string> items = split(reports, ';');
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::vector<std::string> parts = split(items[i], '|');
        if (parts.size() <= 2)
            continue;
        THKNewsRow row;
        try {
            row.Url = core::TZrEncrypt::HTTPDecode(parts[0]);
        } catch (const std::exception&) {
            continue;  // an address that does not decode opens nothing
        }
        row.Number = std::to_string(ARowsBefore + static_cast<int>(i) + 1);
        row.Date = parts[2];
        row.Title = parts[1];
        rows.push_back(std::move(row));
    }
    return rows;
}

TZrHKNewsList::TZrHKNewsList(ZrPtr<core::IComm> AComm, const core::TURLMgr* AUrls, const std::string& AHostAddress)
    : FHasComm(AComm), FLoader(std::make_unique<core::TZrHttpDownLoader>(std::move(AComm))), FUrls(AUrls) {
    if (!AHostAddress.empty())
        core::TZrFunctions::SplitServerPort(AHostAddress, FHost, FPort);
    FLoader->OnDownLoaderEndEvent = [this](bool AOk, const std::string& ABody, const std::string& AError,
                                           std::uint32_t AToken) { Answered(AOk, ABody, AError, AToken); };
}

TZrHKNewsList::~TZrHKNewsList() = default;

platform::MsgTarget& TZrHKNewsList::Window() { return FLoader->Window(); }

bool TZrHKNewsList::Pending() const { return FLoader->HasOutstandingRequest(); }

void TZrHKNewsList::Start(bool AIsSecurity, const std::string& ACode) {
    FIsSecurity = AIsSecurity;
    FCode = ACode;
    FPageNumber = 1;
    FRowCountPrior = 0;
    Fetch();
}

bool TZrHKNewsList::FirstPage() {
    if (FIsSecurity || FPageNumber == 1)
        return false;
    FPageNumber = 1;
    FRowCountPrior = 0;
    Fetch();
    return true;
}

bool TZrHKNewsList::PriorPage() {
    if (FIsSecurity || FPageNumber <= 1)
        return false;
    --FPageNumber;
    FRowCountPrior -= kHKNewsPageSize;
    Fetch();
    return true;
}

bool TZrHKNewsList::NextPage() {
    if (FIsSecurity)
        return false;
    ++FPageNumber;
    FRowCountPrior += kHKNewsPageSize;
    Fetch();
    return true;
}

void TZrHKNewsList::Fetch() {
    ZrPtr<core::IURLItem> item;
    if (FUrls)
        item = FUrls->GetTheUrlItem(FIsSecurity ? "HKNewsSingle" : "HKNewsAll");
    std::string why;
    if (!FHasComm)
        why = "no communication object";
    else if (!item)
        why = "no address template for the list";
    else if (FHost.empty())
        why = "no server for the alias hkreport";
    if (!why.empty()) {
        FLoader->Abort();
        ++FToken;  // whatever is still on its way is void now
        Answered(false, {}, why, FToken);
        return;
    }
    if (FIsSecurity)
        item->setValues({"0", FCode});
    else
        item->setValues({"1", std::to_string(kHKNewsPageSize), std::to_string(FPageNumber)});
    FLoader->SetParams(FHost, FPort, item->GetTheUrl(), {});
    FTokenRowsBefore = FRowCountPrior;
    FLoader->FireRequest(++FToken);
}

void TZrHKNewsList::Answered(bool AOk, const std::string& ABody, const std::string& AError, std::uint32_t AToken) {
    if (AToken != FToken)
        return;  // an answer to a request a newer one replaced
    std::string why = AOk ? std::string() : (AError.empty() ? std::string("the request failed") : AError);
    if (AOk) {
        if (auto rows = ReadHKNewsAnswer(ABody, FIsSecurity, FTokenRowsBefore, &why))
            FRows = std::move(*rows);
    }
    if (FRows.empty())
        FRows.push_back({"", "", kHKNewsNoReports, ""});
    if (OnChanged)
        OnChanged(why);
}

}  // namespace quotes::addin::personal
