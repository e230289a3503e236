#include "bond/base/ui/uZrB1ModuleCommands.h"

#include <array>

#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"

namespace bond::base::ui {

namespace {

// The calculators' captions are their names in the calculator module's
// table: BC1 债券综合分析, BC2 持有期收益分析, BC3 质押式回购分析, BC4 and BC5 the
// outright repos, BC6 拆借分析; the small forms take their full form's.
constexpr std::array<TZrB1CommandRow, 33> kCommands = {{
    {3351, "MarketInterestBrief", "基准利率速览", "F_BASE", true},
    {3002, "FixedIncome", "上证所固定收益平台", "F_BASE", false},
    {3003, "SITICO", "国利货币现券报价", "F_BONDSITICO", true},
    {3004, "SWAP", "利率互换报价", "F_BASE", false},
    {3006, "QMA", "债券报价深度分析", "F_BASE", false},
    {3806, "CBA", "可转债综合分析", "F_BASE", false},
    {3701, "YC", "债券期限结构", "F_BASE", false},
    {3751, "BP1", "固定利率债券定价", "F_BASE", false},
    {3752, "BP2", "浮动利率债券定价", "F_BASE", false},
    {3753, "BP3", "含权债券定价", "F_BASE", false},
    {3001, "IBQ", "银行间现券报价", "F_BASE", false},
    {3005, "ICAP", "国际货币现券报价", "F_BASE", false},
    {3007, "BQForward", "债券远期交易", "F_BASE", false},
    {3010, "BQIBO", "银行间拆借", "F_BASE", false},
    {3008, "BQPS", "银行间质押式回购", "F_BASE", false},
    {3009, "BQBO", "银行间买断式回购", "F_BASE", false},
    {3801, "BONDANALYSESENSITIVITY", "敏感性分析", "F_BASE", false},
    {3804, "BL", "流动性分析", "F_BASE", false},
    {3803, "BONDCOMPARE", "比较性分析", "F_BASE", false},
    {3807, "BONDANALYSERISKRETURN", "风险收益散点图", "F_BASE", false},
    {3304, "BC1", "债券综合分析", "F_BASE", false},
    {3305, "BC2", "持有期收益分析", "F_BASE", false},
    {3306, "BC3", "质押式回购分析", "F_BASE", false},
    {3307, "BC4", "买断式回购分析-单券", "F_BASE", false},
    {3308, "BC5", "买断式回购分析-多券", "F_BASE", false},
    {3309, "BC6", "拆借分析", "F_BASE", false},
    {3311, "BC1MINI", "债券综合分析", "F_BASE", false},
    {3312, "BC2MINI", "持有期收益分析", "F_BASE", false},
    {3313, "BC3MINI", "质押式回购分析", "F_BASE", false},
    {3314, "BC4MINI", "买断式回购分析-单券", "F_BASE", false},
    {3315, "BC5MINI", "买断式回购分析-多券", "F_BASE", false},
    {3316, "BC6MINI", "拆借分析", "F_BASE", false},
    {3310, "TAX", "设定税率", "F_BASE", false},
}};

}  // namespace

std::span<const TZrB1CommandRow> B1CommandTable() { return kCommands; }

TZrB1FormCommand::TZrB1FormCommand(const TZrB1CommandRow& ARow) : TZrCommand(ARow.ID, ARow.Name, ARow.Right) {
    SetCommandAliases({ARow.Caption});
    SetCommandDesc(ARow.Caption);
    SetIsShowInSmartInput(ARow.ShowInSmartInput);
}

void TZrB1FormCommand::Execute(TZrParamInfo* AParamInfo) {
    const ZrPtr<IZrContext> context = B1Context();
    if (!context)
        return;
    TZrB1GlobalManager::InitInstance(context.get()).ShowModuleForm(CommandID(), AParamInfo);
}

}  // namespace bond::base::ui
