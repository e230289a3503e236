#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The pieces of a file transfer that hold no connection: the blocks on the
// file server's stream, which offers are taken, and the file a receive
// writes. The stream: each peer sends a 46-byte identity block; the sender
// sends its file as blocks behind 84-byte headers (a first block of the size
// modulo 8192, then blocks of 8192); the receiver reads the bare bytes; the
// server ends the sender's stream with an 85-byte end header.
namespace im {

inline constexpr std::uint8_t kFileStartTag = 0x77;
inline constexpr std::uint16_t kFuncIdentify = 1001;
inline constexpr std::uint16_t kFuncData = 1002;
inline constexpr std::size_t kIdentifySize = 46;
inline constexpr std::size_t kDataHeaderSize = 84;
inline constexpr std::size_t kEndHeaderSize = 85;
inline constexpr std::size_t kFileBlock = 8192;
inline constexpr std::size_t kConnectTagSize = 38;
// Offers above this are refused.
inline constexpr std::uint64_t kMaxFileSize = 209715200;
inline constexpr int kMaxTransfersPerWindow = 4;
inline constexpr std::size_t kMaxFileSenders = 50;

// A 38-character tag ("{8-4-4-4-12}"), or nothing for any other text.
std::optional<std::string> CheckConnectTag(std::string_view ATag);

// The identity block: the own tag and, for a sender, the file size's low byte.
std::array<std::uint8_t, kIdentifySize> MakeIdentifyBlock(std::string_view AConnectTag, std::uint8_t ACrcTag);
// The header in front of a block of ADataBytes bytes.
std::array<std::uint8_t, kDataHeaderSize> MakeDataHeader(std::string_view AConnectTag, std::uint32_t ADataBytes);

struct FileBlock {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
};
// The blocks a file of that size is sent in, in order.
std::vector<FileBlock> FileBlocks(std::uint64_t AFileSize);

struct FileStreamHeader {
    std::uint8_t startTag = 0;
    std::uint32_t msgLength = 0;
    std::uint16_t funcNo = 0;
    std::string connectTag;
    std::uint8_t crcTag = 0;
    std::string fileTag;        // data and end headers
    std::uint8_t progress = 0;  // end header
};
// Reads an identity block (46 bytes), a data header (84) or an end header
// (85); nothing when the start tag, the length field, the function or a tag
// is not what such a block holds.
std::optional<FileStreamHeader> ReadStreamHeader(const std::uint8_t* AData, std::size_t ASize);
// The end header the server sends after the last block, for the sender's tag.
std::array<std::uint8_t, kEndHeaderSize> MakeEndHeader(std::string_view AConnectTag, std::uint8_t AProgress);

// --- offers ---------------------------------------------------------------------

// The base name of an offered file (the sender may ship its full path, with
// either separator): at most 255 bytes, no control characters; nothing for
// an empty name, "." or "..".
std::optional<std::string> FileNameWithoutFolders(std::string_view AOfferedName);

enum class OfferVerdict { Accept, RefuseSilently, RefuseTooLarge };
// "RecvFileType" 0 takes every file, 1 refuses the extensions of programs
// (a name without one passes), 2 refuses all; sizes over the cap are refused.
OfferVerdict CheckFileOffer(std::string_view AFileName, std::uint64_t ASize, int ARecvFileType);
// A picture offer: only from an open chat or a friend, at most the limit.
bool AcceptPictureOffer(std::uint64_t ASize, std::uint64_t ALimit, bool AFromOpenChatOrFriend);

// How a transfer ended.
enum TFileResult : std::uint8_t { tfrPrepare, tfrCancelSelf, tfrCancelDest, tfrRefuse, tfrSuccess, tfrNetArror };
// The notice line's result text: "已取消", "对方已取消", "已拒绝" (a receiver)
// or "对方已拒绝" (a sender), "传送成功", "网络故障".
std::string TransferResultText(TFileResult AResult, bool AReceiver);
// The notice line of an ended transfer, as HTML of this client: the file
// name (escaped) and the result; a whole receive instead links to its
// folder ("about:!!(01)" and the folder, which the chat view opens).
std::string TransferNoticeHtml(const std::filesystem::path& AFolder, std::string_view AFileName, TFileResult AResult,
                               bool AReceiver);

// What a sender puts into its offer of a local file: the base name only.
std::string OfferedFileName(const std::filesystem::path& ALocalFile);

// The transfers of the signed-in user by task tag: at most 50 senders,
// files and pictures together, where only a file sender is ever refused;
// at most 4 file transfers (either way) in one chat window. Tags cancelled
// by a sender before their receiver existed are remembered once. Any thread.
class TIMTransferCounts {
public:
    enum class Kind { File, Picture };
    static constexpr const char* kTooMany = "已超出传输上限!";

    // False when the limit is reached (a file sender: kTooMany to show) or
    // the tag is taken.
    bool ApplySender(const std::string& ATag, std::uint32_t AChatId, Kind AKind);
    bool ApplyReceiver(const std::string& ATag, std::uint32_t AChatId, Kind AKind);
    void Remove(const std::string& ATag);
    std::size_t SenderCount() const;
    int FileTransfersOf(std::uint32_t AChatId) const;

    void RememberCancel(const std::string& ATag);
    // Forgets the tag; true when it was remembered.
    bool IsReceiverInCancelList(const std::string& ATag);

private:
    struct Entry {
        std::uint32_t chat = 0;
        Kind kind = Kind::File;
        bool sender = false;
    };
    bool windowFull(std::uint32_t AChatId) const;

    mutable std::mutex FLock;
    std::map<std::string, Entry> FEntries;
    std::set<std::string> FCancelled;
};

// --- the received file ------------------------------------------------------------

// A file being received into its folder: written as a new partial file
// (created exclusively, no link followed), exactly the offered size taken,
// renamed to a free name when whole ("a.txt", "a (1).txt", ...), removed
// when the receive fails or is cancelled. One thread at a time.
class TIMReceiveFile {
public:
    TIMReceiveFile() = default;
    ~TIMReceiveFile();
    TIMReceiveFile(const TIMReceiveFile&) = delete;
    TIMReceiveFile& operator=(const TIMReceiveFile&) = delete;

    // False (with the reason) when the name is no file name or the folder
    // is missing or the partial file cannot be made.
    bool Open(const std::filesystem::path& AFolder, std::string_view AOfferedName, std::uint64_t ASize,
              std::string& AError);
    // Takes at most what is still missing of the offered size; the rest is
    // not part of the file. Answers the bytes taken (0 after a failure).
    std::size_t Write(const std::uint8_t* AData, std::size_t ASize);
    std::uint64_t Received() const { return FReceived; }
    std::uint64_t Missing() const { return FSize - FReceived; }
    // Whole: the final name; short or failed: nothing, the partial file gone.
    std::optional<std::filesystem::path> Finish();
    // Cancelled or failed: the partial file goes.
    void Abandon();

private:
    int FFd = -1;
    std::filesystem::path FFolder;
    std::filesystem::path FPartial;
    std::string FName;
    std::uint64_t FSize = 0;
    std::uint64_t FReceived = 0;
    bool FFailed = false;
};

// A name in the folder that no file holds yet: the name itself, then
// "stem (1).ext", "stem (2).ext", ...
std::filesystem::path FreeFileName(const std::filesystem::path& AFolder, std::string_view AName);

}  // namespace im
