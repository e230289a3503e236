/*
 * Searches and extends the subject tree and its named lists, and builds captions from the
 * selection. A failed name lookup gives -1, which the index accessors turn into null; FindObject
 * and AddSubSubject rely on that pairing. Captions read the items' FSelected flags at the time of
 * the call, so they follow each change of the selection.
 */
#include "deepinfo/data/uZrF9Subject.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace deepinfo::data {

using platform::text::asciiEqualNoCase;

template <class T>
int TZrBiNamedObjectItem<T>::IndexOfObject(std::string_view AName) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (asciiEqualNoCase(FList[i]->Name(), AName))
            return static_cast<int>(i);
    return -1;
}

template <class T>
T* TZrBiNamedObjectItem<T>::FindObject(std::string_view AName) const {
    return Objects(IndexOfObject(AName));
}

template <class T>
void TZrBiNamedObjectItem<T>::InsertObject(int APosition, std::unique_ptr<T> AObject) {
    const int at = std::clamp(APosition, 0, ItemCount());
    FList.insert(FList.begin() + at, std::move(AObject));
}

// The template bodies are in this source and not in the header, so each element type needs its
// line here or its users fail to link.
template class TZrBiNamedObjectItem<TZrField>;
template class TZrBiNamedObjectItem<TZrConditionItem>;

int TZrCondition::SelCount() const {
    int n = 0;
    for (int i = 0; i < ItemCount(); ++i)
        n += Items(i)->FSelected ? 1 : 0;
    return n;
}

// Unlike SelCount, this looks at the defaults and not at the current FSelected flags.
bool TZrCondition::Selected(int AIndex) const {
    return std::find(FDefaultSelected.begin(), FDefaultSelected.end(), AIndex) != FDefaultSelected.end();
}

TZrSubject* TZrSubject::AddSubSubject(std::string_view AName) {
    if (TZrSubject* existing = SubSubjects(IndexOfSubSubject(AName)))
        return existing;
    // The list holds pointers, so the returned address stays good when it grows, until Clear or
    // the parent's end.
    FSubSubjects.push_back(std::make_unique<TZrSubject>(this, std::string(AName)));
    return FSubSubjects.back().get();
}

int TZrSubject::IndexOfSubSubject(std::string_view AName) const {
    for (std::size_t i = 0; i < FSubSubjects.size(); ++i)
        if (asciiEqualNoCase(FSubSubjects[i]->Name(), AName))
            return static_cast<int>(i);
    return -1;
}

std::string TZrSubject::GetAbsolutePath(const TZrSubject* ASubject) {
    std::string path;
    // Climbs to the root, putting each name in front: "/C", "/B/C", then "A/B/C". A null subject
    // gives empty text.
    for (const TZrSubject* s = ASubject; s; s = s->Parent())
        path = s->Parent() ? "/" + s->Name() + path : s->Name() + path;
    return path;
}

// With a and b selected in one condition and c in the next, the text is "a 和 b 且 c", or "(a 或 b) 且
// c" with ANotDate.
std::string TZrSubject::Caption(bool AChinese, bool ANotDate, int* ALastItem) const {
    std::string text;
    for (int c = 0; c < FConditions.Count(); ++c) {
        const TZrCondition* condition = FConditions.Items(c);
        const int selected = condition->SelCount();
        if (selected == 0 || (ANotDate && condition->FIsTimeCondition))
            continue;
        if (!text.empty())
            text += AChinese ? " 且 " : " AND ";
        // Alternatives of one condition are bracketed where they are "or".
        const bool bracket = ANotDate && selected > 1;
        if (bracket)
            text += "(";
        bool first = true;
        for (int i = 0; i < condition->ItemCount(); ++i) {
            const TZrConditionItem* item = condition->Items(i);
            if (!item->FSelected)
                continue;
            if (!first)
                text += ANotDate ? (AChinese ? " 或 " : " OR ") : (AChinese ? " 和 " : " AND ");
            first = false;
            text += AChinese ? item->NameCN() : item->NameEN();
            if (ALastItem)
                *ALastItem = i;
        }
        if (bracket)
            text += ")";
    }
    return text;
}

std::string TZrSubject::GetDefaultConditionText(bool AChinese) const {
    // Caption writes the position only when it meets a selected item, so without this reset an
    // empty selection would keep the old one.
    FDefaultCount = 0;
    return Caption(AChinese, false, &FDefaultCount);
}

std::string TZrSubject::GetNotDateConditionText(bool AChinese) const { return Caption(AChinese, true, nullptr); }

}  // namespace deepinfo::data
