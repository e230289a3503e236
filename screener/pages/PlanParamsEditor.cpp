#include "screener/pages/PlanParamsEditor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEShared.h"
#include "screener/pages/QEParamEditors.h"

namespace screener::pages {

using namespace secquery;

namespace {

constexpr int kRootBorderWidth = 2;
constexpr int kButtonsHeight = 31;
// The lookup table of single quarters, turned off with the years while several periods are chosen.
constexpr std::string_view kSingleQuarterTable = "单季度报告期";
constexpr std::string_view kUnitLabel = "单位设置";

QString planParamsEditorQ(std::string_view AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

int PlanParamsEditorThisYear() {
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(ScreenerNow(), y, m, d);
    return y;
}

std::unique_ptr<TQEPlanParamEditor> NewEditor(const TQEParamDefine& AParam, QWidget* AOwner,
                                              TQELookupTableManager* ATables) {
    if (!AParam.LookupTable.empty())
        return std::make_unique<TQELookupParamEditor>(AOwner, ATables);
    switch (AParam.ParamType) {
        case ftString:
        case ftFloat:
            return std::make_unique<TQEStringParamEditor>(AOwner, ATables);
        case ftTradeDate:
        case ftDate:
            return std::make_unique<TQEDateParamEditor>(AOwner, ATables);
        case ftYQ:
            return std::make_unique<TQEYQParamEditor>(AOwner, ATables);
        case ftYear:
            return std::make_unique<TQEYearParamEditor>(AOwner, ATables);
        case ftBoolean:
            return std::make_unique<TQEBooleanParamEditor>(AOwner, ATables);
        case ftInteger:
            return std::make_unique<TQEIntegerParamEditor>(AOwner, ATables);
        default:
            // Variants and arrays have no editor of their own: their text is edited.
            return std::make_unique<TQEStringParamEditor>(AOwner, ATables);
    }
}

}  // namespace

TdlgPlanParamsEditor::TdlgPlanParamsEditor(QWidget* AOwner, TQELookupTableManager* ATables)
    : QDialog(AOwner), FTables(ATables), FCondition(std::make_unique<TQECondition>()) {
    setWindowTitle(QString::fromUtf8("参数编辑器"));
    auto* rootLayout = new QVBoxLayout(this);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    pnlRoot = new QWidget(this);
    rootLayout->addWidget(pnlRoot);
    auto* root = new QVBoxLayout(pnlRoot);
    root->setContentsMargins(kRootBorderWidth, kRootBorderWidth, kRootBorderWidth, kRootBorderWidth);
    root->setSpacing(0);

    pnlClient = new QWidget(pnlRoot);
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(1, 1, 1, 1);
    pnlContainer = new QScrollArea(pnlClient);
    pnlContainer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pnlContainer->setWidgetResizable(true);
    pnlContainer->setFrameShape(QFrame::NoFrame);
    pnlEditors = new QWidget;
    editorLayout = new QVBoxLayout(pnlEditors);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(4);
    editorLayout->addStretch(1);
    pnlContainer->setWidget(pnlEditors);
    client->addWidget(pnlContainer);
    root->addWidget(pnlClient, 1);

    RzPanel1 = new QWidget(pnlRoot);
    auto* bottom = new QVBoxLayout(RzPanel1);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    RzPanel2 = new QWidget(RzPanel1);
    RzPanel2->setObjectName("RzPanel2");
    auto* multi = new QVBoxLayout(RzPanel2);
    multi->setContentsMargins(0, 0, 0, 0);
    multi->setSpacing(0);
    RzPanel3 = new QLabel(QString::fromUtf8("多报告期"), RzPanel2);
    QFont bold = RzPanel3->font();
    bold.setBold(true);
    RzPanel3->setFont(bold);
    multi->addWidget(RzPanel3);
    auto* Panel3 = new QWidget(RzPanel2);
    auto* grid = new QHBoxLayout(Panel3);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("时间范围:"), Panel3));
    RzSpFirstYear = new QSpinBox(Panel3);
    RzSpLastYear = new QSpinBox(Panel3);
    for (QSpinBox* spin : {RzSpFirstYear, RzSpLastYear})
        spin->setRange(1990, 9999);
    grid->addWidget(RzSpFirstYear);
    grid->addWidget(new QLabel(QString::fromUtf8("年到"), Panel3));
    grid->addWidget(RzSpLastYear);
    grid->addWidget(new QLabel(QString::fromUtf8("年"), Panel3));
    grid->addWidget(new QLabel(QString::fromUtf8("报告期:"), Panel3));
    const char* const periods[] = {"0331", "0630", "0930", "1231"};
    for (int i = 0; i < 4; ++i) {
        RzCheckYQ[i] = new QCheckBox(QString::fromLatin1(periods[i]), Panel3);
        RzCheckYQ[i]->setProperty("Tag", i + 1);
        grid->addWidget(RzCheckYQ[i]);
    }
    multi->addWidget(Panel3);
    RzPanel2->setFixedHeight(0);
    RzPanel2->hide();
    bottom->addWidget(RzPanel2);

