#pragma once

// The readers of a subject's data answer: one interface over a DOM reader
// and a fast reader of the data XML, and a DOM reader and a fast reader of
// its Hong Kong variant; the factory that hands them out; and what all four
// share: the conversion of texts into cell values, the caps on what an
// answer may hold, and their log line.
//
// The answer comes from a server and is untrusted. Every reader holds it to
// the caps below; a nested table deeper than the tree depth stays empty
// (one log line per load). Any thread; one load at a time per reader.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/contracts/ZrExceptions.h"
#include "deepinfo/data/uZrF9Data.h"

namespace deepinfo::data {

class IZrF9DataReader {
public:
    virtual ~IZrF9DataReader() = default;
    // A new data set from the whole answer, or null when it holds none.
    // The fast readers throw EReadError, naming their unit, for input their
    // checks refuse; the partial data set is freed.
    virtual std::unique_ptr<TZrDataSet> Load(std::string_view ABytes) = 0;
};

class TZrF9DataReaderFactory {
public:
    // 0 the DOM reader, 1 the Hong Kong DOM reader, 2 the fast reader, 3
    // the Hong Kong fast reader; any other kind throws Exception
    // "未知的数据读取器".
    static std::unique_ptr<IZrF9DataReader> GetReader(int AKind);
};

// The caps on one answer, from etc/Limits.ini ([F9Answers]) at start-up;
// these defaults unless set (tests lower them). They are sized to the
// largest answers the data service sends, with room: a statement of 2,000
// records of 40 fields with 200 nested tables is about 5 MB, 200 tables
// and 90,000 row slots. A slot a record says nothing of holds no cell, so
// the slots cost a pointer each and the cells what their texts cost.
struct TZrF9ReadLimits {
    std::size_t MaxBytes = 16u << 20;
    // Nesting of tables: the top-level table is level 1; a table below
    // this level stays empty. 0: the servers' tree depth.
    int MaxTableDepth = 0;
    std::size_t MaxTables = 2000;
    std::size_t MaxColumns = 1024;   // per table
    std::size_t MaxCells = 1000000;  // row slots over all tables
};
TZrF9ReadLimits F9ReadLimits();
void SetF9ReadLimits(const TZrF9ReadLimits& ALimits);
int F9TableDepth(const TZrF9ReadLimits& ALimits);

// Where the readers' log lines go: the application log unless set; an
// empty function restores it.
void SetF9DataLogSink(std::function<void(const std::string&)> ASink);
void F9DataLog(const std::string& AText);

// A cell's value from a text by its column's type, alike in all readers:
// Booleans from "1", "yes", "true"; integers read as a double and rounded
// half to even into 64 bits; doubles with "."; dates and quarters as text
// (quarters through QuarterToReportDate); tables unassigned; other types
// the text with "\n\r" written out as a line break and "\t" as a tab.
// Unassigned when it does not convert.
void SetCellFromText(TZrDataCell& ACell, TZrSecDataType AType, std::string_view AText);

// An answer past one of the caps.
class EF9LimitExceeded : public EReadError {
public:
    using EReadError::EReadError;
};

// Counts what a load adds against the caps; throws EF9LimitExceeded.
class TZrF9LoadBudget {
public:
    explicit TZrF9LoadBudget(const TZrF9ReadLimits& ALimits) : FLimits(ALimits) {}
    void Table();
    void Column(const TZrDataTable& ATable);
    void Row(const TZrDataTable& ATable);
    const TZrF9ReadLimits& Limits() const { return FLimits; }
    // Logs the first table left empty by the depth cap of this load.
    void DepthReached(int ALevel);

private:
    TZrF9ReadLimits FLimits;
    std::size_t FTables = 0;
    std::size_t FCells = 0;
    bool FDepthLogged = false;
};

// The table name of a stem and the load's serial number: stem + 5 digits.
std::string F9TableName(std::string_view AStem, int ASerial);
// A table of a load, counted against its caps: named by the stem and the
// serial number (which goes up by one), with its currency and view type
// ("three" embeds it), columns of one name allowed.
TZrDataTable* F9NewTable(TZrDataSet& ADataSet, TZrF9LoadBudget& ABudget, std::string_view AStem, int& ASerial,
                         std::string AUtf8Currency, std::string_view AType);
// A field column that turns out to hold nested tables: it becomes dtTable,
// and the value its cell in the row held so far becomes the display text.
void F9MakeTableColumn(TZrDataColumn& AColumn, TZrDataRow* ARow, int AIndex);

}  // namespace deepinfo::data
