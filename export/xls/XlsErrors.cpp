#include "export/xls/XlsErrors.h"

namespace xls {

std::string XLSErrorText(TXLSErrorCode ACode, std::string_view AArg) {
    std::string text;
    switch (ACode) {
        case EXLS_NOERROR:
            break;
        case EXLS_NOTENOUGHBUFFER:
            text = "Buffer size is too small";
            break;
        case EXLS_STREAMNOTFOUND:
            text = "Stream not found: %s. File format is not Excel 97 or higher.";
            break;
        case EXLS_BADCELLVALUE:
            text = "Invalid cell value or type";
            break;
        case EXLS_BADCELLPROPERTY:
            text = "Invalid cell property value";
            break;
        case EXLS_BADROWCOL:
            text = "Invalid row or column number";
            break;
        case EXLS_BADSHEETNAME:
            text = "Invalid or duplicated sheet name";
            break;
        case EXLS_BADSHEETNAMELENGTH:
            text = "Sheet name must have a length 1..255";
            break;
        case EXLS_BADFORMULA:
            text = "Invalid formula";
            break;
        case EXLS_BADFORMULAFUNCTION:
            text = "Invalid function in formula: %s";
            break;
        case EXLS_FMLASTRINGTOOLONG:
            text = "String constants in formula must have a length 0..255";
            break;
        case EXLS_INVALIDNAME:
            text = "Invalid range name: %s";
            break;
        case EXLS_NOSHEETS:
            text = "There are no sheets in the workbook";
            break;
        case EXLS_UNKNOWNFORMULA:
            text = "Formula not recognized";
            break;
        case EXLS_PROTECTEDREADNOTSUPPORTED:
            text = "Reading of password-protected workbooks not supported";
            break;
    }
    // Filled by replacement, not by a format call: the argument is the
    // caller's text and may hold '%' of its own.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, AArg);
    return text;
}

EXLSError::EXLSError(TXLSErrorCode ACode, std::string_view AArg)
    : Exception(XLSErrorText(ACode, AArg)), FErrorCode(ACode) {}

std::string CFileErrorText(TCFileErrorCode ACode) {
    switch (ACode) {
        case ECFILE_CREATE_DOCFILE:
            return "Can not create a docfile";
        case ECFILE_CREATE_STREAM:
            return "Can not create a stream";
        case ECFILE_CREATE_STORAGE:
            return "Can not create a storage";
        case ECFILE_OPEN_DOCFILE:
            return "Can not open a docfile";
        case ECFILE_OPEN_STREAM:
            return "Can not open a stream";
        case ECFILE_OPEN_STORAGE:
            return "Can not open a storage";
        case ECFILE_STREAM_SETPOSITION:
            return "Can not set stream position";
        case ECFILE_COMMIT_STORAGE:
            return "Can not commit a storage";
    }
    return {};
}

ECFileError::ECFileError(TCFileErrorCode ACode) : Exception(CFileErrorText(ACode)), FErrorCode(ACode) {}

}  // namespace xls
