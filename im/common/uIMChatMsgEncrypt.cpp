/*
 * Converts chat messages between the input editor's HTML, the text that is sent and the HTML of a
 * chat view. TIMChatEncoder checks that there is something to send, replaces picture addresses by
 * marked names and wraps the result in font and layout tags. FilterChatHtml rebuilds a received
 * text from a short list of elements and keeps those marks. TIMChatDecoder edits a view's document
 * in place: DecodeImage turns marks into file addresses or a waiting picture, and RefreshTempImage
 * and CheckAllImage later replace the waiting ones. The lowsrc attribute carries the state between
 * these passes: the awaited file name, or DEALED once an image is settled.
 */
#include "im/common/uIMChatMsgEncrypt.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "core/xml/XmlHelpers.h"
#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {

namespace codec {

using platform::text::asciiUpper;

// A src with this mark names a file in the emotion folder; only the bare name follows, so no
// folder of the sender travels with the message.
constexpr std::string_view kSystemMark = "IM-SY\\";
// Marks a picture that is looked for in the user's Temp folder under the name that follows.
constexpr std::string_view kTempMark = "IM-TE\\";
// Written to lowsrc when an image has its final address; rewriteImages skips such images in every
// later pass.
constexpr std::string_view kDealed = "DEALED";
constexpr std::string_view kWaitPicture = "wait.gif";
constexpr std::string_view kUnknownPicture = "unKnown.png";
// Open elements a received text may nest; deeper ones are dropped.
constexpr std::size_t kMaxDepth = 64;
// In bytes. A longer link loses its A tag, but its text stays.
constexpr std::size_t kMaxLink = 2048;

// Folds ASCII letters only, so UTF-8 bytes must match exactly. The bound adds to i instead of
// subtracting sizes, which would wrap when s is shorter than what.
std::size_t findNoCase(std::string_view s, std::string_view what, std::size_t from = 0) {
    if (what.empty())
        return from <= s.size() ? from : std::string_view::npos;
    for (std::size_t i = from; i + what.size() <= s.size(); ++i)
        if (platform::text::asciiEqualNoCase(s.substr(i, what.size()), what))
            return i;
    return std::string_view::npos;
}

bool hasTextNoCase(std::string_view s, std::string_view what) { return findNoCase(s, what) != std::string_view::npos; }

bool startsNoCase(std::string_view s, std::string_view what) {
    return s.size() >= what.size() && platform::text::asciiEqualNoCase(s.substr(0, what.size()), what);
}

// The search resumes behind the inserted text, so a replacement that contains what is not replaced
// again. what must not be empty, or the loop would not end.
std::string replaceAllNoCase(std::string s, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = findNoCase(s, what, at)) != std::string::npos) {
        s.replace(at, what.size(), with);
        at += with.size();
    }
    return s;
}

std::string replaceAll(std::string s, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = s.find(what, at)) != std::string::npos) {
        s.replace(at, what.size(), with);
        at += with.size();
    }
    return s;
}

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The upper-case name of a tag text "<NAME ...>" or "</NAME>".
std::string tagName(std::string_view tag) {
    // Starts behind the '<'. Text such as "<!--" has no letter or digit there and gives an empty
    // name.
    std::size_t i = 1;
    if (i < tag.size() && tag[i] == '/')
        ++i;
    std::size_t j = i;
    while (j < tag.size() && (isAsciiAlpha(tag[j]) || isAsciiDigit(tag[j])))
        ++j;
    return asciiUpper(tag.substr(i, j - i));
}

