#pragma once

// The subject tree of a security kind's deep-information pages: each subject
// says where its data comes from (server alias, path or web address), how it
// is laid out (sizes, view options, tool buttons, hidden fields, field plans)
// and which filter conditions the user may set on it. A subject owns its
// children and everything it holds. Plain data; the thread that loaded it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

// A name with optional display names that fall back to it.
class TZrBiNamedObject {
public:
    explicit TZrBiNamedObject(std::string AName) : FName(std::move(AName)) {}
    virtual ~TZrBiNamedObject() = default;
    const std::string& Name() const { return FName; }
    const std::string& NameCN() const { return FNameCN.empty() ? FName : FNameCN; }
    const std::string& NameEN() const { return FNameEN.empty() ? FName : FNameEN; }
    void SetNameCN(std::string AText) { FNameCN = std::move(AText); }
    void SetNameEN(std::string AText) { FNameEN = std::move(AText); }

private:
    std::string FName, FNameCN, FNameEN;
};

// A field of a field plan, shown at its indentation level.
class TZrField : public TZrBiNamedObject {
public:
    using TZrBiNamedObject::TZrBiNamedObject;
    std::uint8_t FIndent = 0;
};

// One choosable value of a condition: its filter expression and whether it
// is selected.
class TZrConditionItem : public TZrBiNamedObject {
public:
    using TZrBiNamedObject::TZrBiNamedObject;
    std::string FValue;
    bool FSelected = false;
};

// A named item owning an ordered list of named objects.
template <class T>
class TZrBiNamedObjectItem {
public:
    explicit TZrBiNamedObjectItem(std::string AName) : FName(std::move(AName)) {}
    const std::string& Name() const { return FName; }
    int ItemCount() const { return static_cast<int>(FList.size()); }
    // Null out of range.
    T* Objects(int AIndex) const {
        return AIndex >= 0 && AIndex < ItemCount() ? FList[static_cast<std::size_t>(AIndex)].get() : nullptr;
    }
    // The first object of that name (ASCII letter case ignored); null when absent.
    T* FindObject(std::string_view AName) const;
    int IndexOfObject(std::string_view AName) const;
    // Inserts at the position (clamped to the list).
    void InsertObject(int APosition, std::unique_ptr<T> AObject);

private:
    std::string FName;
    std::vector<std::unique_ptr<T>> FList;
};

class TZrFieldPlan : public TZrBiNamedObjectItem<TZrField> {
public:
    using TZrBiNamedObjectItem::TZrBiNamedObjectItem;
    TZrField* FieldByName(std::string_view AName) const { return FindObject(AName); }
    void InsertField(int APosition, std::unique_ptr<TZrField> AField) { InsertObject(APosition, std::move(AField)); }
};

class TZrCondition : public TZrBiNamedObjectItem<TZrConditionItem> {
public:
    using TZrBiNamedObjectItem::TZrBiNamedObjectItem;
    TZrSecConditionKind FKind = ckCheck;
    // Positions of the default items, one per name the file lists; -1 for
    // a name that matches no item.
    std::vector<int> FDefaultSelected;
    bool FIsTimeCondition = false;
    TZrAttributes FAttributes;

    int SelCount() const;
    // Whether the index is one of the default positions.
    bool Selected(int AIndex) const;
    TZrConditionItem* Items(int AIndex) const { return Objects(AIndex); }
    void InsertItem(int APosition, std::unique_ptr<TZrConditionItem> AItem) {
        InsertObject(APosition, std::move(AItem));
    }
};

// A collection of named items; names need not be unique.
template <class T>
class TZrCollection {
public:
    T* Add(std::string AName) {
        FItems.push_back(std::make_unique<T>(std::move(AName)));
        return FItems.back().get();
    }
    int Count() const { return static_cast<int>(FItems.size()); }
    T* Items(int AIndex) const {
        return AIndex >= 0 && AIndex < Count() ? FItems[static_cast<std::size_t>(AIndex)].get() : nullptr;
    }
    int IndexOf(const T* AItem) const {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == AItem)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

using TZrFieldPlans = TZrCollection<TZrFieldPlan>;

class TZrConditions : public TZrCollection<TZrCondition> {
public:
    // The filter dialog's tabs that are not offered.
    TZrSecTimeConditionTypeSet FHideTimeConditionTabs;
};

class TZrSubject {
public:
    TZrSubject(TZrSubject* AParent, std::string AName) : FParent(AParent), FName(std::move(AName)) {}
    TZrSubject(const TZrSubject&) = delete;
    TZrSubject& operator=(const TZrSubject&) = delete;

    TZrSubject* Parent() const { return FParent; }
    const std::string& Name() const { return FName; }
    const std::string& NameCN() const { return FNameCN.empty() ? FName : FNameCN; }
    const std::string& NameEN() const { return FNameEN.empty() ? FName : FNameEN; }
    void SetNameCN(std::string AText) { FNameCN = std::move(AText); }
    void SetNameEN(std::string AText) { FNameEN = std::move(AText); }

    // The child of that name (ASCII letter case ignored), else a new one.
    TZrSubject* AddSubSubject(std::string_view AName);
    void Clear() { FSubSubjects.clear(); }
    int SubSubjectCount() const { return static_cast<int>(FSubSubjects.size()); }
    // Null out of range.
    TZrSubject* SubSubjects(int AIndex) const {
        return AIndex >= 0 && AIndex < SubSubjectCount() ? FSubSubjects[static_cast<std::size_t>(AIndex)].get()
                                                         : nullptr;
    }
    int IndexOfSubSubject(std::string_view AName) const;
    // The names from the root down to the subject, joined by "/".
    static std::string GetAbsolutePath(const TZrSubject* ASubject);

    // The caption of the current selection: the selected items of every
    // condition, "和" between items and "且" between conditions (" AND "
    // in English); DefaultCount becomes the last selected item's position.
    std::string GetDefaultConditionText(bool AChinese) const;
    // As above for the conditions that are not time conditions: items joined
    // by "或" (" OR "), a condition of several items in parentheses.
    std::string GetNotDateConditionText(bool AChinese) const;
    int DefaultCount() const { return FDefaultCount; }

    std::string FDefaultSubjectName;
    std::string FPath;
    std::vector<std::string> FHideFields;
    std::vector<std::string> FReportStyleList;
    std::vector<std::string> FHKReportStyleList;
    const std::vector<std::string>& ReHKportStyleList() const { return FHKReportStyleList; }
    bool FVisible = true;
    // Sizes keep the low 8 bits of what the file gives, signed.
    std::int8_t FWidth = -1;
    std::int8_t FHeight = -1;
    std::int8_t FTimeColumnWidth = -1;
    std::int8_t FTimeRowHeight = -1;
    TZrSecViewerOptions FViewOptions{voAutoHideRecordNo};
    TZrSecRecordShowType FRecordShowType = rsAuto;
    TZrSecToolButtonSet FButtons{tbReset, tbExcel};
    std::string FUrl;
    std::string FServerAlias;
    std::string FAuthMethod;
    TZrConditions FConditions;
    TZrFieldPlans FFieldPlans;
    TZrAttributes FOtherAttributes;

private:
    std::string Caption(bool AChinese, bool ANotDate, int* ALastItem) const;

    TZrSubject* FParent;
    std::string FName, FNameCN, FNameEN;
    std::vector<std::unique_ptr<TZrSubject>> FSubSubjects;
    // Taken again with every default caption, from the selection.
    mutable int FDefaultCount = 0;
};

}  // namespace deepinfo::data
