#pragma once

// The text rules the pad files share: the list-splitting rule of every list
// text, the component links of FPConfig.xml, and the names that become
// folders (views, pages, component instances).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/pageframe/FrameFiles.h"

namespace pad {

using widgets::TFreePadInfo;

// Cuts AText at ASeparator and at CR and LF. Blanks, CRs and LFs at the
// start of a piece are skipped, blanks at its end stay; empty pieces are
// dropped. A ' or " opens a stretch up to the next mark of the same kind in
// which nothing cuts; the marks stay in the piece.
std::vector<std::string> SplitPadList(std::string_view AText, char ASeparator);

// "view:page" or "view:page:component_id" into AInfo (LayoutStyle is left
// alone). False for fewer than two parts, or a third part that is not
// exactly two "_" pieces (view and page are then already taken over); with
// four or more parts only view and page are taken and the link holds.
bool DecodeFPLink(std::string_view ALink, TFreePadInfo& AInfo);

inline constexpr std::size_t kMaxPadNameLength = 50;  // UTF-16 units

// A view or page name that may become a folder: not empty, at most 50
// UTF-16 units, none of \ / : * ? " < > | or "_", no control character, not
// a device name, and not made of dots only (so never "." or "..").
bool IsValidPadName(std::string_view AName);
// The same test for a component name and for its instance id.
inline bool IsValidComponentPart(std::string_view APart) { return IsValidPadName(APart); }

// "name_id" split at the first "_"; false when there is no "_", nothing
// after it, or either part would not be a plain folder name.
bool SplitComponentNameID(std::string_view AText, std::string& AName, std::string& AID);

// True when APath lies strictly inside ARoot (both made absolute and
// normalised lexically; no part climbs out).
bool IsInsideFolder(const std::filesystem::path& APath, const std::filesystem::path& ARoot);

}  // namespace pad
