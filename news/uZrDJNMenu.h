#pragma once

// The RSS reader's channel menus and the checks of its dialogs: the tree of
// groups and channels a menu file holds, the user menu made when missing,
// the element names of new groups, the refresh intervals the properties
// dialog offers, and whether a downloaded file is a feed one can subscribe
// to (with the channel title it proposes). Qt-free.

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "news/uZrDJNTools.h"

namespace news {

struct TZrDJNMenuNode {
    TZrDJNInfo Info;
    std::vector<TZrDJNMenuNode> Children;
};

inline constexpr std::int32_t kDefaultRefreshInterval = 900000;

// The nodes below a menu's root element (elements without "name" are
// skipped with what they hold).
std::vector<TZrDJNMenuNode> ReadDJNMenu(const pugi::xml_node& ARoot);
// The user menu's text as it is made when missing.
std::string NewUserMenuText();
// Loads the user menu, making it first when the file is missing; an
// existing file that does not read is left as it is (nullopt).
std::optional<pugi::xml_document> LoadUserMenu(const std::filesystem::path& AFile);
// The root's "rinterval", 900000 when absent or not a number.
std::int32_t RefreshInterval(const pugi::xml_node& ARoot);
// "submenu" at level 1, "submenu" + (level - 1) deeper.
std::string GroupElementName(int ALevel);

// The stored feed's name for a new channel of that address: the last part
// of the path as a ".xml" name, with "F" put in front while a file of that
// name lies in the DJN folder.
std::string NewChannelFileName(const std::string& AUrl, const std::filesystem::path& ADJNFolder);
// A channel's page title: the captions from the level-1 ancestor down to
// the node, joined by "-" (the path from the tree's top, top first).
std::string ChannelTitle(const std::vector<std::string>& ACaptionsFromTop);

// The properties dialog's intervals: "15分钟" 900000 ... "1天" 86400000.
std::int32_t IntervalOfText(const std::string& AText);
// The item index a value shows (0 for a value not in the table).
int IntervalIndex(std::int32_t AValue);
const std::vector<std::string>& IntervalTexts();

// A feed one can subscribe to: RSS 2.0 or RDF with at least one item; the
// channel title before the first item is proposed. Nullopt otherwise.
std::optional<std::string> CheckFeed(const pugi::xml_document& ADoc);

}  // namespace news
