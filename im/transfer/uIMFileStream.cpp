#include "im/transfer/uIMFileStream.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace im {

namespace {
// The blocks a send carries, and the most a receive takes at once (256 KB).
constexpr std::size_t kBlocksPerSend = 32;
}  // namespace

namespace filestream {

// Exactly n bytes, or false.
bool receiveExactly(platform::net::TcpSocket& s, std::uint8_t* to, std::size_t n, std::chrono::milliseconds timeout) {
    std::size_t got = 0;
    while (got < n) {
        if (s.waitReadable(timeout) != 0)
            return false;
        const platform::net::Received r = s.receive(to + got, n - got);
        if (r.error != 0 || r.bytes == 0)
            return false;
        got += r.bytes;
    }
    return true;
}

}  // namespace filestream

int ConnectToFileServer(platform::net::TcpSocket& ASocket, const std::string& AHost, std::uint16_t APort,
                        const std::string& AOwnTag, std::uint8_t ACrcTag, std::chrono::milliseconds ATimeout) {
    if (const int e = ASocket.connect(AHost, APort, ATimeout))
        return e;
    const auto id = MakeIdentifyBlock(AOwnTag, ACrcTag);
    return ASocket.sendAll(id.data(), id.size());
}

StreamResult SendFileStream(platform::net::TcpSocket& ASocket, const std::filesystem::path& AFile,
                            const std::string& AOwnTag, std::atomic<std::uint64_t>& AProgress,
                            const std::atomic<bool>& AStop, std::chrono::milliseconds ATimeout,
                            const std::function<void()>& AOnBlock) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(AFile, ec);
    std::ifstream in(AFile, std::ios::binary);
    if (ec || !in)
        return StreamResult::FileError;
    // The blocks go out in runs: the run's bytes read from the file at once
    // and sent with their headers in one piece, not a seek, a read and two
    // sends for each 8 KB.
    const std::vector<FileBlock> blocks = FileBlocks(size);
    std::vector<char> data(kBlocksPerSend * kFileBlock);
    std::string out;
    out.reserve(kBlocksPerSend * (kDataHeaderSize + kFileBlock));
    for (std::size_t first = 0; first < blocks.size(); first += kBlocksPerSend) {
        if (AStop)
            return StreamResult::Stopped;
        const std::size_t last = std::min(blocks.size(), first + kBlocksPerSend);
        const std::uint64_t from = blocks[first].offset;
        const std::uint64_t bytes = blocks[last - 1].offset + blocks[last - 1].length - from;
        if (bytes && !in.read(data.data(), static_cast<std::streamsize>(bytes)))
            return StreamResult::FileError;  // the file shrank under us
        out.clear();
        std::uint64_t sent = 0;
        for (std::size_t k = first; k < last; ++k) {
            sent += blocks[k].length;
            const auto header = MakeDataHeader(AOwnTag, blocks[k].length);
            out.append(reinterpret_cast<const char*>(header.data()), header.size());
            out.append(data.data() + (blocks[k].offset - from), blocks[k].length);
        }
        if (ASocket.sendAll(out) != 0)
            return AStop ? StreamResult::Stopped : StreamResult::NetError;
        AProgress += sent;
        if (AOnBlock)
            AOnBlock();
    }
    std::uint8_t end[kEndHeaderSize];
    if (!filestream::receiveExactly(ASocket, end, sizeof end, ATimeout))
        return AStop ? StreamResult::Stopped : StreamResult::NetError;
    const std::optional<FileStreamHeader> h = ReadStreamHeader(end, sizeof end);
    return h && h->connectTag == AOwnTag ? StreamResult::Success : StreamResult::NetError;
}

StreamResult ReceiveFileStream(platform::net::TcpSocket& ASocket, TIMReceiveFile& AFile,
                               std::atomic<std::uint64_t>& AProgress, const std::atomic<bool>& AStop,
                               std::chrono::milliseconds ATimeout, const std::function<void()>& AOnBlock) {
    // Whatever has come, up to a run of blocks, is written at once.
    std::vector<std::uint8_t> buffer(kBlocksPerSend * kFileBlock);
    while (AFile.Missing() > 0) {
        if (AStop) {
            AFile.Abandon();
            return StreamResult::Stopped;
        }
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), AFile.Missing()));
        if (ASocket.waitReadable(ATimeout) != 0) {
            AFile.Abandon();
            return AStop ? StreamResult::Stopped : StreamResult::NetError;
        }
        const platform::net::Received r = ASocket.receive(buffer.data(), want);
        if (r.error != 0 || r.bytes == 0) {
            AFile.Abandon();
            return AStop ? StreamResult::Stopped : StreamResult::NetError;
        }
        if (AFile.Write(buffer.data(), r.bytes) != r.bytes) {
            AFile.Abandon();
            return StreamResult::FileError;
        }
        AProgress = AFile.Received();
        if (AOnBlock)
            AOnBlock();
    }
    return StreamResult::Success;
}

}  // namespace im
