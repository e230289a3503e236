// The repo and lending calculators against the stand-in bond service over
// loopback: their grids' configurations and answers, the keys each adds to
// its requests, the repo tree the page fills, the collateral dialog, the
// lending-rate chart, and frames freed while their requests run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "bond/calc/ui/ufrmBC3Frame.h"
#include "bond/calc/ui/ufrmBC5Frame.h"
#include "export/zmcombo/uZrZMComboBox.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;
namespace bu = bond::base::ui;

struct RepoFrames : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBCThreadManager> bc;
    std::vector<std::string> asked;
    bool answer = true;
    void SetUp() override {
        BondServiceFixture::SetUp();
        bc = std::make_unique<TZrBCThreadManager>(*manager);
        SetBCFrameEnv([this] {
            TZrBCFrameEnv env;
            env.Context = context.get();
            env.Threads = Env();
            env.Manager = bc.get();
            return env;
        });
        bu::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                            bu::TZrB1BoxKind) {
            asked.push_back(ACaption + ":" + AText);
            return answer;
        };
    }
    void TearDown() override {
        SetBCFrameEnv(nullptr);
        bu::ResetB1UiHooks();
        bc.reset();
        BondServiceFixture::TearDown();
    }
    // The requests of a report so far.
    std::vector<std::string> Sent(const std::string& AReport) {
        std::vector<std::string> out;
        for (const auto& r : service.requests())
            if (r.command.rfind("report name=" + AReport + " ", 0) == 0)
                out.push_back(r.command);
        return out;
    }
    std::string Last(const std::string& AReport) {
        const std::vector<std::string> all = Sent(AReport);
        return all.empty() ? std::string() : all.back();
    }
    std::size_t Count() { return service.requests().size(); }
    // Waits until the grid holds an answer given after ABefore requests.
    bool Answered(TZrBCGrid& AGrid, const std::string& AReport, std::size_t ABefore) {
        return PumpUntil([&] { return AGrid.HasData() && Sent(AReport).size() > 0 && Count() > ABefore; });
    }
};

// The page's repo tree: sectors carry no code, securities carry theirs.
void FillRepoTree(TfrmCalcBase&, QTreeWidget& ANodes) {
    ANodes.clear();
    auto* root = new QTreeWidgetItem(&ANodes, QStringList{QString::fromUtf8("银行间回购")});
    auto* outright = new QTreeWidgetItem(root, QStringList{QString::fromUtf8("买断式回购")});
    for (const char* code : {"OR007", "OR014"}) {
        auto* item = new QTreeWidgetItem(outright, QStringList{QString::fromUtf8(code)});
        item->setData(0, Qt::UserRole, QString::fromUtf8(code) + ".IB");
    }
    auto* pledge = new QTreeWidgetItem(root, QStringList{QString::fromUtf8("质押式回购")});
    for (const auto& [name, code] : {std::pair{"7日回购", "R007.IB"}, {"14日回购", "R014.IB"}}) {
        auto* item = new QTreeWidgetItem(pledge, QStringList{QString::fromUtf8(name)});
        item->setData(0, Qt::UserRole, QString::fromUtf8(code));
    }
}

std::string ReadTax(TfrmCalcBase&, const std::string& ACode, const std::string& AList, int, bool AMulti) {
    return " TAX(" + ACode + ":" + AList + (AMulti ? ":multi" : "") + ")";
}

bool CellEditable(TZrBCGrid& AGrid, int ACol, int ARow) {
    TZrBCEditKind kind = bekNormal;
    bool editable = false;
    if (!AGrid.CellEditor(ACol, ARow, kind, editable))
        return false;
    if (AGrid.OnGetEditable)
        AGrid.OnGetEditable(AGrid, ACol, ARow, editable);
    return editable;
}

