#include "reportcentre/ui/DDMCalculator.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

#include "core/contracts/IContext.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/ui/URCCalcBroker.h"

namespace reportcentre::ui {

using namespace reportcentre::calc;

namespace {

QString DdQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string DdS(const QString& AText) { return AText.toUtf8().toStdString(); }

const char* const kDdmValueLabels[] = {"h", "lbli", "lblo", "lblp", "lblq"};
const char* const kDdmValueCaptions[] = {"风险溢价(%)", "股权资本成本(%)", "理论价格(元)", "相对于成本涨跌幅(%)",
                                         "内部回报率(%)"};

}  // namespace

TfrmDDMCalculator::TfrmDDMCalculator(QWidget* AParent, IZrContext* AContext)
    : QDialog(AParent),
      FContext(AContext),
      FBroker(std::make_unique<TURCCalcBroker>(AContext, "DDM")),
      FManager(std::make_unique<calc::ui::TWaccManager>(AContext, this)) {
    setObjectName("frmDDMCalculator");
    setWindowTitle("红利贴现模型");
    // A window of its own on the task bar.
    setWindowFlag(Qt::Window, true);
    resize(728, 518);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName("rztoolbar");
    const char* const models[][2] = {{"btnZero", "零增长"}, {"btnStable", "稳定增长"}, {"btnStage", "阶段增长"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(models[i][0]);
        b->setText(models[i][1]);
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { ChangeUI(static_cast<TDDMModel>(i + 1)); });
    }
    bar->addSeparator();
    auto* help = new QToolButton(bar);
    help->setObjectName("btnUserHelp");
    help->setText("使用帮助");
    bar->addWidget(help);
    layout->addWidget(bar);
    connect(help, &QToolButton::clicked, this, [this] { FManager->ShowHelpPdf(kCalculatorHelpFile); });

    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel("股票代码", this));
    FCode = new QLineEdit(this);
    FCode->setObjectName("EdtCode");
    FCode->setContextMenuPolicy(Qt::NoContextMenu);
    codeRow->addWidget(FCode);
    FStockName = new QLabel(this);
    FStockName->setObjectName("LabelStockName");
    codeRow->addWidget(FStockName, 1);
    FCodeLabel = new QLabel(this);
    FCodeLabel->setObjectName("lbCode");
    FCodeLabel->hide();
    codeRow->addWidget(FCodeLabel);
    layout->addLayout(codeRow);
    FManager->OnInputSecurityID = [this] { AcceptCode(DdS(FCode->text())); };
    FManager->SelectStock = [this] {
        calc::ui::TfrmStockSelectorDialog dialog(FContext, this);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.Selected().empty();
        return chosen ? dialog.Selected().front() : std::string();
    };
    FManager->AttachCodeEdit(FCode);

