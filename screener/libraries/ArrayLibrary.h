#pragma once

#include <string>

#include "screener/libraries/LibraryKit.h"

// The array library "arrays": creation and access, statistics, element-wise
// operations, copies and moving averages over script arrays.
namespace screener::libraries {

class TQEArrayLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    QE_LIBRARY_CLASS(TQEArrayLibrary, TQEScripterLibrary)
    static std::u16string LibraryName() { return u"arrays"; }
    void Init() override;
};

}  // namespace screener::libraries
