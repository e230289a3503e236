#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "export/writers/ExportDataSet.h"
#include "export/writers/ExportHost.h"

// The plain writers of the quotation-sequence export: a table (row 0 the
// titles) as comma-separated text, as a dBASE III table, or as a minimal
// binary worksheet. Files are code page 936 and written whole to a
// temporary file that replaces the target only when complete; a failure
// raises EWriteError naming the file and leaves an existing file as it was.
namespace exportwriters {

// Progress: what is done so far, out of how much.
using TProcessEvent = std::function<void(int AProgress, int ACount)>;

class TCSV {
public:
    // Fired after each row with (row + 1, rows + 1).
    TProcessEvent OnProgress;
    TProcessEvent OnProcessEvent;

    // Writes the table to the file name with the extension ".CSV". Every
    // field is followed by a comma and every row by CR LF. A field is its
    // value's text trimmed; an empty one is empty for an unassigned cell and
    // ANullType for a null or an empty text. A field holding a comma, a quote
    // or a line break is quoted, its quotes doubled. True when written.
    bool StartOut(const std::filesystem::path& AFileName, const TExportTable& AValues, std::string_view ANullType);
    void DoProcess(int AProgress, int ACount) {
        if (OnProcessEvent)
            OnProcessEvent(AProgress, ACount);
    }
};

class TDBF {
public:
    // Fired after each record with (records written, records to write).
    TProcessEvent OnProcessEvent;
    // The date the header carries; the machine's local date unless set
    // (a file's date is shown to its user as a local date).
    std::function<TDateTime()> Today;

    // The table to the file name with the extension ".DBF": row 0 names the
    // fields (cut to 10 bytes, never inside a character), columns 0 to 2 are
    // text fields of 10 bytes, the others numbers of 16 digits with 4
    // decimals; rows 1 on are the records. A cell of a number field that
    // holds no number (null, unassigned, "--", "N/A", any other text) is
    // written blank, which readers take for a missing value. False without
    // a name or without a title row.
    bool StartOutByArray(const std::filesystem::path& ATableName, const TExportTable& AValues);
    // The listed fields of the data set to the name with the extension
    // ".DBF": each name that names a visible field of a text, integer,
    // floating-point, currency, BCD or date type, in list order; other names
    // are skipped. Texts are trimmed, dates "YYYYMMDD" (blank when null),
    // numbers right-aligned (blank when null). False without a data set, a
    // name or any field to write.
    bool StartOut(const std::filesystem::path& ATableName, const TExportDataSet* ADataSet,
                  const std::vector<std::string>& AFieldList);
    // The economic database's series layout: every field of a kind a table
    // holds, in field order, to the name with the extension ".DBF". Names
    // cut to 10 bytes; texts as they are, padded or cut to their size (at
    // most 255 bytes, never inside a character); numbers of every kind with
    // four decimals right-aligned in 16 (20 for BCD) bytes, blank when null;
    // dates "YYYYMMDD", a null date 1899-12-30. No rows gives the header
    // alone. False without a data set, a name or any field.
    bool StartOutSeries(const std::filesystem::path& ATableName, const TExportDataSet* ADataSet);
};

// The report centre's dBASE III writer: every field of a data set whose kind
// a table can hold, in field order, written byte by byte. Texts keep their
// blanks (padded or cut to the field's size, never inside a character);
// numbers always carry four decimals with a '.', right-aligned in 16 (20
// for BCD) bytes; dates "YYYYMMDD". Names cut to 10 bytes are made unique
// ("Field_10~1"). Booleans, times and blobs get no field.
class TPelmoDBF {
public:
    // Fired after each record with (records written, records to write).
    TProcessEvent OnProcess;
    // The date the header carries; the machine's local date unless set.
    std::function<TDateTime()> Today;
    // Told of every number too wide for its field (written as '*').
    std::function<void(const std::string& AText)> OnLog;

    // Writes the data set to the name with its extension made ".DBF". False
    // without a data set, a name or a field.
    bool StartOut(const std::string& ATableName, const TExportDataSet* ADataSet);
};

class TExcelOut {
public:
    // Rows up to ARIndexR are titles, columns below ACIndexC texts; ANullType
    // decides what a null value cell shows.
    TExcelOut(std::filesystem::path AFileName, int ARIndexR, int ACIndexC, std::string ANullType);

    // Never fired.
    TProcessEvent OnProgress;
    // Asks whether to go on past the format's length or width.
    IExportHost* Host;

    void SetArrayValue(TExportTable AValues) { FArrayValue = std::move(AValues); }
    // Writes BOF, the code page (936), the cells row by row and EOF under
    // exactly the file name.
    // Past 65534 rows or 253 columns it first asks whether to go on and
    // writes the first 65535 rows and 254 columns; "no" writes nothing.
    // Title and text cells are labels; a value cell is a number, or by its
    // text: "N/A" and "--" labels, "空" an empty label, a null by the null
    // type. A value cell whose text is no number raises EConvertError and
    // writes nothing. True when written.
    bool ExportDataSetToExcel();

private:
    std::filesystem::path FFileName;
    TExportTable FArrayValue;
    int FAIndexR;
    int FAindexC;
    std::string FNullType;
};

}  // namespace exportwriters
