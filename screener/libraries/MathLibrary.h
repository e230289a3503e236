#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screener/libraries/LibraryKit.h"

// The math library "Math": floating-point functions, angle conversions,
// rounding, random numbers, floating-point control and financial routines.
// Arguments are computed in extended precision (long double).
namespace screener::libraries {

// Floating-point errors of the library routines.
class ZR_EXPORTED_EXCEPTION EMathError : public Exception {
public:
    using Exception::Exception;
};
class ZR_EXPORTED_EXCEPTION EInvalidArgument : public EMathError {
public:
    using EMathError::EMathError;
};
class ZR_EXPORTED_EXCEPTION EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};
class ZR_EXPORTED_EXCEPTION EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
};
class ZR_EXPORTED_EXCEPTION EOverflow : public EMathError {
public:
    using EMathError::EMathError;
};
class ZR_EXPORTED_EXCEPTION EUnderflow : public EMathError {
public:
    using EMathError::EMathError;
};
// Integer division by zero and integer overflow (DivMod).
class ZR_EXPORTED_EXCEPTION EIntError : public Exception {
public:
    using Exception::Exception;
};

class TQEMathLibrary : public TQEScripterLibrary {
public:
    using TQEScripterLibrary::TQEScripterLibrary;
    QE_LIBRARY_CLASS(TQEMathLibrary, TQEScripterLibrary)
    static std::u16string LibraryName() { return u"Math"; }
    void Init() override;

    // A routine and the library, the bound object of a guarded routine.
    struct Entry {
        TQEMathLibrary* Library;
        TRoutine Routine;
    };

private:
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace screener::libraries