    pnlButtons = new QWidget(RzPanel1);
    pnlButtons->setFixedHeight(kButtonsHeight);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 3, 4, 3);
    RzCheckMultiYQ = new QCheckBox(QString::fromUtf8("使用多报告期"), pnlButtons);
    RzCheckMultiYQ->hide();
    buttons->addWidget(RzCheckMultiYQ);
    buttons->addStretch(1);
    btnOKAll = new QPushButton(QString::fromUtf8("全部设定"), pnlButtons);
    btnOKAll->hide();
    btnOK = new QPushButton(QString::fromUtf8("确定"), pnlButtons);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QString::fromUtf8("放弃"), pnlButtons);
    buttons->addWidget(btnOKAll);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    bottom->addWidget(pnlButtons);
    RzPanel1->setFixedHeight(kButtonsHeight);
    root->addWidget(RzPanel1);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzCheckMultiYQ, &QCheckBox::clicked, this, [this] { RzCheckMultiYQClick(); });
    setFixedWidth(400);
    SetClientHeight(kButtonsHeight + 2 * kRootBorderWidth + 2);
}

TdlgPlanParamsEditor::~TdlgPlanParamsEditor() = default;

void TdlgPlanParamsEditor::resizeEvent(QResizeEvent* AEvent) {
    QDialog::resizeEvent(AEvent);
    for (TQEPlanParamEditor* e : FEditorList)
        e->AlignEditor();
}

void TdlgPlanParamsEditor::SetClientHeight(int AHeight) {
    FClientHeight = AHeight;
    setFixedHeight(AHeight);
}

void TdlgPlanParamsEditor::ClearEditors() {
    FThread.check();
    for (TQEPlanParamEditor* e : FEditorList)
        delete e;
    FEditorList.clear();
    FLastTop = 0;
}

