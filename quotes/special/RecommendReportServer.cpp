/*
 * Fetches the recommended-stock list over HTTP and publishes it to the recommended-stock manager
 * and the list widget. SendRequest starts a job with a heap context, ReplyHandler parses the body
 * on the worker and posts an owned reply, and ApplyReply uses it on the main thread. A sequence
 * number ties each reply to the request that caused it, and a weak handle lets replies outlive the
 * server. InitInstance must have succeeded before a ranking restart, since it supplies host, port,
 * paths and handle.
 */
#include "quotes/special/RecommendReportServer.h"

#include "core/contracts/ZrExceptions.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Base64.h"
#include "platform/text/Text.h"
#include "quotedata/uZrRecommendStock.h"
#include "widgets/report/UGPReport.h"

#include <pugixml.hpp>

namespace quotes::special {

using platform::text::asciiLower;
using platform::text::asciiUpper;

namespace {

constexpr const char* kRecommendReportServerLogName = "RecommandConfig";

}  // namespace

bool ParseRecommendReply(const std::string& ABody, std::vector<TRecommendEntry>& AEntries, std::string& ADecoded,
                         std::string& AError) {
    // Entries are emptied on every path, but ADecoded is written only after Base64 succeeds. Text
    // that then fails as XML is therefore still available to the caller for logging.
    AEntries.clear();
    const std::optional<std::string> bytes = platform::text::base64DecodeStrict(ABody);
    if (!bytes) {
        AError = "the reply is not Base64";
        return false;
    }
    ADecoded = platform::text::cp936ToUtf8(*bytes);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(ADecoded.data(), ADecoded.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed || !doc.document_element()) {
        AError = std::string("the reply is not XML: ") + parsed.description();
        return false;
    }
    for (pugi::xml_node child : doc.document_element().children()) {
        if (child.type() != pugi::node_element || asciiLower(child.name()) != "stockitem")
            continue;
        TRecommendEntry e;
        // A missing child yields an empty string in pugixml, so absent elements need no test of
        // their own.
        e.ZelmCode = child.child("ZelmCode").child_value();
        if (e.ZelmCode.empty())
            continue;
        e.RecommendURL = child.child("RecommendStock").child_value();
        e.CustomerList = child.child("CustomerList").child_value();
        AEntries.push_back(std::move(e));
    }
    return true;
}

// The weak handle replies are addressed to; the server withdraws it first.
struct TZrRecommendReportServer::TReceiver {
    // Valid for as long as the receiver exists, because the server's destructor drops the receiver
    // before anything else.
    TZrRecommendReportServer* Server;
};

// What the worker hands to the main thread (owned).
struct TZrRecommendReportServer::TReply {
    std::uint64_t Sequence = 0;
    bool Parsed = false;
    std::vector<TRecommendEntry> Entries;
    std::string Decoded;
    std::string Error;
};

namespace {

// The job's context: freed by the reply handler, whatever happened.
struct TRequestContext {
    // Typed as void because TReceiver is a private nested type that this struct cannot name;
    // ReplyHandler casts it back.
    std::weak_ptr<void> Receiver;
    std::function<void(std::function<void()>)> Post;
    std::uint64_t Sequence = 0;
};

}  // namespace

TZrRecommendReportServer::~TZrRecommendReportServer() {
    m_receiver.reset();
    // An id of 0 means that no request is outstanding.
    if (m_dwRequestID != 0 && FSpecial.Comm)
        FSpecial.Comm->Abort(m_dwRequestID);
    m_timeRequestData.reset();
}

void TZrRecommendReportServer::InitInstance(const TReportServices& AServices) {
    TZrOrvaneReportServer::InitInstance(AServices);
    // The receiver must exist before the first SendRequest, which copies a weak handle to it into
    // the context.
    m_receiver = std::make_shared<TReceiver>(TReceiver{this});
    m_dwRequestID = 0;
    m_timeRequestData = std::make_unique<TSpecialTimer>(FServices.StartTimer, kRefreshMs, [this] { SendRequest(); });
    std::string address;
    try {
        // A missing lookup callback and a failing lookup end in the same exception below; the
        // inner message is dropped.
        if (!FSpecial.ServerAddress)
            throw Exception("no server list");
        address = FSpecial.ServerAddress(kServerAlias);
    } catch (const std::exception&) {
        throw Exception("找不到荐股页面服务器!");
    }
    core::TZrFunctions::SplitServerPort(address, m_Host, m_Port);
    if (FSpecial.UrlMgr) {
        if (ZrPtr<core::IURLItem> item = FSpecial.UrlMgr->GetTheUrlItem("OEMPlovan_JJYW"))
            m_serverURL = item->GetTheUrl();
        if (ZrPtr<core::IURLItem> item = FSpecial.UrlMgr->GetTheUrlItem("OEMPlovan_JJYWKHGZ"))
            m_CustomAttentionURL = item->GetTheUrl();
    }
}

void TZrRecommendReportServer::RestartRank() {
    TZrOrvaneReportServer::RestartRank();
    // The base restart decides the status, and a request goes out only if the ranking is open
    // afterwards.
    if (FRankStatus != reports::rsOpen)
        return;
    SendRequest();
    if (m_timeRequestData)
        m_timeRequestData->SetEnabled(true);
}

void TZrRecommendReportServer::SendRequest() {
    if (!FSpecial.Comm)
        return;
    // At most one request is kept: a new one aborts its predecessor, whether the timer or a
    // ranking restart triggered it.
    if (m_dwRequestID != 0) {
        FSpecial.Comm->Abort(m_dwRequestID);
        m_dwRequestID = 0;
    }
    const std::string path = FServices.UserRole ? m_serverURL + FServices.UserRole() : std::string();
    // Ownership passes to the job as a raw pointer, which ReplyHandler takes back. The context
    // carries copies of the handle, the poster and the new sequence number, so the worker needs no
    // member of the server.
    auto* context = new TRequestContext{std::weak_ptr<void>(m_receiver), FSpecial.PostToMain, ++m_nSequence};
    m_dwRequestID =
        FSpecial.Comm->ExecuteByGetAsync(m_Host, m_Port, path, kTimeoutSeconds, context, &ReplyHandler, {}, {}, false);
}

// Worker thread: parse here, touch nothing of the server.
void TZrRecommendReportServer::ReplyHandler(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                                            const std::string&, const std::string&) {
    // Taken over before any check, so the early returns below free the context too.
    std::unique_ptr<TRequestContext> context(static_cast<TRequestContext*>(pUserData));
    // A failed transfer posts nothing, so the previous list stays and m_dwRequestID keeps its
    // value until the next SendRequest aborts and clears it.
    if (!context || !bRet || !context->Post)
        return;
    auto reply = std::make_shared<TReply>();
    reply->Sequence = context->Sequence;
    // An exception must not leave the worker callback; it travels as an error text with Parsed
    // still false, and ApplyReply logs it.
    try {
        reply->Parsed =
            ParseRecommendReply(ocStream ? *ocStream : std::string(), reply->Entries, reply->Decoded, reply->Error);
    } catch (const std::exception& e) {
        reply->Error = e.what();
    }
    std::weak_ptr<void> weak = context->Receiver;
    context->Post([weak, reply] {
        // The handle is locked only when the posted function runs, so a server destroyed in
        // between is simply not called.
        if (auto receiver = std::static_pointer_cast<TReceiver>(weak.lock()))
            receiver->Server->ApplyReply(*reply);
    });
}

// If request 7 was replaced by request 8, a late reply 7 differs from m_nSequence and returns
// before m_dwRequestID is cleared, so the id of request 8 survives.
void TZrRecommendReportServer::ApplyReply(TReply& AReply) {
    // A reply of a job replaced since is dropped.
    if (AReply.Sequence != m_nSequence)
        return;
    m_dwRequestID = 0;
    // Logged before the result is examined, so the text of a reply that is not XML is recorded as
    // well.
    if (!AReply.Decoded.empty())
        SpecialLog(FSpecial, kRecommendReportServerLogName, AReply.Decoded);
    if (!AReply.Parsed) {
        // The previous list and the manager's entries stay as they are.
        SpecialLog(FSpecial, kRecommendReportServerLogName, AReply.Error);
        return;
    }
    if (!FOnListUpdate || !FSpecial.RecommendStockMgr)
        return;
    // The manager is refilled before the list callback runs, so cells requested for the new codes
    // find their entries. A valid reply without entries empties both.
    FSpecial.RecommendStockMgr->RemoveAll();
    std::vector<std::string> list;
    for (const TRecommendEntry& e : AReply.Entries) {
        FSpecial.RecommendStockMgr->AddRecommendStock(e.ZelmCode, e.RecommendURL, e.CustomerList);
        list.push_back(e.ZelmCode);
    }
    FOnListUpdate(list);
}

bool TZrRecommendReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                                const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrOrvaneReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (!FSpecial.RecommendStockMgr)
        return false;
    const std::string name = asciiUpper(AFieldInfo.Name);
    if (name != "RECOMMENDSTOCK" && name != "CUSTOMLIST")
        return false;
    ZrPtr<quotedata::IRecommendStock> entry = FSpecial.RecommendStockMgr->GetRecommendStockByCode(AStockCode);
    // For a code the manager does not know, the cell is left as it was passed in but still counts
    // as handled.
    if (entry) {
        const std::string url = name == "RECOMMENDSTOCK" ? entry->GetRecommendURL() : entry->GetCustomListURL();
        AItem.bOwnerDraw = !url.empty();
        AItem.dwTextStyle = url.empty() ? 0 : 5;
        AItem.strText = url;
        AItem.strData.clear();
    }
    return true;
}

reports::TZrReportValue TZrRecommendReportServer::GetDataVale(const std::string&, const std::string& AIndexName,
                                                              std::int32_t, int, int) {
    if (AIndexName != "CUSTOMATTENTION")
        return {};
    std::string value;
    if (FServices.UserRole && FSpecial.ServerAddress) {
        try {
            // The address is looked up afresh on each call, and a failed lookup gives an empty
            // value instead of an exception.
            value = "http://" + FSpecial.ServerAddress(kServerAlias) + m_CustomAttentionURL + FServices.UserRole();
        } catch (const std::exception&) {
            value.clear();
        }
    }
    return value;
}

}  // namespace quotes::special
