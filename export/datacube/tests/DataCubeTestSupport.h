#pragma once

#include <string>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/writers/ExportHost.h"
#include "testkit/TempDir.h"

// What the quotation-sequence tests share: a data-cube add-in over a
// context with a cache of stocks, funds and indexes, a host that records
// its message boxes, and reports of the test's own encoder.
namespace datacubetest {

using Context = zrfakes::BasicContext<fakes::Cache, zrfakes::Session>;

class TestAddIn : public TZrUserAddInBase {
public:
    TestAddIn() : TZrUserAddInBase("Data Cube") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// Installs the add-in as the data-cube add-in for the test's lifetime,
// with the user's folder in a temporary folder.
class DataCubeRig {
public:
    DataCubeRig();
    ~DataCubeRig();
    ZrPtr<Context> context = zrMake<Context>();
    ZrPtr<fakes::Cache> cache = zrMake<fakes::Cache>();
    ZrPtr<TestAddIn> addIn = zrMake<TestAddIn>();
    testkit::TempDir dir{"datacube"};
};

class RecordingHost : public exportwriters::IExportHost {
public:
    exportwriters::TMsgResult MessageBox(const std::string& AText, const std::string& ACaption, exportwriters::TMsgIcon,
                                         exportwriters::TMsgButtons AButtons) override {
        texts.push_back(AText);
        captions.push_back(ACaption);
        return AButtons == exportwriters::TMsgButtons::YesNo ? answer : exportwriters::TMsgResult::Ok;
    }
    void OpenDocument(const std::filesystem::path& AFile) override { opened.push_back(AFile); }
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<std::filesystem::path> opened;
    exportwriters::TMsgResult answer = exportwriters::TMsgResult::Yes;
};

// A day as the broker's Char8Date column holds it (days since 1899-12-30).
std::uint16_t DayOf(int AYear, int AMonth, int ADay);
// A quotation answer: code, name, date and one double column per value
// list; ADays[i] is the date of row i (65535 for none).
std::string QuotationAnswer(const std::string& ACode, const std::string& AName, const std::vector<std::uint16_t>& ADays,
                            const std::vector<std::vector<double>>& AColumns);
// A quotation answer of n rows of one value column, for the row limits.
std::string RowsAnswer(int ARows, int AColumns = 4);
// A size-check answer: first and last day, row count.
std::string SizeAnswer(double AFirst, double ALast, int ARows);

}  // namespace datacubetest
