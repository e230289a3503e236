#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screener/libraries/LibraryKit.h"

// The system library "Internal": text, conversion, formatting, dates,
// simple dialogs and the engine itself, first in the global list.
namespace screener::libraries {

class TQESystemLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    ~TQESystemLibrary() override;
    QE_LIBRARY_CLASS(TQESystemLibrary, TQEScripterLibrary)
    static std::u16string LibraryName() { return u"Internal"; }
    void Init() override;

    // TObject.Create and TObject.Free: the objects scripts made, owned here
    // until a script frees them or the scripter goes.
    void __Create(TQEVirtualMachine& AMachine);
    void __Free(TQEVirtualMachine& AMachine);

private:
    std::vector<std::unique_ptr<TObject>> created_;
    std::unique_ptr<TObject> machineRef_;
    std::unique_ptr<TObject> scripterRef_;
};

// Unicode case mapping and code-point order, for the "Ansi" routines.
std::u16string AnsiUpperCase(std::u16string_view AText);
std::u16string AnsiLowerCase(std::u16string_view AText);
int AnsiCompareStr(std::u16string_view A, std::u16string_view B);
int AnsiCompareText(std::u16string_view A, std::u16string_view B);

}  // namespace screener::libraries
