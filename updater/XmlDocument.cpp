#include "updater/XmlDocument.h"

#include <algorithm>
#include <optional>

#include "platform/text/Text.h"
#include "updater/XmlInternal.h"

namespace updater {

using platform::text::utf16ToUtf8;
using platform::text::utf8ToUtf16;

namespace xml {

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool namesEqual(std::u16string_view a, std::u16string_view b, bool ignoreCase) {
    return ignoreCase ? equalNoCase(a, b) : a == b;
}

namespace {

// '<' followed by one of these (other than the ones handled before) is no tag.
bool badFirstTagChar(char16_t c) {
    return (c <= 64 || (c >= 91 && c <= 96)) && c != u'!' && c != u'/' && c != u'?' && c != u':' && c != u'_';
}

// One past the first occurrence of `what` at or after `from`; npos when none.
std::size_t pastNext(std::u16string_view t, std::u16string_view what, std::size_t from) {
    const auto at = t.find(what, from);
    return at == std::u16string_view::npos ? at : at + what.size();
}

Token doctype(std::u16string_view t, std::size_t at) {
    const std::size_t n = t.size();
    Token tok{Token::Doctype, at, n};
    std::size_t j = at + 3;
    auto unterminated = [&] { return Token{Token::Unterminated, at, n, "document_type"}; };
    while (j < n) {
        const char16_t c = t[j];
        if (c == u'"' || c == u'\'') {
            const auto close = t.find(c, j + 1);
            if (close == std::u16string_view::npos)
                return unterminated();
            j = close + 1;
        } else if (c == u'>') {
            tok.end = j + 1;
            return tok;
        } else if (c == u'<') {
            if (j + 1 < n && t[j + 1] == u'?') {
                j = pastNext(t, u"?>", j + 2);
            } else if (j + 3 < n && t[j + 1] == u'!' && t[j + 2] == u'-' && t[j + 3] == u'-') {
                j = pastNext(t, u"-->", j + 4);
            } else if (j + 2 < n && t[j + 1] == u'!' && (t[j + 2] == u'E' || t[j + 2] == u'A' || t[j + 2] == u'N')) {
                // A declaration runs to its '>', quoted text skipped.
                std::size_t k = j + 3;
                while (k < n && t[k] != u'>') {
                    if (t[k] == u'"' || t[k] == u'\'') {
                        k = t.find(t[k], k + 1);
                        if (k == std::u16string_view::npos)
                            return unterminated();
                    }
                    ++k;
                }
                j = k < n ? k + 1 : std::u16string_view::npos;
            } else {
                if (!tok.nestedError)
                    tok.nestedError = j;
                ++j;
            }
            if (j == std::u16string_view::npos)
                return unterminated();
        } else {
            ++j;
        }
    }
    return unterminated();
}

}  // namespace

Token scanNode(std::u16string_view t, std::size_t at) {
    const std::size_t n = t.size();
    if (t[at] != u'<') {
        const auto lt = t.find(u'<', at);
        const std::size_t end = lt == std::u16string_view::npos ? n : lt;
        bool blank = true;
        for (std::size_t i = at; i < end && blank; ++i)
            blank = isSpace(t[i]);
        return Token{blank ? Token::Whitespace : Token::Text, at, end};
    }
    auto error = [&](const char* what) { return Token{Token::Error, at, at + 1, what}; };
    auto unterminated = [&](const char* type) { return Token{Token::Unterminated, at, n, type}; };
    if (at + 1 >= n)
        return unterminated("tag");
    const char16_t c = t[at + 1];
    if (c == u'/') {
        const auto gt = t.find(u'>', at + 2);
        return gt == std::u16string_view::npos ? unterminated("end_tag") : Token{Token::EndTag, at, gt + 1};
    }
    if (c == u'?') {
        const auto end = pastNext(t, u"?>", at + 2);
        return end == std::u16string_view::npos ? unterminated("processing_instruction")
                                                : Token{Token::Instruction, at, end};
    }
    if (c == u'!') {
        if (at + 3 >= n)
            return unterminated("tag");
        if (t[at + 2] == u'-') {
            if (t[at + 3] != u'-')
                return error("comment_tag_syntax");
            const auto end = pastNext(t, u"-->", at + 4);
            return end == std::u16string_view::npos ? unterminated("comment") : Token{Token::Comment, at, end};
        }
        if (t[at + 2] == u'[') {
            if (t[at + 3] != u'C')
                return error("cdata_section_syntax");
            const auto end = pastNext(t, u"]]>", at + 3);
            return end == std::u16string_view::npos ? unterminated("cdata_section") : Token{Token::CData, at, end};
        }
        if (t[at + 2] == u'D')
            return doctype(t, at);
        return error("exclamation_tag_syntax");
    }
    if (badFirstTagChar(c))
        return error("first_tag_syntax");

    // A start tag: a '>' inside a quoted value does not end it, and a quote
    // opens a value only after a '='.
    bool afterEquals = false;
    char16_t quote = 0;
    std::size_t lastCloseQuote = std::u16string_view::npos;
    std::size_t j = at + 1;
    for (; j < n; ++j) {
        const char16_t ch = t[j];
        if (quote) {
            if (ch == quote) {
                quote = 0;
                lastCloseQuote = j;
            }
            continue;
        }
        if (ch == u'>')
            break;
        if (ch == u'=') {
            afterEquals = true;
        } else if ((ch == u'"' || ch == u'\'') && afterEquals) {
            quote = ch;
            afterEquals = false;
        } else if (!isSpace(ch)) {
            afterEquals = false;
        }
    }
    if (j >= n)
        return unterminated("start_tag");
    // "/>" closes an empty element when the '/' follows the name, a blank or
    // a closing quote; after an unquoted value it belongs to the value.
    bool empty = false;
    if (t[j - 1] == u'/' && j - 1 > at + 1) {
        const std::size_t slash = j - 1;
        const std::size_t nameEnd = at + 1 + parseName(t, at + 1, slash + 1).size();
        empty = nameEnd == slash || isSpace(t[slash - 1]) || lastCloseQuote == slash - 1;
    }
    return Token{empty ? Token::EmptyTag : Token::StartTag, at, j + 1};
}

std::u16string_view parseName(std::u16string_view t, std::size_t from, std::size_t end, bool instruction) {
    std::size_t j = from;
    while (j < end && !isSpace(t[j]) && t[j] != u'/' && t[j] != u'>' && !(instruction && t[j] == u'?'))
        ++j;
    return t.substr(from, j - from);
}

std::u16string_view readName(std::u16string_view t, std::size_t from, std::size_t end) {
    static constexpr std::u16string_view stops = u" \t\n\r<>=\\/?!\"';";
    std::size_t j = from;
    while (j < end && stops.find(t[j]) == std::u16string_view::npos)
        ++j;
    return t.substr(from, j - from);
}

Attr findAttr(std::u16string_view t, std::size_t tagStart, std::size_t tagEnd, std::u16string_view name,
              bool ignoreCase) {
    const std::u16string_view wanted = name.substr(0, name.find_first_of(u" =/[]"));
    Attr a;
    std::size_t j = tagStart + 1;
    const bool instruction = j < tagEnd && t[j] == u'?';
    if (instruction)
        ++j;
    j += parseName(t, j, tagEnd, instruction).size();
    auto skipBlanks = [&] {
        while (j < tagEnd && isSpace(t[j]))
            ++j;
    };
    for (;;) {
        skipBlanks();
        if (j >= tagEnd || t[j] == u'/' || t[j] == u'>' || t[j] == u'?') {
            a.stop = std::min(j, tagEnd);
            return a;
        }
        const std::size_t nameStart = j;
        while (j < tagEnd && !isSpace(t[j]) && t[j] != u'=' && t[j] != u'>' && t[j] != u'/' && t[j] != u'?')
            ++j;
        Attr cur;
        cur.nameEnd = j;
        const std::u16string_view attrName = t.substr(nameStart, j - nameStart);
        skipBlanks();
        if (j < tagEnd && t[j] == u'=') {
            ++j;
            skipBlanks();
            cur.hasValue = true;
            if (j < tagEnd && (t[j] == u'"' || t[j] == u'\'')) {
                const char16_t q = t[j];
                cur.quoted = true;
                cur.valueStart = j + 1;
                std::size_t k = cur.valueStart;
                while (k < tagEnd && t[k] != q)
                    ++k;
                cur.valueEnd = k;
                j = std::min(k + 1, tagEnd);
            } else {
                cur.valueStart = j;
                while (j < tagEnd && !isSpace(t[j]) && t[j] != u'>')
                    ++j;
                cur.valueEnd = j;
            }
        }
        if (!wanted.empty() && namesEqual(attrName, wanted, ignoreCase)) {
            cur.found = true;
            return cur;
        }
    }
}

}  // namespace xml

using xml::Token;

void CXmlDocument::Report::add(std::string_view keyword, std::string_view textName, std::string_view textValue,
                               std::string_view numName, std::int64_t num, std::int64_t offset2) {
    if (platform::text::utf16Length(text) > 999)
        return;
    auto attribute = [this](std::string_view name, const std::string& value) {
        text.append(" ").append(name).append("=\"").append(value).append("\"");
    };
    text.append("<").append(keyword);
    if (!textName.empty())
        attribute(textName, EncodeEntities(textValue, kEncodeAttribute));
    if (!numName.empty())
        attribute(numName, std::to_string(num));
    if (offset2 >= 0)
        attribute("offset2", std::to_string(offset2));
    text.append("/>");
}

void CXmlDocument::addEvent(std::string_view keyword, std::string_view textName, std::string_view text,
                            std::string_view numName, std::int64_t num, std::int64_t offset2) {
    Report r{std::move(report_)};
    r.add(keyword, textName, text, numName, num, offset2);
    report_ = std::move(r.text);
}

bool CXmlDocument::SetText(std::string_view text) {
    text_ = utf8ToUtf16(text);
    report_.clear();
    return Parse();
}

std::string CXmlDocument::GetText() const { return utf16ToUtf8(text_); }

void CXmlDocument::ResetPos() {
    parent_ = current_ = child_ = 0;
    nodeType_ = 0;
}

void CXmlDocument::appendChild(std::uint32_t parent, std::uint32_t child) {
    Record& p = index_[parent];
    Record& c = index_[child];
    c.parent = parent;
    c.next = 0;
    if (!p.first) {
        p.first = child;
        c.prev = child;
        c.flags |= kFirstSibling;
    } else {
        const std::uint32_t last = index_[p.first].prev;
        index_[last].next = child;
        c.prev = last;
        index_[p.first].prev = child;
    }
}

// The elements stack[depth..] were never closed: each is cut to its start
// tag and its children become its following siblings. Reported innermost
// first; restructured outermost first, so every child moves once.
void CXmlDocument::endUnended(std::size_t depth, std::vector<std::uint32_t>& stack, std::size_t offset2) {
    for (std::size_t i = stack.size(); i-- > depth;) {
        const Record& r = index_[stack[i]];
        addEvent("unended_start_tag", "tagname",
                 utf16ToUtf8(xml::parseName(text_, r.start + 1, r.start + r.startTagLen)), "offset", r.start,
                 static_cast<std::int64_t>(offset2));
    }
    for (std::size_t i = depth; i < stack.size(); ++i) {
        const std::uint32_t pos = stack[i];
        Record& r = index_[pos];
        r.flags |= kNotEnded;
        r.length = r.startTagLen;
        r.endTagLen = 0;
        const std::uint32_t first = r.first;
        if (!first)
            continue;
        // `pos` is its parent's last child: everything after its start tag lay inside it.
        const std::uint32_t parent = r.parent;
        const std::uint32_t last = index_[first].prev;
        for (std::uint32_t c = first; c; c = index_[c].next)
            index_[c].parent = parent;
        index_[first].flags &= ~kFirstSibling;
        index_[pos].next = first;
        index_[first].prev = pos;
        index_[index_[parent].first].prev = last;
        index_[pos].first = 0;
    }
    if (depth < stack.size())
        index_[0].flags |= kIllFormed;
    stack.resize(depth);
}

bool CXmlDocument::Parse() {
    const std::size_t n = text_.size();
    index_.clear();
    index_.reserve(n / 64 + 8);
    index_.push_back(Record{0, static_cast<std::uint32_t>(n)});
    report_.clear();
    ResetPos();
    const bool ignoreCase = docFlags_ & kIgnoreCase;
    std::vector<std::uint32_t> stack;
    auto scanError = [&](const char* keyword, std::size_t offset) {
        addEvent(keyword, {}, {}, "offset", static_cast<std::int64_t>(offset));
        index_[0].flags |= kIllFormed;
        if (!stack.empty())
            index_[stack.back()].flags |= kErrorBelow;
    };

    std::size_t i = 0;
    while (i < n) {
        const Token tok = xml::scanNode(text_, i);
        switch (tok.kind) {
            case Token::StartTag:
            case Token::EmptyTag: {
                Record r;
                r.start = static_cast<std::uint32_t>(tok.start);
                r.startTagLen = static_cast<std::uint32_t>(tok.end - tok.start);
                r.length = r.startTagLen;
                const auto pos = static_cast<std::uint32_t>(index_.size());
                if (index_.size() == index_.capacity())
                    index_.reserve(index_.size() + index_.size() / 2);
                index_.push_back(r);
                appendChild(stack.empty() ? 0 : stack.back(), pos);
                if (tok.kind == Token::StartTag)
                    stack.push_back(pos);
                break;
            }
            case Token::EndTag: {
                const auto name = xml::parseName(text_, tok.start + 2, tok.end);
                std::size_t match = stack.size();
                for (std::size_t k = stack.size(); k-- > 0;) {
                    const Record& open = index_[stack[k]];
                    if (xml::namesEqual(xml::parseName(text_, open.start + 1, open.start + open.startTagLen), name,
                                        ignoreCase)) {
                        match = k;
                        break;
                    }
                }
                if (match == stack.size()) {
                    addEvent("lone_end_tag", "tagname", utf16ToUtf8(name), "offset",
                             static_cast<std::int64_t>(tok.start));
                    index_[0].flags |= kIllFormed;
                    if (!stack.empty())
                        index_[stack.back()].flags |= kErrorBelow;
                    break;
                }
                endUnended(match + 1, stack, tok.start);
                Record& r = index_[stack[match]];
                r.length = static_cast<std::uint32_t>(tok.end - r.start);
                r.endTagLen = static_cast<std::uint32_t>(tok.end - tok.start);
                stack.resize(match);
                break;
            }
            case Token::Doctype:
                if (tok.nestedError)
                    scanError("doctype_tag_syntax", tok.nestedError);
                break;
            case Token::Error:
                scanError(tok.what, tok.start);
                break;
            case Token::Unterminated:
                addEvent("unterminated_tag_syntax", "type", tok.what, "offset", static_cast<std::int64_t>(tok.start));
                index_[0].flags |= kIllFormed;
                if (!stack.empty())
                    index_[stack.back()].flags |= kErrorBelow;
                break;
            default:
                break;
        }
        i = tok.end;
    }
    endUnended(0, stack, n);
    if (!index_[0].first)
        addEvent("no_root_element", {}, {}, {}, 0);
    else if (index_[index_[0].first].next)
        addEvent("root_has_sibling", {}, {}, {}, 0);
    return IsWellFormed();
}

bool CXmlDocument::IsWellFormed() const {
    return !index_.empty() && index_[0].first && !(index_[0].flags & kIllFormed) && !index_[index_[0].first].next;
}

std::u16string_view CXmlDocument::tagName(std::uint32_t pos) const {
    const Record& r = index_[pos];
    return xml::readName(text_, r.start + 1, r.start + r.startTagLen);
}

bool CXmlDocument::nameMatches(std::uint32_t pos, std::u16string_view name) const {
    return xml::namesEqual(tagName(pos), name, docFlags_ & kIgnoreCase);
}

std::uint32_t CXmlDocument::findAt(std::uint32_t from, std::u16string_view name) const {
    for (std::uint32_t pos = from; pos; pos = index_[pos].next)
        if (name.empty() || nameMatches(pos, name))
            return pos;
    return 0;
}

namespace {

// The name part of a find argument: empty for "any element", nullopt when
// the argument finds nothing (it begins with '/' or is malformed). What
// follows the name (bracketed tests, further steps) is checked, not applied.
std::optional<std::u16string> findName(std::string_view arg) {
    const std::u16string a = utf8ToUtf16(arg);
    if (a.empty())
        return std::u16string();
    if (a[0] == u'/')
        return std::nullopt;
    const std::size_t k = std::min(a.find_first_of(u" =/[]"), a.size());
    if (k == 0)
        return std::nullopt;
    std::size_t j = k;
    while (j < a.size()) {
        if (a[j] == u'[') {
            char16_t quote = 0;
            std::size_t e = j + 1;
            for (; e < a.size(); ++e) {
                if (quote) {
                    if (a[e] == quote)
                        quote = 0;
                } else if (a[e] == u'"' || a[e] == u'\'') {
                    quote = a[e];
                } else if (a[e] == u']') {
                    break;
                }
            }
            if (e >= a.size())
                return std::nullopt;
            j = e + 1;
        } else if (a[j] == u'/' && j + 1 < a.size()) {
            break;
        } else {
            return std::nullopt;
        }
    }
    return a.substr(0, k);
}

// A name that can stand in a tag as it is.
bool validName(std::u16string_view name) {
    if (name.empty())
        return false;
    for (char16_t c : name)
        if (xml::isSpace(c) || std::u16string_view(u"<>=/?!\"'&").find(c) != std::u16string_view::npos)
            return false;
    return true;
}

}  // namespace

bool CXmlDocument::FindElement(std::string_view name) {
    if (index_.empty())
        return false;
    const auto key = findName(name);
    if (!key)
        return false;
    const std::uint32_t from = current_ ? index_[current_].next : index_[parent_].first;
    const std::uint32_t found = findAt(from, *key);
    if (!found)
        return false;
    current_ = found;
    child_ = 0;
    nodeType_ = kElement;
    return true;
}

bool CXmlDocument::FindChildElement(std::string_view name) {
    if (index_.empty())
        return false;
    if (!current_ && !FindElement())
        return false;
    const auto key = findName(name);
    if (!key)
        return false;
    const std::uint32_t from = child_ ? index_[child_].next : index_[current_].first;
    const std::uint32_t found = findAt(from, *key);
    if (!found)
        return false;
    child_ = found;
    return true;
}

bool CXmlDocument::EnterElement() {
    if (!current_ || nodeType_ != kElement)
        return false;
    parent_ = current_;
    current_ = child_;
    child_ = 0;
    return true;
}

bool CXmlDocument::LeaveElement() {
    if (!parent_)
        return false;
    child_ = current_;
    current_ = parent_;
    parent_ = index_[parent_].parent;
    nodeType_ = kElement;
    return true;
}

std::string CXmlDocument::GetTagName(std::uint32_t pos) const {
    return isElement(pos) ? utf16ToUtf8(tagName(pos)) : std::string();
}

std::uint32_t CXmlDocument::GetElementFlags(std::uint32_t pos) const {
    return pos < index_.size() ? index_[pos].flags : 0;
}

std::string CXmlDocument::GetAttribute(std::uint32_t pos, std::string_view name) const {
    if (!isElement(pos))
        return {};
    const Record& r = index_[pos];
    const auto a = xml::findAttr(text_, r.start, r.start + r.startTagLen, utf8ToUtf16(name), docFlags_ & kIgnoreCase);
    if (!a.found || !a.hasValue)
        return {};
    return utf16ToUtf8(decodeEntities16(std::u16string_view(text_).substr(a.valueStart, a.valueEnd - a.valueStart)));
}

void CXmlDocument::edit(std::size_t offset, std::size_t removeLen, std::u16string_view insert) {
    text_.replace(offset, removeLen, insert);
    const auto delta = static_cast<std::int64_t>(insert.size()) - static_cast<std::int64_t>(removeLen);
    for (std::size_t i = 1; i < index_.size(); ++i) {
        Record& r = index_[i];
        if (r.start >= offset)
            r.start = static_cast<std::uint32_t>(r.start + delta);
        else if (offset < r.start + r.length)
            r.length = static_cast<std::uint32_t>(r.length + delta);
    }
    index_[0].length = static_cast<std::uint32_t>(text_.size());
}

bool CXmlDocument::SetAttribute(std::uint32_t pos, std::string_view name, std::string_view value) {
    const std::u16string name16 = utf8ToUtf16(name);
    if (!isElement(pos) || !validName(name16))
        return false;
    std::u16string quoted = u"\"";
    quoted.append(encodeEntities16(utf8ToUtf16(value), kEncodeAttribute)).append(u"\"");
    Record& r = index_[pos];
    const std::size_t tagEnd = r.start + r.startTagLen;
    const auto a = xml::findAttr(text_, r.start, tagEnd, name16, docFlags_ & kIgnoreCase);
    const std::size_t before = text_.size();
    if (a.found && a.hasValue) {
        const std::size_t from = a.quoted ? a.valueStart - 1 : a.valueStart;
        const std::size_t to = a.quoted ? std::min(a.valueEnd + 1, tagEnd) : a.valueEnd;
        edit(from, to - from, quoted);
    } else if (a.found) {
        edit(a.nameEnd, 0, std::u16string(u"=").append(quoted));
    } else {
        // A new attribute goes just before the "/>" or ">" that closes the
        // tag. When the scan stopped elsewhere (a stray '/' after an odd
        // name), writing there would change how the tag parses: refused.
        const std::size_t closing = isEmptyElement(r) ? tagEnd - 2 : tagEnd - 1;
        if (a.stop != closing)
            return false;
        std::u16string attribute = u" ";
        attribute.append(name16).append(u"=").append(quoted);
        edit(a.stop, 0, attribute);
    }
    index_[pos].startTagLen = static_cast<std::uint32_t>(index_[pos].startTagLen + text_.size() - before);
    return true;
}

bool CXmlDocument::SetAttribute(std::uint32_t pos, std::string_view name, int value) {
    return SetAttribute(pos, name, std::to_string(value));
}

std::string CXmlDocument::GetElementData(std::uint32_t pos) const {
    if (!isElement(pos))
        return {};
    const Record& r = index_[pos];
    if (r.first || r.endTagLen == 0)
        return {};
    const std::u16string_view content =
        std::u16string_view(text_).substr(r.start + r.startTagLen, r.length - r.startTagLen - r.endTagLen);
    if (content.find(u'<') == std::u16string_view::npos)
        return utf16ToUtf8(decodeEntities16(content));
    std::u16string out;
    for (std::size_t i = 0; i < content.size();) {
        const Token tok = xml::scanNode(content, i);
        if (tok.kind == Token::Text || tok.kind == Token::Whitespace) {
            out += decodeEntities16(content.substr(tok.start, tok.end - tok.start));
        } else if (tok.kind == Token::CData) {
            const std::size_t from = std::min(tok.start + 9, tok.end - 3);
            out += content.substr(from, tok.end - 3 - from);
        } else if (tok.kind == Token::Unterminated) {
            break;
        }
        i = tok.end;
    }
    return utf16ToUtf8(out);
}

bool CXmlDocument::AddElement(std::string_view name, std::string_view value, std::uint32_t flags) {
    const std::u16string name16 = utf8ToUtf16(name);
    if (!validName(name16))
        return false;
    if (index_.empty())
        Parse();
    const bool asChild = flags & kAddChild;
    if (asChild && !current_)
        return false;
    const bool before = flags & kAddBefore;
    const bool lines = !(flags & kAddNoLines);
    const std::uint32_t parent = asChild ? current_ : parent_;
    const std::uint32_t ref = asChild ? child_ : current_;

    std::u16string element = u"<" + name16;
    Record rec;
    if (!value.empty()) {
        const std::u16string v = utf8ToUtf16(value);
        element += u">";
        rec.startTagLen = static_cast<std::uint32_t>(element.size());
        element += (flags & kAddCData) ? utf8ToUtf16(EncodeCData(value)) : encodeEntities16(v, flags & kAddKeepRefs);
        const std::u16string endTag = u"</" + name16 + u">";
        element += endTag;
        rec.endTagLen = static_cast<std::uint32_t>(endTag.size());
    } else {
        element += (flags & kAddNoEnd) ? u">" : (flags & kAddSpacedEmpty) ? u" />" : u"/>";
        rec.startTagLen = static_cast<std::uint32_t>(element.size());
        if (flags & kAddNoEnd)
            rec.flags |= kNotEnded;
    }
    rec.length = static_cast<std::uint32_t>(element.size());

    // An empty parent <p/> gets an end tag first: <p></p>.
    if (parent && isEmptyElement(index_[parent])) {
        Record& p = index_[parent];
        const std::size_t slash = p.start + p.startTagLen - 2;
        edit(slash, 1, u"");
        index_[parent].startTagLen -= 1;
        // The name as parsing matches end tags, so the pair reads back as one.
        const std::u16string name = std::u16string(
            xml::parseName(text_, index_[parent].start + 1, index_[parent].start + index_[parent].startTagLen));
        std::u16string endTag = u"</";
        endTag.append(name).append(u">");
        const std::size_t at = index_[parent].start + index_[parent].startTagLen;
        edit(at, 0, endTag);
        index_[parent].length += static_cast<std::uint32_t>(endTag.size());
        index_[parent].endTagLen = static_cast<std::uint32_t>(endTag.size());
    }

    std::size_t offset;
    bool lineBefore = false;
    if (ref) {
        offset = before ? index_[ref].start : index_[ref].start + index_[ref].length;
    } else if (parent) {
        const Record& p = index_[parent];
        offset = before ? p.start + p.startTagLen : p.start + p.length - p.endTagLen;
        lineBefore = p.endTagLen > 0 && p.length == p.startTagLen + p.endTagLen;
    } else {
        offset = before && index_[0].first ? index_[index_[0].first].start : text_.size();
    }
    if (lines) {
        std::size_t k = offset;
        while (k < text_.size() && xml::isSpace(text_[k]))
            ++k;
        if (k == text_.size() || text_[k] == u'<')
            offset = k;
    }
    std::u16string insert;
    if (lines && lineBefore)
        insert += u"\r\n";
    rec.start = static_cast<std::uint32_t>(offset + insert.size());
    insert += element;
    if (lines)
        insert += u"\r\n";
    edit(offset, 0, insert);

    const auto pos = static_cast<std::uint32_t>(index_.size());
    index_.push_back(rec);
    if (ref && !before) {
        Record& r = index_[ref];
        Record& c = index_[pos];
        c.parent = parent;
        c.prev = ref;
        c.next = r.next;
        if (r.next)
            index_[r.next].prev = pos;
        else
            index_[index_[parent].first].prev = pos;
        r.next = pos;
    } else if (ref || (before && index_[parent].first)) {
        const std::uint32_t next = ref ? ref : index_[parent].first;
        Record& c = index_[pos];
        c.parent = parent;
        c.next = next;
        if (index_[parent].first == next) {
            c.prev = index_[next].prev;  // the last child
            c.flags |= kFirstSibling;
            index_[next].flags &= ~kFirstSibling;
            index_[parent].first = pos;
        } else {
            c.prev = index_[next].prev;
            index_[c.prev].next = pos;
        }
        index_[next].prev = pos;
    } else {
        appendChild(parent, pos);
    }
    if (asChild) {
        child_ = pos;
    } else {
        current_ = pos;
        child_ = 0;
    }
    nodeType_ = kElement;
    return true;
}

std::u16string CXmlDocument::findDeclaredEncoding16(std::u16string_view t) {
    bool html = false;
    for (std::size_t i = 0; i < t.size();) {
        const Token tok = xml::scanNode(t, i);
        if (tok.kind == Token::Unterminated)
            break;
        if (tok.kind == Token::Instruction && tok.start == 0) {
            if (xml::equalNoCase(xml::parseName(t, 2, tok.end, true), u"xml")) {
                const auto a = xml::findAttr(t, tok.start, tok.end, u"encoding", true);
                if (a.found && a.hasValue)
                    return decodeEntities16(t.substr(a.valueStart, a.valueEnd - a.valueStart));
            }
        } else if (tok.kind == Token::StartTag || tok.kind == Token::EmptyTag) {
            const auto name = xml::readName(t, tok.start + 1, tok.end);
            if (!html) {
                if (!xml::equalNoCase(name, u"html"))
                    break;
                html = true;
            } else if (xml::equalNoCase(name, u"meta")) {
                auto attr = [&](std::u16string_view n) {
                    const auto a = xml::findAttr(t, tok.start, tok.end, n, true);
                    return a.found && a.hasValue ? decodeEntities16(t.substr(a.valueStart, a.valueEnd - a.valueStart))
                                                 : std::u16string();
                };
                if (xml::equalNoCase(attr(u"http-equiv"), u"Content-Type")) {
                    const std::u16string content = attr(u"content");
                    std::u16string lower = content;
                    for (auto& c : lower)
                        c = xml::asciiLower(c);
                    const auto at = lower.find(u"charset=");
                    if (at != std::u16string::npos)
                        return content.substr(at + 8);
                }
            }
        } else if (tok.kind == Token::EndTag && html &&
                   xml::equalNoCase(xml::parseName(t, tok.start + 2, tok.end), u"head")) {
            break;
        }
        i = tok.end;
    }
    return {};
}

std::string CXmlDocument::FindDeclaredEncoding(std::string_view text) {
    return utf16ToUtf8(findDeclaredEncoding16(utf8ToUtf16(text)));
}

}  // namespace updater
