#pragma once

#include "core/contracts/ZrExceptions.h"

// A key that a table of the quote layer holds already (the list error
// "Duplicates not allowed").
class ZR_EXPORTED_EXCEPTION EListError : public Exception {
public:
    using Exception::Exception;
};
