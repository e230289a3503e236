#pragma once

// The shared data object of a group of related widgets, as the widget base
// reaches it: the security it stands for. The data pool makes one per
// group; the widget base only reads and re-points it, and never owns it.

#include <string>

namespace quotedata {

class IZrHQSecurityNew {
public:
    virtual ~IZrHQSecurityNew() = default;
    virtual std::string GetSecurityID() = 0;
    virtual void SetSecurityID(const std::string& ACode) = 0;
    virtual std::string GetGUID() = 0;
};

}  // namespace quotedata
