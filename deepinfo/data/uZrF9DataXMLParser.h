#pragma once

// A small tokenizer of the data XML for the fast readers: it scans the
// bytes once and reports each tag to a listener with the tag's attributes
// and the text that follows it. It knows start, end and empty-element tags
// and tags that begin with "<?", decodes five entities in texts (not in
// attribute values) and normalises line breaks; it checks no nesting and
// knows no comments, character references or CDATA sections, so malformed
// input gives odd events, never an error. Bytes stay code page 936: the
// listener converts what it keeps. Memory is bounded by the input; the
// caller's thread, one parse at a time per parser.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace deepinfo::data {

struct TZrF9DataAttrRecord {
    std::string Name;
    std::string Value;
};

// The attributes of one tag, in document order. Cleared for each tag, it
// keeps its records' storage for the next.
class TZrF9DataAttrRecords {
public:
    void Add(TZrF9DataAttrRecord ARecord) { Next() = std::move(ARecord); }
    // A new last record, to be filled.
    TZrF9DataAttrRecord& Next() {
        if (FCount == FItems.size())
            FItems.emplace_back();
        return FItems[FCount++];
    }
    int Count() const { return static_cast<int>(FCount); }
    const TZrF9DataAttrRecord& Items(int AIndex) const { return FItems[static_cast<std::size_t>(AIndex)]; }
    // The value of the first attribute of exactly that name; empty when absent.
    std::string_view ValueOf(std::string_view AName) const;
    void Clear() { FCount = 0; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.begin() + static_cast<std::ptrdiff_t>(FCount); }

private:
    std::vector<TZrF9DataAttrRecord> FItems;
    std::size_t FCount = 0;
};

// One tag event. The record and its attributes belong to the tokenizer and
// live until the listener returns.
struct TZrF9DataNodeRecord {
    std::string Name;
    std::string Value;                            // the text after the tag, normalised
    const TZrF9DataAttrRecords* Attrs = nullptr;  // none in the end event of an empty-element tag
};

class IZrF9DataXMLParserListener {
public:
    virtual ~IZrF9DataXMLParserListener() = default;
    // A start tag, or the start of an empty-element tag.
    virtual void OnNodeStart(const TZrF9DataNodeRecord& ANode) = 0;
    // An end tag, or the end of an empty-element tag.
    virtual void OnNodeEnd(const TZrF9DataNodeRecord& ANode) = 0;
    // A tag that begins with "<?".
    virtual void OnInstruction(const TZrF9DataNodeRecord& ANode) = 0;
};

enum class TZrF9TagKind { Instruction = 0, Start = 1, End = 2, Empty = 3 };

class TZrF9DataXMLParser {
public:
    // Scans the bytes; a null listener is told nothing.
    void Parse(std::string_view AStream, IZrF9DataXMLParserListener* AListener);
};

// The tokenizer's steps, for its tests and its readers.
TZrF9TagKind F9TagKind(std::string_view ATag);
// Entities decoded, line breaks normalised, tabs removed, blanks trimmed.
void F9NormalizeText(std::string& AText);
// Parses attribute text ('a="1" b="2"') into the records.
void F9ParseAttributes(std::string_view AText, TZrF9DataAttrRecords& AAttrs);

}  // namespace deepinfo::data
