/*
 * Turns a command into request bytes, hands them to a transport and checks the answer piece by
 * piece before it is used. Post and PostData record the request ID and fill the two streams;
 * DecodeToPelmoReport then unzips the answer, and DecodeAnswer walks through it and compares its
 * echo with that ID. Decoding therefore has to follow the post it belongs to, on the same client.
 * A failed transfer leaves as an exception, while a failed decoding returns false and sends a
 * message. PostB1Request does the transfer over a communication pool, and B1PoolTransport wraps it
 * for a client.
 */
#include "bond/base/uZrB1Client.h"

#include <cstring>
#include <exception>

#include "core/contracts/ICommPool.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ZrExceptions.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace bond::base {

namespace broker = screener::broker;

namespace {

constexpr std::uint8_t kEnvelopeMark = 3;
constexpr std::uint8_t kPostKind = 1;
constexpr std::uint8_t kPostDataKind = 2;
// The bytes an answer needs beyond its header before anything is read.
constexpr std::size_t kAnswerMinimum = 16;

// Copies the value in the machine's byte order, which is the format's little-endian order on a
// little-endian machine. getI32 reads under the same condition.
void putI32(std::string& AOut, std::int32_t AValue) {
    char b[4];
    std::memcpy(b, &AValue, 4);
    AOut.append(b, 4);
}

// The length counts the converted bytes, so the conversion comes first: "国债" has 6 bytes in UTF-8
// but 4 in code page 936, and 4 is written.
void putText(std::string& AOut, std::string_view AUtf8) {
    const std::string ansi = platform::text::utf8ToCp936(AUtf8);
    putI32(AOut, static_cast<std::int32_t>(ansi.size()));
    AOut += ansi;
}

// The caller must have made sure that four bytes lie at APos. Copying instead of casting a pointer
// allows odd positions, such as the echo's offset 2.
std::int32_t getI32(std::string_view AIn, std::size_t APos) {
    std::int32_t v;
    std::memcpy(&v, AIn.data() + APos, 4);
    return v;
}

// The envelope up to the body length, then the body.
void buildEnvelope(std::string& AStream, std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource,
                   std::string_view ACMD, std::string_view AModuleName, std::uint8_t AKind,
                   const std::string_view* AContent) {
    // The body is built first because its size stands before it in the envelope. With source 1 the
    // command "abc" gives 1 + 4 + 3 = 8 bytes, with source 0 it gives 12.
    std::string body;
    body += static_cast<char>(ADataSource);
    if (ADataSource == 0)
        putI32(body, 0);
    putText(body, ACMD);
    // A null pointer means no block at all, whereas empty content still writes a block with size
    // 0.
    if (AContent) {
        // The content block: 1 (two bytes), 1, 0, 1, 0, the content's size, the content.
        std::string block("\x01\x00\x01\x00\x01\x00", 6);
        // Two lengths are nested here: content of 5 bytes writes 5 inside the block, and the
        // block's own 6 + 4 + 5 = 15 goes before it into the body.
        putI32(block, static_cast<std::int32_t>(AContent->size()));
        block.append(*AContent);
        putI32(body, static_cast<std::int32_t>(block.size()));
        body += block;
    }
    AStream.clear();
    putText(AStream, AModuleName);
    putI32(AStream, AID);
    AStream += static_cast<char>(kEnvelopeMark);
    AStream += static_cast<char>(AisData);
    AStream += static_cast<char>(AKind);
    putI32(AStream, static_cast<std::int32_t>(body.size()));
    AStream += body;
}

// Needs at least 8 bytes, which both callers check beforehand. Any non-zero first byte means
// success, but the update flag must be exactly 1.
TZrB1AnswerHeader readHeader(std::string_view AAnswer) {
    TZrB1AnswerHeader h;
    h.Success = AAnswer[0] != 0;
    h.Echo = getI32(AAnswer, 2);
    h.Update = AAnswer[7] == 1;
    return h;
}

}  // namespace

void BuildB1Envelope(std::string& AStream, std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource,
                     std::string_view ACMD, std::string_view AModuleName) {
    buildEnvelope(AStream, AID, AisData, ADataSource, ACMD, AModuleName, kPostKind, nullptr);
}

void BuildB1DataEnvelope(std::string& AStream, std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource,
                         std::string_view ACMD, std::string_view AModuleName, std::string_view AContent) {
    buildEnvelope(AStream, AID, AisData, ADataSource, ACMD, AModuleName, kPostDataKind, &AContent);
}

std::string GetB1UrlAction(std::string_view AURL) { return core::url::GetURLPath(AURL); }

