#include "news/uZrFeedHtml.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace news {

namespace {

constexpr std::array<std::string_view, 14> kKeptTags = {"p",  "br", "b",  "i",   "u",    "strong", "em",
                                                        "ul", "ol", "li", "div", "span", "font",   "a"};

bool Kept(const std::string& ATag) { return std::find(kKeptTags.begin(), kKeptTags.end(), ATag) != kKeptTags.end(); }

// The value of an attribute inside a tag's text ("a href='x'"), unquoted.
std::string AttributeOf(std::string_view ATag, std::string_view AName) {
    const std::string lower = platform::text::asciiLower(ATag);
    std::size_t at = 0;
    while ((at = lower.find(AName, at)) != std::string::npos) {
        const bool starts = at > 0 && (lower[at - 1] == ' ' || lower[at - 1] == '\t' || lower[at - 1] == '\n');
        std::size_t p = at + AName.size();
        while (p < lower.size() && lower[p] == ' ')
            ++p;
        if (!starts || p >= lower.size() || lower[p] != '=') {
            at += AName.size();
            continue;
        }
        ++p;
        while (p < lower.size() && lower[p] == ' ')
            ++p;
        if (p >= lower.size())
            return {};
        const char quote = lower[p];
        if (quote == '"' || quote == '\'') {
            const std::size_t end = lower.find(quote, p + 1);
            return std::string(ATag.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1));
        }
        const std::size_t end = lower.find_first_of(" \t\n>", p);
        return std::string(ATag.substr(p, end == std::string::npos ? std::string::npos : end - p));
    }
    return {};
}

}  // namespace

std::string HtmlEscape(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    for (char c : AText) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string SafeLink(std::string_view AUrl) {
    const std::string_view url = platform::text::trim(AUrl);
    if (!core::url::IsWebAddress(url))
        return {};
    return HtmlEscape(url);
}

std::string SanitizeFeedHtml(std::string_view AHtml) {
    std::string out;
    std::size_t i = 0;
    while (i < AHtml.size()) {
        const std::size_t lt = AHtml.find('<', i);
        // Text between tags; entities the feed wrote stay as they are, bare
        // ampersands and quotes are harmless inside text.
        const std::string_view text = AHtml.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i);
        for (char c : text)
            out += c == '>' ? std::string("&gt;") : c == '"' ? std::string("&quot;") : std::string(1, c);
        if (lt == std::string_view::npos)
            break;
        // A "<" that starts no tag is text.
        const char next = lt + 1 < AHtml.size() ? AHtml[lt + 1] : ' ';
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!') {
            out += "&lt;";
            i = lt + 1;
            continue;
        }
        const std::size_t gt = AHtml.find('>', lt);
        if (gt == std::string_view::npos) {
            out += HtmlEscape(AHtml.substr(lt));
            break;
        }
        const std::string_view tag = AHtml.substr(lt + 1, gt - lt - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        std::string name;
        for (char c : tag.substr(closing ? 1 : 0)) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                break;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        i = gt + 1;
        if (!closing && (name == "script" || name == "style")) {
            // The element goes with its content.
            const std::string lower = platform::text::asciiLower(AHtml.substr(i));
            const std::size_t end = lower.find("</" + name);
            if (end == std::string::npos)
                break;
            const std::size_t close = AHtml.find('>', i + end);
            i = close == std::string_view::npos ? AHtml.size() : close + 1;
            continue;
        }
        if (!Kept(name))
            continue;
        if (closing) {
            out += "</" + name + ">";
        } else if (name == "a") {
            const std::string href = SafeLink(AttributeOf(tag, "href"));
            out += href.empty() ? "<a>" : "<a href=\"" + href + "\" target=\"_blank\" rel=\"noopener noreferrer\">";
        } else {
            out += "<" + name + ">";
        }
    }
    return out;
}

std::string FeedPageHead(std::string_view ATitle) {
    return "<head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "img-src http: https: data:; style-src 'unsafe-inline'; script-src 'none'; object-src 'none'; "
           "frame-src 'none'\"><title>" +
           HtmlEscape(ATitle) + "</title></head>";
}

}  // namespace news
