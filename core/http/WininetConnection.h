#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/http/CommNotify.h"

// One HTTP request from a filled-in request record, over platform/http: the
// connection (TShortInetConnection) and the request object on top of it
// (THttpComm), which maps the proxy record and turns a failure into a text.
// Certificates are always verified; headers given as the fixed header reach
// only the system's own hosts (THostPolicy). The request's time-out bounds
// each step and the whole exchange alike.
namespace platform::http {
struct Request;
}

namespace core {

class THostPolicy;

enum TProxyServerTypes { pstPreConfig, pstDirect, pstGateway, pstProxy };
enum TWinWrapVerbs { wwvGET, wwvPOST, wwvMPOST };
enum TWinInetErrorCauses {
    wwecNil,
    wwecAttemptConnect,
    wwecOpen,
    wwecConnect,
    wwecOpenRequest,
    wwecExecRequest,
    wwecEndRequest,
    wwecTimeOut,
    wwecUPD,
    wwecStatus,
    wwecContent,
    wwecReadFile,
    wwecWriteFile,
};

// Codes of the failures that carry a system code (the codes callers test).
inline constexpr std::int32_t kErrTimeout = 12002;
inline constexpr std::int32_t kErrNameNotResolved = 12007;
inline constexpr std::int32_t kErrCannotConnect = 12029;
inline constexpr std::int32_t kErrConnectionAborted = 12030;
inline constexpr std::int32_t kErrInvalidCa = 12045;
inline constexpr std::int32_t kErrInvalidServerResponse = 12152;
inline constexpr std::int32_t kErrBadUrl = 12005;

inline constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Win32)";
// The form content-type line as the servers receive it: the last four
// characters are a backslash, "r", a backslash and "n".
inline constexpr const char* kFormContentTypeLine = "Content-Type:application/x-www-form-urlencoded\\r\\n";

using TWhenSized = std::function<void(std::int64_t ATotleSize, std::int64_t ATransedSize)>;

struct TWininetInfo {
    bool UseCustomAgent = false;
    std::string wwiHttpHeader;  // the fixed header: own hosts only
    std::string wwiAgent;
    std::string wwiAttFile;
    std::string wwiAttMem;  // attachment bytes
    std::string wwiAttTarget;
    std::int32_t wwiError = 0;
    TProxyServerTypes wwiProxyServerTypes = pstPreConfig;
    std::string wwiProxyServerName;
    std::int32_t wwiProxyServerPort = 0;
    std::string wwiPostStream;
    std::string wwiScript;
    std::int32_t wwiStatus = 0;
    std::string wwiServerName;
    std::int32_t wwiServerPort = 0;
    std::string wwiUPD[4];  // user, password, proxy user, proxy password
    TWinWrapVerbs wwiVerb = wwvGET;
    std::uint8_t wwiTimeOut = 0;
    bool wwiSecure = false;
    TWinInetErrorCauses wwiCause = wwecNil;
};

struct TProxyInfo {
    std::int32_t FProxyType = 0;  // 0 system, 1 direct, 2 SOCKS, 3 HTTP
    std::string FProxyServer;
    std::int32_t FProxyPort = 0;
    std::string FProxyUserName;
    std::string FProxyUserPass;
};

// The answer cap of the communication object and the clients that take its
// settings: the data of the web services, reports and documents.
inline constexpr std::size_t kDefaultMaxAnswerBytes = std::size_t{64} << 20;

// Settings every connection shares (owned by the communication object).
struct THttpSettings {
    std::shared_ptr<const THostPolicy> hostPolicy;  // null: no own hosts
    std::string caFile;                             // empty: the system's authorities
    // The most bytes of one answer, on the wire and after content decoding.
    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;
};

// Puts the settings on a request: the own-host test of its session headers,
// the authorities to trust and the answer cap.
void ApplyHttpSettings(const THttpSettings& settings, platform::http::Request& request);

