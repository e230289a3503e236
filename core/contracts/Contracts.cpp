#include "core/contracts/ICommand.h"

#include "platform/text/Text.h"

std::string CommandIdKey(std::uint32_t ACommandID) { return "__CI_" + std::to_string(ACommandID); }

std::string CommandNameKey(const std::string& ACommandName) {
    return "__CN_" + platform::text::asciiUpper(ACommandName);
}