void TdlgPlanParamsEditor::SetCondition(const TQECondition& ACondition, bool AOperate) {
    FThread.check();
    // The copy reads its function through its source's catalogue.
    if (dynamic_cast<const TQESectorCondition*>(&ACondition))
        FCondition = std::make_unique<TQESectorCondition>(ACondition.Owner());
    else
        FCondition = std::make_unique<TQECondition>(ACondition.Owner());
    FCondition->Assign(ACondition);
    ClearEditors();
    FFunctionDefine = ACondition.GetFunctionDefine(true);

    if (AOperate && TakesSeveralPeriods()) {
        RzCheckMultiYQ->show();
        SetMultiYQCaptions();
    }
    setWindowTitle(QString::fromUtf8("参数编辑 - ") + planParamsEditorQ(FFunctionDefine->DisplayName));

    const TQEParamDefines& params = FFunctionDefine->ParamDefines();
    for (std::int32_t i = 0; i < params.Count(); ++i) {
        const TQEParamDefine& p = params[i];
        std::unique_ptr<TQEPlanParamEditor> owned = NewEditor(p, this, FTables);
        TQEPlanParamEditor* editor = owned.release();  // the form owns it from here
        FEditorList.push_back(editor);
        editor->setParent(pnlEditors);
        editorLayout->insertWidget(editorLayout->count() - 1, editor);
        editor->CreateLayout();
        editor->CreateEditor();
        editor->SetLabelName(p.DisplayName);
        editor->SetLabelHint(p.Remark);
        editor->SetParamType(p.ParamType);
        editor->SetDefaultValue(p.DefaultValue);
        editor->SetLookupTableName(p.LookupTable);
        editor->SetMacroTableName(p.MacroTable);
        Variant value;
        std::string macro;
        FCondition->GetFunctionParamEx(i, value, macro);
        editor->SetValue(value);
        editor->SetMacroName(macro);
        editor->SetShowLine(true);
        // A macro that is no longer among the items falls back to the direct value.
        editor->SetMacroSelected(!editor->MacroName().empty());
        editor->AlignEditor();
        FLastTop += editor->height() + 4;
    }

    FLastTop = 0;
    for (TQEPlanParamEditor* e : FEditorList) {
        e->AlignEditor();
        e->AdjustHeight();
        FLastTop += e->height();
    }
    SetClientHeight(std::min(FLastTop + kButtonsHeight + 2 * kRootBorderWidth + 2, kMaxClientHeight));
}

void TdlgPlanParamsEditor::SetConditionA(const TQECondition& ACondition, std::int32_t& AParamCount, bool AOperate) {
    FThread.check();
    SetCondition(ACondition, AOperate);
    AParamCount = FFunctionDefine->ParamDefines().Count();
}

bool TdlgPlanParamsEditor::TakesSeveralPeriods() const {
    const TQEParamDefines& params = FFunctionDefine->ParamDefines();
    int yq = 0;
    for (std::int32_t i = 0; i < params.Count(); ++i)
        yq += params[i].ParamType == ftYQ ? 1 : 0;
    if (yq == 1)
        return true;
    return params.Count() == 2 && params[0].DisplayName == "年度" && params[0].ParamType == ftYear &&
           params[1].DisplayName == "季度" && params[1].ParamType == ftInteger;
}

void TdlgPlanParamsEditor::SetMultiYQCaptions() {
    const TQEParamDefines& params = FFunctionDefine->ParamDefines();
    bool hasYQ = false;
    for (std::int32_t i = 0; i < params.Count(); ++i)
        hasYQ = hasYQ || params[i].ParamType == ftYQ;
    const char* const* names = nullptr;
    static const char* const kReport[] = {"使用多报告期", "多报告期", "一季", "中报", "三季", "年报"};
    static const char* const kQuarter[] = {"使用多季度", "多季度", "一季", "二季", "三季", "四季"};
    if (hasYQ)
        names = kReport;
    else if (params.Count() >= 2 && params[0].ParamType == ftYear && params[1].ParamType == ftInteger)
        names = kQuarter;
    if (!names)
        return;
    RzCheckMultiYQ->setText(QString::fromUtf8(names[0]));
    core::ui::SetOutsideText(RzPanel3, QString::fromUtf8(names[1]));
    for (int i = 0; i < 4; ++i)
        RzCheckYQ[i]->setText(QString::fromUtf8(names[2 + i]));
}

void TdlgPlanParamsEditor::btnOKClick() {
    FThread.check();
    for (TQEPlanParamEditor* e : FEditorList) {
        const std::string refusal = e->Refusal();
        if (refusal.empty())
            continue;
        if (QWidget* control = e->EditorControl())
            control->setFocus();
        core::ui::OpenBox(this, core::ui::BoxKind::Warning, windowTitle(), QString::fromStdString(refusal), 0, {});
        return;
    }
    accept();
}

void TdlgPlanParamsEditor::StoreValues(TQECondition& ACondition) const {
    FThread.check();
    for (std::size_t i = 0; i < FEditorList.size(); ++i)
        ACondition.SetFunctionParamEx(static_cast<std::int32_t>(i), FEditorList[i]->GetValue(),
                                      FEditorList[i]->MacroName());
}

