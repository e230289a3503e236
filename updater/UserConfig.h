#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "updater/UpdateContext.h"

// The configuration the updater reads besides its own files: the proxy and
// the last user from User.Config, the OEM title from general.config (both by
// the etc look-up, User.Config only from trusted copies) and the product
// fields from the installation's productInfo.xml. Unreadable files leave the
// defaults; no password reaches a log.
namespace updater {

class LevelLog;

// 1, or -1 when the file cannot be loaded or misses what it should hold.
int ReadUserConfig(UpdateContext& context, LevelLog& log);
// 1 when an "oem" item named AppTitle (any case) set the title, else -1.
int ReadGeneralConfig(UpdateContext& target, LevelLog& log);
// 1, or -1 when the file cannot be loaded (nothing is logged).
int ReadProductInfo(UpdateContext& context);

// The group form of the proxy password: five-digit groups, each plus the
// group offset (core::ObfuscationKeys) modulo 65536 giving a 16-bit unit low
// byte first; the first byte is the length n, then n bytes of code page 936
// text. nullopt for a text over 640 characters or a length byte that is
// negative or longer than the bytes decoded.
std::optional<std::string> DecodePasswordGroups(std::string_view text);
// The session library's form: hexadecimal text of the password's DES-ECB
// encryption (zero-padded blocks). nullopt unless the text is a non-empty
// multiple of 16 hexadecimal digits.
std::optional<std::string> DecryptHexPassword(std::string_view hex, std::string_view key);
// The proxy password of User.Config, for both update programs: the group
// form of `proxyPasswordEncrypt` when that is set, else the session
// library's DES-hex form of `proxyPassword`. nullopt when the set one does
// not decode; "" when neither is set.
std::optional<std::string> ReadProxyPassword(std::string_view encrypt, std::string_view hex);
// The group form of a password (trimmed, at most 255 code page 936 bytes):
// the length byte and the bytes, padded by repeating the password to an
// even count of at least 10, as five-digit groups. "" for a blank password.
std::string EncodePasswordGroups(std::string_view password);

}  // namespace updater
