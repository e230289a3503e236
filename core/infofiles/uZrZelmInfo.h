#pragma once

#include <string>

// The maker's information file: "ZelmInfo.ini" under etc (the user's copy
// first): section "Messages" (texts in which "#13#10" is a line break) and
// section "ZelmInfo" (plain values).
namespace core {

class TZrZelmInfo {
public:
    // The message with its line breaks; empty when the file or key is missing.
    static std::string GetMessage(const std::string& AIdent);
    // The value; empty when the file or the key is missing or unreadable.
    static std::string GetZelmInfo(const std::string& AKey);
};

inline std::string GetZelmInfo(const std::string& AKey) { return TZrZelmInfo::GetZelmInfo(AKey); }

}  // namespace core
