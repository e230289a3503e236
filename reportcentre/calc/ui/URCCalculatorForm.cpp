/*
 * Hosts a calculator whose controls come from a downloaded layout, and writes its results to a
 * workbook. LoadLayout asks the frame manager for the layout; the decoded frame arrives in
 * DecodedDFM, which stores it, enables the tool bar and calls LayoutReady. From then on controls
 * and grids are found by name in that frame, while before it the lookups give null and the setters
 * do nothing. Boxes, logging, the export folder and file opening each go through an optional hook
 * that is looked up at the time of use.
 */
#include "reportcentre/calc/ui/URCCalculatorForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <charconv>
#include <ctime>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "export/writers/XlsValues.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::calc::ui {

using reportcentre::ui::TfrmBinderFrame;
using reportcentre::ui::TZrURCF9Grid;
using reportcentre::ui::TZrURCFrameManager;

layout::TURCRequestSettings CalculatorRequestSettings(IZrContext* AContext) {
    return layout::URCRequestSettingsOf(AContext);
}

TfrmURCCalculatorBase::TfrmURCCalculatorBase(IZrContext* AContext, QWidget* AParent, const std::string& ACaption,
                                             int AWidth, int AHeight)
    : QDialog(AParent), FContext(AContext) {
    setWindowTitle(QString::fromStdString(ACaption));
    resize(AWidth, AHeight);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName("tlbTool");
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    box->addWidget(FToolBar);
    FMainPanel = new QWidget(this);
    FMainPanel->setObjectName("pnlMain");
    box->addWidget(FMainPanel, 1);
    // The settings are fetched through the lambda when the manager asks for them, not fixed at
    // construction. This and the callbacks below capture the form, so the manager must not outlive
    // it.
    FFrameManager = std::make_unique<TZrURCFrameManager>([this] { return CalculatorRequestSettings(FContext); });
    FFrameManager->OnMessage = [this](TZrURCFrameManager&, const std::string& ALine) {
        if (OnLog)
            OnLog(ALine);
    };
    FFrameManager->OnDecodedDFM = [this](TfrmBinderFrame& AFrame) { DecodedDFM(AFrame); };
    // Without a context or session the address is an empty string, which the manager has to accept
    // as an answer.
    FFrameManager->ServerAddressOf = [this](const std::string& AAlias) {
        const ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
        return session ? session->GetQualifiedServerByAlias(AAlias) : std::string();
    };
}

TfrmURCCalculatorBase::~TfrmURCCalculatorBase() {
    // The requests go before the widgets they would fill.
    FFrameManager.reset();
}

void TfrmURCCalculatorBase::LoadLayout(const std::string& ALayoutID, const std::string& APath) {
    FThread.check();
    // The tool bar stays disabled until DecodedDFM runs, so its actions cannot reach for controls
    // that do not exist yet.
    SetToolBarEnabled(false);
    FFrameManager->DownloadDFM(this, FMainPanel, ALayoutID, APath);
}

void TfrmURCCalculatorBase::DecodedDFM(TfrmBinderFrame& AFrame) {
    FThread.check();
    // Stored first, because the lookups used by LayoutReady go through Frame().
    FFrame = &AFrame;
    // The script's messages: told at once to a hook, else shown once its
    // run has ended (a box waiting inside the run would use up its time).
    if (reportcentre::ui::TURCLayoutScript* script = AFrame.Script())
        script->OnShowMessage = [this](const std::string& AText) {
            // The hook is tested when the message comes, so it may be installed after the layout
            // has loaded. The delayed path copies the text and is dropped with the form, its
            // timer's context.
            if (ShowMessage)
                ShowMessage(AText);
            else
                QTimer::singleShot(0, this, [this, AText] { Message(AText); });
        };
    SetToolBarEnabled(true);
    LayoutReady(AFrame);
}

// The cast of a null pointer is null, which lets the accessors below answer null as long as no
// frame is held.
TfrmBinderFrame* TfrmURCCalculatorBase::Frame() const { return dynamic_cast<TfrmBinderFrame*>(FFrame.data()); }

// Affects only the actions on the bar at the time of the call; one added later keeps its own
// state.
void TfrmURCCalculatorBase::SetToolBarEnabled(bool AEnabled) {
    for (QAction* action : FToolBar->actions())
        action->setEnabled(AEnabled);
}

QObject* TfrmURCCalculatorBase::Component(std::string_view AName) const {
    TfrmBinderFrame* frame = Frame();
    return frame ? frame->FindComponent(AName) : nullptr;
}

