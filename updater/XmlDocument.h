#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The update programs' XML document: the whole document is one UTF-16 text
// plus an index of the elements found in it (never a tree of objects), walked
// one level at a time and changed in place. It is tolerant: bad XML builds
// what it can, nothing throws, and problems go to a report text of empty
// elements named by event keywords (<lone_end_tag tagname="x" offset="0"/>).
//
// The API speaks UTF-8; offsets in the report and every limit count UTF-16
// units of the text. Positions are 32-bit numbers (0: none). One thread uses
// a document at a time; the static operations share no state.
namespace updater {

class CXmlDocument {
public:
    // Document flags, also passed to and returned by the file operations.
    enum DocFlags : std::uint32_t {
        kUtf16LeFile = 1,  // file is UTF-16LE (mark FF FE)
        kUtf8Bom = 4,      // file has a UTF-8 byte-order mark
        kIgnoreCase = 8,   // tag and attribute names ignore ASCII case
        kAppendFile = 64,  // SaveFile appends
        kUtf16BeFile = 128,
    };
    // Flags of AddElement.
    enum AddFlags : std::uint32_t {
        kAddCData = 1,        // the value as a CDATA section
        kAddNoLines = 2,      // no line breaks around the new element
        kAddSpacedEmpty = 4,  // an empty element as <name /> instead of <name/>
        kAddKeepRefs = 8,     // entity references in the value stay as they are
        kAddNoEnd = 16,       // a start tag without end tag
        kAddBefore = 8192,    // before instead of after
        kAddChild = 16384,    // a child of the current element, not a sibling
    };
    // EncodeEntities: attribute mode (quotes and apostrophes too).
    static constexpr std::uint32_t kEncodeAttribute = 256;
    // Node types.
    enum NodeType : int {
        kElement = 1,
        kText = 2,
        kWhitespace = 4,
        kCDataSection = 8,
        kProcessingInstruction = 16,
        kComment = 32,
        kDocumentType = 64,
        kLoneEndTag = 128,
    };
    // Flags of an element (GetElementFlags).
    enum ElementFlags : std::uint32_t {
        kNotEnded = 1,    // a start tag no end tag closed
        kErrorBelow = 2,  // a parse error occurred inside
        kFirstSibling = 4,
        kIllFormed = 8,  // on position 0 only
    };

    CXmlDocument() = default;
    explicit CXmlDocument(std::string_view text) { SetText(text); }

    // Replaces the text, clears the report and parses; whether the result is
    // well formed.
    bool SetText(std::string_view text);
    std::string GetText() const;
    // Builds the index anew; navigation restarts at the document level.
    bool Parse();
    // A root element, no parse error, and no element beside the root.
    bool IsWellFormed() const;
    // The events of the last parse.
    const std::string& GetReport() const { return report_; }
    std::uint32_t GetDocFlags() const { return docFlags_; }
    void SetDocFlags(std::uint32_t flags) { docFlags_ = flags; }

    // Navigation: parent, current and child positions.
    void ResetPos();
    // The next element after the current one at the current level whose name
    // matches (any element for an empty name); it becomes current. Only the
    // name before the first of " =/[]" counts; what follows is checked for
    // syntax only ("file[2]" finds the next "file"); an argument beginning
    // with '/' or malformed finds nothing.
    bool FindElement(std::string_view name = {});
    // The next matching child after the current child; it becomes the
    // current child.
    bool FindChildElement(std::string_view name = {});
    bool EnterElement();
    bool LeaveElement();
    std::uint32_t CurrentPos() const { return current_; }
    std::uint32_t ChildPos() const { return child_; }
    std::uint32_t ParentPos() const { return parent_; }
    int CurrentNodeType() const { return nodeType_; }