TQECondition& TdlgPlanParamsEditor::GetCondition() {
    StoreValues(*FCondition);
    return *FCondition;
}

std::unique_ptr<TQESectorCondition> TdlgPlanParamsEditor::GetSectorCondition() {
    FThread.check();
    auto result = std::make_unique<TQESectorCondition>(FCondition->Owner());
    result->Assign(*FCondition);
    StoreValues(*result);
    for (TQEPlanParamEditor* e : FEditorList)
        if (e->LabelName() == kUnitLabel)
            result->ScalarName = e->GetValue().toUtf8();
    return result;
}

void TdlgPlanParamsEditor::LoadYQTime(const std::vector<std::string>& AYear, const std::vector<std::string>& AYQ) {
    FThread.check();
    if (RzCheckMultiYQ->isHidden())
        return;
    if (AYear.empty() && AYQ.empty()) {
        const int year = PlanParamsEditorThisYear();
        RzSpFirstYear->setValue(year - 3);
        RzSpLastYear->setValue(year - 1);
        for (int i = 0; i < 4; ++i)
            RzCheckYQ[i]->setChecked(i == 3);
        return;
    }
    if (!AYear.empty()) {
        RzSpFirstYear->setValue(platform::text::parseInt32(AYear.front()).value_or(0));
        RzSpLastYear->setValue(platform::text::parseInt32(AYear.back()).value_or(0));
    }
    for (QCheckBox* box : RzCheckYQ)
        box->setChecked(false);
    for (const std::string& yq : AYQ)
        if (yq.size() == 1 && yq[0] >= '1' && yq[0] <= '4')
            RzCheckYQ[yq[0] - '1']->setChecked(true);
}

void TdlgPlanParamsEditor::SetYQTime(bool& AUseMultiYQ, std::vector<std::string>& AYear,
                                     std::vector<std::string>& AYQ) const {
    FThread.check();
    AUseMultiYQ = RzCheckMultiYQ->isChecked() && !RzCheckMultiYQ->isHidden();
    if (!AUseMultiYQ)
        return;
    AYear.clear();
    AYQ.clear();
    const int first = RzSpFirstYear->value();
    const int last = RzSpLastYear->value();
    if (last < first)
        return;
    for (int y = first; y <= last; ++y)
        AYear.push_back(std::to_string(y));
    for (QCheckBox* box : RzCheckYQ)
        if (box->isChecked())
            AYQ.push_back(std::to_string(box->property("Tag").toInt()));
}

bool TdlgPlanParamsEditor::FollowsMultiYQ(TQEPlanParamEditor* AEditor) const {
    if (dynamic_cast<TQEYearParamEditor*>(AEditor) || dynamic_cast<TQEYQParamEditor*>(AEditor))
        return true;
    return dynamic_cast<TQELookupParamEditor*>(AEditor) && AEditor->LookupTableName() == kSingleQuarterTable;
}

void TdlgPlanParamsEditor::RzCheckMultiYQClick() {
    FThread.check();
    const bool on = RzCheckMultiYQ->isChecked();
    for (TQEPlanParamEditor* e : FEditorList)
        if (FollowsMultiYQ(e))
            e->setEnabled(!on);
    const bool shown = !RzPanel2->isHidden();
    if (on && !shown) {
        RzPanel2->setFixedHeight(kMultiYQHeight);
        RzPanel2->show();
        RzPanel1->setFixedHeight(RzPanel1->minimumHeight() + kMultiYQHeight);
        SetClientHeight(FClientHeight + kMultiYQHeight);
    } else if (!on && shown) {
        RzPanel1->setFixedHeight(RzPanel1->minimumHeight() - RzPanel2->minimumHeight());
        SetClientHeight(FClientHeight - RzPanel2->minimumHeight());
        RzPanel2->setFixedHeight(0);
        RzPanel2->hide();
    }
}

}  // namespace screener::pages
