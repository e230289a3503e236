#pragma once

// The field definitions of the Hong Kong data answers: a schema defines a
// field (its caption, type and further attributes) once, and the records'
// fields refer to it by id. One list serves a whole document.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

class TZrF9HKDataFieldDef {
public:
    TZrSecDataType FDataType = dtString;
    TZrAttributes FAttributes;

    // The attributes "id", "caption" and "unit".
    std::string ID() const { return FAttributes.ValueByName("id"); }
    std::string Caption() const { return FAttributes.ValueByName("caption"); }
    std::string _Unit() const { return FAttributes.ValueByName("unit"); }
    void SetID(std::string_view AText) { FAttributes.Add("id", AText); }
    void SetCaption(std::string_view AText) { FAttributes.Add("caption", AText); }
    void SetUnit(std::string_view AText) { FAttributes.Add("unit", AText); }
};

class TZrF9HKDataFieldList {
public:
    // The definition of that id (ASCII letter case ignored), else a new one.
    TZrF9HKDataFieldDef* Add(std::string_view AID);
    TZrF9HKDataFieldDef* FindByID(std::string_view AText) const;
    TZrF9HKDataFieldDef* FindByCaption(std::string_view AText) const;
    void RemoveByID(std::string_view AText);
    void RemoveByCaption(std::string_view AText);
    void Clear() {
        FItems.clear();
        FByID.clear();
        FCaptionsIndexed = false;
    }
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TZrF9HKDataFieldDef* Items(int AIndex) const;
    // Call after changing a definition's caption in place: the look-ups
    // keep an index of ids and captions (a document may hold thousands).
    // An id stays as Add gave it.
    void Changed() { FCaptionsIndexed = false; }

private:
    int IndexByID(std::string_view AText) const;
    int IndexByCaption(std::string_view AText) const;
    void IndexIDs();
    void IndexCaptions() const;
    std::vector<std::unique_ptr<TZrF9HKDataFieldDef>> FItems;
    // Lower-cased id and caption to the first definition that has it.
    std::unordered_map<std::string, int> FByID;
    mutable std::unordered_map<std::string, int> FByCaption;
    mutable bool FCaptionsIndexed = false;
};

}  // namespace deepinfo::data
