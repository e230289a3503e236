#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "shell/uMbMenus.h"

// The readable source of the shipped menu files, from which the build writes
// them enciphered. One node per line, nested by two blanks per level; the
// first line is the root. Blank lines and lines starting with "#" are skipped.
//   中文名|English name[|access key[|command id[|icon]]]   a menu item
//   -                                                     a separator
//   tool 中文名|English name|command id[|icon]            a tool item of the node above
namespace app {

class MenuTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises MenuTextError with the line number for a line it cannot read.
std::unique_ptr<TMbMenu> ParseMenuText(const std::string& AText);

// A role's menu: the shared menu with the role's own top-level menus laid
// over it. Each top-level menu of the overlay replaces the shared one of its
// Chinese name in place; one the shared menu lacks goes before "工具", the
// add-ins' place. An empty one that runs no command takes the shared one away
// (a role without that add-in). The overlay's root and tools are not used.
void OverlayRoleMenu(TMbMenu& ABase, std::unique_ptr<TMbMenu> AOverlay);

}  // namespace app
