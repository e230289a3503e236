#pragma once

// The web video window shows a page of videos trimmed down to its player:
// page bars leave the layout, a fixed chain of containers and the player
// stay, every other element is made invisible. The rules work on a plain
// element tree here, and the same table becomes the script the browser runs
// over its own document, so both stay one rule set.

#include <cstdint>
#include <string>
#include <vector>

namespace pad {

struct TWebElement {
    std::string tagName;  // upper case, as the document model reports it
    std::string className;
    std::string id;
    std::vector<TWebElement> children;
    // Styles the trim sets; empty when untouched.
    std::string display;
    std::string visibility;
};

enum class TWebTrimAction : std::uint8_t { Keep, DisplayNone, Hide };

// The action for one element: tag, class and id compared as exact,
// case-sensitive texts; the first row that matches decides.
TWebTrimAction WebTrimRule(const std::string& ATag, const std::string& AClass, const std::string& AId);

// Applies the rules to every element below ABody, depth first in index order.
void TrimWebVideoPage(TWebElement& ABody);

// Whether the element at APath (child indexes from ABody) is shown after a
// trim: neither it nor an ancestor is hidden or taken out of the layout.
bool WebElementShown(const TWebElement& ABody, const std::vector<std::size_t>& APath);

// The script that applies the same rules to the browser's document body.
std::string WebVideoTrimScript();

}  // namespace pad
