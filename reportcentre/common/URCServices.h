#pragma once

#include <string>

class IZrContext;

// The report pages' look-ups of securities in the data cache and their ways
// into the quote views. Every operation takes the context (the report-centre
// add-in's), on the context's own thread, and does nothing without one.
namespace reportcentre {

// The code of the security the cache finds for the text (code, name or
// initials); "000001.SH" when none.
std::string FindSecurityStockCode(IZrContext* AContext, const std::string& AText);
// Empty when the cache does not know the code.
std::string GetSecurityStockName(IZrContext* AContext, const std::string& ACode);
std::string GetSecurityStockType(IZrContext* AContext, const std::string& ACode);
// When the cache knows the code, or AForce: it becomes the current security
// and the command "F9" runs. True when it ran.
bool RunSecurityF9Command(IZrContext* AContext, const std::string& ACode, bool AForce);
// The K-line of a known security through the quote module's command
// service ("IHQGlobalCommand"). True when asked.
bool OpenSecurityKLine(IZrContext* AContext, const std::string& ACode);

}  // namespace reportcentre
