#pragma once

#include <string>

class IZrContext;

namespace core {
class TZrSectorListTarget;
class TZrSectorTreeTarget;
}  // namespace core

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

// The named sector's members as "code[name]" items (the caller empties the
// list first); nothing for a sector the cache does not know.
void FillSectorMemberList(IZrContext* AContext, const std::string& ASectorName, core::TZrSectorListTarget& AList);
// False for an unknown sector and for a read-only one of level 2 or lower
// (a system category); true otherwise.
bool IsSelectableSector(IZrContext* AContext, const std::string& ASectorName);
// The sector trees of the pickers by kind: 1 funds, 2 indexes, 3 the
// sub-sectors of "商品市场", any other stocks; the first form adds the user's
// sectors (not to kind 3). The nodes are cleared first.
void FillSecuritySectorTree(IZrContext* AContext, core::TZrSectorTreeTarget& ANodes, int AKind);
void FillSectorKindTree(IZrContext* AContext, core::TZrSectorTreeTarget& ANodes, int AKind);

}  // namespace reportcentre