    std::string GetTagName(std::uint32_t pos) const;
    std::uint32_t GetElementFlags(std::uint32_t pos) const;
    // The decoded value of an attribute of the element's start tag; empty
    // when absent.
    std::string GetAttribute(std::uint32_t pos, std::string_view name) const;
    // Replaces or adds the attribute (the value entity-encoded, in double
    // quotes); false for a position that is no element, a bad name, or a
    // start tag whose markup leaves no place for a new attribute.
    bool SetAttribute(std::uint32_t pos, std::string_view name, std::string_view value);
    bool SetAttribute(std::uint32_t pos, std::string_view name, int value);
    // An element's text: its decoded content when it has no child element
    // (text and CDATA insides, comments and instructions left out); empty for
    // an empty element or one with children.
    std::string GetElementData(std::uint32_t pos) const;
    std::string GetChildData() const { return GetElementData(child_); }
    // Adds <name>value</name> (or <name/> without a value) beside the
    // current element or, with kAddChild, among the current element's
    // children; it becomes current (current child). An empty <p/> parent
    // becomes <p>, CR LF, the element, CR LF, </p>.
    bool AddElement(std::string_view name, std::string_view value = {}, std::uint32_t flags = 0);

    static std::string EncodeEntities(std::string_view text, std::uint32_t flags = 0);
    static std::string DecodeEntities(std::string_view text);
    static std::string EncodeCData(std::string_view text);
    // The encoding an XML declaration (or an HTML meta element) names; empty
    // when none.
    static std::string FindDeclaredEncoding(std::string_view text);

    // Reads a whole file in any code page into UTF-8 text (byte-order mark,
    // declaration, UTF-8 detection, else code page 936). The flags returned
    // carry the mark found, for SaveFile to write it again; the report gets
    // this call's events. False (flags untouched) when the file cannot be read.
    static bool LoadFile(const std::filesystem::path& path, std::string& text, std::string& report,
                         std::uint32_t& flags);
    // The same on bytes already read.
    static bool LoadBytes(std::string_view bytes, std::string& text, std::string& report, std::uint32_t& flags);
    // Writes the text in the encoding the flags' mark or its declaration names
    // (UTF-8 when none); a mark is written into an empty file.
    static bool SaveFile(const std::filesystem::path& path, std::string_view text, std::string& report,
                         std::uint32_t& flags);
    // The Windows code page of an encoding name; 0 (the ANSI page) for an
    // empty name, -1 for an unknown one.
    static int CodePageFromName(std::string_view name);

    // Internal form, for the file and text helpers of this class.
    struct Report;
    static std::u16string decodeEntities16(std::u16string_view text);
    static std::u16string encodeEntities16(std::u16string_view text, std::uint32_t flags);
    static std::u16string findDeclaredEncoding16(std::u16string_view text);

private:
    struct Record {
        std::uint32_t start = 0;   // offset of the start tag's '<'
        std::uint32_t length = 0;  // through the end tag's '>' (the tag alone when empty)
        std::uint32_t startTagLen = 0;
        std::uint32_t endTagLen = 0;  // 0: empty element or not ended
        std::uint32_t flags = 0;
        std::uint32_t parent = 0;
        std::uint32_t first = 0;  // first child; its prev is the last child
        std::uint32_t next = 0;
        std::uint32_t prev = 0;
    };
    std::u16string_view tagName(std::uint32_t pos) const;
    bool nameMatches(std::uint32_t pos, std::u16string_view name) const;
    std::uint32_t findAt(std::uint32_t from, std::u16string_view name) const;
    bool isElement(std::uint32_t pos) const { return pos > 0 && pos < index_.size(); }
    bool isEmptyElement(const Record& r) const { return r.endTagLen == 0 && !(r.flags & kNotEnded); }
    void edit(std::size_t offset, std::size_t removeLen, std::u16string_view insert);
    void appendChild(std::uint32_t parent, std::uint32_t child);
    void endUnended(std::size_t depth, std::vector<std::uint32_t>& stack, std::size_t offset2);
    void addEvent(std::string_view keyword, std::string_view textName, std::string_view text, std::string_view numName,
                  std::int64_t num, std::int64_t offset2 = -1);

    std::u16string text_;
    std::vector<Record> index_;  // [0] is the document; empty: no index
    std::uint32_t docFlags_ = 0;
    std::string report_;
    std::uint32_t parent_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t child_ = 0;
    int nodeType_ = 0;
};

}  // namespace updater
