#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A light list of byte strings (node names and search texts are handled as
// code page 936 bytes), each with an object reference the list does not own.
namespace kovra {

class TAnsiStringList {
public:
    using TFreeObjectEvent = std::function<void(TAnsiStringList* Sender, void* AObj)>;

    TAnsiStringList() = default;
    ~TAnsiStringList();
    TAnsiStringList(const TAnsiStringList&) = delete;
    TAnsiStringList& operator=(const TAnsiStringList&) = delete;

    void Add(std::string_view s);
    // Empties the list, calling OnFreeObject for every item that carries an object.
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // All three throw "Invalid Index: %s" outside 0..Count-1.
    const std::string& Strings(int AIndex) const;
    void* Objects(int AIndex) const;
    void SetObject(int AIndex, void* AObj);

    // Every string followed by CR LF.
    std::string Text() const;
    // Clears, then adds each line of the text (CR, LF or CR LF ends a line;
    // empty lines count; a final break adds no empty line).
    void SetText(std::string_view AText);

    TFreeObjectEvent OnFreeObject;

private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };
    const Item& at(int AIndex) const;

    std::vector<Item> items_;
};

}  // namespace kovra