    auto* table = new QGridLayout;
    const char* const heads[] = {"默认", "情景一", "情景二"};
    for (int c = 0; c < 3; ++c)
        table->addWidget(new QLabel(heads[c], this), 0, 2 + c);
    for (int row = 0; row < kDDMSourceRows; ++row) {
        table->addWidget(new QLabel(kDDMSourceLabels[row], this), row + 1, 0);
        auto* combo = new QComboBox(this);
        combo->setObjectName(kDDMSourceCombos[row]);
        for (const std::string& item : DDMComboItems(row))
            combo->addItem(DdQ(item));
        FCombos[kDDMSourceCombos[row]] = combo;
        table->addWidget(combo, row + 1, 1);
        const auto names = DDMScenarioNames(std::string(1, kDDMSourceCombos[row][0]));
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit("0.00", this);
            edit->setObjectName(DdQ(names[c]));
            FEdits[names[c]] = edit;
            table->addWidget(edit, row + 1, 2 + c);
        }
        QLineEdit* first = FEdits[names[0]];
        first->setEnabled(false);
        connect(combo, &QComboBox::currentIndexChanged, this,
                [combo, first](int) { first->setEnabled(combo->currentText() == DdQ(kDDMCustom)); });
    }
    int row = kDDMSourceRows + 1;
    auto valueRow = [&](const char* ACaption, const char* APrefix, QGridLayout* AGrid, int ARow) {
        AGrid->addWidget(new QLabel(ACaption, this), ARow, 0);
        const auto names = DDMScenarioNames(APrefix);
        for (int c = 0; c < 3; ++c) {
            auto* label = new QLabel("--", this);
            label->setObjectName(DdQ(names[c]));
            FLabels[names[c]] = label;
            AGrid->addWidget(label, ARow, 2 + c);
        }
    };
    auto editRow = [&](const char* ACaption, const char* APrefix, QGridLayout* AGrid, int ARow, QWidget* AOwner) {
        AGrid->addWidget(new QLabel(ACaption, AOwner), ARow, 0);
        const auto names = DDMScenarioNames(APrefix);
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit("0.00", AOwner);
            edit->setObjectName(DdQ(names[c]));
            FEdits[names[c]] = edit;
            AGrid->addWidget(edit, ARow, 2 + c);
        }
    };
    layout->addLayout(table);
    FStable = new QWidget(this);
    FStable->setObjectName("pnlStable");
    auto* stable = new QGridLayout(FStable);
    stable->setContentsMargins(0, 0, 0, 0);
    editRow("预期红利增长率(%)", "j", stable, 0, FStable);
    layout->addWidget(FStable);
    FStage = new QWidget(this);
    FStage->setObjectName("pnlStage");
    auto* stage = new QGridLayout(FStage);
    stage->setContentsMargins(0, 0, 0, 0);
    editRow("预期红利增长率(超常增长阶段)(%)", "k", stage, 0, FStage);
    editRow("超常增长阶段(年)", "l", stage, 1, FStage);
    editRow("过渡增长阶段(年)", "m", stage, 2, FStage);
    editRow("预期红利增长率(稳定增长阶段)(%)", "n", stage, 3, FStage);
    layout->addWidget(FStage);
    FZero = new QWidget(this);
    FZero->setObjectName("pnlZero");
    auto* zero = new QGridLayout(FZero);
    zero->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i)
        valueRow(kDdmValueCaptions[i], kDdmValueLabels[i], zero, i);
    layout->addWidget(FZero);
    (void)row;

    auto* buttons = new QHBoxLayout;
    FLoad = new QPushButton("重新计算", this);
    FLoad->setObjectName("btnLoadData");
    FExport = new QPushButton("导出到Excel", this);
    FExport->setObjectName("btnExportExcel");
    buttons->addStretch(1);
    buttons->addWidget(FLoad);
    buttons->addWidget(FExport);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(FLoad, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(FExport, &QPushButton::clicked, this, [this] { ExportToExcel(); });
    ChangeUI(ddmZero);
    FCode->setFocus();
}

TfrmDDMCalculator::~TfrmDDMCalculator() = default;

QLineEdit* TfrmDDMCalculator::Edit(const std::string& AName) const {
    const auto it = FEdits.find(AName);
    return it == FEdits.end() ? nullptr : it->second;
}

QLabel* TfrmDDMCalculator::Label(const std::string& AName) const {
    const auto it = FLabels.find(AName);
    return it == FLabels.end() ? nullptr : it->second;
}

QComboBox* TfrmDDMCalculator::Combo(const std::string& AName) const {
    const auto it = FCombos.find(AName);
    return it == FCombos.end() ? nullptr : it->second;
}

QWidget* TfrmDDMCalculator::Panel(int AModel) const {
    return AModel == ddmStable ? FStable : AModel == ddmStage ? FStage : FZero;
}

void TfrmDDMCalculator::Message(const std::string& AText) {
    if (ShowMessage)
        ShowMessage(AText);
    else
        QMessageBox::information(this, windowTitle(), DdQ(AText));
}

TDDMState TfrmDDMCalculator::ReadState() const {
    TDDMState state;
    for (const auto& [name, edit] : FEdits)
        state.Values[name] = DdS(edit->text());
    for (const auto& [name, label] : FLabels)
        state.Values[name] = DdS(label->text());
    for (const auto& [name, combo] : FCombos)
        state.Combos[name] = combo->currentIndex();
    state.Code = DdS(FCodeLabel->text());
    state.Name = DdS(FStockName->text());
    return state;
}

