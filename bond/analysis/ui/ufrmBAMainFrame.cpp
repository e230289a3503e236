/*
 * Hosts one bond analysis module in a frame and puts that frame on a program page with a toolbar,
 * exports and smart input. The page creates the main frame, which creates the module its name
 * stands for; clicks go down from the page to the module, while load state, focus and picked codes
 * come back up through handlers. The module can be null for an unknown name, so calls to it are
 * tested first. Dialogs run modal loops in which widgets may be destroyed, so pointers are checked
 * again after them. The registration at the end ties command numbers to pages.
 */
#include "bond/analysis/ui/ufrmBAMainFrame.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/analysis/ui/ufrmBABondAnalyse.h"
#include "bond/analysis/ui/ufrmBABondFlow.h"
#include "bond/analysis/ui/ufrmBABondSensitivity.h"
#include "bond/analysis/ui/ufrmBARisk.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1GlobalManager.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/ufrmBCSector.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/writers/DocxWriter.h"
#include "export/writers/ExportHost.h"

namespace bond::analysis::ui {

using base::ui::TfrmB1BaseFrame;

namespace {

struct TToolRow {
    int Command;
    const char *Chinese, *English;
};
// The order counts: a page's down index is a position in this table, since the page copies the
// rows in order into its tool items. Index 1 is the row of command 3801, for example. Moving a row
// means changing the indexes in registerStartupBondAnalysis too.
constexpr TToolRow kTools[4] = {{3803, "债券比较分析", "BondAnalyse"},
                                {3801, "债券敏感性分析", "BondSensitivity"},
                                {3804, "债券流动性分析", "BondFlow"},
                                {3807, "债券风险收益散点图", "BondRisk"}};

}  // namespace

// --- the chart's document ------------------------------------------------------------------

QImage BAChartPicture(tzmchart::TZMChart& AChart) {
    // Takes the chart as it looks on screen and adds a strip of one text line below it, so the
    // picture is higher than the chart by the font's height.
    const QImage chart = AChart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QFont font = AChart.font();
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const int strip = metrics.height();
    QImage picture(chart.width(), chart.height() + strip, QImage::Format_RGB32);
    // The strip takes its colour from a pixel near the chart's lower right corner, so it blends
    // with the background: for 800 by 400 that is the pixel at 795, 395. A chart of 5 pixels or
    // less in either direction has no such pixel and gets white.
    const QColor corner = chart.width() > 5 && chart.height() > 5
                              ? chart.pixelColor(chart.width() - 5, chart.height() - 5)
                              : QColor(Qt::white);
    picture.fill(corner);
    QPainter p(&picture);
    p.drawImage(0, 0, chart);
    p.setFont(font);
    // "数据来源：" and "资讯" in black, "Zelm" in red, right-aligned at the chart's width.
    const QString parts[3] = {QString::fromUtf8("数据来源："), QStringLiteral("Zelm"), QString::fromUtf8("资讯")};
    const QColor colours[3] = {Qt::black, Qt::red, Qt::black};
    // Subtracting the three widths gives the left end of the text. With a width of 800 and parts
    // of 60, 30 and 30, x is 680; the parts are then drawn at 680, 740 and 770 and end at 800.
    int x = chart.width();
    for (const QString& s : parts)
        x -= metrics.horizontalAdvance(s);
    for (int i = 0; i < 3; ++i) {
        p.setPen(colours[i]);
        // drawText takes the baseline, so the ascent is added to the strip's top; without it the
        // text would be drawn over the chart.
        p.drawText(x, chart.height() + metrics.ascent(), parts[i]);
        x += metrics.horizontalAdvance(parts[i]);
    }
    p.end();
    return picture;
}

// The picture is encoded as PNG in memory and goes into the document without a temporary image
// file. Nothing is caught here; mniExportToWordClick deals with a failure.
void WriteBAChartDocument(tzmchart::TZMChart& AChart, const std::filesystem::path& AFile) {
    const QImage picture = BAChartPicture(AChart);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    exportwriters::TDocxWriter doc;
    doc.AddPicture({png.toStdString(), picture.width(), picture.height()});
    doc.SaveAs(AFile);
}

// --- the main frame -------------------------------------------------------------------------

TfrmBAMainFrame::TfrmBAMainFrame(TBAEnv AEnv, const std::string& AFrameName, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)), FFrameName(AFrameName) {
    setObjectName(QStringLiteral("frmBAMainFrame"));
    ModuleName = kBAModule.DataModuleName;
    (new QVBoxLayout(this))->setContentsMargins(0, 0, 0, 0);
    // Comes last because CreateModule adds the module to this frame's layout, which must exist by
    // then.
    CreateModule();
}

