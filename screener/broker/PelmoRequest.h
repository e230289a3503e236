#pragma once

#include <string>
#include <string_view>

// What every module posts to the data broker. Qt-free.
namespace screener::broker {

// The body of a data-broker command: its code page 936 bytes after their
// 32-bit little-endian byte count; empty for an empty command, which is
// never posted.
std::string PelmoRequestBody(std::string_view ACommandUtf8);

}  // namespace screener::broker