std::string PostB1Request(IZrCommPool* APool, std::string_view AURL, const std::string& AModuleName,
                          const std::string& ARequest, const std::atomic<bool>* AStop) {
    if (!APool)
        throw Exception("Error Message" + std::string("no communication pool"));
    // The host part of the URL is not used: the pool resolves the alias.
    if (AURL.empty())
        throw Exception("Error Message" + std::string("the server alias \"") + kB1ServerAlias +
                        "\" is not in the session's server list");
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    // The pool's request ID is the module name; the numeric ID travels inside the envelope.
    req->FReqID = AModuleName;
    req->FServerAlias = kB1ServerAlias;
    req->FDataType = dtSnapshot;
    req->FIsPost = true;
    req->FPostStream = ARequest;
    req->FAction = GetB1UrlAction(AURL);
    req->FCompressed = false;
    req->FEncrypted = false;
    // The flag is lent, not copied, so it must stay alive until HTTPPost returns.
    req->FAbort = AStop;
    // Starts as failed, so a pool that returns without setting a status counts as a failure below.
    TZrResponseStatus status = rsFailed;
    std::string answer;
    try {
        APool->HTTPPost(req.get(), {}, status, answer, nullptr);
    } catch (const std::exception& e) {
        throw Exception("Error Message" + std::string(e.what()));
    }
    if (status != rsSuccess)
        throw Exception("Error Message" + std::string("the post to ") + req->FAction + " failed (status " +
                        std::to_string(static_cast<int>(status)) + ")");
    return answer;
}

TZrB1Transport B1PoolTransport(ZrPtr<IZrCommPool> APool) {
    return [APool](const std::string& AURL, const std::string& AModuleName, const std::string& ABody,
                   const std::atomic<bool>& AStop) {
        return PostB1Request(APool.get(), AURL, AModuleName, ABody, &AStop);
    };
}

bool UnzipB1Answer(std::string_view AZip, std::string& AOut, std::string& AError, const TZrB1AnswerLimits& ALimits) {
    AOut.clear();
    return tools::UnZipToStream(AZip, AOut, &AError, ALimits.MaxUnzippedBytes, ALimits.MaxRatio);
}

bool ReadB1FileAnswer(std::string_view AAnswer, TZrB1AnswerHeader& AHeader, std::string& AContent,
                      std::string& AError) {
    // 12 bytes are the header and the length after it; the subtraction below relies on this check,
    // as it would wrap for a shorter answer.
    if (AAnswer.size() < 12) {
        AError = "Returned stream is empty .";
        return false;
    }
    AHeader = readHeader(AAnswer);
    const std::int32_t size = getI32(AAnswer, 8);
    // The sign is tested before the cast, which would turn a negative length into a huge one. An
    // answer of 20 bytes can hold 8 bytes of content, so a length of 9 is refused, and bytes past
    // the stated length are ignored. AHeader is filled by now, and its Success is left for the
    // caller to judge.
    if (size < 0 || static_cast<std::size_t>(size) > AAnswer.size() - 12) {
        AError = "the content length " + std::to_string(size) + " runs past the answer";
        return false;
    }
    AContent.assign(AAnswer.substr(12, static_cast<std::size_t>(size)));
    return true;
}

namespace {

// What a client without a stop flag hands its transport.
const std::atomic<bool> kNeverStopped{false};

}  // namespace

TZrB1Client::TZrB1Client(TZrB1Transport ATransport)
    : FTransport(std::move(ATransport)), FResponse(std::make_unique<broker::TPelmoResponse>()) {}

TZrB1Client::~TZrB1Client() = default;

void TZrB1Client::Send(const std::string& AMessage) const {
    if (OnSendMessage)
        OnSendMessage(AMessage);
}

std::unique_ptr<broker::TPelmoResponse> TZrB1Client::TakeResponse() {
    std::unique_ptr<broker::TPelmoResponse> r = std::move(FResponse);
    // Replaced at once, because Response() dereferences the pointer without a test.
    FResponse = std::make_unique<broker::TPelmoResponse>();
    return r;
}

void TZrB1Client::Post(const std::string& AURL, const std::string& AModuleName, const std::string& ACMD,
                       std::int32_t AID, std::uint8_t AisData, std::uint8_t ADataSource) {
    FModuleName = AModuleName;
    FID = std::to_string(AID);
    // Both streams are emptied before the transport runs: if it raises, no earlier answer remains
    // that could be decoded as this request's.
    FRequestStream.clear();
    FResponseStream.clear();
    const char* kind = AisData == 1 ? " Data " : " UI ";
    Send("TID:" + FID + kind + "Post Begin : " + ACMD);
    BuildB1Envelope(FRequestStream, AID, AisData, ADataSource, ACMD, FModuleName);
    FResponseStream = FTransport(AURL, FModuleName, FRequestStream, Stop ? *Stop : kNeverStopped);
    Send("TID:" + FID + kind + "Receive : " + ACMD + " . Stream Size :" + std::to_string(FResponseStream.size()));
}

