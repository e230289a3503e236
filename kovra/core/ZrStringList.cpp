/*
 * Keeps texts with an optional object pointer each, and converts between the list and line-broken
 * text. Emptying hands the objects to OnFreeObject; SetText and the destructor do so as well
 * through Clear, so whatever the handler refers to must outlive the list.
 */
#include "kovra/core/ZrStringList.h"

#include "core/contracts/ZrExceptions.h"

namespace kovra {

TAnsiStringList::~TAnsiStringList() { Clear(); }

void TAnsiStringList::Add(std::string_view s) { items_.push_back({std::string(s), nullptr}); }

void TAnsiStringList::Clear() {
    std::vector<Item> gone;
    // The items are moved out first, so a handler that looks at the list finds it empty, and one
    // that adds to it does not disturb the loop.
    gone.swap(items_);
    for (const Item& item : gone)
        if (item.object && OnFreeObject)
            OnFreeObject(this, item.object);
}

const TAnsiStringList::Item& TAnsiStringList::at(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        throw Exception("Invalid Index: " + std::to_string(AIndex));
    return items_[static_cast<std::size_t>(AIndex)];
}

const std::string& TAnsiStringList::Strings(int AIndex) const { return at(AIndex).text; }

void* TAnsiStringList::Objects(int AIndex) const { return at(AIndex).object; }

void TAnsiStringList::SetObject(int AIndex, void* AObj) {
    // Called for its range check alone, since it returns a const item.
    at(AIndex);
    items_[static_cast<std::size_t>(AIndex)].object = AObj;
}

std::string TAnsiStringList::Text() const {
    std::string out;
    for (const Item& item : items_) {
        out += item.text;
        out += "\r\n";
    }
    return out;
}

void TAnsiStringList::SetText(std::string_view AText) {
    Clear();
    std::size_t from = 0;
    while (from < AText.size()) {
        std::size_t to = AText.find_first_of("\r\n", from);
        if (to == std::string_view::npos) {
            Add(AText.substr(from));
            return;
        }
        Add(AText.substr(from, to - from));
        from = to + 1;
        // CR LF counts as one break; without this step it would add an empty line.
        if (AText[to] == '\r' && from < AText.size() && AText[from] == '\n')
            ++from;
    }
}

}  // namespace kovra
