#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrWeakHandle.h"

enum TZrDataType : std::uint8_t { dtSnapshot, dtReal, dtDelayed };

enum TZrResponseStatus : std::uint8_t {
    rsSuccess,
    rsLineBusy,
    rsCancel,
    rsForbidden,
    rsNotFound,
    rsFailed,
    rsTimeout,
    rsServerError,
};

// One request for data from a web server. The member defaults are those a
// new request gets.
struct TZrDataReq {
    std::string FReqID;        // caller's tag telling its answers apart
    std::string FServerAlias;  // alias, or host and port joined by ':'
    std::string FMid;
    std::string FZelmCode;
    TZrDataType FDataType = dtSnapshot;
    std::int32_t FRequestInterval = -1;
    std::int32_t FDelayInterval = 0;
    std::string FAction;  // path and query
    bool FIsPost = false;
    std::string FPostData;    // body when the post stream is empty
    std::string FPostStream;  // body bytes; take precedence over FPostData
    std::string FLocalFile;
    bool FCompressed = true;
    bool FEncrypted = false;
    // A caller's flag, read while a blocking transfer runs: set from another
    // thread, it stops the transfer (a communication object that cannot stop
    // one lets it run to its end). Not owned; outlives the call.
    const std::atomic<bool>* FAbort = nullptr;
};
using PZrDataReq = TZrDataReq*;

inline std::unique_ptr<TZrDataReq> NewDataReq() { return std::make_unique<TZrDataReq>(); }

// The body of a POST: the post stream when it has content, else the post text.
inline const std::string& DataReqBody(const TZrDataReq& r) {
    return r.FPostStream.empty() ? r.FPostData : r.FPostStream;
}

// A subscriber carries the weak handle the publisher keeps of it: one that is
// destroyed while subscribed is dropped, never called.
class ZR_INTERFACE IZrSubscriber : public virtual IZrUnknown, public virtual core::WeakTarget {
public:
    // Called on the main thread; AData is valid during the call only.
    virtual void DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) = 0;
};

// The in-process broker of data requests. SubscribeData takes the record over;
// UnSubscribeData finds the item by the request's key (server alias, action
// and post data), so the caller may pass any record with those fields.
class ZR_INTERFACE IZrPublisher : public virtual IZrUnknown {
public:
    virtual void SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber) = 0;
    virtual void SubscribeData(std::unique_ptr<TZrDataReq> ARequestItem, IZrSubscriber* ASubscriber,
                               bool& AIsSuccess) = 0;
    virtual void UnSubscribeData(const TZrDataReq& ARequestItem, IZrSubscriber* ASubscriber) = 0;
    virtual void UnSubscribeData(IZrSubscriber* ASubscriber) = 0;
};
