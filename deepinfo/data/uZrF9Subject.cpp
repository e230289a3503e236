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

template class TZrBiNamedObjectItem<TZrField>;
template class TZrBiNamedObjectItem<TZrConditionItem>;

int TZrCondition::SelCount() const {
    int n = 0;
    for (int i = 0; i < ItemCount(); ++i)
        n += Items(i)->FSelected ? 1 : 0;
    return n;
}

bool TZrCondition::Selected(int AIndex) const {
    return std::find(FDefaultSelected.begin(), FDefaultSelected.end(), AIndex) != FDefaultSelected.end();
}

TZrSubject* TZrSubject::AddSubSubject(std::string_view AName) {
    if (TZrSubject* existing = SubSubjects(IndexOfSubSubject(AName)))
        return existing;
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
    for (const TZrSubject* s = ASubject; s; s = s->Parent())
        path = s->Parent() ? "/" + s->Name() + path : s->Name() + path;
    return path;
}

std::string TZrSubject::GetDefaultConditionText(bool AChinese) {
    std::string text;
    FDefaultCount = 0;
    for (int c = 0; c < FConditions.Count(); ++c) {
        const TZrCondition* condition = FConditions.Items(c);
        if (condition->SelCount() == 0)
            continue;
        if (!text.empty())
            text += AChinese ? " 且 " : " AND ";
        bool first = true;
        for (int i = 0; i < condition->ItemCount(); ++i) {
            const TZrConditionItem* item = condition->Items(i);
            if (!item->FSelected)
                continue;
            if (!first)
                text += AChinese ? " 和 " : " AND ";
            first = false;
            text += AChinese ? item->NameCN() : item->NameEN();
            FDefaultCount = i;
        }
    }
    return text;
}

std::string TZrSubject::GetNotDateConditionText(bool AChinese) const {
    std::string text;
    for (int c = 0; c < FConditions.Count(); ++c) {
        const TZrCondition* condition = FConditions.Items(c);
        const int selected = condition->SelCount();
        if (condition->FIsTimeCondition || selected == 0)
            continue;
        if (!text.empty())
            text += AChinese ? " 且 " : " AND ";
        if (selected > 1)
            text += "(";
        bool first = true;
        for (int i = 0; i < condition->ItemCount(); ++i) {
            const TZrConditionItem* item = condition->Items(i);
            if (!item->FSelected)
                continue;
            if (!first)
                text += AChinese ? " 或 " : " OR ";
            first = false;
            text += AChinese ? item->NameCN() : item->NameEN();
        }
        if (selected > 1)
            text += ")";
    }
    return text;
}

}  // namespace deepinfo::data
