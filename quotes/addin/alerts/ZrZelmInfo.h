#pragma once

#include <string>

// The maker's information file: "ZelmInfo.ini" under etc (the user's copy
// first), section "ZelmInfo".
namespace quotes::addin::alerts {

class TZrZelmInfo {
public:
    // The key's value; empty when the file or the key is missing or the file
    // cannot be read.
    static std::string GetZelmInfo(const std::string& AKey);
};

inline std::string GetZelmInfo(const std::string& AKey) { return TZrZelmInfo::GetZelmInfo(AKey); }

}  // namespace quotes::addin::alerts
