#pragma once

// The bond service's request client: every bond request is a POST of a
// small binary envelope around a command text to "/b1/b1.aspx" on the server
// alias "urcserver", and its answer a zip archive whose first entry holds an
// 8-byte header, the result's column names and a data-broker response. One
// client belongs to one worker thread; nothing here touches the UI.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "outside/tools/Tools.h"
#include "screener/broker/PelmoResponse.h"

class IZrCommPool;

namespace bond::base {

inline constexpr const char* kB1ServerAlias = "urcserver";
inline constexpr const char* kB1ServicePath = "/b1/b1.aspx";

// A step or failure of a request, as text ("TID:" and the request ID first).
using TZrB1MessageEvent = std::function<void(const std::string& AMessage)>;

// One post to the bond service: the envelope to the request URL (an empty
// URL: the alias is unknown), the raw answer back. Raises Exception "Error
// Message" + the cause when the transfer fails. AStop, set from another
// thread while the post runs (its worker told to exit), stops the transfer
// where the transport can.
using TZrB1Transport = std::function<std::string(const std::string& AURL, const std::string& AModuleName,
                                                 const std::string& ABody, const std::atomic<bool>& AStop)>;

// How far an answer may unpack: the service's answers are untrusted.
struct TZrB1AnswerLimits {
    std::size_t MaxUnzippedBytes = std::size_t{64} << 20;
    std::uint32_t MaxRatio = tools::kMaxUnZipRatio;
};

// What a data source byte says; the threads of the grids send 1, the yield
// curves' data and export requests 0.
inline constexpr std::uint8_t kB1DataSourceGrid = 1;

// The post-kind-1 envelope of a command (little-endian, texts in code page
// 936): module name, request ID, 3, AisData, 1, the body length, the data
// source (and a zero word for source 0), the command. AStream is replaced.
void BuildB1Envelope(std::string& AStream, std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource,
                     std::string_view ACMD, std::string_view AModuleName);
// The post-kind-2 envelope: the same with a content block (1, 1, 0, 1, 0 and
// the content's size before it) after the command.
void BuildB1DataEnvelope(std::string& AStream, std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource,
                         std::string_view ACMD, std::string_view AModuleName, std::string_view AContent);

// The action a URL is posted to: its upper-cased path ("/B1/B1.ASPX").
std::string GetB1UrlAction(std::string_view AURL);
// The bond request sender: posts ARequest through the pool to the alias
// "urcserver" at AURL's action, uncompressed and unciphered, stopped by
// AStop where the pool can. Raises Exception "Error Message" + the cause
// when the pool fails.
std::string PostB1Request(IZrCommPool* APool, std::string_view AURL, const std::string& AModuleName,
                          const std::string& ARequest, const std::atomic<bool>* AStop = nullptr);
// A transport over a pool, which it keeps.
TZrB1Transport B1PoolTransport(ZrPtr<IZrCommPool> APool);

// The 8-byte header of an answer.
struct TZrB1AnswerHeader {
    bool Success = false;   // byte 0
    std::int32_t Echo = 0;  // bytes 2 to 5: the request ID
    bool Update = false;    // byte 7: the content is new or changed
};

// The first entry of an answer's zip archive within the limits; false and
// the reason in AError for a damaged archive or one that unpacks too far.
bool UnzipB1Answer(std::string_view AZip, std::string& AOut, std::string& AError, const TZrB1AnswerLimits& ALimits);
// A file answer (the header, a 4-byte length and the content): false and the
// reason when it is shorter than its header or its length says.
bool ReadB1FileAnswer(std::string_view AAnswer, TZrB1AnswerHeader& AHeader, std::string& AContent, std::string& AError);

class TZrB1Client {
public:
    explicit TZrB1Client(TZrB1Transport ATransport);
    ~TZrB1Client();
    TZrB1Client(const TZrB1Client&) = delete;
    TZrB1Client& operator=(const TZrB1Client&) = delete;

    // Sends a command envelope; the raw answer is in ResponseStream. Raises
    // what the transport raises.
    void Post(const std::string& AURL, const std::string& AModuleName, const std::string& ACMD, std::int32_t AID,
              std::uint8_t AisData, std::uint8_t ADataSource);
    // The same with a content block.
    void PostData(const std::string& AURL, const std::string& AModuleName, const std::string& ACMD, std::int32_t AID,
                  std::string_view APelmoContent, std::uint8_t AisData, std::uint8_t ADataSource);
    // Reads ResponseStream as a data answer: true when the server handled
    // the request, the ID echo is this request's and the response holds a
    // report. Never raises: a failure sends one message.
    bool DecodeToPelmoReport();
    // The same for an answer already unzipped.
    bool DecodeAnswer(std::string_view AAnswer);

    // The column names of the last answer decoded (UTF-8).
    const TStringList& ColumnNameList() const { return FColumnNameList; }
    // The last data-broker response (an empty one before any).
    screener::broker::TPelmoResponse& Response() { return *FResponse; }
    // Hands the response over, leaving an empty one.
    std::unique_ptr<screener::broker::TPelmoResponse> TakeResponse();
    const std::string& RequestStream() const { return FRequestStream; }
    const std::string& ResponseStream() const { return FResponseStream; }
    bool isUpdate() const { return FIsUpdate; }
    const std::string& ModuleName() const { return FModuleName; }
    const std::string& ID() const { return FID; }

    TZrB1MessageEvent OnSendMessage;
    TZrB1AnswerLimits Limits;
    // The flag that stops a post in progress: its worker's exit flag (null:
    // a post runs to its end). Not owned.
    const std::atomic<bool>* Stop = nullptr;

private:
    void Send(const std::string& AMessage) const;

    TZrB1Transport FTransport;
    TStringList FColumnNameList;
    std::unique_ptr<screener::broker::TPelmoResponse> FResponse;
    std::string FModuleName;
    std::string FID;
    std::string FRequestStream;
    std::string FResponseStream;
    bool FIsUpdate = false;
};

}  // namespace bond::base