// Null means either that the name is unknown or that the component is of another class; the same
// holds for Label and Combo.
QLineEdit* TfrmURCCalculatorBase::Edit(std::string_view AName) const {
    return qobject_cast<QLineEdit*>(Component(AName));
}
QLabel* TfrmURCCalculatorBase::Label(std::string_view AName) const { return qobject_cast<QLabel*>(Component(AName)); }
QComboBox* TfrmURCCalculatorBase::Combo(std::string_view AName) const {
    return qobject_cast<QComboBox*>(Component(AName));
}

widgets::TZrF9DataGridView* TfrmURCCalculatorBase::GridView(std::string_view AName) const {
    TfrmBinderFrame* frame = Frame();
    return frame ? frame->GridView(AName) : nullptr;
}

TZrURCF9Grid* TfrmURCCalculatorBase::Grid(std::string_view AName) const {
    widgets::TZrF9DataGridView* view = GridView(AName);
    // The downcast is unchecked and relies on the frame's views holding grids of this class.
    return view ? static_cast<TZrURCF9Grid*>(&view->grid()) : nullptr;
}

// Tells two cases apart: nullopt when the control does not exist, an empty string when it exists
// but is of a kind not read here.
std::optional<std::string> TfrmURCCalculatorBase::ControlText(std::string_view AName) const {
    QObject* object = Component(AName);
    if (!object)
        return std::nullopt;
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(object))
        return label->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(object))
        return combo->currentText().toStdString();
    if (auto* date = qobject_cast<QDateEdit*>(object))
        return date->date().toString("yyyy-MM-dd").toStdString();
    return std::string();
}

// Only edits and labels are written; another kind of control or an unknown name is ignored without
// notice. Setting an edit's text emits textChanged, so handlers connected to it run before this
// returns.
void TfrmURCCalculatorBase::SetTextOf(std::string_view AName, const std::string& AText) {
    FThread.check();
    QObject* object = Component(AName);
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        edit->setText(QString::fromStdString(AText));
    else if (auto* label = qobject_cast<QLabel*>(object))
        core::ui::SetOutsideText(label, AText);
}

// A missing grid and a grid without visible rows both give nullopt. Otherwise there is one string
// per column, and Cell2Str takes the column before the row.
std::optional<std::vector<std::string>> TfrmURCCalculatorBase::FirstRow(std::string_view AGrid) const {
    TZrURCF9Grid* grid = Grid(AGrid);
    if (!grid || grid->VisibleNodeCount() == 0)
        return std::nullopt;
    std::vector<std::string> row;
    for (int c = 0; c < grid->Columns().ColumnCount(); ++c)
        row.push_back(grid->Cell2Str(c, 0));
    return row;
}

int TfrmURCCalculatorBase::VisibleRows(std::string_view AGrid) const {
    TZrURCF9Grid* grid = Grid(AGrid);
    return grid ? grid->VisibleNodeCount() : 0;
}

// Goes straight to the layout's script, not through the widget's own signal, and does nothing
// without a frame or a script.
void TfrmURCCalculatorBase::ClickControl(std::string_view AName) {
    FThread.check();
    TfrmBinderFrame* frame = Frame();
    if (frame && frame->Script())
        frame->Script()->Click(Component(AName));
}

void TfrmURCCalculatorBase::ChangeControl(std::string_view AName) {
    FThread.check();
    TfrmBinderFrame* frame = Frame();
    if (frame && frame->Script())
        frame->Script()->Change(Component(AName));
}

void TfrmURCCalculatorBase::LoadGrid(std::string_view AGrid, const std::string& ACommand) {
    FThread.check();
    TZrURCF9Grid* grid = Grid(AGrid);
    if (!grid)
        return;
    // The command has to be in place before LoadGridData, which takes no argument of its own.
    grid->Command = ACommand;
    if (FFrameManager->IsSendCodeSite() && OnLog)
        OnLog(ACommand);
    grid->LoadGridData();
}

// False means the form may no longer be used by the caller; the hook path always gives true. Error
// follows the same rule.
bool TfrmURCCalculatorBase::Message(const std::string& AText) {
    FThread.check();
    if (!ShowMessage)
        return core::ui::ShowBox(this, core::ui::BoxKind::Information, windowTitle(), QString::fromStdString(AText));
    ShowMessage(AText);
    return true;
}

bool TfrmURCCalculatorBase::Error(const std::string& AText) {
    FThread.check();
    if (!ShowError)
        return core::ui::ShowBox(this, core::ui::BoxKind::Error, windowTitle(), QString::fromStdString(AText));
    ShowError(AText);
    return true;
}