// An attribute written as a blank, the name, "=" and a double quote, up to
// the next double quote; empty when missing. The input editor writes them so.
std::string quotedAttribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = findNoCase(tag, key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + key.size();
    const std::size_t to = tag.find('"', from);
    return std::string(tag.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
}

// A '<' that never closes drops the rest: "a<b>c</b>d<e" gives "acd".
std::string withoutTags(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            const std::size_t gt = s.find('>', i);
            if (gt == std::string_view::npos)
                break;
            i = gt + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The parsed form of one tag, for the filter and the decoder.
struct Tag {
    std::string name;  // upper case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case, values unescaped

    // n must be in lower case. The first of repeated attributes counts, and the pointer holds only
    // as long as this Tag is unchanged.
    const std::string* attribute(std::string_view n) const {
        for (const auto& [k, v] : attributes)
            if (k == n)
                return &v;
        return nullptr;
    }
};

// "&amp;" must come last. Done first, "&amp;lt;" would turn into "&lt;" and then into "<"; this
// way it ends as the text "&lt;".
std::string unescapeBasic(std::string_view s) {
    std::string out = replaceAll(std::string(s), "&quot;", "\"");
    out = replaceAll(out, "&lt;", "<");
    out = replaceAll(out, "&gt;", ">");
    out = replaceAll(out, "&#39;", "'");
    return replaceAll(out, "&amp;", "&");
}

// The end of the tag that starts at '<' (the index of its '>'), quotes
// honoured; npos when it never ends.
std::size_t tagEnd(std::string_view s, std::size_t lt) {
    // Zero outside a value, else the quote character that must close it. In <A title="a>b"> the
    // first '>' is therefore part of the value and the second ends the tag.
    char quote = 0;
    for (std::size_t i = lt + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            // A quote opens a value only after "=" (and blanks).
            std::size_t k = i;
            // k never goes below lt + 1, so s[k - 1] is at worst the '<' itself. A stray quote
            // that follows no "=" is ignored and cannot hide the closing '>'.
            while (k > lt + 1 && isBlank(s[k - 1]))
                --k;
            if (s[k - 1] == '=')
                quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Needs a whole tag from '<' to '>', as tagEnd delimits it, because the last byte is taken for the
// '>'. Repeated attributes are all stored, in their order.
Tag parseTag(std::string_view tag) {
    Tag t;
    std::size_t i = 1;
    if (i < tag.size() && tag[i] == '/') {
        t.closing = true;
        ++i;
    }
    std::size_t j = i;
    while (j < tag.size() && (isAsciiAlpha(tag[j]) || isAsciiDigit(tag[j])))
        ++j;
    t.name = asciiUpper(tag.substr(i, j - i));
    i = j;
    const std::size_t end = tag.size() - 1;  // the '>'
    while (i < end) {
        // A slash counts as a separator, so "<BR/>" gives no attribute.
        while (i < end && (isBlank(tag[i]) || tag[i] == '/'))
            ++i;
        std::size_t n = i;
        while (n < end && !isBlank(tag[n]) && tag[n] != '=' && tag[n] != '/')
            ++n;
        // No name starts here, as with a stray "="; stepping over one byte keeps the loop moving.
        if (n == i) {
            ++i;
            continue;
        }
        std::string name = platform::text::asciiLower(tag.substr(i, n - i));
        i = n;
        while (i < end && isBlank(tag[i]))
            ++i;
        // Stays empty for an attribute written without "=".
        std::string value;
        if (i < end && tag[i] == '=') {
            ++i;
            while (i < end && isBlank(tag[i]))
                ++i;
            if (i < end && (tag[i] == '"' || tag[i] == '\'')) {
                const char q = tag[i++];
                const std::size_t close = tag.find(q, i);
                // Without a closing quote inside the tag the value ends before the '>'.
                const std::size_t stop = close == std::string_view::npos || close > end ? end : close;
                value = unescapeBasic(tag.substr(i, stop - i));
                i = stop + 1;
            } else {
                // An unquoted value ends only at a blank or the tag's end, so slashes in a path
                // stay part of it.
                std::size_t v = i;
                while (v < end && !isBlank(tag[v]))
                    ++v;
                value = unescapeBasic(tag.substr(i, v - i));
                i = v;
            }
        }
        t.attributes.emplace_back(std::move(name), std::move(value));
    }
    return t;
}

std::string escapeAttribute(std::string_view s) { return core::XmlEscapeText(s); }

// The length of a known character reference at s[i] == '&', or 0.
std::size_t entityLength(std::string_view s, std::size_t i) {
    static constexpr std::string_view kNamed[] = {"nbsp",  "amp",    "lt",     "gt",    "quot",   "apos",  "copy",
                                                  "reg",   "middot", "hellip", "mdash", "ndash",  "ldquo", "rdquo",
                                                  "lsquo", "rsquo",  "yen",    "times", "divide", "deg"};
    std::size_t j = i + 1;
    if (j < s.size() && s[j] == '#') {
        ++j;
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        if (hex)
            ++j;
        const std::size_t digits = j;
        unsigned long value = 0;
        // Seven digits are enough for the largest code point, 1114111, and keep value far from
        // overflowing. With more digits the ';' test below fails, so the reference counts as
        // unknown.
        while (j < s.size() && j - digits < 7 && (hex ? isHex(s[j]) : isAsciiDigit(s[j]))) {
            const char d = s[j];
            // Setting bit 0x20 lowers a letter: 'B' becomes 'b', which gives 1 + 10 = 11.
            const unsigned long digit = isAsciiDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10;
            value = value * (hex ? 16 : 10) + digit;
            ++j;
        }
        // Refuses control characters, DEL, surrogates and values beyond Unicode, so a reference
        // cannot bring in what appendText drops as a raw byte. "&#x41;" returns 6, "&#10;" returns
        // 0.
        const bool valid = j > digits && j < s.size() && s[j] == ';' && value >= 0x20 && value <= 0x10FFFF &&
                           !(value >= 0xD800 && value <= 0xDFFF) && value != 0x7F;
        return valid ? j + 1 - i : 0;
    }
    // Eight letters at most, more than the longest listed name needs. The comparison below is
    // case-sensitive, so "&AMP;" counts as unknown.
    while (j < s.size() && j - i <= 8 && isAsciiAlpha(s[j]))
        ++j;
    if (j >= s.size() || s[j] != ';')
        return 0;
    const std::string_view name = s.substr(i + 1, j - i - 1);
    for (std::string_view known : kNamed)
        if (name == known)
            return j + 1 - i;
    return 0;
}

// Text of a received message: known references kept, the rest escaped,
// control characters dropped.
void appendText(std::string& out, std::string_view s) {
    // "a & b &lt;" becomes "a &amp; b &lt;": the bare ampersand is escaped, the known reference is
    // not escaped twice. Bytes from 0x80 up pass unchanged, which keeps UTF-8 characters whole.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (c == '&') {
            if (const std::size_t n = entityLength(s, i)) {
                out.append(s.substr(i, n));
                // One less than the reference's length, since the loop adds the last step.
                i += n - 1;
            } else {
                out += "&amp;";
            }
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) {
            // dropped
        } else {
            out += c;
        }
    }
}

// Exactly "#RRGGBB"; colour names and short forms are refused. FilterChatHtml relies on this fixed
// shape to write a colour without quotes.
bool isColour(std::string_view v) { return v.size() == 7 && v[0] == '#' && std::all_of(v.begin() + 1, v.end(), isHex); }

// FilterChatHtml writes an accepted face into a quoted attribute without escaping it, so one
// quote, bracket or other listed character refuses the whole name.
bool isPlainFace(std::string_view v) {
    if (v.empty() || v.size() > 64)
        return false;
    for (char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("\"'<>&;:\\/(){}=`").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// The background colour of a style "BACKGROUND-COLOR: #RRGGBB", or empty.
std::string styleBackground(std::string_view style) {
    const std::size_t at = findNoCase(style, "background-color");
    if (at == std::string_view::npos)
        return {};
    // 16 is the length of "background-color".
    std::size_t i = at + 16;
    while (i < style.size() && (isBlank(style[i]) || style[i] == ':'))
        ++i;
    // Near the end of the text this is shorter than 7 bytes, and isColour then refuses it.
    const std::string_view v = style.substr(i, 7);
    return isColour(v) ? asciiUpper(v) : std::string{};
}

// Requires an explicit http or https start, so every other scheme is refused. A blank, control
// character, quote, angle bracket, backslash or backtick anywhere refuses the link as well.
bool isWebLink(std::string_view v) {
    if (v.size() > kMaxLink || !(startsNoCase(v, "http://") || startsNoCase(v, "https://")))
        return false;
    for (char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`')
            return false;
    }
    return true;
}

// A received picture reference rebuilt: the emoticon or picture prefix and a
// bare name; a prefixed reference to anything else becomes the unknown
// picture; other sources are no picture of ours.
std::optional<std::string> pictureSource(std::string_view src) {
    // "IM-SY\a.gif" is kept, "IM-SY\..\a.gif" becomes the unknown picture because of its second
    // backslash, and a web address gives nullopt. The mark is written back from the constant,
    // since DecodeImage looks for it case-sensitively while this test ignores case.
    for (std::string_view mark : {kSystemMark, kTempMark}) {
        if (startsNoCase(src, mark)) {
            const std::string_view name = src.substr(mark.size());
            if (IsBarePictureName(name))
                return std::string(mark) + std::string(name);
            return std::string(kSystemMark) + std::string(kUnknownPicture);
        }
    }
    return std::nullopt;
}

// Elements whose content is not message text; FilterChatHtml drops them together with everything
// up to their close tag. The name must be in upper case, as parseTag gives it.
bool isSkippedWithContent(std::string_view name) {
    static constexpr std::string_view kNames[] = {"SCRIPT",   "STYLE", "IFRAME", "OBJECT",  "EMBED",    "NOSCRIPT",
                                                  "TEXTAREA", "TITLE", "XMP",    "NOEMBED", "NOFRAMES", "TEMPLATE",
                                                  "SVG",      "MATH",  "HEAD",   "APPLET",  "SELECT",   "FRAMESET"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// True for a source already carrying the mark and for a picture that IsEmotionPicture accepts, so
// both the editor's HTML and encoded HTML are recognised.
bool isEmotionSource(std::string_view src) {
    return src.find(kSystemMark) != std::string_view::npos || IsEmotionPicture(src);
}

// The input filter: text, line breaks, closed links and pictures.
std::string filterInput(std::string_view html, bool needImage) {
    std::string out;
    if (html.find('<') == std::string_view::npos) {
        out = std::string(html);
    } else {
        std::size_t i = 0;
        while (i < html.size()) {
            const std::size_t lt = html.find('<', i);
            if (lt == std::string_view::npos) {
                out.append(html.substr(i));
                break;
            }
            out.append(html.substr(i, lt - i));
            const std::size_t gt = html.find('>', lt);
            if (gt == std::string_view::npos)
                break;
            const std::string_view tag = html.substr(lt, gt - lt + 1);
            // A closing tag gets an empty name and so matches no branch. Tags other than IMG, BR
            // and A vanish while the text between them stays.
            const std::string name = tag[1] == '/' ? std::string{} : tagName(tag);
            i = gt + 1;
            if (name == "IMG") {
                const std::string src = quotedAttribute(tag, "src");
                const bool hidden = hasTextNoCase(quotedAttribute(tag, "style"), "none");
                // Emoticons always pass, other pictures only when needImage is set; hidden images
                // are left out either way. The tag is written anew with src alone.
                if (!hidden && (isEmotionSource(src) || needImage))
                    out += "<IMG src=\"" + src + "\">";
            } else if (name == "BR") {
                out.append(tag);
            } else if (name == "A") {
                // A link is taken as one piece up to its close tag. Without one, only the opening
                // tag is dropped and the text after it is handled as usual.
                const std::size_t close = findNoCase(html, "</A>", i);
                if (close == std::string_view::npos)
                    continue;
                const std::string inner = withoutTags(html.substr(i, close - i));
                // i still points just behind the opening tag, so a picture inside a link without
                // text is handled on the next turn although the link itself is dropped.
                if (inner.empty())
                    continue;
                std::string href = quotedAttribute(tag, "href");
                // Every "!!" is removed from such an address: "about:!!x" becomes "about:x".
                if (startsNoCase(href, "about:!!"))
                    href = replaceAll(href, "!!", "");
                out += "<A href=\"" + href + "\">" + inner + "</A>";
                i = close + 4;
            }
        }
    }
    // Done last, so it also covers breaks in text without tags. Only the pair is replaced; a lone
    // line feed stays.
    return replaceAll(out, "\r\n", "<BR>");
}

// The byte range is half-open and refers to the document as it was scanned; any edit at or before
// it makes it stale.
struct ImageTag {
    std::size_t from = 0, to = 0;  // the tag's bytes
    Tag tag;
    bool hidden() const {
        const std::string* style = tag.attribute("style");
        if (!style)
            return false;
        std::string s = platform::text::asciiLower(*style);
        // Blanks are removed after lowering the case, so "DISPLAY: none" is recognised as
        // "display:none".
        s.erase(std::remove_if(s.begin(), s.end(), isBlank), s.end());
        return s.find("display:none") != std::string::npos;
    }
    // A missing attribute and an empty one look the same to the caller.
    std::string get(std::string_view n) const {
        const std::string* v = tag.attribute(n);
        return v ? *v : std::string{};
    }
};

// The image tags of a view's HTML, in document order.
std::vector<ImageTag> imageTags(std::string_view doc) {
    std::vector<ImageTag> out;
    for (std::size_t i = doc.find('<'); i != std::string_view::npos; i = doc.find('<', i + 1)) {
        const std::size_t gt = tagEnd(doc, i);
        // Quotes are honoured, so a '>' inside an attribute value does not cut the tag short. A
        // tag that never ends stops the scan, and the images found so far are returned.
        if (gt == std::string_view::npos)
            break;
        if (tagName(doc.substr(i, gt - i + 1)) == "IMG" && doc[i + 1] != '/')
            out.push_back({i, gt + 1, parseTag(doc.substr(i, gt - i + 1))});
        // The scan goes on from the tag's end, so a '<' inside a quoted value is not taken for a
        // new tag.
        i = gt;
    }
    return out;
}

std::string fileUrl(const fs::path& p) { return "file://" + p.generic_string(); }

// Of the old attributes only style survives. Values are escaped again because parseTag unescaped
// them.
std::string imageTagText(const ImageTag& image, std::string_view src, std::string_view mark) {
    std::string t = "<IMG src=\"" + escapeAttribute(src) + "\" lowsrc=\"" + escapeAttribute(mark) + "\"";
    if (const std::string* style = image.tag.attribute("style"))
        t += " style=\"" + escapeAttribute(*style) + "\"";
    return t + ">";
}

bool fileExists(const fs::path& p) {
    // With an error code the test does not throw on a file system error; a missing or unreachable
    // file and a folder all count as no file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Rewrites the images the rule answers for, from the last to the first so
// earlier positions hold; at most `limit` of them.
template <typename Rule>
bool rewriteImages(std::string& doc, Rule rule, std::size_t limit = std::string::npos) {
    // The rule returns the new src and lowsrc for an image, or nullopt to leave it alone.
    std::vector<ImageTag> images = imageTags(doc);
    std::vector<std::pair<std::size_t, std::string>> changes;  // index into images, new text
    // The limit counts changed images, not examined ones.
    for (std::size_t k = 0; k < images.size() && changes.size() < limit; ++k) {
        const ImageTag& image = images[k];
        // Hidden and settled images never reach the rule, so running a pass again does not undo an
        // earlier result.
        if (image.hidden() || image.get("lowsrc") == kDealed)
            continue;
        if (std::optional<std::pair<std::string, std::string>> to = rule(image))
            changes.emplace_back(k, imageTagText(image, to->first, to->second));
    }
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const ImageTag& image = images[it->first];
        doc.replace(image.from, image.to - image.from, it->second);
    }
    // False means the document was not touched.
    return !changes.empty();
}

}  // namespace codec

// --- encoder ----------------------------------------------------------------

TIMChatEncoder::TIMChatEncoder(std::string AInnerHtml) : FHtml(std::move(AInnerHtml)) {}

// Any visible text settles the question at once; images are looked at only without it. AReason is
// written only when the answer is true.
bool TIMChatEncoder::IsTextEmpty(std::string& AReason) const {
    using namespace codec;
    // The editor's non-breaking blanks become plain ones, so a message of blanks and line breaks
    // alone counts as empty.
    std::string text = replaceAllNoCase(withoutTags(FHtml), "&nbsp;", " ");
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
    if (!platform::text::trimControlsAndBlanks(text).empty())
        return false;
    bool anyImage = false, anyEmotion = false;
    for (std::size_t i = FHtml.find('<'); i != std::string::npos; i = FHtml.find('<', i + 1)) {
        const std::size_t gt = FHtml.find('>', i);
        if (gt == std::string::npos)
            break;
        const std::string_view tag = std::string_view(FHtml).substr(i, gt - i + 1);
        if (tag[1] == '/' || tagName(tag) != "IMG")
            continue;
        anyImage = true;
        if (!hasTextNoCase(quotedAttribute(tag, "style"), "none") && isEmotionSource(quotedAttribute(tag, "src")))
            anyEmotion = true;
    }
    if (!anyImage) {
        // Tells the user that the content to send must not be empty.
        AReason = "[发送内容不能为空!]";
        return true;
    }
    // With pictures allowed, an image alone is content. Otherwise at least one visible emoticon is
    // needed.
    if (FSeting.NeedImage || anyEmotion)
        return false;
    // Tells the user that pictures in groups are not available yet.
    AReason = "[请谅解，群图片功能暂未开放！]";
    return true;
}

// Builds from the inside out: underline, italic, bold, then FONT and the outer wrapper. Bold and
// italic "hi" gives <STRONG><EM>hi</EM></STRONG> inside the FONT. FHtml is unchanged, so the
// pictures carry marks only after EncodedStr has run.
std::string TIMChatEncoder::GetDisplayText() const {
    using namespace codec;
    std::string s = filterInput(FHtml, FSeting.NeedImage);
    if (FMsgFont.Font_Under)
        s = "<U>" + s + "</U>";
    if (FMsgFont.Font_Italic)
        s = "<EM>" + s + "</EM>";
    if (FMsgFont.Font_Bold)
        s = "<STRONG>" + s + "</STRONG>";
    s = "<FONT style=\"BACKGROUND-COLOR: " + ColorToHtml(FMsgFont.Font_BKColor) + "\" face=" + FMsgFont.Font_Face +
        " color=" + ColorToHtml(FMsgFont.Font_Color) + " size=" + std::to_string(FMsgFont.Font_Size) + ">" + s +
        "</FONT>";
    return WrapChatText(s);
}

// Replaces FHtml by its encoded form and returns the display text made from it. It is meant for
// the editor's HTML: a second run would fill FImgLst with the marked names instead of the original
// addresses.
std::string TIMChatEncoder::EncodedStr() {
    using namespace codec;
    FImgLst.clear();
    FGUIDLst.clear();
    std::string out;
    std::size_t i = 0;
    for (;;) {
        const std::size_t lt = FHtml.find('<', i);
        const std::size_t gt = lt == std::string::npos ? lt : FHtml.find('>', lt);
        // No complete tag is left, so the rest is copied as it stands.
        if (gt == std::string::npos) {
            out.append(FHtml, i);
            break;
        }
        out.append(FHtml, i, lt - i);
        const std::string tag = FHtml.substr(lt, gt - lt + 1);
        i = gt + 1;
        // Other tags and hidden images are copied untouched; GetDisplayText filters them at the
        // end.
        if (tag[1] == '/' || tagName(tag) != "IMG" || hasTextNoCase(quotedAttribute(tag, "style"), "none")) {
            out += tag;
            continue;
        }
        // Braces come percent-encoded in an address, and names made by NewGuidString contain them;
        // decoding gives back the real file name.
        std::string src = replaceAllNoCase(replaceAllNoCase(quotedAttribute(tag, "src"), "%7B", "{"), "%7D", "}");
        FImgLst.push_back(src);
        // One GUID is added per visible image, needed or not, so both lists have the same length
        // and entry n of each belongs to the same image.
        FGUIDLst.push_back(NewGuidString());
        const fs::path path(FileUrlToPath(src));
        const std::string file = path.filename().string();
        if (isEmotionSource(src)) {
            src = std::string(kSystemMark) + (src.find(kSystemMark) != std::string::npos
                                                  ? src.substr(src.find(kSystemMark) + kSystemMark.size())
                                                  : file);
        } else if (FSeting.NeedImage) {
            // A picture already in the temp folder keeps its name. Any other gets its GUID plus
            // its own extension, so "cat.png" becomes "IM-TE\{...}.png" and cannot clash with
            // another picture of that name.
            src = std::string(kTempMark) +
                  (IsTempPicture(path.parent_path()) ? file : FGUIDLst.back() + path.extension().string());
        } else {
            out += tag;
            continue;
        }
        out += "<IMG src=\"" + src + "\">";
    }
    FHtml = std::move(out);
    // Must follow the assignment above, since GetDisplayText reads FHtml.
    return GetDisplayText();
}

// --- filter -------------------------------------------------------------------

std::string FilterChatHtml(std::string_view AText) {
    using namespace codec;
    // No received tag is copied through: each kept one is written anew from its name and its
    // checked attributes, so an unlisted attribute has no way into the result.
    std::string out;
    out.reserve(AText.size() + 32);
    std::vector<std::string> open;  // kept elements, outermost first
    std::size_t i = 0;
    while (i < AText.size()) {
        const std::size_t lt = AText.find('<', i);
        if (lt == std::string_view::npos) {
            appendText(out, AText.substr(i));
            break;
        }
        appendText(out, AText.substr(i, lt - i));
        const char next = lt + 1 < AText.size() ? AText[lt + 1] : '\0';
        // A '<' that cannot start a tag is text: "a < b" becomes "a &lt; b".
        if (!(isAsciiAlpha(next) || next == '/' || next == '!' || next == '?')) {
            out += "&lt;";
            i = lt + 1;
            continue;
        }
        if (AText.substr(lt, 4) == "<!--") {
            const std::size_t end = AText.find("-->", lt + 4);
            // An unfinished comment drops the rest of the message, as an unfinished tag does
            // below.
            if (end == std::string_view::npos)
                break;
            i = end + 3;
            continue;
        }
        const std::size_t gt = tagEnd(AText, lt);
        if (gt == std::string_view::npos)
            break;
        i = gt + 1;
        // Declarations such as "<!DOCTYPE ...>" or "<?xml ...>" get an empty name here and fall
        // through every branch without output.
        const Tag tag = parseTag(AText.substr(lt, gt - lt + 1));
        if (tag.closing) {
            // Looks for the innermost open element of that name; a close tag without one is
            // dropped.
            const auto at = std::find(open.rbegin(), open.rend(), tag.name);
            if (at == open.rend())
                continue;
            // With DIV, FONT, U open and "</FONT>" read, rend - at is 2 and keep is 1, so U and
            // then FONT are closed and DIV stays open. The output is therefore always properly
            // nested.
            const std::size_t keep = static_cast<std::size_t>(open.rend() - at) - 1;
            while (open.size() > keep) {
                out += "</" + open.back() + ">";
                open.pop_back();
            }
            continue;
        }
        if (isSkippedWithContent(tag.name)) {
            std::size_t close = i;
            for (;;) {
                close = findNoCase(AText, "</" + tag.name, close);
                if (close == std::string_view::npos)
                    break;
                // The name must end here: "</TITLES>" does not close TITLE. At the end of the text
                // '>' stands in, and the search for a real one below then fails.
                const char after =
                    close + 2 + tag.name.size() < AText.size() ? AText[close + 2 + tag.name.size()] : '>';
                if (!isAsciiAlpha(after) && !isAsciiDigit(after))
                    break;
                ++close;
            }
            // Without a close tag the rest of the message is dropped rather than shown as text.
            if (close == std::string_view::npos)
                break;
            const std::size_t end = AText.find('>', close);
            if (end == std::string_view::npos)
                break;
            i = end + 1;
            continue;
        }
        // BR and IMG come before the depth test because they open nothing and so may appear at any
        // depth.
        if (tag.name == "BR") {
            out += "<BR>";
        } else if (tag.name == "IMG") {
            // An image whose source has neither mark is dropped, so a received message cannot make
            // the view load a picture from an address of its own.
            if (const std::string* src = tag.attribute("src"))
                if (const std::optional<std::string> kept = pictureSource(*src))
                    out += "<IMG src=\"" + escapeAttribute(*kept) + "\">";
        } else if (open.size() >= kMaxDepth) {
            continue;
        } else if (tag.name == "A") {
            const std::string* href = tag.attribute("href");
            // Only the tag is refused; the link's text still comes through.
            if (!href || !isWebLink(*href))
                continue;
            out += "<A href=\"" + escapeAttribute(*href) + "\">";
            open.push_back("A");
        } else if (tag.name == "FONT") {
            // Each attribute is checked by itself: one that fails is left out and the FONT stays,
            // with no attributes if need be.
            std::string t = "<FONT";
            if (const std::string* style = tag.attribute("style")) {
                const std::string back = styleBackground(*style);
                if (!back.empty())
                    t += " style=\"BACKGROUND-COLOR: " + back + "\"";
            }
            if (const std::string* face = tag.attribute("face"); face && isPlainFace(*face))
                t += " face=\"" + *face + "\"";
            if (const std::string* color = tag.attribute("color"); color && isColour(*color))
                t += " color=" + asciiUpper(*color);
            if (const std::string* size = tag.attribute("size");
                size && size->size() == 1 && (*size)[0] >= '1' && (*size)[0] <= '7')
                t += " size=" + *size;
            out += t + ">";
            open.push_back("FONT");
        } else if (tag.name == "STRONG" || tag.name == "EM" || tag.name == "U") {
            out += "<" + tag.name + ">";
            open.push_back(tag.name);
        } else if (tag.name == "DIV") {
            // A received DIV's own attributes are ignored and the library's breaking DIV is used
            // instead.
            out += WrapInBreakDiv("");
            // Cuts the 6 bytes of "</DIV>", so WrapInBreakDiv's result must end with exactly that
            // text.
            out.resize(out.size() - 6);  // the DIV's close comes with its own close tag
            open.push_back("DIV");
        }
    }
    // Closes what the message left open, innermost first, so its formatting does not run on into
    // what follows it in the view.
    while (!open.empty()) {
        out += "</" + open.back() + ">";
        open.pop_back();
    }
    return out;
}

// For text that is to appear literally: all markup is escaped, known references included. Tabs and
// line breaks are dropped too, unlike in FilterChatHtml, which keeps them.
std::string EscapeChatText(std::string_view AText) {
    std::string plain;
    plain.reserve(AText.size());
    for (char c : AText)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            plain += c;
    return core::XmlEscapeText(plain);
}

// The gate before a name from a message is joined to a folder: separators, a colon and the dot
// names are refused, so the path stays inside that folder. "a.gif" passes, "../a.gif" does not.
// The limit of 255 is in bytes.
bool IsBarePictureName(std::string_view AName) {
    using namespace codec;
    if (AName.empty() || AName == "." || AName == ".." || AName.size() > 255)
        return false;
    for (char c : AName) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("/\\:\"'<>&|*?").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// Neither checks the name nor whether the file exists. Names taken from a message must pass
// IsBarePictureName first, because an absolute path would replace the folder when joined.
std::string EmotionFileUrl(std::string_view AName) { return codec::fileUrl(IMEmotionDir() / std::string(AName)); }

// --- decoder ------------------------------------------------------------------

TIMChatDecoder::TIMChatDecoder(std::string& ADocument) : FDocument(ADocument) {}

// First pass over a view's document. "IM-SY\a.gif" gets its emotion file and DEALED, "IM-TE\b.png"
// gets the waiting picture with lowsrc "b.png", and images without a mark are left as they are.
bool TIMChatDecoder::DecodeImage() {
    using namespace codec;
    WriteIMLog("Decode LImgs.Length = " + std::to_string(imageTags(FDocument).size()));
    return rewriteImages(FDocument, [](const ImageTag& image) -> std::optional<std::pair<std::string, std::string>> {
        const std::string src = image.get("src");
        for (std::string_view mark : {kSystemMark, kTempMark}) {
            // The mark may stand anywhere in src; whatever precedes it is ignored.
            const std::size_t at = src.find(mark);
            if (at == std::string::npos)
                continue;
            const std::string name = src.substr(at + mark.size());
            // A name that is not bare is settled at once as the unknown picture, so no later pass
            // looks for it on disk.
            if (!IsBarePictureName(name))
                return std::pair{EmotionFileUrl(kUnknownPicture), std::string(kDealed)};
            if (mark == kSystemMark)
                return std::pair{EmotionFileUrl(name), std::string(kDealed)};
            // The awaited name is kept in lowsrc, where RefreshTempImage and CheckAllImage find it
            // again.
            return std::pair{EmotionFileUrl(kWaitPicture), name};
        }
        return std::nullopt;
    });
}

// Settles images waiting for AImgName, at most two per call. An image whose file is not there gets
// the unknown picture and is settled as well, so call this only when the transfer has ended.
bool TIMChatDecoder::RefreshTempImage(std::string_view AImgName) {
    using namespace codec;
    WriteIMLog("RefreshTempImage!");
    const std::string wanted(AImgName);
    return rewriteImages(
        FDocument,
        [&](const ImageTag& image) -> std::optional<std::pair<std::string, std::string>> {
            const std::string mark = image.get("lowsrc");
            // A partial match lets a name without extension find its image: "b" matches lowsrc
            // "b.bmp". The empty name is ruled out first because it would match every image.
            if (wanted.empty() || !hasTextNoCase(mark, wanted))
                return std::nullopt;
            fs::path file;
            // The name from the message is tried first, then the wanted name as a JPEG: for lowsrc
            // "b.bmp" and "b", Temp/b.bmp and then Temp/b.jpg.
            if (IsBarePictureName(mark) && fileExists(IMTempDir() / mark))
                file = IMTempDir() / mark;
            else if (IsBarePictureName(wanted) && fileExists(IMTempDir() / (wanted + ".jpg")))
                file = IMTempDir() / (wanted + ".jpg");
            return std::pair{file.empty() ? EmotionFileUrl(kUnknownPicture) : fileUrl(file), std::string(kDealed)};
        },
        2);
}

// Settles every visible image that still shows the waiting picture, without being told a name:
// with its file when that is in the Temp folder, else with the unknown picture. None of them is
// left waiting afterwards.
bool TIMChatDecoder::CheckAllImage() {
    using namespace codec;
    return rewriteImages(FDocument, [](const ImageTag& image) -> std::optional<std::pair<std::string, std::string>> {
        if (!hasTextNoCase(image.get("src"), kWaitPicture))
            return std::nullopt;
        // A bitmap travels as a JPEG, its extension written either way; one
        // that came under its own name (as a refresh takes it) is shown too.
        const std::string lowsrc = image.get("lowsrc");
        // For "b.bmp" this tries b.JPG, b.jpg and b.bmp in turn, which matters where file names
        // are case-sensitive. A name without ".BMP" gives the same candidate three times.
        for (const std::string& name :
             {replaceAllNoCase(lowsrc, ".BMP", ".JPG"), replaceAllNoCase(lowsrc, ".BMP", ".jpg"), lowsrc})
            if (IsBarePictureName(name) && fileExists(IMTempDir() / name))
                return std::pair{fileUrl(IMTempDir() / name), std::string(kDealed)};
        return std::pair{EmotionFileUrl(kUnknownPicture), std::string(kDealed)};
    });
}

}  // namespace im
