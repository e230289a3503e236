#pragma once

// Feed texts on the reader's and the Hong Kong page's HTML: titles, links
// and dates escaped, descriptions cut down to a few harmless tags with
// http(s) links only, and a page head whose content-security policy forbids
// scripts. Pure functions.

#include <string>
#include <string_view>

namespace news {

// & < > " ' as entities.
std::string HtmlEscape(std::string_view AText);
// The description with only p, br, b, i, u, strong, em, ul, ol, li, div,
// span, font and a kept (attributes dropped, but an a's http(s) href);
// script and style elements go with their content, other tags go and their
// text stays, escaped.
std::string SanitizeFeedHtml(std::string_view AHtml);
// An address fit for a link: http(s) only, escaped; empty otherwise.
std::string SafeLink(std::string_view AUrl);
// "<head>" with the charset, the policy (no scripts, no plugins, no frames) and the title.
std::string FeedPageHead(std::string_view ATitle);

}  // namespace news
