/*
 * Turns the indented text dump of a screen into a flat list of entries and answers questions about
 * it. The constructor does all the parsing; parents and children are linked by index into that
 * list. Entries keep the order of the dump, so a parent stands before its children and searches
 * give results in reading order. The queries hand out pointers into the list, which hold only as
 * long as the Screen they came from.
 */
#include "app/tests/Screen.h"

#include <cstdio>
#include <stdexcept>

namespace apptest {
namespace {

// Reads a quoted text at APos (after its opening quote has been found).
std::string Unquote(std::string_view ALine, std::size_t& APos) {
    // APos must stand on the opening quote and is left just past the closing one, so the caller
    // can go on reading the line from there.
    std::string out;
    if (APos >= ALine.size() || ALine[APos] != '"')
        throw std::runtime_error("screen dump: quote expected in: " + std::string(ALine));
    for (++APos; APos < ALine.size(); ++APos) {
        const char c = ALine[APos];
        if (c == '"') {
            ++APos;
            return out;
        }
        // A backslash and n give a line break; any other escaped character stands for itself,
        // which is how a quote or a backslash gets into a text.
        if (c == '\\' && APos + 1 < ALine.size()) {
            const char n = ALine[++APos];
            out += n == 'n' ? '\n' : n;
        } else {
            out += c;
        }
    }
    throw std::runtime_error("screen dump: unterminated quote in: " + std::string(ALine));
}

ScreenRect ParseRect(std::string_view AText) {
    ScreenRect r;
    // sscanf needs a terminated string, which a view does not promise, hence the copy.
    // "10,20,110,50" gives a rectangle 100 wide and 30 high.
    if (std::sscanf(std::string(AText).c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom) != 4)
        throw std::runtime_error("screen dump: bad rectangle: " + std::string(AText));
    return r;
}

bool EndsWithClass(std::string_view AClass, std::string_view AWanted) {
    // No class wanted: entries without a class, such as texts and items, match as well.
    if (AWanted.empty())
        return true;
    if (AClass.size() < AWanted.size() || AClass.substr(AClass.size() - AWanted.size()) != AWanted)
        return false;
    // A whole name: the start, or after a namespace's "::".
    const std::size_t at = AClass.size() - AWanted.size();
    // For "TGPKLine" in "widgets::TGPKLine" at is 9 and the character before it is ':', a match;
    // in "XTGPKLine" at is 1 after an 'X', no match.
    return at == 0 || AClass[at - 1] == ':';
}

}  // namespace

Screen::Screen(std::string_view ADump) : FRaw(ADump) {
    std::vector<int> stack;  // index of the last entry at each depth
    std::size_t start = 0;
    while (start < ADump.size()) {
        std::size_t end = ADump.find('\n', start);
        if (end == std::string_view::npos)
            end = ADump.size();
        const std::string_view line = ADump.substr(start, end - start);
        // After a last line without a line break this lies past the end of the dump, which ends
        // the loop.
        start = end + 1;
        if (line.empty())
            continue;
        std::size_t pos = line.find_first_not_of(' ');
        // Two spaces make one level: four leading spaces mean depth 2.
        const int depth = static_cast<int>(pos / 2);
        ScreenEntry e;
        const std::size_t kindEnd = line.find(' ', pos);
        e.kind = std::string(line.substr(pos, kindEnd - pos));
        pos = kindEnd == std::string_view::npos ? line.size() : kindEnd + 1;
        // An item must carry its quoted text directly after the kind, or Unquote throws. For the
        // other kinds a quoted text is optional and may stand anywhere among the words.
        if (e.kind == "item") {
            e.text = Unquote(line, pos);
        }
        while (pos < line.size()) {
            if (line[pos] == ' ') {
                ++pos;
                continue;
            }
            if (line[pos] == '"') {
                e.text = Unquote(line, pos);
                continue;
            }
            const std::size_t wordEnd = line.find_first_of(" =", pos);
            const std::string key(line.substr(pos, wordEnd - pos));
            // A word with no '=' is a flag, such as active; with one it is a key whose value
            // follows.
            if (wordEnd == std::string_view::npos || line[wordEnd] == ' ') {
                e.flags.insert(key);
                pos = wordEnd == std::string_view::npos ? line.size() : wordEnd;
                continue;
            }
            pos = wordEnd + 1;
            std::string value;
            // Only a quoted value can hold spaces, as a bare one ends at the next space.
            if (pos < line.size() && line[pos] == '"') {
                value = Unquote(line, pos);
            } else {
                const std::size_t valueEnd = line.find(' ', pos);
                value = std::string(line.substr(pos, valueEnd - pos));
                pos = valueEnd == std::string_view::npos ? line.size() : valueEnd;
            }
            if (key == "class")
                e.cls = value;
            else if (key == "id")
                e.id = static_cast<std::uint32_t>(std::stoul(value));
            else if (key == "rect")
                e.rect = ParseRect(value);
            else if (key == "text")
                e.text = value;
            else if (key == "title")
                e.title = value;
            else
                e.values[key] = value;
        }
        // Drops what is left from this depth and deeper, so the back is the latest entry one level
        // up. With depths 0, 1, 2, 1 the fourth line cuts the stack from {0, 1, 2} to {0} and
        // becomes a child of entry 0, not of entry 2.
        stack.resize(std::size_t(depth));
        e.parent = depth > 0 && !stack.empty() ? stack.back() : -1;
        // Links are indices because push_back may move the entries, which would leave pointers
        // dangling.
        const int index = static_cast<int>(FEntries.size());
        if (e.parent >= 0)
            FEntries[std::size_t(e.parent)].children.push_back(index);
        FEntries.push_back(std::move(e));
        stack.push_back(index);
    }
}

std::vector<const ScreenEntry*> Screen::all(std::string_view AKind, std::string_view AClass) const {
    std::vector<const ScreenEntry*> out;
    for (const ScreenEntry& e : FEntries)
        if (e.kind == AKind && EndsWithClass(e.cls, AClass))
            out.push_back(&e);
    return out;
}

const ScreenEntry* Screen::first(std::string_view AKind, std::string_view AClass) const {
    for (const ScreenEntry& e : FEntries)
        if (e.kind == AKind && EndsWithClass(e.cls, AClass))
            return &e;
    return nullptr;
}

const ScreenEntry* Screen::activeWindow() const {
    for (const ScreenEntry& e : FEntries)
        if (e.kind == "window" && e.has("active"))
            return &e;
    return nullptr;
}

// Visits each child and then its whole subtree before the next child; the starting entry itself is
// not visited.
void Screen::below(int AIndex, const std::function<void(const ScreenEntry&)>& AVisit) const {
    for (int c : FEntries[std::size_t(AIndex)].children) {
        AVisit(FEntries[std::size_t(c)]);
        below(c, AVisit);
    }
}

std::vector<const ScreenEntry*> Screen::textEntries(const ScreenEntry& AEntry) const {
    std::vector<const ScreenEntry*> out;
    // The index comes from the entry's address, so AEntry must be a reference into this Screen's
    // own list; a copy of an entry, or one from another Screen, will not do.
    below(static_cast<int>(&AEntry - FEntries.data()), [&](const ScreenEntry& e) {
        if (e.kind == "text")
            out.push_back(&e);
    });
    return out;
}

std::vector<std::string> Screen::texts(const ScreenEntry& AEntry) const {
    std::vector<std::string> out;
    for (const ScreenEntry* e : textEntries(AEntry))
        out.push_back(e->text);
    return out;
}

std::vector<std::string> Screen::items(const ScreenEntry& AEntry) const {
    std::vector<std::string> out;
    // Looks at direct children only, so the entries of a nested submenu do not mix with those of
    // its parent.
    for (int c : AEntry.children)
        if (FEntries[std::size_t(c)].kind == "item")
            out.push_back(FEntries[std::size_t(c)].text);
    return out;
}

bool Screen::shows(std::string_view ANeedle) const {
    // Searches texts and titles alone; class names, flags and other values do not count.
    for (const ScreenEntry& e : FEntries)
        if (e.text.find(ANeedle) != std::string::npos || e.title.find(ANeedle) != std::string::npos)
            return true;
    return false;
}

bool Screen::shows(const ScreenEntry& AEntry, std::string_view ANeedle) const {
    for (const ScreenEntry* e : textEntries(AEntry))
        if (e->text.find(ANeedle) != std::string::npos)
            return true;
    return false;
}

// Compares the whole text, unlike shows(). Given an entry, the search stays below it and returns
// null rather than falling back to the rest of the screen.
const ScreenEntry* Screen::textCell(std::string_view AText, const ScreenEntry* AEntry) const {
    if (AEntry) {
        for (const ScreenEntry* e : textEntries(*AEntry))
            if (e->text == AText)
                return e;
        return nullptr;
    }
    for (const ScreenEntry& e : FEntries)
        if (e.kind == "text" && e.text == AText)
            return &e;
    return nullptr;
}

std::string ChartTitle(const Screen& AScreen, const ScreenEntry* AChart) {
    // A missing chart gives an empty title, so the result of a failed lookup can be passed
    // straight in. Otherwise the first text below the chart that holds a '[' is taken.
    if (AChart)
        for (const std::string& t : AScreen.texts(*AChart))
            if (t.find('[') != std::string::npos)
                return t;
    return {};
}

}  // namespace apptest
