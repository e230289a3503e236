// The tax and fee settings dialog: the built-in rows without files, OK
// writing the user's copy, defaults shown but not written until OK,
// whole-number days, and input that is no number.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "bond/calc/ui/ufrmBCTaxRateEnactment.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;

// Points the tool folders at a temporary directory and hands the dialog a user folder below it.
// TearDown puts an empty configuration back, so a later test does not inherit paths of a directory
// that is gone.
struct TaxDialog : ::testing::Test {
    testkit::TempDir dir{"bctaxdialog"};
    std::filesystem::path user;
    void SetUp() override {
        tools::Configure({dir / "inst", dir / "user"});
        user = dir / "user" / "U1";
    }
    void TearDown() override { tools::Configure({}); }
    static std::string Text(QTableWidget* g, int r, int c) { return g->item(r, c)->text().toStdString(); }
    // Setting the item's text counts as a finished edit: the dialog's own check of the cell has
    // run when the call returns, so a test can read the corrected text on the next line.
    static void Type(QTableWidget* g, int r, int c, const char* t) { g->item(r, c)->setText(QString::fromUtf8(t)); }
};

TEST_F(TaxDialog, WithoutFilesTheBuiltInRowsShowAndOKWritesTheUsersCopy) {
    TfrmBCTaxRateEnactment f(nullptr, user);
    EXPECT_EQ(f.windowTitle().toStdString(), "税费设定");
    ASSERT_EQ(f.sgBondSHE->rowCount(), 6);
    EXPECT_EQ(Text(f.sgBondSHE, 0, 0), "国债");
    EXPECT_EQ(Text(f.sgBondSHE, 5, 0), "可分离债");
    EXPECT_EQ(f.sgBondSHE->horizontalHeaderItem(1)->text().toStdString(), "佣金(%)");
    EXPECT_EQ(f.sgRepoInterBank->columnCount(), 4);
    EXPECT_EQ(Text(f.sgOtherTax, 0, 1), "33");
    // Names are not editable.
    EXPECT_FALSE(f.sgBondSHE->item(0, 0)->flags() & Qt::ItemIsEditable);
    Type(f.sgBondSHE, 0, 1, "0.0123456789");
    // A day count must be whole. "7.5" is not cut to 7 but counts as no number, and 0 is what
    // reaches the file.
    Type(f.sgRepoBaseDay, 1, 1, "7.5");
    Type(f.sgRepoBaseDay, 0, 1, "360");
    Type(f.sgBondSHE, 1, 2, "abc");
    EXPECT_EQ(Text(f.sgBondSHE, 1, 2), "0");  // no number: "0" once the edit ends
    Type(f.sgRepoInterBank, 4, 2, "100");     // the one-bond back-stage fee
    f.btnSave->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const TZrTaxRateContainer saved = TZrTaxRateStorage::LoadFromFile(user / "BC" / "B1TaxRateConfig.dat");
    // Compared exactly: the file keeps all ten decimals that were typed, and only the display
    // rounds to eight.
    EXPECT_EQ(saved.BondTaxRateContainer.SHEBondExchangeTaxRates[0].Commission, 0.0123456789);
    EXPECT_EQ(saved.RepoBaseDayContainer[1].Day, 0);
    EXPECT_EQ(saved.RepoBaseDayContainer[0].Day, 360);
    EXPECT_EQ(saved.RepoTaxRateContainer.InterBankRepoExchangeTaxRates[4].HandleFeeSP, 100);
    // Shown again with at most eight decimals.
    TfrmBCTaxRateEnactment again(nullptr, user);
    EXPECT_EQ(Text(again.sgBondSHE, 0, 1), "0.01234568");
}

TEST_F(TaxDialog, DefaultsThenCancelLeaveTheUsersCopy) {
    TZrTaxRateContainer shipped;
    shipped.BondTaxRateContainer.SHEBondExchangeTaxRates[0].Commission = 0.02;
    std::filesystem::create_directories(GetBondAnalysisEtcFolder());
    TZrTaxRateStorage::SaveToFile(shipped, GetDefaultTaxRateConfigFile());
    TZrTaxRateContainer mine;
    mine.BondTaxRateContainer.SHEBondExchangeTaxRates[0].Commission = 0.05;
    std::filesystem::create_directories(user / "BC");
    TZrTaxRateStorage::SaveToFile(mine, user / "BC" / "B1TaxRateConfig.dat");
    // The raw bytes are kept, so the last check catches a rewrite of the file even if its values
    // stayed the same.
    const auto before = platform::file::readFile(user / "BC" / "B1TaxRateConfig.dat", 1 << 20);
    TfrmBCTaxRateEnactment f(nullptr, user);
    EXPECT_EQ(Text(f.sgBondSHE, 0, 1), "0.05");
    // Loads the shipped defaults into the tables only: 0.05 becomes 0.02 on screen, and Cancel
    // then drops it.
    f.Button3->click();
    EXPECT_EQ(Text(f.sgBondSHE, 0, 1), "0.02");
    f.BtnCancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(platform::file::readFile(user / "BC" / "B1TaxRateConfig.dat", 1 << 20), before);
}

// A rate cell reads a number as every reader does; what is none counts 0,
// and a typed "+5" stays as typed.
TEST_F(TaxDialog, RateCellsReadNumbersAsTheSharedTableSays) {
    // Entries of the table without a value are texts that are no number, for which the cell has to
    // give 0.
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        EXPECT_EQ(TaxCellValue(std::string(c.text)), c.value.value_or(0)) << "'" << c.text << "'";
    TfrmBCTaxRateEnactment f(nullptr, user);
    Type(f.sgBondSHE, 0, 1, "+5");
    EXPECT_EQ(Text(f.sgBondSHE, 0, 1), "+5");
    Type(f.sgBondSHE, 0, 2, "+-5");
    EXPECT_EQ(Text(f.sgBondSHE, 0, 2), "0");
}

TEST_F(TaxDialog, ADamagedUsersCopyShowsTheBuiltInRows) {
    std::filesystem::create_directories(user / "BC");
    // The literal is split because "B" is a hexadecimal digit: in one piece it would be read as
    // part of the escape before it.
    platform::file::writeFileAtomic(user / "BC" / "B1TaxRateConfig.dat", {"\x01\x03"
                                                                          "Bad"});
    // The constructor must survive the bad file. The reason is kept in LoadError and the six
    // built-in rows stand in.
    TfrmBCTaxRateEnactment f(nullptr, user);
    EXPECT_FALSE(f.TaxRateManager().LoadError().empty());
    EXPECT_EQ(f.sgBondSHE->rowCount(), 6);
}

}  // namespace
