#pragma once

#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"

// The workbook writer's failures, members of core's exception family.
namespace xls {

enum TXLSErrorCode {
    EXLS_NOERROR,
    EXLS_NOTENOUGHBUFFER,
    EXLS_STREAMNOTFOUND,
    EXLS_BADCELLVALUE,
    EXLS_BADCELLPROPERTY,
    EXLS_BADROWCOL,
    EXLS_BADSHEETNAME,
    EXLS_BADSHEETNAMELENGTH,
    EXLS_BADFORMULA,
    EXLS_BADFORMULAFUNCTION,
    EXLS_FMLASTRINGTOOLONG,
    EXLS_INVALIDNAME,
    EXLS_NOSHEETS,
    EXLS_UNKNOWNFORMULA,
    EXLS_PROTECTEDREADNOTSUPPORTED,
};

// A refused value, position, name or workbook; the text is the code's own,
// its "%s" filled with AArg where the code's text has one.
class ZR_EXPORTED_EXCEPTION EXLSError : public Exception {
public:
    explicit EXLSError(TXLSErrorCode ACode, std::string_view AArg = {});
    TXLSErrorCode ErrorCode() const { return FErrorCode; }

private:
    TXLSErrorCode FErrorCode;
};

std::string XLSErrorText(TXLSErrorCode ACode, std::string_view AArg = {});

enum TCFileErrorCode {
    ECFILE_CREATE_DOCFILE,
    ECFILE_CREATE_STREAM,
    ECFILE_CREATE_STORAGE,
    ECFILE_OPEN_DOCFILE,
    ECFILE_OPEN_STREAM,
    ECFILE_OPEN_STORAGE,
    ECFILE_STREAM_SETPOSITION,
    ECFILE_COMMIT_STORAGE,
};

// A failure of the compound-document container.
class ZR_EXPORTED_EXCEPTION ECFileError : public Exception {
public:
    explicit ECFileError(TCFileErrorCode ACode);
    TCFileErrorCode ErrorCode() const { return FErrorCode; }

private:
    TCFileErrorCode FErrorCode;
};

std::string CFileErrorText(TCFileErrorCode ACode);

// A list position outside the list.
class ZR_EXPORTED_EXCEPTION ERangeError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace xls