// Deletes the module while this frame's members are still alive, since the module's handlers
// capture this frame. Left to the QWidget base it would be destroyed only after those members.
// Deleting null is harmless when there is no module.
TfrmBAMainFrame::~TfrmBAMainFrame() { delete FModule.data(); }

// Picks the module by comparing the frame name with kBAModules. A name that matches none leaves
// FModule null, which the setters and the page allow for.
void TfrmBAMainFrame::CreateModule() {
    TfrmBABaseFrame* frame = nullptr;
    // The two modules with code edits lead their edits to the page's smart input.
    const auto withCodeEdits = [this](auto* AFrame) {
        AFrame->ZelmCodeInputForm = [this](QLineEdit& AEdit) { ZelmCodeInputForm(AEdit); };
        // Looks up OnSmartInputShowEdit when the edit is entered, not now: the page sets that
        // handler only after this frame has been constructed.
        AFrame->OnSmartInputEnter = [this](QLineEdit& AEdit) {
            if (OnSmartInputShowEdit)
                OnSmartInputShowEdit(AEdit);
        };
        AFrame->OnSmartInputLeave = [this](QLineEdit& AEdit) {
            if (OnSmartInputCloseEdit)
                OnSmartInputCloseEdit(AEdit);
        };
        return AFrame;
    };
    if (FFrameName == kBAModules[0]) {
        frame = withCodeEdits(new TfrmBABondAnalyse(FEnv, this));
    } else if (FFrameName == kBAModules[1]) {
        frame = withCodeEdits(new TfrmBABondSensitivity(FEnv, this));
    } else if (FFrameName == kBAModules[2]) {
        frame = new TfrmBABondFlow(FEnv, this);
    } else if (FFrameName == kBAModules[3]) {
        frame = new TfrmBARisk(FEnv, this);
    } else {
        return;
    }
    frame->setObjectName(QString::fromStdString("frmBABA" + FFrameName));
    frame->ModuleName = kBAModule.DataModuleName;
    layout()->addWidget(frame);
    FModule = frame;
    // These copy what the frame holds at this moment. Called from the constructor, that is before
    // the page has set its handlers, so the setters below pass later values on to the module.
    frame->SetOnZelmCodeDblClick(OnZelmCodeDblClick);
    frame->SetOnEditEnter(OnEditEnter);
    frame->SetOnEditExit(OnEditExit);
    frame->SetOnZelmCodeChanged(OnZelmCodeChanged);
}

// The frame holds a single module, so any name but its own gives null.
TfrmBABaseFrame* TfrmBAMainFrame::GetModule(const std::string& AModuleName) const {
    return AModuleName == FFrameName ? FModule.data() : nullptr;
}

// This and the next three give null when the frame holds another kind of module or none, so the
// page can use them as a test of the kind, as it does with BondFlow.
TfrmBABondAnalyse* TfrmBAMainFrame::BondAnalyse() const { return dynamic_cast<TfrmBABondAnalyse*>(FModule.data()); }
TfrmBABondSensitivity* TfrmBAMainFrame::BondSentivityAnalyse() const {
    return dynamic_cast<TfrmBABondSensitivity*>(FModule.data());
}
TfrmBABondFlow* TfrmBAMainFrame::BondFlow() const { return dynamic_cast<TfrmBABondFlow*>(FModule.data()); }
TfrmBARisk* TfrmBAMainFrame::BondRisk() const { return dynamic_cast<TfrmBARisk*>(FModule.data()); }

// Keeps the handler in the base and hands it to the module as well, because the module already
// exists when the page calls this. The next three setters work the same way.
void TfrmBAMainFrame::SetOnEditEnter(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditEnter(AValue);
    if (FModule)
        FModule->SetOnEditEnter(AValue);
}

void TfrmBAMainFrame::SetOnEditExit(TNotify AValue) {
    TfrmB1BaseFrame::SetOnEditExit(AValue);
    if (FModule)
        FModule->SetOnEditExit(AValue);
}

void TfrmBAMainFrame::SetOnZelmCodeDblClick(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeDblClick(AValue);
    if (FModule)
        FModule->SetOnZelmCodeDblClick(AValue);
}

void TfrmBAMainFrame::SetOnZelmCodeChanged(TCodeEvent AValue) {
    TfrmB1BaseFrame::SetOnZelmCodeChanged(AValue);
    if (FModule)
        FModule->SetOnZelmCodeChanged(AValue);
}

