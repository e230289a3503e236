/*
 * Prepares the text of feeds and web pages for display. ScanHtml splits markup into text runs and
 * tags in one pass, and two functions build on it: SanitizeFeedHtml writes a small set of tags
 * anew around the text, while HtmlToPlainText drops the tags and keeps line breaks and decoded
 * entities. PageBytesToUtf8 belongs before HtmlToPlainText, whose final cut expects valid UTF-8.
 * Nothing is kept between calls.
 */
#include "news/uZrFeedHtml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <optional>

#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace news {

namespace {

// Compared with names that ScanHtml has lower-cased, so entries have to be lower case. A tag not
// listed here is dropped while its text stays, except for script and style, which go with their
// content.
constexpr std::array<std::string_view, 14> kKeptTags = {"p",  "br", "b",  "i",   "u",    "strong", "em",
                                                        "ul", "ol", "li", "div", "span", "font",   "a"};

bool Kept(const std::string& ATag) { return std::find(kKeptTags.begin(), kKeptTags.end(), ATag) != kKeptTags.end(); }

// The value of an attribute inside a tag's text ("a href='x'"), unquoted.
std::string AttributeOf(std::string_view ATag, std::string_view AName) {
    // Used for searching only: its offsets also fit ATag, from which the value is cut with its
    // upper and lower case intact.
    const std::string lower = platform::text::asciiLower(ATag);
    std::size_t at = 0;
    while ((at = lower.find(AName, at)) != std::string::npos) {
        // The name has to follow a blank and lead to "=", so neither "data-href" nor "hreflang" is
        // taken for "href".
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
            // In "a href='x'" the opening quote is at 7 and the closing one at 9, so one character
            // from 8 is taken. Without a closing quote the value runs to the end of the tag.
            const std::size_t end = lower.find(quote, p + 1);
            return std::string(ATag.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1));
        }
        // An unquoted value ends at the next blank, or with the tag.
        const std::size_t end = lower.find_first_of(" \t\n>", p);
        return std::string(ATag.substr(p, end == std::string::npos ? std::string::npos : end - p));
    }
    return {};
}

}  // namespace

std::string HtmlEscape(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    // Each character is looked at once, so the "&" of an entity just written is not escaped again.
    // Both kinds of quotes are replaced, so the result also fits inside a quoted attribute value.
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

// The result is already escaped for a quoted attribute and must not be escaped again. Empty means
// that the trimmed text did not pass as a web address.
std::string SafeLink(std::string_view AUrl) {
    const std::string_view url = platform::text::trim(AUrl);
    if (!core::url::IsWebAddress(url))
        return {};
    return HtmlEscape(url);
}

namespace {

// One pass over HTML: text runs go to AText, tags (name lower-cased, the
// tag's inner text) to ATag; script and style elements, and the elements
// named in ASkipped, are dropped with their content; a "<" that starts no
// tag, and an unterminated tag, reach AText as they stand.
template <class OnText, class OnTag>
void ScanHtml(std::string_view AHtml, std::initializer_list<std::string_view> ASkipped, OnText AText, OnTag ATag) {
    std::size_t i = 0;
    while (i < AHtml.size()) {
        const std::size_t lt = AHtml.find('<', i);
        // The run may be empty, as between two adjacent tags. The flag is false for ordinary text
        // and true for stretches that begin with a "<" to be kept as text.
        AText(AHtml.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i), false);
        if (lt == std::string_view::npos)
            break;
        const char next = lt + 1 < AHtml.size() ? AHtml[lt + 1] : ' ';
        // In "a < b" the "<" is followed by a blank, so it is passed on as text and the scan goes
        // on right behind it. A "<" at the very end is treated alike, since next is then a blank.
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!') {
            AText(AHtml.substr(lt, 1), true);
            i = lt + 1;
            continue;
        }
        const std::size_t gt = AHtml.find('>', lt);
        if (gt == std::string_view::npos) {
            AText(AHtml.substr(lt), true);
            break;
        }
        const std::string_view tag = AHtml.substr(lt + 1, gt - lt - 1);
        const bool closing = !tag.empty() && tag[0] == '/';
        std::string name;
        // The name ends at the first character that is no letter or digit: "br/" gives "br", and
        // "!DOCTYPE html" gives an empty name.
        for (char c : tag.substr(closing ? 1 : 0)) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                break;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        i = gt + 1;
        const bool skipped =
            name == "script" || name == "style" || std::find(ASkipped.begin(), ASkipped.end(), name) != ASkipped.end();
        // A tag closed in itself, such as "<script/>", has no content to look for, so only the tag
        // is dropped.
        if (!closing && skipped && !tag.ends_with("/")) {
            // The element goes with its content.
            const std::string lower = platform::text::asciiLower(AHtml.substr(i));
            // The end tag is sought in lower-cased text, so "</SCRIPT>" counts too. The offset is
            // relative to i. Without an end tag, everything up to the end of the input is dropped.
            const std::size_t end = lower.find("</" + name);
            if (end == std::string::npos)
                break;
            const std::size_t close = AHtml.find('>', i + end);
            i = close == std::string_view::npos ? AHtml.size() : close + 1;
            continue;
        }
        // A stray end tag of a dropped element is not reported either.
        if (!skipped)
            ATag(name, closing, tag);
    }
}

