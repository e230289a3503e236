/*
 * Cuts a stream of XML text into tokens in one forward pass and reports them to a listener,
 * without building a tree or checking that tags match. A token is a tag together with the text
 * after it, up to the next "<", so text behind an end tag arrives with that end tag. For each
 * token the text is normalized, the tag classified and its inside split into a name and
 * attributes. The records are reused from token to token, so a listener must copy what it wants to
 * keep beyond the call.
 */
#include "deepinfo/data/uZrF9DataXMLParser.h"

#include <algorithm>
#include <cstring>

namespace deepinfo::data {

namespace {

// Blanks are spaces alone (byte 32).
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Builds the result in one pass, so inserted text is not searched again. AFrom must not be empty,
// or the search would never move on.
void replaceAll(std::string& AText, std::string_view AFrom, std::string_view ATo) {
    std::size_t at = AText.find(AFrom);
    if (at == std::string::npos)
        return;
    std::string out;
    out.reserve(AText.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = AText.find(AFrom, from)) {
        out.append(AText, from, at - from);
        out.append(ATo);
        from = at + AFrom.size();
    }
    out.append(AText, from, std::string::npos);
    AText.swap(out);
}

}  // namespace

// The first match wins, and case matters here. An absent name and an empty value both give an
// empty view, which points into the record.
std::string_view TZrF9DataAttrRecords::ValueOf(std::string_view AName) const {
    for (const TZrF9DataAttrRecord& r : *this)
        if (r.Name == AName)
            return r.Value;
    return {};
}

// Expects the tag with its leading "<". The end test comes before the empty one, so a tag with a
// slash in both places is an end tag.
TZrF9TagKind F9TagKind(std::string_view ATag) {
    if (ATag.size() >= 2 && ATag[1] == '?')
        return TZrF9TagKind::Instruction;
    if (ATag.size() >= 2 && ATag[1] == '/')
        return TZrF9TagKind::End;
    if (ATag.size() >= 2 && ATag[ATag.size() - 2] == '/')
        return TZrF9TagKind::Empty;
    return TZrF9TagKind::Start;
}

void F9NormalizeText(std::string& AText) {
    // The line break between two tags, the commonest text of all.
    if (AText.size() == 2 && AText[0] == '\r' && AText[1] == '\n') {
        AText.clear();
        return;
    }
    // Text without entities, tabs or line breaks needs trimming alone, and is copied just when
    // that shortens it.
    if (AText.find_first_of("&\r\n\t") == std::string::npos) {
        const std::string_view t = trimSpaces(AText);
        if (t.size() != AText.size())
            AText = std::string(t);
        return;
    }
    if (AText.find('&') != std::string::npos) {
        replaceAll(AText, "&apos;", "'");
        replaceAll(AText, "&quot;", "\"");
        replaceAll(AText, "&gt;", ">");
        replaceAll(AText, "&lt;", "<");
        // The ampersand must come last. Done first, it would turn "&amp;lt;" into "&lt;" and then
        // into "<", where "&lt;" is the right result.
        replaceAll(AText, "&amp;", "&");
    }
    if (AText.size() > 1 && AText.compare(0, 2, "\r\n") == 0)
        AText.erase(0, 2);
    if (AText.size() > 1) {
        // Removes a closing line break just when it is the first one left; others are dealt with
        // at the end.
        const std::size_t first = AText.find("\r\n");
        if (first != std::string::npos && first + 2 == AText.size())
            AText.erase(first);
    }
    replaceAll(AText, "\r\n", "\n");
    if (AText.find('\t') != std::string::npos)
        AText.erase(std::remove(AText.begin(), AText.end(), '\t'), AText.end());
    // Trimmed after the tabs are gone, since removing them can bring blanks to the edge.
    AText = std::string(trimSpaces(AText));
    // Must follow the replacement of "\r\n". Done before it, the "\n\r" in the middle of two line
    // breaks would match and make three of them.
    replaceAll(AText, "\n\r", "\n\n");
    std::size_t lead = 0;
    while (lead < AText.size() && AText[lead] == '\n')
        ++lead;
    // Blanks behind the removed line breaks are kept, as trimming is already done: "\n 5" ends as
    // " 5".
    AText.erase(0, lead);
    while (AText.size() >= 2 && AText.back() == '\n')
        AText.pop_back();
}

// For name="A" type="date" the first round stores name and A and goes on behind the closing quote,
// and the blank before type is trimmed with the next name. Callers trim the text first: a blank
// left at the end would add a record with an empty name.
void F9ParseAttributes(std::string_view AText, TZrF9DataAttrRecords& AAttrs) {
    while (!AText.empty()) {
        const std::size_t eq = AText.find('=');
        TZrF9DataAttrRecord& record = AAttrs.Next();
        std::string_view rest;
        if (eq == std::string_view::npos) {
            record.Name.assign(trimSpaces(AText));
        } else {
            record.Name.assign(trimSpaces(AText.substr(0, eq)));
            rest = trimSpaces(AText.substr(eq + 1));
        }
        // Fewer than two characters cannot hold a quote and anything after it, so the value is
        // empty and parsing ends. A name without "=" ends here too.
        if (rest.size() < 2) {
            record.Value.clear();
            return;
        }
        rest.remove_prefix(1);  // the opening quote, whatever it is
        // Just a double quote closes a value. Without one, the value runs to the end of the text
        // and no further attribute is read.
        const std::size_t close = rest.find('"');
        record.Value.assign(rest.substr(0, close));
        AText = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    }
}

void TZrF9DataXMLParser::Parse(std::string_view AStream, IZrF9DataXMLParserListener* AListener) {
    const char* p = AStream.data();
    const char* const end = p + AStream.size();
    if (AStream.empty())
        return;
    // What comes before the first "<" is dropped.
    const void* first = std::memchr(p, '<', AStream.size());
    if (!first)
        return;
    // From here on p stands just behind a "<" whenever a round starts, which is why the round puts
    // that character back into the tag.
    p = static_cast<const char*>(first) + 1;

    std::string tag, text;
    TZrF9DataAttrRecords attrs;
    TZrF9DataNodeRecord node, closing;
    for (;;) {
        // The tag part: up to and with the first ">", tabs and line breaks
        // dropped; a "<" on the way opens the next token at once.
        tag.assign(1, '<');
        text.clear();
        // "closed" means that the tag reached its ">", so text may follow; "more" means that the
        // next "<" has been consumed and another round is due.
        bool closed = false, more = false;
        while (p < end) {
            // Copy up to the next byte that matters in one piece.
            const char* q = p;
            while (q < end && *q != '<' && *q != '>' && *q != '\t' && *q != '\n' && *q != '\r')
                ++q;
            tag.append(p, q);
            if (q == end) {
                p = q;
                break;
            }
            const char c = *q;
            p = q + 1;
            if (c == '<') {
                more = true;
                break;
            }
            if (c == '>') {
                tag += c;
                closed = true;
                break;
            }
        }
        // The text part: up to the "<" that opens the next token.
        if (closed) {
            const void* next = p < end ? std::memchr(p, '<', static_cast<std::size_t>(end - p)) : nullptr;
            const char* stop = next ? static_cast<const char*>(next) : end;
            text.assign(p, stop);
            p = stop;
            if (next) {
                ++p;
                more = true;
            }
        }
        if (!more && tag.size() == 1)
            return;  // the stream ended with an empty tag part: no token

        F9NormalizeText(text);
        const TZrF9TagKind kind = F9TagKind(tag);
        // Takes off the first and last character; the slash of an end or empty tag goes next. An
        // instruction keeps its question mark, so its name begins with one.
        std::string_view inner = tag.size() >= 2 ? std::string_view(tag).substr(1, tag.size() - 2) : std::string_view();
        inner = trimSpaces(inner);
        if (kind == TZrF9TagKind::End && !inner.empty())
            inner = trimSpaces(inner.substr(1));
        else if (kind == TZrF9TagKind::Empty && !inner.empty())
            inner = trimSpaces(inner.substr(0, inner.size() - 1));
        // Cleared for each token, so a tag without attributes does not show those of the one
        // before.
        attrs.Clear();
        const std::size_t space = inner.find(' ');
        if (space == std::string_view::npos) {
            node.Name.assign(inner);
        } else {
            node.Name.assign(trimSpaces(inner.substr(0, space)));
            F9ParseAttributes(trimSpaces(inner.substr(space + 1)), attrs);
        }
        // The swap saves a copy and leaves the previous value in text, which is why text is
        // cleared at the start of a round.
        node.Value.swap(text);
        node.Attrs = &attrs;
        if (AListener) {
            switch (kind) {
                case TZrF9TagKind::Start:
                    AListener->OnNodeStart(node);
                    break;
                case TZrF9TagKind::End:
                    AListener->OnNodeEnd(node);
                    break;
                case TZrF9TagKind::Empty:
                    // Reported as a start and an end, so listeners need no separate case. The text
                    // behind the tag goes with the start. This end has null Attrs, while a written
                    // end tag points to a list, so OnNodeEnd must not count on one.
                    AListener->OnNodeStart(node);
                    closing.Name = node.Name;
                    closing.Value.clear();
                    closing.Attrs = nullptr;
                    AListener->OnNodeEnd(closing);
                    break;
                case TZrF9TagKind::Instruction:
                    AListener->OnInstruction(node);
                    break;
            }
        }
        if (!more)
            return;
    }
}

}  // namespace deepinfo::data