void TfrmDDMCalculator::ShowState(const TDDMState& AState) {
    for (const auto& [name, combo] : FCombos)
        if (const auto it = AState.Combos.find(name); it != AState.Combos.end())
            combo->setCurrentIndex(it->second);
    for (const auto& [name, value] : AState.Values) {
        if (QLineEdit* edit = Edit(name))
            edit->setText(DdQ(value));
        else if (QLabel* label = Label(name))
            label->setText(DdQ(value));
    }
    FCodeLabel->setText(DdQ(AState.Code));
    FStockName->setText(DdQ(AState.Name));
}

void TfrmDDMCalculator::ChangeUI(TDDMModel AModel) {
    if (AModel != FModel) {
        FStored[FModel] = ReadState();
        FModel = AModel;
        if (const auto it = FStored.find(AModel); it != FStored.end())
            ShowState(it->second);
    }
    FStable->setVisible(AModel == ddmStable);
    FStage->setVisible(AModel == ddmStage);
    FZero->setVisible(true);
    FCode->setFocus();
}

void TfrmDDMCalculator::AcceptCode(const std::string& AText) {
    std::string code = platform::text::asciiUpper(platform::text::trim(AText));
    if (GetSecurityStockName(FContext, code).empty() && !code.empty()) {
        const std::string found = FindSecurityStockCode(FContext, code);
        if (!GetSecurityStockName(FContext, found).empty() && (found != "000001.SH" || code.rfind("000001", 0) == 0))
            code = found;
    }
    const std::string type = GetSecurityStockType(FContext, code);
    if (type != "A" && type != "B") {
        Message("请选择一只股票");
        FCode->clear();
        return;
    }
    FStockName->setText(DdQ(GetSecurityStockName(FContext, code)));
    FCodeLabel->setText(DdQ(code));
    FCode->setText(DdQ(code));
    LoadDefaults();
}

void TfrmDDMCalculator::LoadDefaults() {
    const std::string code = DdS(FCodeLabel->text());
    if (code.empty()) {
        Message("请先选择一只股票！");
        return;
    }
    FLoad->setEnabled(false);
    const TDDMModel model = FModel;
    FBroker->Ask(
        DDMDefaultsCommand(model, code),
        [this, model](const std::vector<std::string>& AValues) {
            FLoad->setEnabled(true);
            if (AValues.empty() || model != FModel)
                return;
            TDDMState state = ReadState();
            ApplyDDMDefaults(model, AValues, state);
            ShowState(state);
        },
        [this] { FLoad->setEnabled(true); });
}

void TfrmDDMCalculator::Calculate() {
    const TDDMState state = ReadState();
    if (state.Code.empty()) {
        Message("请先选择一只股票！");
        return;
    }
    FLoad->setEnabled(false);
    FBroker->Ask(
        DDMCalcCommand(FModel, state),
        [this](const std::vector<std::string>& AValues) {
            FLoad->setEnabled(true);
            if (AValues.empty())
                return;
            TDDMState shown = ReadState();
            ApplyDDMCalc(AValues, shown);
            ShowState(shown);
        },
        [this] { FLoad->setEnabled(true); });
}

bool TfrmDDMCalculator::ExportToExcel() {
    const std::vector<std::vector<std::string>> rows = DDMExportRows(FModel, ReadState());
    const std::filesystem::path file =
        ExportFileName ? ExportFileName() : platform::paths::userDir() / "export" / "红利贴现模型.xls";
    try {
        xls::TXLSFile book;
        xls::TSheet& sheet = book.Workbook().Sheets().Items(0);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    sheet.Cells().Item(static_cast<int>(r), static_cast<int>(c)).SetValue(rows[r][c]);
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        book.SaveAs(file);
    } catch (const std::exception&) {
        Message("不能打开EXCEL!");
        return false;
    }
    if (OpenDocument)
        OpenDocument(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return true;
}

}  // namespace reportcentre::ui