void TfrmBAMainFrame::UpdateControlLanguage() {
    TfrmB1BaseFrame::UpdateControlLanguage();
    if (FModule)
        FModule->UpdateControlLanguage();
}

// Lets the user pick bonds for a code edit and offers the joined codes to the module's check. A
// pick of A and B puts "A,B" in the edit for the check; if that passes, the edit ends with "A",
// the first entry, and if not it ends empty. An accepted pick without entries changes nothing,
// while a dismissed dialog goes on to the smart input with empty text.
void TfrmBAMainFrame::ZelmCodeInputForm(QLineEdit& AEdit) {
    FThread.check();
    // The pick runs a modal loop, and the check of its entries may show a
    // box: the frame and its edit may go meanwhile.
    const QPointer<TfrmBAMainFrame> self(this);
    const QPointer<QLineEdit> edit(&AEdit);
    std::optional<std::vector<std::string>> picked;
    if (PickBonds) {
        picked = PickBonds(this);
    } else {
        // The dialog is a child of this frame and can be destroyed with it during the modal loop;
        // the watched pointer is then null and the delete below does nothing.
        const QPointer<base::ui::TfrmBCSector> picker = new base::ui::TfrmBCSector(FEnv.Context, this);
        picker->setWindowTitle(QString::fromUtf8("选择债券"));
        picker->SelectMult = true;
        if (core::ui::ExecWatched(picker, true) == QDialog::Accepted)
            picked = picker->SelectedEntries();
        delete picker.data();
    }
    // Nothing of this frame may be used before this test, as the dialog's loop has just run.
    if (!self || !edit)
        return;
    std::string remembered;
    if (picked) {
        if (picked->empty())
            return;
        std::string text;
        for (const std::string& entry : *picked)
            text += (text.empty() ? "" : ",") + entry;
        edit->setText(QString::fromStdString(text));
        // Remembered before the check, which may itself rewrite the edit or destroy it.
        remembered = picked->front();
        if (!FModule || !FModule->IsSecurityIDInput(*edit))
            remembered.clear();
    }
    // Tested a second time, since the check has run in between.
    if (!self || !edit)
        return;
    if (OnSmartInputShowEdit)
        OnSmartInputShowEdit(*edit);
    // The text is set after the smart input has been attached to the edit; the handler is foreign
    // code, so the edit is tested once more.
    if (edit)
        edit->setText(QString::fromStdString(remembered));
}

// --- the pages ------------------------------------------------------------------------------

