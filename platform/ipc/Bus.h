#pragma once

// The message bus between the running programs of one installation and one
// user. A message is known by a registered name ("WM_KRM_APP_EXIT" ...) or a
// private number (2022, 2023), the names and numbers by which the programs of
// an installation address each other. Each message is a named event signal
// (Ipc.h) whose payload is one encoded BusMessage, so only peers of the same
// user are heard. A message carries its text itself, never an address.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ipc/Ipc.h"

namespace platform::ipc {

struct BusMessage {
    // A registered message's name ("WM_KRM_CLOSING"), or a private message's
    // number in decimal ("2023").
    std::string name;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    // Text the message carries (2022: the new caption), UTF-8.
    std::string text;
};

inline constexpr std::size_t kMaxBusName = 128;
inline constexpr std::size_t kMaxBusText = 4096;

// The bus of the installation whose root folder is given (its programs and
// its guard find one another through it).
std::string busName(const std::filesystem::path& AInstallRoot);

// The bytes of a message; throws IpcError when the name is empty or the name
// or text is longer than the limits above.
std::string encodeBusMessage(const BusMessage& AMessage);
// The message of the bytes; nullopt, with the reason in *AError, when they
// are not exactly one well-formed message.
std::optional<BusMessage> decodeBusMessage(std::string_view ABytes, std::string* AError = nullptr);

// Sends the message to every listener of the bus (this process's included);
// returns how many were reached. Throws IpcError.
int broadcast(std::string_view ABus, const BusMessage& AMessage);

// A listener of the bus. Messages that are not well-formed, too long or
// from another user are reported and skipped. One thread at a time.
class BusListener {
public:
    using Report = std::function<void(const std::string& AReason)>;
    // Throws IpcError.
    BusListener(std::string_view ABus, Report AReport);

    // The next message, waiting at most ATimeout; nullopt when none came.
    std::optional<BusMessage> receive(std::chrono::milliseconds ATimeout);
    // Readable when a message may be waiting.
    int fd() const { return event_.fd(); }

private:
    NamedEvent event_;
    Report report_;
};

}  // namespace platform::ipc
