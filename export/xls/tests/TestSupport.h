#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/xls/uZrXlsFile.h"

// Test helpers: a fixed screen, a workbook's stream and its records, read
// back through the compound-file reader.
namespace xls::test {

// Every test starts from a 96-dpi screen without the Chinese default font,
// set before the fixture's own members are made.
class XlsTest : public ::testing::Test {
protected:
    XlsTest() { SetXlsScreenInfo({96, false}); }
};

// A fresh workbook of one sheet.
class WorkbookTest : public XlsTest {
protected:
    TXLSFile file;
    TWorkbook& book = file.Workbook();
    TSheets& sheets = book.Sheets();
    TSheet& sheet = sheets.Items(0);
    TCells& cells = sheet.Cells();
};

// Runs AAction, which must raise EXLSError with ACode; its text.
template <class F>
std::string XlsErrorOf(F AAction, TXLSErrorCode ACode) {
    try {
        AAction();
    } catch (const EXLSError& e) {
        EXPECT_EQ(e.ErrorCode(), ACode) << e.what();
        return e.what();
    }
    ADD_FAILURE() << "no EXLSError";
    return {};
}

struct Record {
    std::uint16_t id;
    std::string data;
};

// The bytes of the "Workbook" stream of a saved workbook.
std::string WorkbookStream(const TXLSFile& AFile);
// The records of a stream, up to its padding.
std::vector<Record> ParseRecords(std::string_view AStream);
// The records of the workbook globals (BOF to EOF) and of sheet i.
std::vector<Record> Globals(const std::vector<Record>& AAll);
std::vector<Record> SheetRecords(const std::vector<Record>& AAll, int ASheet);
std::vector<Record> OfId(const std::vector<Record>& ARecords, std::uint16_t AId);

std::uint16_t U16(std::string_view AData, std::size_t AAt);
std::uint32_t U32(std::string_view AData, std::size_t AAt);
double F64(std::string_view AData, std::size_t AAt);

}  // namespace xls::test
