/*
 * Sends one broker command and reduces the outcome to a result code, on a detached thread that
 * answers through a callback. Start fills a thread object and launches Execute, which calls the
 * client's Post; that goes through the HTTP helper to the pool and then into Decode. A failed post
 * or decode is logged and becomes a code at the client, while an exception that still reaches
 * Execute is delivered as a failed result. Exit and reload requests are atomic flags that take
 * effect between steps, so a post under way is never interrupted.
 */
#include "export/datacube/uZrPelmoDataServiceClient.h"

#include <thread>

#include "core/contracts/ICommPool.h"
#include "core/contracts/ZrExceptions.h"
#include "core/url/ServerAddress.h"
#include "screener/broker/PelmoRequest.h"

namespace datacube {

using screener::broker::TPelmoResponse;

// Blanks alone are replaced: "/A B" becomes "/A%20B". A "%" passes through, so a path that is
// already escaped is not escaped twice.
std::string E2RequestAction(std::string_view AUrl) {
    std::string path = core::url::GetURLPath(AUrl);
    std::string out;
    for (char c : path) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void TZrHTTPClientHelper::Post(IZrCommPool* APool, std::string_view AUrl, const std::string& ABody,
                               std::string& AResponse) {
    // The null pool and the refused status are thrown inside the try so that they get the same
    // prefix as an exception from the pool itself.
    try {
        if (!APool)
            throw Exception("no communication pool");
        TZrDataReq req;
        req.FReqID = "Misc";
        req.FServerAlias = kPelmoServerAlias;
        req.FDataType = dtSnapshot;
        req.FIsPost = true;
        req.FPostStream = ABody;
        req.FAction = E2RequestAction(AUrl);
        req.FCompressed = false;
        req.FEncrypted = false;
        // Starts as success, so a pool that leaves the status alone counts as having succeeded.
        TZrResponseStatus status = rsSuccess;
        APool->HTTPPost(&req, {}, status, AResponse, nullptr);
        if (status != rsSuccess)
            throw Exception("the data broker answered with status " + std::to_string(static_cast<int>(status)));
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Message") + e.what());
    }
}

void TZrPelmoDataServiceClient::SendMessage(const std::string& AText) {
    if (OnSendMessage)
        OnSendMessage("ID:" + FID + " " + AText);
}

int TZrPelmoDataServiceClient::Post(IZrCommPool* APool, const std::string& AUrl, const std::string& ACommand,
                                    std::int64_t AID, bool AIsAutoDecode) {
    FID = std::to_string(AID);
    const std::string request = screener::broker::PelmoRequestBody(ACommand);
    try {
        // Both are renewed before posting so that a failed post cannot expose the previous answer.
        // The response object then exists even after a failure, so callers go by the code and the
        // Report, not by the pointer alone.
        FResponseStream.clear();
        FResponse = std::make_unique<TPelmoResponse>();
        SendMessage("Post Data . Command " + ACommand + ";LRequestStream.Size=" + std::to_string(request.size()));
        TZrHTTPClientHelper::Post(APool, AUrl, request, FResponseStream);
        SendMessage("Response Data . Command " + ACommand + ";LRequestStream.Size=" + std::to_string(request.size()) +
                    ";FResponseStream.Size=" + std::to_string(FResponseStream.size()));
    } catch (const std::exception& e) {
        SendMessage(std::string("Post Data Error:") + e.what() +
                    ";FResponseStream.Size=" + std::to_string(FResponseStream.size()));
        return kPelmoPostError;
    }
    // Tested after the pool returns, so a post that failed answers kPelmoPostError even when an
    // exit was requested.
    if (IsExitting) {
        SendMessage("Post Data Cancel :Command " + ACommand);
        return kPelmoCancelled;
    }
    return AIsAutoDecode ? Decode() : kPelmoOk;
}

// The checks run from the outside in, each relying on the one before: bytes, parsed answer,
// broker's verdict, report, row count. The report is dereferenced only once it is known to exist.
int TZrPelmoDataServiceClient::Decode() {
    if (FResponseStream.empty()) {
        SendMessage("Request Data : Return zero AStream Size");
        return kPelmoEmptyAnswer;
    }
    try {
        FResponse->Deserialize(FResponseStream);
    } catch (const std::exception& e) {
        SendMessage(std::string("Request Data : Decode Error.") + e.what());
        return kPelmoDecodeError;
    }
    if (!FResponse->ResponseHeader.IsSuccess) {
        SendMessage("Request Data Error:" + FResponse->Information);
        return kPelmoBrokerError;
    }
    if (!FResponse->Report) {
        SendMessage("Request Data Error: A Empry Report");
        return kPelmoNoReport;
    }
    // The limit is inclusive: 165535 rows pass, 165536 answer kPelmoTooLarge.
    if (FResponse->Report->RecCount() > kPelmoMaxRows) {
        SendMessage("Response data is too large.");
        return kPelmoTooLarge;
    }
    return kPelmoOk;
}

std::shared_ptr<TZrPelmoDataServiceThread> TZrPelmoDataServiceThread::Start(
    ZrPtr<IZrCommPool> APool, std::string AUrl, std::string ACommand,
    std::function<void(const std::string&)> AOnSendMessage, TDeliver ADeliver) {
    if (AUrl.empty() || ACommand.empty())
        return nullptr;
    static std::atomic<std::int64_t> ids{0};
    // Plain new because the constructor is private and make_shared could not reach it. All fields
    // are set before the thread starts, so Execute reads them without a lock.
    std::shared_ptr<TZrPelmoDataServiceThread> t(new TZrPelmoDataServiceThread);
    t->FPool = std::move(APool);
    t->FUrl = std::move(AUrl);
    t->FCommand = std::move(ACommand);
    t->FOnSendMessage = std::move(AOnSendMessage);
    t->FDeliver = std::move(ADeliver);
    t->FID = ++ids;
    // A raw pointer, since the client is a member of the same object; a shared one would make the
    // object own itself and never be freed.
    t->FClient.OnSendMessage = [raw = t.get()](const std::string& AText) { raw->Forward(AText); };
    // The thread holds its own reference and ends by itself; nothing waits
    // for it, so the main thread never blocks on the server.
    std::thread([t] { t->Execute(); }).detach();
    return t;
}

// Two flags because each side reads its own: Execute skips delivery by the first, the client's
// Post answers kPelmoCancelled by the second.
void TZrPelmoDataServiceThread::SetExitting() {
    FExitting = true;
    FClient.IsExitting = true;
}

void TZrPelmoDataServiceThread::Forward(const std::string& AText) {
    if (FOnSendMessage)
        FOnSendMessage("[TZrPelmoDataServiceThread]: Msg:" + AText + ";FRequestURL:" + FUrl +
                       ";FRequestCommand:" + FCommand);
}

void TZrPelmoDataServiceThread::Execute() {
    try {
        for (;;) {
            // Cleared before the post, not after it, so that a SetReload made during the post is
            // still seen below. One such request gives two posts and a single delivery.
            FReload = false;
            FPostData = false;
            if (FExitting)
                return;
            ++FPosts;
            TResult result;
            result.ReturnCode = FClient.Post(FPool.get(), FUrl, FCommand, FID, true);
            if (FReload)
                continue;
            FPostData = true;
            if (!FExitting && FDeliver) {
                result.Response = FClient.TakeResponse();
                FDeliver(shared_from_this(), std::move(result));
            }
            return;
        }
    } catch (const std::exception& e) {
        if (FDeliver && !FExitting) {
            TResult failed;
            failed.Failed = true;
            failed.FailText = e.what();
            FDeliver(shared_from_this(), std::move(failed));
        }
        if (FOnSendMessage)
            FOnSendMessage(std::string("PostErrorMsg:") + e.what());
    }
}

}  // namespace datacube
