#include "im/transfer/uIMFileTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/xml/XmlHelpers.h"
#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"

namespace fs = std::filesystem;

namespace im {

namespace filewire {

void put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The 46 bytes every block starts with.
void putStart(std::uint8_t* p, std::uint32_t length, std::uint16_t func, std::string_view tag, std::uint8_t crc) {
    p[0] = kFileStartTag;
    put32(p + 1, length);
    p[5] = static_cast<std::uint8_t>(func >> 8);
    p[6] = static_cast<std::uint8_t>(func);
    std::memset(p + 7, 0, kConnectTagSize);
    std::memcpy(p + 7, tag.data(), std::min(tag.size(), kConnectTagSize));
    p[45] = crc;
}

std::string tagAt(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), kConnectTagSize); }

std::atomic<unsigned> partialCounter{0};

}  // namespace filewire

std::optional<std::string> CheckConnectTag(std::string_view ATag) {
    if (ATag.size() != kConnectTagSize || ATag.front() != '{' || ATag.back() != '}')
        return std::nullopt;
    for (std::size_t i = 1; i + 1 < ATag.size(); ++i) {
        const char c = ATag[i];
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex)
            return std::nullopt;
    }
    return std::string(ATag);
}

std::array<std::uint8_t, kIdentifySize> MakeIdentifyBlock(std::string_view AConnectTag, std::uint8_t ACrcTag) {
    std::array<std::uint8_t, kIdentifySize> b{};
    filewire::putStart(b.data(), kIdentifySize, kFuncIdentify, AConnectTag, ACrcTag);
    return b;
}

std::array<std::uint8_t, kDataHeaderSize> MakeDataHeader(std::string_view AConnectTag, std::uint32_t ADataBytes) {
    std::array<std::uint8_t, kDataHeaderSize> b{};
    filewire::putStart(b.data(), static_cast<std::uint32_t>(kDataHeaderSize) + ADataBytes, kFuncData, AConnectTag,
                       static_cast<std::uint8_t>(ADataBytes % 256));
    std::memcpy(b.data() + kIdentifySize, AConnectTag.data(), std::min(AConnectTag.size(), kConnectTagSize));
    return b;
}

std::array<std::uint8_t, kEndHeaderSize> MakeEndHeader(std::string_view AConnectTag, std::uint8_t AProgress) {
    std::array<std::uint8_t, kEndHeaderSize> b{};
    filewire::putStart(b.data(), kEndHeaderSize, kFuncData, AConnectTag, 0);
    std::memcpy(b.data() + kIdentifySize, AConnectTag.data(), std::min(AConnectTag.size(), kConnectTagSize));
    b[84] = AProgress;
    return b;
}

std::vector<FileBlock> FileBlocks(std::uint64_t AFileSize) {
    std::vector<FileBlock> out;
    const auto first = static_cast<std::uint32_t>(AFileSize % kFileBlock);
    out.push_back({0, first});
    for (std::uint64_t at = first; at < AFileSize; at += kFileBlock)
        out.push_back({at, static_cast<std::uint32_t>(kFileBlock)});
    return out;
}

std::optional<FileStreamHeader> ReadStreamHeader(const std::uint8_t* AData, std::size_t ASize) {
    if (!AData || (ASize != kIdentifySize && ASize != kDataHeaderSize && ASize != kEndHeaderSize))
        return std::nullopt;
    FileStreamHeader h;
    h.startTag = AData[0];
    h.msgLength = filewire::get32(AData + 1);
    h.funcNo = static_cast<std::uint16_t>(AData[5] << 8 | AData[6]);
    h.connectTag = filewire::tagAt(AData + 7);
    h.crcTag = AData[45];
    if (h.startTag != kFileStartTag || !CheckConnectTag(h.connectTag))
        return std::nullopt;
    if (ASize == kIdentifySize)
        return h.funcNo == kFuncIdentify && h.msgLength == kIdentifySize ? std::optional(h) : std::nullopt;
    h.fileTag = filewire::tagAt(AData + kIdentifySize);
    if (h.funcNo != kFuncData || !CheckConnectTag(h.fileTag))
        return std::nullopt;
    if (ASize == kEndHeaderSize) {
        h.progress = AData[84];
        return h;
    }
    // A data header announces at most one block.
    if (h.msgLength < kDataHeaderSize || h.msgLength > kDataHeaderSize + kFileBlock)
        return std::nullopt;
    return h;
}

// --- offers -----------------------------------------------------------------------

std::optional<std::string> FileNameWithoutFolders(std::string_view AOfferedName) {
    const std::size_t cut = AOfferedName.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? AOfferedName : AOfferedName.substr(cut + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > 255)
        return std::nullopt;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    return std::string(name);
}

OfferVerdict CheckFileOffer(std::string_view AFileName, std::uint64_t ASize, int ARecvFileType) {
    if (ASize > kMaxFileSize)
        return OfferVerdict::RefuseTooLarge;
    const std::optional<std::string> name = FileNameWithoutFolders(AFileName);
    if (!name || ARecvFileType == 2)
        return OfferVerdict::RefuseSilently;
    if (ARecvFileType == 1 && !IsAcceptableFileExt(fs::path(*name).extension().string()))
        return OfferVerdict::RefuseSilently;
    return OfferVerdict::Accept;
}

bool AcceptPictureOffer(std::uint64_t ASize, std::uint64_t ALimit, bool AFromOpenChatOrFriend) {
    return AFromOpenChatOrFriend && ASize <= ALimit;
}

std::string TransferResultText(TFileResult AResult, bool AReceiver) {
    switch (AResult) {
        case tfrCancelSelf:
            return "已取消";
        case tfrCancelDest:
            return "对方已取消";
        case tfrRefuse:
            return AReceiver ? "已拒绝" : "对方已拒绝";
        case tfrSuccess:
            return "传送成功";
        case tfrNetArror:
            return "网络故障";
        case tfrPrepare:
            break;
    }
    return {};
}

