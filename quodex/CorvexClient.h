#pragma once

#include <filesystem>

#include "platform/com/ComTypes.h"

// The outside object factory, libCorvex.so, loaded on first need from the
// folder of the file that holds this code (libQuodex.so's) and kept for the
// life of the process, since the objects it hands out run its code.
namespace quodex {

// Its CorvexGetInterface; a negative answer (E_FAIL) when the library or its
// export is missing.
HRESULT CorvexGetInterface(const GUID& iid, void** out);

// Where libCorvex.so is looked for while it is not loaded; an empty path
// restores the default. For programs that link this code themselves.
void SetCorvexFolder(const std::filesystem::path& folder);

}  // namespace quodex