TfrmBAGlobalMainPage::TfrmBAGlobalMainPage(QWidget* AParent, TBAEnv AEnv, const std::string& AModule,
                                           const std::string& ACaption, const std::string& AEnglish, int ADownIndex)
    : TfrmB1GlobalBasePage(AParent), FEnv(std::move(AEnv)), FDownIndex(ADownIndex) {
    // Builds the toolbar and the main frame, then joins them. The module comes into being inside
    // the main frame's constructor, so it is there to take its handlers below, and the buttons are
    // connected last.
    setObjectName(QString::fromStdString("frmBA" + AModule + "GlobalMainPage"));
    setWindowTitle(QString::fromStdString(base::GetLangText(FEnv.Context, ACaption, AEnglish)));
    // Keeps the order of kTools, as FDownIndex counts into this list.
    for (const TToolRow& t : kTools)
        FToolItems.push_back(TMbToolItem{t.Command, ttToolItem, t.Chinese, t.English, "", false});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tlbBAToolBar"));
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(2, 2, 2, 2);
    const auto button = [bar, tools](const char* AName, const char* AText) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromUtf8(AName));
        b->setText(QString::fromUtf8(AText));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
        return b;
    };
    btnCalc = button("btnCalc", "提取数据");
    btnExportExcel = button("btnExportExcel", "导出Excel");
    btnExportImg = button("btnExportImg", "导出图形");
    btnShowHelp = button("btnShowHelp", "使用帮助");
    tools->addStretch();
    pmExportImg = new QMenu(btnExportImg);
    QAction* toImage = pmExportImg->addAction(QString::fromUtf8("导出到Image"));
    QAction* toWord = pmExportImg->addAction(QString::fromUtf8("导出到Word"));
    QAction* toClipboard = pmExportImg->addAction(QString::fromUtf8("导出到剪贴板"));
    btnExportImg->setMenu(pmExportImg);
    btnExportImg->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(bar);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    (new QVBoxLayout(pnlClient))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlClient, 1);

    FMainFrame = new TfrmBAMainFrame(FEnv, AModule, pnlClient);
    pnlClient->layout()->addWidget(FMainFrame);
    FMainFrame->SetOnZelmCodeChanged([this](QObject*, const std::string& ACode) { ChangeCurrentSecurity(ACode); });
    FMainFrame->SetOnZelmCodeDblClick([this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); });
    // While a date or number edit has the focus the page's smart input is off, so that what is
    // typed there is not taken as a code; leaving the edit turns it on again.
    FMainFrame->SetOnEditEnter([this](TfrmB1BaseFrame&) { DisableSmartInput(); });
    FMainFrame->SetOnEditExit([this](TfrmB1BaseFrame&) { EnableSmartInput(); });
    FMainFrame->OnSmartInputShowEdit = [this](QLineEdit& AEdit) { AttachSmartInput(&AEdit); };
    FMainFrame->OnSmartInputCloseEdit = [this](QLineEdit&) { DetachSmartInput(); };
    FMainFrame->SetOnGetCBPrivilege([this](TfrmB1BaseFrame&) { return base::HasBondYieldRight(FEnv.Context); });
    // Lets the module's load state drive the button texts and the exports through LoadState. An
    // unknown module name gives no module and so no handler.
    if (TfrmBABaseFrame* module = FMainFrame->Module())
        module->OnLoadData = [this](bool ALoading) { LoadState(ALoading); };
    const bool flow = AModule == kBAModules[2];
    btnExportImg->setVisible(!flow);
    // A list of a sector's bonds switches the Excel export off; it comes back when LoadState next
    // reports the end of a load.
    if (TfrmBABondFlow* f = FMainFrame->BondFlow())
        f->OnBondSectorDblClick = [this](TfrmBABondFlow&) { btnExportExcel->setEnabled(false); };
    // The flow page may export from the start. The others wait until LoadState has seen rows in
    // their grid.
    btnExportExcel->setEnabled(flow);
    btnExportImg->setEnabled(false);

    connect(btnCalc, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { btnCalcClick(); }); });
    connect(btnExportExcel, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnExportExcelClick(); }); });
    connect(btnShowHelp, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { btnShowHelpClick(); }); });
    connect(toImage, &QAction::triggered, this, [this] { core::Guarded(this, [this] { mniExportToImageClick(); }); });
    connect(toWord, &QAction::triggered, this, [this] { core::Guarded(this, [this] { mniExportToWordClick(); }); });
    connect(toClipboard, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { mniExportToClipboardClick(); }); });
}

TfrmBAGlobalMainPage::~TfrmBAGlobalMainPage() = default;

// Called by the module when a load starts and ends. The flow page's Excel button depends on the
// loading alone and its image button stays hidden; for the other modules both exports also need at
// least one row in the data grid.
void TfrmBAGlobalMainPage::LoadState(bool ALoading) {
    FThread.check();
    btnCalc->setText(QString::fromStdString(ALoading ? base::GetLangText(FEnv.Context, "停止数据", "Stop Data")
                                                     : base::GetLangText(FEnv.Context, "提取数据", "Calc Data")));
    TfrmBABaseFrame* module = FMainFrame->Module();
    if (FMainFrame->BondFlow()) {
        btnExportExcel->setEnabled(!ALoading);
        return;
    }
    base::ui::TZrB1Grid* grid = module ? module->DataGrid() : nullptr;
    const bool rows = grid && grid->Nodes().Count() > 0;
    btnExportExcel->setEnabled(!ALoading && rows);
    btnExportImg->setEnabled(!ALoading && rows);
}

// Also serves as the stop button: during a load it calls the same QueryData, and the sensitivity
// module, for one, then stops its two grids.
void TfrmBAGlobalMainPage::btnCalcClick() {
    if (TfrmBABaseFrame* module = FMainFrame->Module())
        module->QueryData();
}

void TfrmBAGlobalMainPage::btnExportExcelClick() {
    if (TfrmBABaseFrame* module = FMainFrame->Module())
        module->ExportExcel();
}

void TfrmBAGlobalMainPage::btnShowHelpClick() {
    base::ui::OpenB1HelpDocument(FEnv.Context, "Tarsk债券模块使用说明.pdf");
}

void TfrmBAGlobalMainPage::mniExportToImageClick() {
    if (TfrmBABaseFrame* module = FMainFrame->Module(); module && module->Chart())
        module->Chart()->SaveToFile();
}

void TfrmBAGlobalMainPage::mniExportToClipboardClick() {
    if (TfrmBABaseFrame* module = FMainFrame->Module(); module && module->Chart())
        module->Chart()->SaveToClipboard();
}