std::string TransferNoticeHtml(const fs::path& AFolder, std::string_view AFileName, TFileResult AResult,
                               bool AReceiver) {
    const std::string name = EscapeChatText(AFileName);
    if (AReceiver && AResult == tfrSuccess)
        return "<A href=\"about:!!(01)" + core::XmlEscapeText(AFolder.string()) + "\">" + name + "(接收成功)</A>";
    return name + "————" + TransferResultText(AResult, AReceiver);
}

std::string OfferedFileName(const fs::path& ALocalFile) { return ALocalFile.filename().string(); }

bool TIMTransferCounts::windowFull(std::uint32_t AChatId) const {
    int n = 0;
    for (const auto& [tag, e] : FEntries)
        n += e.chat == AChatId && e.kind == Kind::File;
    return n >= kMaxTransfersPerWindow;
}

bool TIMTransferCounts::ApplySender(const std::string& ATag, std::uint32_t AChatId, Kind AKind) {
    std::lock_guard<std::mutex> g(FLock);
    if (FEntries.count(ATag))
        return false;
    if (AKind == Kind::File) {
        std::size_t senders = 0;
        for (const auto& [tag, e] : FEntries)
            senders += e.sender;
        if (senders >= kMaxFileSenders || windowFull(AChatId))
            return false;
    }
    FEntries[ATag] = {AChatId, AKind, true};
    return true;
}

bool TIMTransferCounts::ApplyReceiver(const std::string& ATag, std::uint32_t AChatId, Kind AKind) {
    std::lock_guard<std::mutex> g(FLock);
    if (FEntries.count(ATag) || (AKind == Kind::File && windowFull(AChatId)))
        return false;
    FEntries[ATag] = {AChatId, AKind, false};
    return true;
}

void TIMTransferCounts::Remove(const std::string& ATag) {
    std::lock_guard<std::mutex> g(FLock);
    FEntries.erase(ATag);
}

std::size_t TIMTransferCounts::SenderCount() const {
    std::lock_guard<std::mutex> g(FLock);
    std::size_t n = 0;
    for (const auto& [tag, e] : FEntries)
        n += e.sender;
    return n;
}

int TIMTransferCounts::FileTransfersOf(std::uint32_t AChatId) const {
    std::lock_guard<std::mutex> g(FLock);
    int n = 0;
    for (const auto& [tag, e] : FEntries)
        n += e.chat == AChatId && e.kind == Kind::File;
    return n;
}

void TIMTransferCounts::RememberCancel(const std::string& ATag) {
    std::lock_guard<std::mutex> g(FLock);
    FCancelled.insert(ATag);
}

bool TIMTransferCounts::IsReceiverInCancelList(const std::string& ATag) {
    std::lock_guard<std::mutex> g(FLock);
    return FCancelled.erase(ATag) > 0;
}

// --- the received file ------------------------------------------------------------

fs::path FreeFileName(const fs::path& AFolder, std::string_view AName) {
    const fs::path name{std::string(AName)};
    std::error_code ec;
    fs::path candidate = AFolder / name;
    const std::string stem = name.stem().string(), ext = name.extension().string();
    for (int n = 1; fs::symlink_status(candidate, ec).type() != fs::file_type::not_found; ++n)
        candidate = AFolder / (stem + " (" + std::to_string(n) + ")" + ext);
    return candidate;
}

TIMReceiveFile::~TIMReceiveFile() { Abandon(); }

bool TIMReceiveFile::Open(const fs::path& AFolder, std::string_view AOfferedName, std::uint64_t ASize,
                          std::string& AError) {
    Abandon();
    const std::optional<std::string> name = FileNameWithoutFolders(AOfferedName);
    if (!name) {
        AError = "no file name";
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(AFolder, ec)) {
        AError = "no folder " + AFolder.string();
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path partial = AFolder / (".recv-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(filewire::partialCounter++) + ".part");
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            FFd = fd;
            FFolder = AFolder;
            FPartial = partial;
            FName = *name;
            FSize = ASize;
            FReceived = 0;
            FFailed = false;
            return true;
        }
        if (errno != EEXIST) {
            AError = std::strerror(errno);
            return false;
        }
    }
    AError = "no partial file";
    return false;
}

std::size_t TIMReceiveFile::Write(const std::uint8_t* AData, std::size_t ASize) {
    if (FFd < 0 || FFailed)
        return 0;
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(ASize, Missing()));
    std::size_t done = 0;
    while (done < take) {
        const ssize_t n = ::write(FFd, AData + done, take - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            FFailed = true;
            return 0;
        }
        done += static_cast<std::size_t>(n);
    }
    FReceived += done;
    return done;
}

std::optional<fs::path> TIMReceiveFile::Finish() {
    if (FFd < 0)
        return std::nullopt;
    const bool whole = !FFailed && FReceived == FSize && ::fsync(FFd) == 0;
    ::close(FFd);
    FFd = -1;
    if (!whole) {
        Abandon();
        return std::nullopt;
    }
    // link() never replaces a file: a name taken meanwhile tries the next.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target = FreeFileName(FFolder, FName);
        if (::link(FPartial.c_str(), target.c_str()) == 0) {
            ::unlink(FPartial.c_str());
            FPartial.clear();
            return target;
        }
        if (errno != EEXIST)
            break;
    }
    Abandon();
    return std::nullopt;
}

void TIMReceiveFile::Abandon() {
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FPartial.empty()) {
        ::unlink(FPartial.c_str());
        FPartial.clear();
    }
}

}  // namespace im
