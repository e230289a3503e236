/*
 * Runs the dividend discount calculator by writing values into the controls of a loaded layout and
 * clicking them from code, which sets off the layout's script. A code that was typed or picked
 * goes through AcceptCode, which checks it, fills the labels and asks for the defaults. The screen
 * itself is the state: Model and ReadState read it back from the controls, and the export builds
 * its rows from both. ChangeUI and AcceptCode do nothing until the layout is there.
 */
#include "reportcentre/ui/DDMCalculator.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <exception>

#include "core/contracts/IContext.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "reportcentre/ui/URCScriptEngine.h"

namespace reportcentre::ui {

using namespace reportcentre::calc;

namespace {

// The rows whose three scenario controls the state and the export read.
const char* const kDdmStatePrefixes[] = {"c", "d", "e", "f", "g",    "h",    "lbli", "j",
                                         "k", "l", "m", "n", "lblo", "lblp", "lblq"};

}  // namespace

TfrmDDMCalculator::TfrmDDMCalculator(QWidget* AParent, IZrContext* AContext)
    : TfrmURCCalculatorBase(AContext, AParent, "红利贴现模型", 728, 518) {
    setObjectName("frmDDMCalculator");
    // A window of its own on the task bar.
    setWindowFlag(Qt::Window, true);
    FManager = std::make_unique<calc::ui::TWaccManager>(AContext, this);
    ToolBar()->setObjectName("rztoolbar");
    const char* const models[][2] = {{"btnZero", "零增长"}, {"btnStable", "稳定增长"}, {"btnStage", "阶段增长"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(ToolBar());
        b->setObjectName(models[i][0]);
        b->setText(models[i][1]);
        ToolBar()->addWidget(b);
        // The buttons count from 0 and the models from 1: the third button, i = 2, asks for model
        // 3, ddmStage.
        connect(b, &QToolButton::clicked, this,
                [this, i] { core::Guarded(nullptr, [&] { ChangeUI(static_cast<TDDMModel>(i + 1)); }); });
    }
    ToolBar()->addSeparator();
    auto* help = new QToolButton(ToolBar());
    help->setObjectName("btnUserHelp");
    help->setText("使用帮助");
    ToolBar()->addWidget(help);
    connect(help, &QToolButton::clicked, this,
            [this] { core::Guarded(nullptr, [&] { FManager->ShowHelpPdf(kCalculatorHelpFile); }); });
    FManager->OnInputSecurityID = [this] { AcceptCode(TextOf("EdtCode")); };
    FManager->SelectStock = [this] {
        auto* dialog = new calc::ui::TfrmStockSelectorDialog(Context(), this);
        std::string chosen;
        // The choice is taken out while the dialog is being accepted. Cancelling, or accepting
        // with nothing selected, returns an empty string; of several selected stocks only the
        // first counts.
        core::ui::ExecAccepted(dialog, [&] {
            if (!dialog->Selected().empty())
                chosen = dialog->Selected().front();
        });
        return chosen;
    };
    // Comes last: LayoutReady uses FManager, so the manager and its hooks must be in place however
    // soon the layout arrives.
    LoadLayout(kDDMLayoutID, kDDMLayoutPath);
}

TfrmDDMCalculator::~TfrmDDMCalculator() = default;

void TfrmDDMCalculator::LayoutReady(TfrmBinderFrame&) {
    FThread.check();
    if (QLineEdit* code = Edit("EdtCode")) {
        code->setContextMenuPolicy(Qt::NoContextMenu);
        FManager->AttachCodeEdit(code);
    }
    if (auto* button = qobject_cast<QPushButton*>(Component("btnExportExcel")))
        connect(button, &QPushButton::clicked, this, [this] { core::Guarded(nullptr, [&] { ExportToExcel(); }); });
    // Called from here and not from the constructor, because ChangeUI needs the layout's status
    // label.
    ChangeUI(ddmZero);
    if (QLineEdit* code = Edit("EdtCode"))
        code->setFocus();
}

QPushButton* TfrmDDMCalculator::btnLoadData() const { return qobject_cast<QPushButton*>(Component("btnLoadData")); }

QWidget* TfrmDDMCalculator::Panel(int AModel) const {
    return qobject_cast<QWidget*>(Component(AModel == ddmStable  ? "pnlStable"
                                            : AModel == ddmStage ? "pnlStage"
                                                                 : "pnlZero"));
}

TDDMModel TfrmDDMCalculator::Model() const {
    // Any text but 2 or 3, an empty one included, counts as zero growth.
    const std::string shown = TextOf("lblStatu");
    return shown == "2" ? ddmStable : shown == "3" ? ddmStage : ddmZero;
}

void TfrmDDMCalculator::ChangeUI(TDDMModel AModel) {
    FThread.check();
    QLabel* status = Label("lblStatu");
    if (!status)
        return;
    // The order matters: Model() reads the label, so the model being left is stored before the
    // text is replaced, and the click comes when both are set. Going from stage to zero growth
    // gives urcTag 3 and text 1.
    status->setProperty("urcTag", static_cast<int>(Model()));
    status->setText(QString::number(static_cast<int>(AModel)));
    ClickControl("lblStatu");
}

TDDMState TfrmDDMCalculator::ReadState() const {
    TDDMState state;
    // A control the layout lacks adds no key, so an absent entry differs from an empty text. A
    // combo with nothing selected is recorded as -1.
    for (const char* prefix : kDdmStatePrefixes)
        for (const std::string& name : DDMScenarioNames(prefix))
            if (const std::optional<std::string> text = ControlText(name))
                state.Values[name] = *text;
    for (const char* name : kDDMSourceCombos)
        if (const QComboBox* combo = Combo(name))
            state.Combos[name] = combo->currentIndex();
    state.Code = TextOf("lbCode");
    state.Name = TextOf("LabelStockName");
    return state;
}

void TfrmDDMCalculator::AcceptCode(const std::string& AText) {
    FThread.check();
    if (!Frame())
        return;
    std::string code = platform::text::asciiUpper(platform::text::trim(AText));
    // The search runs only for text that is not a known code already. Empty text skips it and goes
    // straight to the type check.
    if (GetSecurityStockName(Context(), code).empty() && !code.empty()) {
        const std::string found = FindSecurityStockCode(Context(), code);
        // A hit must have a name. 000001.SH is taken only if the typed text itself starts with
        // 000001; other text that leads there is kept as typed and then has to pass the type check
        // below.
        if (!GetSecurityStockName(Context(), found).empty() && (found != "000001.SH" || code.rfind("000001", 0) == 0))
            code = found;
    }
    const std::string type = GetSecurityStockType(Context(), code);
    // Other types end here, with the labels of the previous stock left as they are.
    if (type != "A" && type != "B") {
        if (Message("请选择一只股票"))
            SetTextOf("EdtCode", "");
        return;
    }
    SetTextOf("LabelStockName", GetSecurityStockName(Context(), code));
    // Has to be set before LoadDefaults, whose click on this label asks for the defaults.
    SetTextOf("lbCode", code);
    SetTextOf("EdtCode", code);
    LoadDefaults();
}

void TfrmDDMCalculator::LoadDefaults() { ClickControl("lbCode"); }

void TfrmDDMCalculator::Calculate() { ClickControl("btnLoadData"); }

bool TfrmDDMCalculator::ExportToExcel() {
    FThread.check();
    // Collected outside the try: only errors while building or saving the workbook turn into the
    // message.
    const std::vector<std::vector<std::string>> rows = DDMExportRows(Model(), ReadState());
    const std::filesystem::path file =
        ExportFileName ? ExportFileName() : platform::paths::userDir() / "export" / "红利贴现模型.xls";
    try {
        xls::TXLSFile book;
        xls::TSheet& sheet = book.Workbook().Sheets().Items(0);
        // Empty cells are skipped but keep their place: a row of a, nothing and b fills columns 0
        // and 2.
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty())
                    sheet.Cells().Item(static_cast<int>(r), static_cast<int>(c)).SetValue(rows[r][c]);
        std::error_code ec;
        // With an error code this call does not throw for a folder it cannot make; saving is tried
        // all the same.
        std::filesystem::create_directories(file.parent_path(), ec);
        book.SaveAs(file);
    } catch (const std::exception&) {
        Message("不能打开EXCEL!");
        return false;
    }
    // A hook that is set replaces the desktop's own opening. The result true means the file was
    // saved, not that it was opened.
    if (OpenDocument)
        OpenDocument(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    return true;
}

}  // namespace reportcentre::ui