// 1..30 seconds: 0 and values above 30 give 30.
std::int32_t EffectiveTimeoutSeconds(std::int32_t t);

class TCustomWininetConnection {
public:
    TCustomWininetConnection();
    virtual ~TCustomWininetConnection();
    TCustomWininetConnection(const TCustomWininetConnection&) = delete;
    TCustomWininetConnection& operator=(const TCustomWininetConnection&) = delete;

    void CleanUp(bool isAll);
    void UseThisPort(std::int32_t APort) { FPort = APort; }
    static std::string FixWinINetError(std::int32_t AError);
    virtual bool Execute(TWininetInfo& AInfo) = 0;

    const std::string& Content() const { return FContent; }
    const std::string& Response() const { return FResponse; }
    // What went wrong in the last Execute, for failures that have no system
    // text (a refused redirect, an answer past its cap); empty otherwise.
    const std::string& FailureDetail() const { return FFailureDetail; }
    bool Abort() const { return FAbort.load() || (Stop && Stop->load()); }
    void SetAbort(bool value) { FAbort = value; }

    // A caller's flag that stops a blocking request from another thread, in
    // place of the own one; null: none.
    const std::atomic<bool>* Stop = nullptr;
    TWhenSized OnDataReadSized;
    CommNotifyHandle hNotify;
    void* pUserData = nullptr;
    THttpSettings Settings;

protected:
    void RecordFailure(TWinInetErrorCauses cause, std::int32_t systemCode);
    void NotifyProgress();

    std::int64_t FSize = 0;
    std::int64_t FTotal = 0;
    std::int32_t FPort = 0;
    std::string FAttBound;
    std::string FContent;
    std::string FProxy;
    std::string FUpReqHead;
    TWininetInfo FInfo;
    std::string FResponse;
    std::string FFailureDetail;
    std::atomic<bool> FAbort{false};
    std::int32_t lastPercent_ = -1;
};

class TShortInetConnection : public TCustomWininetConnection {
public:
    bool Execute(TWininetInfo& AInfo) override;
    // The multipart boundary for a tick count (exposed for tests).
    static std::string Boundary(std::uint32_t tick);
};

class THttpComm {
public:
    THttpComm();
    ~THttpComm();

    std::string ServerName;
    std::int32_t ServerPort = 0;
    TProxyInfo ProxyInfo;
    TWhenSized OnDataReadSized;
    std::string HttpHeader;

    void SetSettings(THttpSettings settings) { FHttpCon->Settings = std::move(settings); }
    void SetNotify(CommNotifyHandle target, void* userData) {
        FHttpCon->hNotify = std::move(target);
        FHttpCon->pUserData = userData;
    }
    bool Abort() const { return FHttpCon->Abort(); }
    // Stops a running request from another thread.
    void SetAbort(bool value) { FHttpCon->SetAbort(value); }
    void Term() { FHttpCon->SetAbort(true); }
    // The caller's stop flag for the requests that follow (null: none).
    void SetStop(const std::atomic<bool>* AStop) { FHttpCon->Stop = AStop; }

    // Appends the answer body to ocStream; the content type goes to
    // ovContentInfo. On failure osErrInfo holds the reason.
    bool HttpGet(const std::string& isUrl, std::int32_t iiTimeout, std::string& ocStream, std::string& osErrInfo,
                 std::string& ovContentInfo, bool ASecure);
    bool HttpPost(const std::string& isUrl, const std::string& AStream, std::int32_t iiTimeout, std::string& ocStream,
                  std::string& osErrInfo, std::string& ovContentInfo, bool ASecure);

    // The record of the last request (status, error, cause).
    const TWininetInfo& LastInfo() const { return lastInfo_; }

private:
    bool Run(TWininetInfo& info, std::string& ocStream, std::string& osErrInfo, std::string& ovContentInfo);
    std::string ErrorText(const TWininetInfo& info) const;

    std::unique_ptr<TShortInetConnection> FHttpCon;
    TWininetInfo lastInfo_;
};

}  // namespace core
