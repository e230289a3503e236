#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "im/transfer/uIMFileTransfer.h"
#include "platform/net/TcpSocket.h"

// The byte streams of a transfer, run on its worker thread over a connection
// to the file server that already carries the peer's identity block. Each
// returns when done, failed or stopped (Stop shuts the socket down from
// another thread); progress is the byte counter the frame reads, and
// AOnBlock (when given) runs after each block received, and after each run
// of blocks sent at once.
namespace im {

enum class StreamResult { Success, NetError, FileError, Stopped };

// Connects and sends the identity block.
int ConnectToFileServer(platform::net::TcpSocket& ASocket, const std::string& AHost, std::uint16_t APort,
                        const std::string& AOwnTag, std::uint8_t ACrcTag,
                        std::chrono::milliseconds ATimeout = std::chrono::seconds(10));

// Sends the file in its blocks, then waits for the server's end header.
StreamResult SendFileStream(platform::net::TcpSocket& ASocket, const std::filesystem::path& AFile,
                            const std::string& AOwnTag, std::atomic<std::uint64_t>& AProgress,
                            const std::atomic<bool>& AStop,
                            std::chrono::milliseconds ATimeout = std::chrono::milliseconds(300000),
                            const std::function<void()>& AOnBlock = {});

// Reads exactly the offered size into the file (nothing beyond it); a stream
// that ends short is a network error and leaves no file.
StreamResult ReceiveFileStream(platform::net::TcpSocket& ASocket, TIMReceiveFile& AFile,
                               std::atomic<std::uint64_t>& AProgress, const std::atomic<bool>& AStop,
                               std::chrono::milliseconds ATimeout = std::chrono::milliseconds(300000),
                               const std::function<void()>& AOnBlock = {});

}  // namespace im