void TZrB1Client::PostData(const std::string& AURL, const std::string& AModuleName, const std::string& ACMD,
                           std::int32_t AID, std::string_view APelmoContent, std::uint8_t AisData,
                           std::uint8_t ADataSource) {
    FModuleName = AModuleName;
    FID = std::to_string(AID);
    FRequestStream.clear();
    FResponseStream.clear();
    Send("TID:" + FID + "  PostData Begin : " + ACMD);
    BuildB1DataEnvelope(FRequestStream, AID, AisData, ADataSource, ACMD, FModuleName, APelmoContent);
    FResponseStream = FTransport(AURL, FModuleName, FRequestStream, Stop ? *Stop : kNeverStopped);
    Send("TID:" + FID + (AisData == 1 ? " PostData Receive : " : " UI Receive : ") + ACMD +
         " . Stream Size :" + std::to_string(FResponseStream.size()));
}

// The early returns here leave the column names, the response and the update flag of an earlier
// decoding in place, so read them only after a true result.
bool TZrB1Client::DecodeToPelmoReport() {
    const std::string tid = "TID:" + FID;
    if (FResponseStream.empty()) {
        Send(tid + "ResponseData is empty.");
        return false;
    }
    std::string answer, error;
    if (!UnzipB1Answer(FResponseStream, answer, error, Limits)) {
        Send("DecompressStream Error:" + error);
        return false;
    }
    return DecodeAnswer(answer);
}

bool TZrB1Client::DecodeAnswer(std::string_view answer) {
    const std::string tid = "TID:" + FID;
    FIsUpdate = false;
    // The whole answer, header included, must be longer than 16 bytes. That puts the header and
    // the names' length at offset 8 within range.
    if (answer.size() <= kAnswerMinimum) {
        Send(tid + "Response Data Error : Returned stream is empty .");
        return false;
    }
    const TZrB1AnswerHeader header = readHeader(answer);
    if (!header.Success) {
        Send(tid + "Response Data Error : Return Unsuccess.");
        return false;
    }
    // Set before the remaining checks, so the flag can be true although the decoding fails further
    // on.
    FIsUpdate = header.Update;
    // An answer to another request is refused here. Before any post FID is empty and matches no
    // number.
    if (std::to_string(header.Echo) != FID) {
        Send(tid + "Response Data Error : Returned ThreadID is Different.");
        return false;
    }
    // Each length is held to the bytes that are left.
    std::size_t pos = 8;
    const std::int32_t names = getI32(answer, pos);
    pos += 4;
    // Four bytes stay reserved for the content length that follows. In an answer of 30 bytes the
    // names may take 30 - 12 - 4 = 14.
    if (names < 0 || static_cast<std::size_t>(names) > answer.size() - pos - 4) {
        Send(tid + "Response Data Error : the column names' length " + std::to_string(names) +
             " runs past the answer.");
        return false;
    }
    // The length counts code page 936 bytes, so the piece is cut out before it is converted.
    FColumnNameList = platform::text::splitDelimited(platform::text::cp936ToUtf8(answer.substr(pos, names)));
    pos += static_cast<std::size_t>(names);
    const std::int32_t content = getI32(answer, pos);
    pos += 4;
    // A new object, so that a failure from here on leaves no report of an earlier answer behind.
    FResponse = std::make_unique<broker::TPelmoResponse>();
    FResponse->MaxReportBytes = Limits.MaxUnzippedBytes;
    if (content < 0 || static_cast<std::size_t>(content) > answer.size() - pos) {
        Send(tid + "Response Data Error (Decode PelmoResponse Error) :the content length " + std::to_string(content) +
             " runs past the answer.");
        return false;
    }
    try {
        FResponse->Deserialize(answer.substr(pos, static_cast<std::size_t>(content)));
    } catch (const std::exception& e) {
        Send(tid + "Response Data Error (Decode PelmoResponse Error) :" + e.what());
        return false;
    }
    // This is the response's own result, apart from the success byte of the answer's header; both
    // must be good.
    if (FResponse->ResponseHeader.IsSuccess == 0) {
        Send(tid + "PelmoResponse is unsuccess.");
        return false;
    }
    if (!FResponse->Report) {
        Send(tid + "PelmoResponse.Report is null.");
        return false;
    }
    return true;
}

}  // namespace bond::base
