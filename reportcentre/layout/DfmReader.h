#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"

// The text form of a layout (a ".dfm" text): nested object blocks with one
// property assignment per line, read into a tree of plain records. Qt-free;
// the layout factory turns the tree into widgets.
namespace reportcentre::layout {

// Unreadable layout text; the message starts with the line ("line 12: ...").
class EDfmError : public EReadError {
public:
    EDfmError(int ALine, const std::string& AMessage);
    int Line() const { return FLine; }

private:
    int FLine;
};

struct TDfmProperty;

struct TDfmCollectionItem {
    std::optional<std::int64_t> Index;  // "item [n]"... written "[n] item" before it
    std::vector<TDfmProperty> Props;
    int Line = 0;
};

struct TDfmValue {
    enum class Kind { Integer, Float, String, Ident, Set, List, Collection, Binary };
    Kind FKind = Kind::Integer;
    std::int64_t Int = 0;
    double Float = 0;
    std::string Text;              // string (UTF-8), identifier, binary bytes
    std::vector<std::string> Set;  // members of a set, as written
    std::vector<TDfmValue> Items;  // items of a list
    std::vector<TDfmCollectionItem> Collection;
    int Line = 0;

    bool IsNumber() const { return FKind == Kind::Integer || FKind == Kind::Float; }
    double AsFloat() const { return FKind == Kind::Float ? Float : static_cast<double>(Int); }
};

struct TDfmProperty {
    std::string Name;  // dotted names ("Font.Name") stay as written
    TDfmValue Value;
    int Line = 0;
};

struct TDfmObject {
    enum class Kind { Object, Inherited, Inline };
    Kind FKind = Kind::Object;
    std::string Name;  // empty for an unnamed object
    std::string ClassName;
    std::optional<std::int64_t> Index;  // "object A: TB [2]"
    std::vector<TDfmProperty> Props;
    std::vector<TDfmObject> Children;
    int Line = 0;

    const TDfmProperty* FindProp(std::string_view AName) const;  // letter case ignored
    // The object of that name in the subtree (itself included), or null.
    const TDfmObject* FindObject(std::string_view AName) const;
};

struct TDfmLimits {
    std::size_t MaxTextBytes = std::size_t{8} << 20;
    int MaxDepth = 64;  // nested objects, collections and lists
};

// Reads one object block (and what it holds) from UTF-8 text (a leading
// byte-order mark is skipped); nothing but blanks may follow it. Throws
// EDfmError with the line of the fault.
TDfmObject ReadDfmText(std::string_view AText, const TDfmLimits& ALimits = {});

// Deletes every line whose text, trimmed of blanks, starts with "On" (letter
// case counts): the handlers they name live only in the designer's class.
void RemoveEventProperties(std::vector<std::string>& ALines);

// The layout steps before reading: the lines of the text (byte-order mark
// honoured, else code page 936), the first line's class replaced by
// AFrameClass, event lines removed, as UTF-8 text. Empty when the text has no line or its
// first line holds no ": " (an empty frame).
std::optional<std::string> PrepareLayoutText(std::string_view ABytes, std::string_view AFrameClass = "TFrame");

// The 53 classes a layout may hold, in their fixed order.
std::span<const char* const> LayoutClassNames();
bool IsLayoutClass(std::string_view AClassName);
// Throws EDfmError at the first object of the subtree (the root excluded)
// whose class is not a layout class.
void CheckLayoutClasses(const TDfmObject& ARoot);

}  // namespace reportcentre::layout