void TfrmBAGlobalMainPage::mniExportToWordClick() {
    FThread.check();
    TfrmBABaseFrame* module = FMainFrame->Module();
    tzmchart::TZMChart* chart = module ? module->Chart() : nullptr;
    if (!chart)
        return;
    base::ui::TZrB1SaveDialog dialog{".docx", "Word|*.docx", "ChartExport.docx"};
    // The file dialog is modal: the page, and the chart with it, may go meanwhile.
    const QPointer<TfrmBAGlobalMainPage> self(this);
    const std::filesystem::path file = base::ui::B1UiHooks().SaveFile(this, dialog);
    // The page is tested before anything else, since the chart pointer fetched above is no longer
    // valid once the page is gone. An empty path means that no file was chosen.
    if (!self || file.empty())
        return;
    // The strip below the picture names the source; the chart's own caption goes meanwhile.
    const std::string source = chart->DataSource();
    chart->SetDataSource("");
    chart->Draw();
    try {
        WriteBAChartDocument(*chart, file);
    } catch (const std::exception& e) {
        // The caption is put back before the message is shown. The box may run a modal loop, so
        // the chart must look right behind it and is not touched afterwards.
        chart->SetDataSource(source);
        chart->Draw();
        base::ui::ShowB1Message(this, std::string("导出失败: ") + e.what(), "提示", base::ui::TZrB1BoxKind::Error);
        return;
    }
    chart->SetDataSource(source);
    chart->Draw();
    exportwriters::ExportHost().OpenDocument(file);
}

// Runs when the smart input has chosen a code for the edit. A code the cache knows is extended by
// its name, so "X1" with the name N becomes "X1[N]"; without a context, a cache or a match the
// trimmed code stands alone. The module then checks the edit, and a refusal clears it.
void TfrmBAGlobalMainPage::DoCodePicked() {
    FThread.check();
    QLineEdit* edit = ZelmCodeEdit();
    TfrmBABaseFrame* module = FMainFrame->Module();
    if (!edit || !module)
        return;
    const std::string code = edit->text().trimmed().toStdString();
    const ZrPtr<IZrCache> cache = FEnv.Context ? FEnv.Context->GetCache() : nullptr;
    if (cache && cache->GetSecurity(code))
        edit->setText(QString::fromStdString(code + "[" + base::GetSecurityName(FEnv.Context, code) + "]"));
    else
        edit->setText(QString::fromStdString(code));
    // The check may show a box: the page and the edit may go meanwhile.
    const QPointer<QLineEdit> alive(edit);
    // The order within the condition counts: the check runs first, and only then is it known
    // whether the edit is still there to be cleared.
    if (!module->IsSecurityIDInput(*edit) && alive)
        alive->clear();
}

void TfrmBAGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    // Set on each entry, so the toolbar marks the button of this page after a switch from another
    // one.
    SetToolButtonDownIndex(FDownIndex);
}

void TfrmBAGlobalMainPage::PageLeave() { TfrmB1GlobalBasePage::PageLeave(); }

// The pointer leads into FToolItems, which is filled in the constructor only; adding items later
// could move them and break pointers already handed out. An index out of range gives null.
PMbToolItem TfrmBAGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    return &FToolItems[std::size_t(AIndex)];
}

}  // namespace bond::analysis::ui

void registerStartupBondAnalysis() {
    using bond::analysis::ui::TfrmBAGlobalMainPage;
    // Module must be one of the names in kBAModules, or the page opens without a module. Down is
    // the position of the page's row in kTools.
    struct TPage {
        std::uint32_t Command;
        const char *Module, *Caption, *English;
        int Down;
    };
    static constexpr TPage pages[] = {{3803, "BondAnalyse", "债券比较分析", "Bond CompareAnalyse", 0},
                                      {3801, "BondSensitivity", "敏感性分析", "Bond SensitivityAnalyse", 1},
                                      {3804, "BondFlow", "流动性分析", "Bond FlowAnalyse", 2}};
    // The factory copies the row, so it does not depend on the loop variable when it runs later.
    // The environment is fetched when a page is opened, not at registration, and the context
    // passed in is not used. The host becomes the page's parent.
    for (const TPage& p : pages)
        bond::base::ui::RegisterB1Page(p.Command, [p](QWidget* AHost, IZrContext*, std::uint32_t) {
            return new TfrmBAGlobalMainPage(AHost, bond::analysis::ui::BAProgramEnv(), p.Module, p.Caption, p.English,
                                            p.Down);
        });
}