namespace {

// The day of a text "yyyy-m-d" (months and days of one or two digits);
// nullopt for any other text.
std::optional<TDateTime> DayOf(const std::string& AText) {
    int parts[3] = {0, 0, 0};
    const char* at = AText.data();
    const char* const end = AText.data() + AText.size();
    for (int i = 0; i < 3; ++i) {
        // The end is tested before the character is read, and the increment steps over the dash.
        if (i > 0 && (at == end || *at++ != '-'))
            return std::nullopt;
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        // The width is the number of characters consumed: four at most for the year, two for month
        // and day, so "20001-1-1" fails at its first part.
        if (error != std::errc() || next == at || next - at > (i == 0 ? 4 : 2))
            return std::nullopt;
        at = next;
    }
    // Rejects trailing text such as a time, and well-formed days that do not exist, such as
    // "2000-2-30".
    if (at != end || !core::format::IsValidDate(parts[0], parts[1], parts[2]))
        return std::nullopt;
    return core::format::EncodeDate(parts[0], parts[1], parts[2]);
}

}  // namespace

void WriteExportSheets(const std::vector<TExportSheet>& ASheets, const std::filesystem::path& AFile) {
    xls::TXLSFile file;
    xls::TSheets& sheets = file.Workbook().Sheets();
    for (std::size_t i = 0; i < ASheets.size(); ++i) {
        // Sheets the new workbook already has are used up by index before others are added, so no
        // unused one stays in front. Naming follows for both, since a reused sheet has a name of
        // its own.
        xls::TSheet& sheet =
            static_cast<int>(i) < sheets.Count() ? sheets.Items(static_cast<int>(i)) : sheets.Add(ASheets[i].Name);
        exportwriters::NameSheet(sheet, ASheets[i].Name);
        sheet.Charts() = ASheets[i].Charts;
        for (const TExportCell& cell : ASheets[i].Cells) {
            // Export cells count from 1 and the workbook from 0, so row 1, column 1 becomes item
            // 0, 0.
            xls::TCell& target = sheet.Cells().Item(cell.Row - 1, cell.Col - 1);
            // A date format takes precedence over AsText. Text that is not a day falls through to
            // the number and text handling below.
            if (const std::optional<TDateTime> date = cell.DateFormat.empty() ? std::nullopt : DayOf(cell.Text)) {
                target.SetValue(xls::TXlsDate{*date});
                target.SetFormatStringIndex(file.Workbook().FormatStrings().IndexOfOrAdd(cell.DateFormat));
                continue;
            }
            // AsText protects digit strings that are not quantities: "000123" read as a number
            // would become 123 and lose its zeros.
            const std::optional<double> number = cell.AsText ? std::nullopt : platform::text::parseDecimal(cell.Text);
            if (number)
                target.SetValue(*number);
            else
                target.SetValue(cell.Text);
        }
    }
    std::filesystem::create_directories(AFile.parent_path());
    exportwriters::SaveWorkbook(file, AFile);
}

// A code of the wrong type brings up a message, whereas one without a name is refused silently and
// stays in the edit. The label is set only on success.
std::optional<std::pair<std::string, std::string>> TfrmURCCalculatorBase::AcceptEnteredStock(
    const TZrCalcCodeEntry& AEntry) {
    QLineEdit* edit = Edit("EdtCode");
    if (!edit)
        return std::nullopt;
    const std::string code = edit->text().trimmed().toStdString();
    if (!IsCalculatorStockType(AEntry.GetSecurityTypeById(code))) {
        // The edit belongs to the form, so it is cleared only if the form outlived the message.
        if (Message(kChooseAStock))
            edit->clear();
        return std::nullopt;
    }
    std::string name = AEntry.GetSecurityNameById(code);
    if (name.empty())
        return std::nullopt;
    // Must come before the return, which moves the name away.
    SetTextOf("LabelStockName", name);
    return std::pair{code, std::move(name)};
}

void TfrmURCCalculatorBase::WriteWorkbook(const std::string& ABaseName, const std::vector<TExportSheet>& ASheets) {
    FThread.check();
    // The try covers the folder, the writing and the opening, so a standard exception from any of
    // them ends in the error box and not in the caller.
    try {
        const std::filesystem::path folder =
            ExportFolder ? std::filesystem::path(ExportFolder()) : platform::paths::userDir() / "export";
        std::filesystem::create_directories(folder);
        // One file a second: a second export never overwrites an open one.
        // Stamped in the servers' time (UTC+8), as the data is.
        const std::time_t now = std::chrono::system_clock::to_time_t(core::ServerNow());
        std::tm tm{};
        // gmtime_r applies no local time zone, so the stamp shows ServerNow's clock whatever the
        // machine is set to.
        gmtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
        // The stamp adds 14 digits from year to second, so "WACC" becomes "WACC", those digits and
        // ".xls".
        const std::filesystem::path target = folder / (ABaseName + stamp + ".xls");
        WriteExportSheets(ASheets, target);
        // Placed after the write, so an exception there means no file is opened.
        if (OpenFile)
            OpenFile(target.string());
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(target.string())));
    } catch (const std::exception& e) {
        Error(e.what());
    }
}

}  // namespace reportcentre::calc::ui
