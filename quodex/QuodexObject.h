#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/com/ComObject.h"

// What every object of the library shares: its reference count and its
// place in the count of live objects that DllCanUnloadNow answers by.
namespace quodex {

class QuodexObject : public platform::com::RefCounted {
public:
    QuodexObject();
    ~QuodexObject() override;

    // Objects of this library alive now, in every thread.
    static int64_t LiveObjects();
};

// Answers `iface` with one reference for the identifiers it is known by;
// E_POINTER for a null out pointer, else E_NOINTERFACE, out untouched.
HRESULT AnswerInterface(const GUID* iid, void** out, void* iface, platform::com::RefCounted& object,
                        std::initializer_list<const GUID*> ids);

// A text getter's value in full: asks its length, then reads it into a
// buffer of that size.
std::u16string ReadText(const std::function<int32_t(char16_t* buffer, int32_t length)>& get);

}  // namespace quodex