TEST_F(RepoFrames, BC3RequestsCarryTheRepoModeTermAndTaxTexts) {
    TfrmBC3Frame frame;
    ASSERT_TRUE(
        PumpUntil([&] { return frame.MainGrid().FindCellInfoByName("firPrice") && frame.CalcGrid().RowCount() > 0; }));
    std::vector<std::string> shown;
    frame.SetOnBQZelmCodeChange([&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); });
    EXPECT_EQ(shown, std::vector<std::string>{"OR007.IB"});
    frame.OnReadTax = ReadTax;

    std::size_t before = Count();
    frame.SetZelmCode("010107.IB");
    EXPECT_EQ(frame.edtZelmCode->text().toStdString(), "010107.IB");
    ASSERT_TRUE(Answered(frame.MainGrid(), "BC3Main", before));
    ASSERT_TRUE(PumpUntil([&] { return frame.InfoGrid().HasData() && frame.SellGrid().HasData(); }));
    // Before the tree is filled every request names the default repo.
    for (const char* report : {"BC3Main", "BC3Sell", "BC3Calc"})
        for (const std::string& command : Sent(report))
            EXPECT_NE(command.find("repoCode=OR007.IB"), std::string::npos) << command;
    EXPECT_NE(Last("BC3Main").find(" version=2 calcType=0  repoCode=OR007.IB repoTerm="), std::string::npos);
    // The answer's term and days land in their edits; the next request carries the term.
    EXPECT_EQ(frame.edtRepoTerm->text().toStdString(), "7");
    EXPECT_EQ(frame.edtCashDays->text().toStdString(), "7");
    EXPECT_EQ(GetBCCellText(frame.InfoGrid().FindCellInfoByName("bondCode")), "010107.IB");
    before = Count();
    frame.QueryAll();
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 4 && !Last("BC3Main").empty(); }));
    EXPECT_NE(Last("BC3Main").find(" version=2 calcType=0  repoCode=OR007.IB repoTerm=7"), std::string::npos)
        << Last("BC3Main");

    // With tax: the repo's "Tax" text before the bond's "Com" text, the reverse side off.
    frame.chkTex->setChecked(true);
    before = Count();
    frame.btnCalcClick();
    ASSERT_TRUE(PumpUntil([&] { return Count() > before; }));
    const std::string calc = Last("BC3Calc");
    EXPECT_NE(
        calc.find(" version=2 repoCode=OR007.IB TAX(OR007.IB:Tax) TAX(010107.IB:Com) sellRepo=0 [report name=BC3Main"),
        std::string::npos)
        << calc;
    ASSERT_TRUE(PumpUntil([&] { return !frame.CalcGrid().Calc; }));
    EXPECT_NE(GetBCCellText(frame.CalcGrid().FindCellInfoByName("resInterest")), "－");
    // The sell side: not editable and not requeried until the bond is sold.
    const int sellCol = 1, sellRow = 1;
    EXPECT_FALSE(CellEditable(frame.SellGrid(), sellCol, sellRow));
    before = Count();
    frame.chkTexClick();
    frame.chkSellRepo->setChecked(true);
    EXPECT_TRUE(CellEditable(frame.SellGrid(), sellCol, sellRow));
    frame.chkTexClick();
    ASSERT_TRUE(PumpUntil([&] { return Count() > before; }));
    EXPECT_EQ(Count(), before + 1);
    EXPECT_NE(Last("BC3Sell").find(" version=2 repoCode=OR007.IB TAX(010107.IB:Tax,Com)"), std::string::npos);
}

TEST_F(RepoFrames, BC3RepoTreeChoicesAndModes) {
    TfrmBC3Frame frame;
    ASSERT_TRUE(PumpUntil([&] { return frame.MainGrid().GetCellInfo(1, 9) != nullptr; }));
    frame.SetZelmCode("010107.IB");
    auto settled = [&] {
        return PumpUntil([&] {
            return frame.MainGrid().HasData() && frame.CalcGrid().HasData() && frame.SellGrid().HasData() &&
                   frame.InfoGrid().HasData() && bc->Count() == 0;
        });
    };
    ASSERT_TRUE(settled());
    frame.SetOnFillRepoSector(FillRepoTree);
    QTreeWidget* tree = frame.cbbBuyType->TreeView();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    std::vector<std::string> shown;
    frame.OnBQZelmCodeChange = [&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); };

    // A sector cannot be chosen; the same contract again sends nothing.
    std::size_t before = Count();
    frame.cbbBuyType->SetText("买断式回购");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(frame.cbbBuyType->Text(), "OR007");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(Count(), before);
    EXPECT_TRUE(shown.empty());
    // Another contract resets the mode and the reverse side and requeries the four grids.
    frame.cbbCalcType->setCurrentIndex(2);
    frame.chkSellRepo->setChecked(true);
    frame.cbbBuyType->SetText("OR014");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(shown, std::vector<std::string>{"OR014.IB"});
    EXPECT_EQ(frame.cbbCalcType->currentIndex(), 0);
    EXPECT_FALSE(frame.chkSellRepo->isChecked());
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 4 && frame.edtRepoTerm->text() == "14"; }));
    EXPECT_NE(Last("BC3Main").find("repoCode=OR014.IB"), std::string::npos);

    // Mode 1 computes the maturity side: column 2 from row 4 is read-only and
    // column 1 keeps one choice among rows 4 to 7.
    frame.cbbCalcType->setCurrentIndex(1);
    EXPECT_EQ(frame.lblCalcTypeInfo->text().toStdString(), "输入首次交易价格、回购利率，计算到期交易价格");
    for (int row = 4; row <= 7; ++row) {
        EXPECT_FALSE(CellEditable(frame.MainGrid(), 2, row)) << row;
        EXPECT_TRUE(CellEditable(frame.MainGrid(), 1, row)) << row;
        EXPECT_FALSE(frame.MainGrid().GetCellInfo(2, row)->Checked) << row;
    }
    int checked = 0;
    for (int row = 4; row <= 7; ++row)
        checked += frame.MainGrid().GetCellInfo(1, row)->Checked ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(CellEditable(frame.MainGrid(), 1, 9));
    frame.cbbCalcType->setCurrentIndex(0);
    EXPECT_FALSE(CellEditable(frame.MainGrid(), 1, 9));
    EXPECT_FALSE(frame.MainGrid().GetCellInfo(1, 9)->Checked);
    EXPECT_TRUE(frame.MainGrid().GetCellInfo(2, 4)->Checked || frame.MainGrid().GetCellInfo(2, 5)->Checked ||
                frame.MainGrid().GetCellInfo(2, 6)->Checked || frame.MainGrid().GetCellInfo(2, 7)->Checked);
    // The info grid never edits.
    EXPECT_FALSE(CellEditable(frame.InfoGrid(), 1, 0));
}

}  // namespace
