#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ISession.h"

class TZrParamInfo;

// Values about the current user, session, security and sectors as URL
// parameter texts, for the macros of the news module's URLs. They take the
// context from the news add-in object (see core/context); the product-line
// user record is IPlovanUser of the session contracts.

// "%" and the byte in two lower-case hexadecimal digits ("%0a", "%e4").
std::string ByteToUrlEscape(std::uint8_t AByte);
// Characters above U+00FF become the escapes of their UTF-8 bytes; the
// blank and ^ ` { } | ] [ " < > \ become their escapes; everything else
// stays as it is.
std::string UrlEncodeText(const std::string& AText);
// The parameter "SectorName", encoded when it holds more than blanks.
std::string GetSectorNameParamEncoded(const TZrParamInfo* AParamInfo);
// The members of the sector named in "SectorName" when "IsSector" is exactly
// "True"; otherwise the context's current security code.
std::string GetCommandSecurityCodes(const TZrParamInfo* AParamInfo);
std::string ResolveServerAlias(const std::string& AAlias);
std::string GetUserTypeOrRole();
std::string GetCurrentSessionID();
// The codes of the user's watch list "我的自选股", joined by ",".
std::string GetMyWatchListCodes();
