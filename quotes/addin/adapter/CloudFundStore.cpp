/*
 * Reads fund net values from a dataset's local table with SQL and asks the server for further
 * dates through the dataset's request object. LocalRange tells which dates are held, Request
 * fetches a span, and a new call of Rows after ADone reads the stored result. The request object
 * is fetched on first use and kept, with its completion handler replaced at each Request.
 */
#include "quotes/addin/adapter/CloudFundStore.h"

#include <limits>

#include "platform/text/Text.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"

namespace quotes::addin {

namespace {

std::optional<std::int32_t> DateOf(const std::string& AText) { return platform::text::parseInt32(AText); }

// NaN keeps the date in the list without passing off an unreadable percent as a real 0.
double PercentOf(const std::string& AText) {
    return platform::text::parseDecimal(AText).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

TCloudFundStore::TCloudFundStore(std::shared_ptr<quotedata::cloud::ICloudDataMgr> AMgr) : FMgr(std::move(AMgr)) {}

TCloudFundStore::~TCloudFundStore() {
    // The request is shared and can outlive the store, so a handler left on it could still run
    // ADone afterwards.
    FThread.check();
    if (m_ICloudDataRequestFFS)
        m_ICloudDataRequestFFS->SetOnCloudDataUpdate(nullptr);
}

std::optional<std::pair<std::int32_t, std::int32_t>> TCloudFundStore::LocalRange() {
    FThread.check();
    std::shared_ptr<quotedata::cloud::ICloudDataItem> item = FMgr ? FMgr->GetCloudDataItem(kFundStoreDataset) : nullptr;
    if (!item)
        return std::nullopt;
    try {
        const std::vector<std::string>& values = item->ExecuteSQL("select max(DATE),min(DATE) from FUNDSTORE");
        if (values.size() != 2)
            return std::nullopt;
        // The query puts the maximum first, while the result pair starts with the minimum: "9" and
        // "3" give (3, 9). An empty table still yields one row, of NULLs, so the parse has to
        // refuse it.
        const std::optional<std::int32_t> max = DateOf(values[0]), min = DateOf(values[1]);
        if (!max || !min)
            return std::nullopt;
        return std::make_pair(*min, *max);
    } catch (const std::exception&) {
        // An unreadable table asks the server for the whole view.
        return std::nullopt;
    }
}

void TCloudFundStore::Request(const std::string& AStart, const std::string& AEnd, std::function<void()> ADone) {
    FThread.check();
    if (!m_ICloudDataRequestFFS && FMgr)
        m_ICloudDataRequestFFS = FMgr->GetCloudDataRequest(kFundStoreDataset);
    if (!m_ICloudDataRequestFFS)
        return;
    // Set before the request is fired, so that an early answer finds its handler.
    m_ICloudDataRequestFFS->SetOnCloudDataUpdate(
        [done = std::move(ADone)](bool ARet, std::uint32_t, const std::string&) {
            if (ARet && done)
                done();
        });
    std::shared_ptr<quotedata::cloud::IRequestItem> item = m_ICloudDataRequestFFS->GetRequestItem();
    if (!item)
        return;
    item->SetRequestParam("startDate", AStart);
    item->SetRequestParam("endDate", AEnd);
    item->FireRequest(0);
}

std::vector<std::pair<std::int32_t, double>> TCloudFundStore::Rows() {
    FThread.check();
    std::vector<std::pair<std::int32_t, double>> rows;
    std::shared_ptr<quotedata::cloud::ICloudDataItem> item = FMgr ? FMgr->GetCloudDataItem(kFundStoreDataset) : nullptr;
    if (!item)
        return rows;
    const std::vector<std::string>& values = item->ExecuteSQL("select DATE,PERCENT from FUNDSTORE order by DATE ASC");
    // The values come as one flat list of date and percent in turn; an odd one at the end is
    // ignored, so five values give at most two rows. A row whose date does not parse is skipped.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        if (const std::optional<std::int32_t> date = DateOf(values[i]))
            rows.emplace_back(*date, PercentOf(values[i + 1]));
    return rows;
}

}  // namespace quotes::addin