// The character of an entity's name or number ("amp", "#39", "#x4E2D"),
// empty for a number that is no printable character; none when it is no
// entity at all.
std::optional<std::string> EntityText(std::string_view AName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kNamed = {{{"amp", "&"},
                                                                                             {"lt", "<"},
                                                                                             {"gt", ">"},
                                                                                             {"quot", "\""},
                                                                                             {"apos", "'"},
                                                                                             {"nbsp", " "},
                                                                                             {"ldquo", "\u201C"},
                                                                                             {"rdquo", "\u201D"}}};
    for (const auto& [name, text] : kNamed)
        if (AName == name)
            return std::string(text);
    if (AName.size() < 2 || AName[0] != '#')
        return std::nullopt;
    const bool hex = AName[1] == 'x' || AName[1] == 'X';
    const std::string_view digits = AName.substr(hex ? 2 : 1);
    // At most seven digits, so even "FFFFFFF" takes 28 bits and the sum below cannot overflow.
    if (digits.empty() || digits.size() > 7)
        return std::nullopt;
    char32_t code = 0;
    for (char c : digits) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : hex && std::isxdigit(static_cast<unsigned char>(c))
                          ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                          : -1;
        if (d < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    // Control characters and what is no character become nothing.
    if (code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x7F && code < 0xA0))
        return code == '\t' || code == '\n' ? std::string(" ") : std::string();
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For "#x4E2D" the three parts are 4, 0x38 and 0x2D, which give the bytes E4 B8 AD.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

bool IsBlockTag(const std::string& AName) {
    static constexpr std::array<std::string_view, 22> kBlocks = {
        "p",  "div",   "li",  "tr", "h1", "h2", "h3", "h4",         "h5",      "h6",      "ul",
        "ol", "table", "pre", "hr", "dl", "dt", "dd", "blockquote", "section", "article", "center"};
    return std::find(kBlocks.begin(), kBlocks.end(), AName) != kBlocks.end();
}

// The longest prefix of valid UTF-8 text of at most AMax bytes.
std::string_view Utf8Prefix(std::string_view AText, std::size_t AMax) {
    if (AText.size() <= AMax)
        return AText;
    // The byte at n is the first one cut off. While it is a continuation byte the cut lies inside
    // a character, so n moves back to that character's first byte. Cutting E4 B8 AD at 2 therefore
    // leaves nothing.
    std::size_t n = AMax;
    while (n > 0 && (static_cast<unsigned char>(AText[n]) & 0xC0) == 0x80)
        --n;
    return AText.substr(0, n);
}

bool IsValidUtf8(std::string_view AText) {
    for (std::size_t i = 0; i < AText.size();) {
        const unsigned char c = static_cast<unsigned char>(AText[i]);
        // The first byte tells the length of the sequence; 0 marks a byte that cannot start one,
        // such as a lone continuation byte. Only this pattern of lead and continuation bytes is
        // checked, not the code points they make.
        const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > AText.size())
            return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(AText[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// The charset a Content-Type or a <meta> names ("text/html; charset=gb2312").
std::string CharsetIn(std::string_view AText) {
    const std::string lower = platform::text::asciiLower(AText);
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return {};
    std::size_t p = at + 8;
    // Passes an opening quote, as in charset="utf-8"; the name then ends at the first character
    // that is no letter, digit, "-" or "_". The result is lower case, which the comparisons in
    // PageBytesToUtf8 need.
    while (p < lower.size() && (lower[p] == '"' || lower[p] == '\'' || lower[p] == ' '))
        ++p;
    std::string out;
    while (p < lower.size() &&
           (std::isalnum(static_cast<unsigned char>(lower[p])) || lower[p] == '-' || lower[p] == '_'))
        out += lower[p++];
    return out;
}

}  // namespace

std::string SanitizeFeedHtml(std::string_view AHtml) {
    std::string out;
    ScanHtml(
        AHtml, {},
        [&out](std::string_view AText, bool ARaw) {
            // Raw stretches hold a "<" that must not open a tag in the output, so they are escaped
            // in full.
            if (ARaw) {
                out += HtmlEscape(AText);
                return;
            }
            // Text between tags; entities the feed wrote stay as they are,
            // bare ampersands and quotes are harmless inside text.
            for (char c : AText)
                out += c == '>' ? std::string("&gt;") : c == '"' ? std::string("&quot;") : std::string(1, c);
        },
        [&out](const std::string& AName, bool AClosing, std::string_view ATag) {
            // Kept tags are written anew from their name alone, so no attribute of the input
            // survives except the address of a link. End tags are written as they come; nothing
            // here pairs them up.
            if (!Kept(AName))
                return;
            if (AClosing) {
                out += "</" + AName + ">";
            } else if (AName == "a") {
                // A refused or missing address still writes a bare "<a>", so that the end tag
                // which follows has its partner.
                const std::string href = SafeLink(AttributeOf(ATag, "href"));
                out += href.empty() ? "<a>" : "<a href=\"" + href + "\" target=\"_blank\" rel=\"noopener noreferrer\">";
            } else {
                out += "<" + AName + ">";
            }
        });
    return out;
}

// Blanks are not written when met but owed through blank, and paid by the next visible character.
// That way runs of them shrink to one, and none is left at the start or end of a line outside
// <pre>.
std::string HtmlToPlainText(std::string_view AHtml, std::size_t AMaxBytes) {
    std::string out;
    bool blank = false;  // a blank is owed before the next visible character
    int pre = 0;         // inside <pre>: blanks and line ends stay
    // A block ends its line (once however many blocks end there); <br>
    // always breaks, leaving at most one empty line.
    const auto lineBreak = [&out, &blank](bool ABlock) {
        blank = false;
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        // After "a", two <br> give "a" with two line ends and a third adds nothing. Two blocks
        // ending together add one, because the second finds the line already ended. Before any
        // text, no break is written.
        if (!out.empty() && !out.ends_with(ABlock ? "\n" : "\n\n"))
            out += '\n';
    };
    const auto visible = [&](std::string_view AText) {
        if (blank && !out.empty() && out.back() != '\n')
            out += ' ';
        blank = false;
        out += AText;
    };
    ScanHtml(
        AHtml, {"title", "head", "noscript", "template", "select", "iframe", "object"},
        [&](std::string_view AText, bool) {
            // Stops once the text is longer than AMaxBytes, not when it reaches it; the cut at the
            // end brings it back to the limit.
            for (std::size_t i = 0; i < AText.size() && out.size() <= AMaxBytes; ++i) {
                const char c = AText[i];
                if (c == '&') {
                    // The ";" may stand at most 10 places behind the "&", which leaves 9
                    // characters: just enough for "#x" and the seven digits EntityText accepts.
                    // Anything else leaves the "&" as an ordinary character.
                    const std::size_t semi = AText.find(';', i + 1);
                    const std::optional<std::string> text = semi != std::string_view::npos && semi - i <= 10
                                                                ? EntityText(AText.substr(i + 1, semi - i - 1))
                                                                : std::nullopt;
                    if (text) {
                        // An entity that decodes to nothing is passed over without its source
                        // text; only an unknown one stays as written.
                        if (!text->empty())
                            visible(*text);
                        i = semi;
                        continue;
                    }
                }
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                    // Inside <pre> a carriage return becomes a blank, which the line break after
                    // it takes away again, so both kinds of line end come out alike.
                    if (pre > 0)
                        c == '\n' ? lineBreak(false) : visible(" ");
                    else
                        blank = true;
                    continue;
                }
                if (static_cast<unsigned char>(c) < 0x20)
                    continue;
                // Characters beyond ASCII pass through byte by byte; their bytes are all 0x80 or
                // above and match none of the tests before this.
                visible(std::string_view(&AText[i], 1));
            }
        },
        [&](const std::string& AName, bool AClosing, std::string_view) {
            // Start and end tags both break the line, so text directly before a block is parted
            // from it too. Table cells only owe a blank, which keeps a row on one line.
            if (AName == "br" || IsBlockTag(AName))
                lineBreak(AName != "br");
            else if (AName == "td" || AName == "th")
                blank = true;
            // Counted, so nested <pre> elements work; held at 0, so a stray end tag does not
            // cancel the next start tag.
            if (AName == "pre")
                pre = std::max(0, pre + (AClosing ? -1 : 1));
        });
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    // Text that holds only blanks and line ends is erased entirely.
    std::size_t first = out.find_first_not_of("\n ");
    out.erase(0, first == std::string::npos ? out.size() : first);
    return std::string(Utf8Prefix(out, AMaxBytes));
}

// The charset of the content type wins; a <meta> is consulted only when that names none.
std::string PageBytesToUtf8(std::string_view ABytes, std::string_view AContentType) {
    std::string charset = CharsetIn(AContentType);
    if (charset.empty()) {
        // A <meta> near the top of the page.
        const std::string head = platform::text::asciiLower(ABytes.substr(0, 4096));
        // Goes from one <meta> to the next until one names a charset. Only the first 4096 bytes
        // are searched, so a later declaration has no effect.
        for (std::size_t at = head.find("<meta"); at != std::string::npos && charset.empty();
             at = head.find("<meta", at + 5))
            charset = CharsetIn(std::string_view(head).substr(at, head.find('>', at) - at));
    }
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "cp936")
        return platform::text::cp936ToUtf8(ABytes);
    // A page declared as UTF-8 is still checked, and read as code page 936 when its bytes do not
    // fit. Without a known charset the bytes alone decide, with the same fallback.
    if (charset == "utf-8" || charset == "utf8" || IsValidUtf8(ABytes))
        return IsValidUtf8(ABytes) ? std::string(ABytes) : platform::text::cp936ToUtf8(ABytes);
    return platform::text::cp936ToUtf8(ABytes);
}

// The policy refuses what it does not list: images may load over http, https or data addresses and
// inline styles apply, while scripts, objects and frames are blocked. The title is escaped, so a
// "</title>" in it cannot end the element early.
std::string FeedPageHead(std::string_view ATitle) {
    return "<head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "img-src http: https: data:; style-src 'unsafe-inline'; script-src 'none'; object-src 'none'; "
           "frame-src 'none'\"><title>" +
           HtmlEscape(ATitle) + "</title></head>";
}

}  // namespace news
