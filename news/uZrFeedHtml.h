#pragma once

// Feed texts on the reader's and the Hong Kong page's HTML: titles, links
// and dates escaped, descriptions cut down to a few harmless tags with
// http(s) links only, a page head whose content-security policy forbids
// scripts, and a server page read as plain text. Pure functions.

#include <cstddef>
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
// What a reader sees of a page (a server's, so untrusted): the text of its
// body with block elements and <br> as line breaks, runs of blanks as one,
// entities decoded; scripts, styles and the title go with their content.
// At most AMaxBytes of UTF-8 (cut between characters).
std::string HtmlToPlainText(std::string_view AHtml, std::size_t AMaxBytes);
// A page's bytes as UTF-8: by the charset its answer or its <meta> names
// (GB2312, GBK and GB18030 read as code page 936), else UTF-8 when they are
// valid UTF-8, else code page 936.
std::string PageBytesToUtf8(std::string_view ABytes, std::string_view AContentType);
// "<head>" with the charset, the policy (no scripts, no plugins, no frames) and the title.
std::string FeedPageHead(std::string_view ATitle);

}  // namespace news
