#pragma once

// TZrRecommendReportServer: the recommended-stock list, fetched from the
// recommendation page server at each ranking restart and every minute. The
// reply is decoded and parsed on the HTTP worker into an owned list that
// travels to the main thread through a weak handle of the server; only
// there are the recommended-stock manager and the list callback touched.

#include "quotes/special/OrvaneReportServer.h"

#include <optional>

namespace quotes::special {

struct TRecommendEntry {
    std::string ZelmCode;
    std::string RecommendURL;
    std::string CustomerList;
};

// A reply body: Base64 of an XML document in code page 936 whose document
// element holds "stockitem" children (name compared in lower case) with
// "ZelmCode", "RecommendStock" and "CustomerList" (exact names); entries
// without a code are skipped. False, with the reason, when the body is not
// Base64 or not XML. ADecoded gets the decoded text.
bool ParseRecommendReply(const std::string& ABody, std::vector<TRecommendEntry>& AEntries, std::string& ADecoded,
                         std::string& AError);

class TZrRecommendReportServer : public TZrOrvaneReportServer {
public:
    static constexpr std::uint32_t kRefreshMs = 60000;
    static constexpr std::int32_t kTimeoutSeconds = 60;
    // The login's server alias of the recommendation page server.
    static constexpr const char* kServerAlias = "RECOMMENDSERVER";

    ~TZrRecommendReportServer() override;
    // Throws Exception "找不到荐股页面服务器!" when the page server's address
    // cannot be had.
    void InitInstance(const TReportServices& AServices) override;
    void RestartRank() override;
    reports::TZrReportValue GetDataVale(const std::string& AStockCode, const std::string& AIndexName,
                                        std::int32_t AIndexId, int ARowIndex, int AColIndex) override;

    // For tests.
    TSpecialTimer* RequestTimer() const { return m_timeRequestData.get(); }
    std::uint32_t RequestId() const { return m_dwRequestID; }
    const std::string& Host() const { return m_Host; }
    std::int32_t Port() const { return m_Port; }

protected:
    bool DealSpecialField(const std::string& AStockCode, int ARowIndex, const TZrReportFieldInfo& AFieldInfo,
                          ::widgets::tagGridItem& AItem) override;

private:
    struct TReceiver;
    struct TReply;
    void SendRequest();
    void ApplyReply(TReply& AReply);
    static void ReplyHandler(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                             const std::string& osErrInfo, const std::string& ovContentInfo);

    std::uint32_t m_dwRequestID = 0;
    std::uint64_t m_nSequence = 0;
    std::unique_ptr<TSpecialTimer> m_timeRequestData;
    std::string m_Host;
    std::int32_t m_Port = 80;
    std::string m_serverURL;
    std::string m_CustomAttentionURL;
    // Last: withdrawn first, so a late reply finds the server gone.
    std::shared_ptr<TReceiver> m_receiver;
};

}  // namespace quotes::special
