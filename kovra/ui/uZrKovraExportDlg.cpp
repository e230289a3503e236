/*
 * Runs the two export dialogs: one for the data grid with its chart, one for the chart alone. In
 * the first, every change of format or content passes through a few rule methods that enable, tick
 * or hide controls and keep FExportContent in step with them. OK stores the settings, checks the
 * file name and the target's size limits, and asks the frame through SendExportInfo whether to go
 * on; DoExport runs when the answer arrives and hands the work to a TZrKovraExport that lives for
 * that one call. Between the question and its answer FIsValidating keeps the dialog from closing
 * and from starting a second export. The graph dialog has no such question and exports straight
 * from its OK button.
 */
#include "kovra/ui/uZrKovraExportDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <unistd.h>
#include <filesystem>

#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "kovra/calc/uZrKovraGridModel.h"
#include "kovra/core/ZrKovraProfile.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraExport.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace kovra {

namespace fs = std::filesystem;

namespace {

// The Chinese text comes first and the English second. Both are read as UTF-8, so the literals in
// this file have to stay in that encoding.
QString exportText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// The dBase writer names its files ".DBF", so the name checked is the one written.
constexpr const char* kExportExtensions[] = {".xls", ".docx", ".DBF"};
// Indexed by TKovraExportFormat like kExportExtensions, so both arrays follow the order of the
// combo box. The clipboard is format 3 and has no entry in either; callers must rule it out before
// indexing. The bar separates the label from the pattern, and ChooseFile keeps only the label.
constexpr const char* kExportFilters[] = {"Microsoft excel files (*.xls)|*.xls", "Microsoft word files (*.docx)|*.docx",
                                          "DBF files (*.dbf)|*.dbf"};

// ecTableAndGraph satisfies both this test and holdsGraph, and ecNone neither, so the two answers
// map directly onto the two check boxes.
bool holdsTable(TKovraExportContent AContent) {
    return AContent == TKovraExportContent::ecTable || AContent == TKovraExportContent::ecTableAndGraph;
}
bool holdsGraph(TKovraExportContent AContent) {
    return AContent == TKovraExportContent::ecGraph || AContent == TKovraExportContent::ecTableAndGraph;
}

// The name with the wanted extension, unless it has it in any letter case.
std::string withExportExtension(std::string AName, const char* AExtension) {
    // extension() returns the dot as well, which is why the table's entries carry one. With ".DBF"
    // wanted, "out.dbf" stays as typed, while "out.xls" goes on to ChangeFileExtension.
    const std::string ext = fs::path(AName).extension().string();
    if (platform::text::asciiUpper(ext) != platform::text::asciiUpper(AExtension))
        ChangeFileExtension(AName, AExtension);
    return AName;
}

// A spin edit greyed with its group.
void setGraphSizeEnabled(QSpinBox* ABox, bool AEnabled) {
    // The background is set by hand along with the enabled state. Enabling takes the application's
    // current base colour again, so the grey does not stick.
    ABox->setEnabled(AEnabled);
    QPalette p = ABox->palette();
    p.setColor(QPalette::Base, AEnabled ? QApplication::palette().color(QPalette::Base) : QColor(0xC0C0C0));
    ABox->setPalette(p);
}

}  // namespace

// Builds the controls without captions, apart from the three fixed format names and the browse
// button; FormShow fills in the rest in the current language. Grid and frame are held by reference
// and must outlive the dialog.
TfrmKovraExportDlg::TfrmKovraExportDlg(TZrKovraGridModel& AGrid, IKovraMainFrame& AFrame, QWidget* AParent)
    : QDialog(AParent), FGrid(AGrid), FFrame(AFrame) {
    setObjectName(QStringLiteral("frmKovraExportDlg"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* formatRow = new QHBoxLayout;
    lblExportFormat = new QLabel(this);
    CBFormat = new QComboBox(this);
    CBFormat->setObjectName(QStringLiteral("CBFormat"));
    // The position of an item is its TKovraExportFormat value, because chosenFormat casts the
    // index. The empty fourth item is the clipboard, whose caption FormShow sets by index 3;
    // reordering the list would break both.
    CBFormat->addItems(
        {QStringLiteral("Microsoft Excel"), QStringLiteral("Microsoft Word"), QStringLiteral("DBF"), QString()});
    formatRow->addWidget(lblExportFormat);
    formatRow->addWidget(CBFormat, 1);
    layout->addLayout(formatRow);

    auto* middle = new QHBoxLayout;
    RGContent = new QGroupBox(this);
    auto* content = new QVBoxLayout(RGContent);
    chkTable = new QCheckBox(RGContent);
    chkTable->setObjectName(QStringLiteral("chkTable"));
    chkGraph = new QCheckBox(RGContent);
    chkGraph->setObjectName(QStringLiteral("chkGraph"));
    rbTable = new QRadioButton(RGContent);
    rbTable->setObjectName(QStringLiteral("rbTable"));
    rbGraph = new QRadioButton(RGContent);
    rbGraph->setObjectName(QStringLiteral("rbGraph"));
    // The casts give the list a single element type, which a braced list in a range-for needs in
    // order to be deduced. The check boxes and radio buttons share one layout, and
    // setContentControls shows one pair at a time.
    for (QWidget* w : {static_cast<QWidget*>(chkTable), static_cast<QWidget*>(chkGraph), static_cast<QWidget*>(rbTable),
                       static_cast<QWidget*>(rbGraph)})
        content->addWidget(w);
    middle->addWidget(RGContent);
    GBGS = new QGroupBox(this);
    auto* size = new QGridLayout(GBGS);
    lblWidth = new QLabel(GBGS);
    SEWidth = new QSpinBox(GBGS);
    SEWidth->setObjectName(QStringLiteral("SEWidth"));
    lblHeight = new QLabel(GBGS);
    SEHeight = new QSpinBox(GBGS);
    SEHeight->setObjectName(QStringLiteral("SEHeight"));
    // A spin box clamps what setValue gives it, so a stored size of 0 would appear as 1 and one of
    // 20000 as 10000.
    for (QSpinBox* s : {SEWidth, SEHeight})
        s->setRange(1, 10000);
    size->addWidget(lblWidth, 0, 0);
    size->addWidget(SEWidth, 0, 1);
    size->addWidget(lblHeight, 1, 0);
    size->addWidget(SEHeight, 1, 1);
    middle->addWidget(GBGS);
    layout->addLayout(middle);

    GBFileName = new QGroupBox(this);
    auto* file = new QHBoxLayout(GBFileName);
    EdFileName = new QLineEdit(GBFileName);
    EdFileName->setObjectName(QStringLiteral("EdFileName"));
    SBFileName = new QToolButton(GBFileName);
    SBFileName->setObjectName(QStringLiteral("SBFileName"));
    SBFileName->setText(QStringLiteral("..."));
    file->addWidget(EdFileName, 1);
    file->addWidget(SBFileName);
    layout->addWidget(GBFileName);

    CBAllElements = new QCheckBox(this);
    CBAllElements->setObjectName(QStringLiteral("CBAllElements"));
    layout->addWidget(CBAllElements);
    GBTitleElements = new QGroupBox(this);
    auto* titles = new QGridLayout(GBTitleElements);
    // Pointers to the members, so the loop can create each box in place. The names below must keep
    // the same order, since boxes[i] receives names[i].
    QCheckBox** boxes[] = {&CBCountry,    &CBTableName, &CBDescription, &CBFrequency, &CBUnits,
                           &CBIdentifier, &CBSample,    &CBUpdateDate,  &CBSource};
    const char* names[] = {"CBCountry",    "CBTableName", "CBDescription", "CBFrequency", "CBUnits",
                           "CBIdentifier", "CBSample",    "CBUpdateDate",  "CBSource"};
    for (int i = 0; i < 9; ++i) {
        *boxes[i] = new QCheckBox(GBTitleElements);
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        // Three boxes to a row: index 4, CBUnits, lands in row 1, column 1.
        titles->addWidget(*boxes[i], i / 3, i % 3);
    }
    layout->addWidget(GBTitleElements);
    // Exporting as a function needs a spreadsheet add-in this system has
    // not: the box stays hidden, its setting kept as loaded.
    CBFunc = new QCheckBox(this);
    CBFunc->setObjectName(QStringLiteral("CBFunc"));
    CBFunc->hide();
    CBForDefault = new QCheckBox(this);
    CBForDefault->setObjectName(QStringLiteral("CBForDefault"));
    layout->addWidget(CBForDefault);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
    layout->addLayout(KovraOkCancelRow(this, "BtnOK", BtnOK, BtnCancel));

    // activated and clicked fire for the user's actions, not for setCurrentIndex or setChecked.
    // The rule methods can therefore set controls without calling themselves again, but code that
    // sets a control has to call the matching rule itself, as FormShow does.
    connect(CBFormat, qOverload<int>(&QComboBox::activated), this, [this] { CBFormatClick(); });
    connect(CBAllElements, &QCheckBox::clicked, this, [this] { CBAllElementsClick(); });
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chkTable), static_cast<QAbstractButton*>(chkGraph),
                               static_cast<QAbstractButton*>(rbTable), static_cast<QAbstractButton*>(rbGraph)})
        connect(b, &QAbstractButton::clicked, this, [this] { chkTableClick(); });
    connect(SBFileName, &QToolButton::clicked, this, [this] { SBFileNameClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Held in a member, so the way a file is asked for can be replaced; SBFileNameClick does
    // nothing when it is empty.
    ChooseFile = [this](const std::string& AFilter, const std::string& ACurrent) {
        QString filter = QString::fromStdString(AFilter);
        const int bar = static_cast<int>(filter.indexOf(QLatin1Char('|')));
        if (bar >= 0)
            filter = filter.left(bar);
        // The file dialog's own overwrite question is switched off because checkFile asks it
        // later, about the name with its final extension. Otherwise the user could be asked twice,
        // or about a different file.
        return core::ui::AskSaveFileName(this, windowTitle(), QString::fromStdString(ACurrent), filter, nullptr,
                                         QFileDialog::DontConfirmOverwrite)
            .toStdString();
    };
    // The frame may have no state. In that case, or when no folder was stored, the name starts in
    // the Export folder of the user directory. The .xls ending is provisional: CBFormatClick fits
    // it to the format in use.
    TZrKovraState* state = FFrame.State();
    std::string folder = state != nullptr ? state->LastExportPath : std::string();
    if (folder.empty())
        folder = (platform::paths::userDir() / "Export").string();
    EdFileName->setText(QString::fromStdString((fs::path(folder) / "Export.xls").string()));
}

// FormShow runs only on the change from hidden to visible, so a repeated call on an open dialog
// does not overwrite the user's choices with the stored ones.
void TfrmKovraExportDlg::setVisible(bool AVisible) {
    // Done on the show event, the captions and the hidden content controls
    // would lay the form out again after its window appeared.
    if (AVisible && !isVisible())
        FormShow();
    QDialog::setVisible(AVisible);
}

// Sets the captions first, then loads the stored settings. It runs at every opening, so a changed
// language or state is picked up; without a state the controls keep the values they have.
void TfrmKovraExportDlg::FormShow() {
    setWindowTitle(exportText("数据导出", "Data Export"));
    CBFormat->setItemText(3, exportText("剪贴板", "Clipboard"));
    lblExportFormat->setText(exportText("导出格式", "E&xport Format"));
    RGContent->setTitle(exportText("内容", "&Content"));
    GBFileName->setTitle(exportText("文件名称", "Filename"));
    CBForDefault->setText(exportText("默认配置", "&Use for new export"));
    GBGS->setTitle(exportText("图形大小", "Graph Size"));
    lblWidth->setText(exportText("宽度", "Width"));
    lblHeight->setText(exportText("长度", "Height"));
    CBAllElements->setText(exportText("包含所有标题元素", "All Title Elements"));
    CBCountry->setText(exportText("国家", "Country"));
    CBTableName->setText(exportText("表名", "Table Name"));
    CBDescription->setText(exportText("指标名称", "Description"));
    CBFrequency->setText(exportText("频率", "Frequency"));
    CBUnits->setText(exportText("单位", "Units"));
    CBIdentifier->setText(exportText("指标ID", "Idenitifier"));
    CBSample->setText(exportText("时间区间", "Sample"));
    CBUpdateDate->setText(exportText("更新时间", "Update Time"));
    CBSource->setText(exportText("来源", "Source"));
    CBFunc->setText(exportText("使用函数方式导出", "Export as function"));
    BtnOK->setText(exportText("确定(&O)", "&OK"));
    BtnCancel->setText(exportText("取消(&C)", "&Cancel"));
    chkTable->setText(exportText("数据表", "&Table"));
    rbTable->setText(chkTable->text());
    chkGraph->setText(exportText("图形", "&Graph"));
    rbGraph->setText(chkGraph->text());
    SetFormFontByLanguage(this);
    // Brings the controls into line with the current format even when there is no state to load
    // below.
    CBFormatClick();
    if (TZrKovraState* s = FFrame.State()) {
        SEWidth->setValue(s->GraphWidth);
        SEHeight->setValue(s->GraphHeight);
        CBFunc->setChecked(s->IsUseFunction);
        const TExportTitleOption3& o = s->TitleOption;
        CBAllElements->setChecked(o.AllTitleElements);
        CBCountry->setChecked(o.Country);
        CBTableName->setChecked(o.TableName);
        CBDescription->setChecked(o.Description);
        CBFrequency->setChecked(o.Frequency);
        CBUnits->setChecked(o.Units);
        CBIdentifier->setChecked(o.Identifier);
        CBSample->setChecked(o.Sample);
        CBUpdateDate->setChecked(o.UpdateDate);
        CBSource->setChecked(o.Source);
        // setChecked does not fire clicked, so the rule for the title boxes is applied by hand.
        titleRule();
        CBFormat->setCurrentIndex(static_cast<int>(s->ExportFormat));
        CBFormatClick();
        // Read only after CBFormatClick, which ends by recomputing FExportContent from the
        // controls. The stored content would be lost if it were assigned earlier.
        FExportContent = s->ExportContent;
        setContentControls(FExportContent);
    }
}

TKovraExportFormat TfrmKovraExportDlg::chosenFormat() const {
    // An index of -1, which a combo box gives when nothing is selected, becomes 0 and thus the
    // first format.
    return static_cast<TKovraExportFormat>(std::clamp(CBFormat->currentIndex(), 0, 3));
}

// Works out the content from the controls of the current format. DBF is a table whatever the boxes
// say, and the clipboard takes one of two, so ecNone comes only from Excel or Word with both boxes
// clear.
TKovraExportContent TfrmKovraExportDlg::contentChosen() const {
    using C = TKovraExportContent;
    switch (chosenFormat()) {
        case TKovraExportFormat::efDBF:
            return C::ecTable;
        case TKovraExportFormat::efClipboard:
            return rbTable->isChecked() ? C::ecTable : C::ecGraph;
        default:
            break;
    }
    const bool t = chkTable->isChecked(), g = chkGraph->isChecked();
    // Table and graph ticked give ecTableAndGraph, one alone gives its own content, and none gives
    // ecNone, which BtnOKClick refuses to export.
    return t && g ? C::ecTableAndGraph : t ? C::ecTable : g ? C::ecGraph : C::ecNone;
}

// Shows AContent in the controls that the current format offers, then lets contentRule read it
// back. The result can be narrower than what was asked: ecTableAndGraph on the clipboard selects
// rbTable, so FExportContent ends as ecTable.
void TfrmKovraExportDlg::setContentControls(TKovraExportContent AContent) {
    using C = TKovraExportContent;
    const TKovraExportFormat f = chosenFormat();
    const bool clipboard = f == TKovraExportFormat::efClipboard;
    chkTable->setVisible(!clipboard);
    chkGraph->setVisible(!clipboard);
    rbTable->setVisible(clipboard);
    rbGraph->setVisible(clipboard);
    if (f == TKovraExportFormat::efDBF) {
        // A dBase file holds only the table, so both boxes are fixed as well as set. The branch
        // for Excel and Word enables them again.
        chkTable->setChecked(true);
        chkTable->setEnabled(false);
        chkGraph->setChecked(false);
        chkGraph->setEnabled(false);
    } else if (clipboard) {
        if (AContent == C::ecNone) {
            // A checked radio button in an exclusive group refuses to be unchecked. Taking rbTable
            // out of the group for a moment lets both be cleared.
            rbTable->setAutoExclusive(false);
            rbTable->setChecked(false);
            rbGraph->setChecked(false);
            rbTable->setAutoExclusive(true);
        } else if (AContent == C::ecGraph) {
            rbGraph->setChecked(true);
        } else {
            rbTable->setChecked(true);
        }
    } else {
        chkTable->setEnabled(true);
        chkGraph->setEnabled(true);
        chkTable->setChecked(holdsTable(AContent));
        chkGraph->setChecked(holdsGraph(AContent));
    }
    contentRule();
}

// Follows each change of content or format: refreshes FExportContent, then derives from it which
// options apply. The graph size, for example, is open for a graph to Excel or Word, but not for
// one to the clipboard.
void TfrmKovraExportDlg::contentRule() {
    FExportContent = contentChosen();
    const TKovraExportFormat f = chosenFormat();
    const bool table = holdsTable(FExportContent);
    CBFunc->setEnabled(table && f == TKovraExportFormat::efExcel);
    const bool all = table && (f == TKovraExportFormat::efExcel || f == TKovraExportFormat::efWord);
    const bool size = holdsGraph(FExportContent) && f != TKovraExportFormat::efClipboard;
    setGraphSizeEnabled(SEWidth, size);
    setGraphSizeEnabled(SEHeight, size);
    titleRule();
    // Comes after titleRule, which sets the same box from the grid alone; here the content and
    // format decide.
    CBAllElements->setEnabled(all);
}

// Decides whether the single title elements can be chosen. They are open only while "all elements"
// is enabled but not ticked and the grid shows series information.
void TfrmKovraExportDlg::titleRule() {
    // Only the update date and the source are ticked along with it; the other seven boxes keep
    // their own state, and these two stay ticked when "all elements" is cleared again.
    if (CBAllElements->isChecked()) {
        CBUpdateDate->setChecked(true);
        CBSource->setChecked(true);
    }
    // Title elements matter when the grid is in dmIndication mode or keeps its series information;
    // otherwise all ten boxes are greyed.
    const bool shown = FGrid.DisplayMode == TZrKovraDGDisplayMode::dmIndication || FGrid.ReserveSeriesInfo;
    const bool boxes = CBAllElements->isEnabled() && !CBAllElements->isChecked() && shown;
    for (QCheckBox* b :
         {CBCountry, CBDescription, CBTableName, CBFrequency, CBUnits, CBIdentifier, CBSample, CBUpdateDate, CBSource})
        b->setEnabled(boxes);
    CBAllElements->setEnabled(shown);
}

void TfrmKovraExportDlg::CBAllElementsClick() { titleRule(); }

void TfrmKovraExportDlg::chkTableClick() { contentRule(); }

// Fits the name in the edit to the chosen format: with Word selected, "Export.xls" becomes
// "Export.docx". A blank name is left alone, so the user does not find a bare extension in the
// edit.
void TfrmKovraExportDlg::correctExtension() {
    const TKovraExportFormat f = chosenFormat();
    if (f == TKovraExportFormat::efClipboard)
        return;
    const std::string name = EdFileName->text().toStdString();
    const std::string fixed = withExportExtension(name, kExportExtensions[static_cast<int>(f)]);
    if (fixed != name && !platform::text::trim(name).empty())
        EdFileName->setText(QString::fromStdString(fixed));
}

// Applies a new format to the name, the file controls and the content. The content carries over as
// far as the format allows: going from Excel with table and graph to DBF and back leaves only the
// table ticked, since DBF reduced FExportContent to ecTable.
void TfrmKovraExportDlg::CBFormatClick() {
    const bool file = chosenFormat() != TKovraExportFormat::efClipboard;
    correctExtension();
    GBFileName->setEnabled(file);
    EdFileName->setEnabled(file);
    SBFileName->setEnabled(file);
    titleRule();
    setContentControls(FExportContent);
}

void TfrmKovraExportDlg::SBFileNameClick() {
    const TKovraExportFormat f = chosenFormat();
    if (f == TKovraExportFormat::efClipboard || !ChooseFile)
        return;
    // An empty answer means that nothing was chosen and leaves the edit as it was. A chosen name
    // is entered as it comes; correctedName settles the extension on OK.
    const std::string chosen = ChooseFile(kExportFilters[static_cast<int>(f)], EdFileName->text().toStdString());
    if (!chosen.empty())
        EdFileName->setText(QString::fromStdString(chosen));
}

// The name as it will be written: trimmed and with the format's extension, without touching the
// edit. It returns empty for a blank edit, which checkFile then reports.
std::string TfrmKovraExportDlg::correctedName() const {
    std::string name(platform::text::trim(EdFileName->text().toStdString()));
    const TKovraExportFormat f = chosenFormat();
    if (f != TKovraExportFormat::efClipboard && !name.empty())
        name = withExportExtension(name, kExportExtensions[static_cast<int>(f)]);
    return name;
}

// Writes the controls and the grid's display settings to the frame's state and, when CBForDefault
// is ticked, to the user's profile as well. Either target may be missing and is then skipped.
void TfrmKovraExportDlg::saveSettings() {
    const auto save = [this](TZrKovraState& s) {
        s.ExportFormat = chosenFormat();
        s.ExportContent = FExportContent;
        s.GraphWidth = SEWidth->value();
        s.GraphHeight = SEHeight->value();
        s.IsUseOle = true;
        s.IsUseFunction = CBFunc->isChecked();
        s.DisplayMode = FGrid.DisplayMode;
        s.ReserveSeriesInfo = FGrid.ReserveSeriesInfo;
        s.IsHideBlank = FGrid.IsHideBlank;
        TExportTitleOption3& o = s.TitleOption;
        o.AllTitleElements = CBAllElements->isChecked();
        o.Country = CBCountry->isChecked();
        o.TableName = CBTableName->isChecked();
        o.Description = CBDescription->isChecked();
        o.Frequency = CBFrequency->isChecked();
        o.Units = CBUnits->isChecked();
        o.Identifier = CBIdentifier->isChecked();
        o.Sample = CBSample->isChecked();
        o.UpdateDate = CBUpdateDate->isChecked();
        o.Source = CBSource->isChecked();
        const std::string name(platform::text::trim(EdFileName->text().toStdString()));
        // Only the folder is kept: "/data/out/a.xls" stores "/data/out". A bare file name stores
        // an empty path, which sends the next dialog back to the default folder.
        if (!name.empty())
            s.LastExportPath = fs::path(name).parent_path().string();
    };
    if (TZrKovraState* s = FFrame.State())
        save(*s);
    if (CBForDefault->isChecked())
        if (TZrKovraProfile* p = FFrame.UserProfile())
            save(*p);
}

// Asks and reports as it goes, and returns true only if the export may write to AName. It has
// effects of its own: a folder that does not exist yet is created here.
bool TfrmKovraExportDlg::checkFile(const std::string& AName) {
    const std::string caption = windowTitle().toStdString();
    if (AName.empty()) {
        ShowLanguageMessageBox("无效的文件名!", "Invalid filename!", caption, miInformation);
        return false;
    }
    // The overloads taking an error code do not throw, so a path that cannot be examined ends in a
    // message or a refusal here and not in an exception out of the click handler.
    std::error_code error;
    const fs::path file(AName);
    if (fs::exists(file, error)) {
        const int answer =
            ShowLanguageMessageBox(core::format::Format("文件%s存在,是否进行覆盖?", {AName}),
                                   core::format::Format("File %s already exist,confirm be overwrite?", {AName}),
                                   caption, miQuestion | kMsgYesNo);
        if (answer != kMsgYes)
            return false;
        // The export replaces the file only when it is complete, so the old
        // one stays until then; a file that cannot be written is locked.
        if (::access(file.c_str(), W_OK) != 0) {
            ShowLanguageMessageBox(core::format::Format("文件%s被锁定!", {AName}),
                                   core::format::Format("File %s has been locked!", {AName}), caption, miInformation);
            return false;
        }
    }
    // A name without a folder has an empty parent path, meaning the current directory, so there is
    // nothing to create.
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        // The directory is tested again instead of trusting the result of create_directories,
        // which is also false when nothing had to be created.
        if (!fs::is_directory(folder, error)) {
            ShowLanguageMessageBox(core::format::Format("无效的目录名%s!", {folder.string()}),
                                   core::format::Format("Invalid pathname %s!", {folder.string()}), caption,
                                   miInformation);
            return false;
        }
    }
    if (!IsValidFileName(AName)) {
        ShowLanguageMessageBox("文件名当中包含非法字符!", "invalid char exists in filename", caption, miInformation);
        return false;
    }
    return true;
}

// Both limits are tested before returning, so the user may see both messages and can deal with
// them together.
bool TfrmKovraExportDlg::checkExcelLimits() {
    const std::string caption = windowTitle().toStdString();
    bool ok = true;
    // One column is left out of the count: a grid of 257 columns passes and one of 258 is refused.
    if (FGrid.ColCount() - 1 > 256) {
        ShowLanguageMessageBox("超过了Excel允许的最大列数!", "Column count exceed 256!", caption, miInformation);
        ok = false;
    }
    // The sheet holds the title lines and the source line besides the grid's rows.
    TExportTitleOption3 fallback;
    // Reads the title options that saveSettings stored just before, so the row count matches the
    // boxes now ticked. Calling it before saving would measure the previous layout.
    const TExportTitleOption3* titles = FFrame.State() != nullptr ? &FFrame.State()->TitleOption : &fallback;
    const bool table = FExportContent != TKovraExportContent::ecGraph;
    // A grid of exactly 65536 rows passes the first test but fails the second, because the source
    // line alone pushes the last row past the limit. A graph by itself has no title or source rows
    // to add.
    if (FGrid.RowCount() > 65536 || (table && KovraWorkbookLastRow(FGrid, titles) > 65536)) {
        ShowLanguageMessageBox("超过了Excel允许的最大行数!", "Row count exceed 65536!", caption, miInformation);
        ok = false;
    }
    return ok;
}

// All grid columns count here, unlike in the Excel check: 10 pass and 11 are refused.
bool TfrmKovraExportDlg::checkWordLimits() {
    if (FGrid.ColCount() <= 10)
        return true;
    ShowLanguageMessageBox("超过了Word允许的最大列数!", "Column count too large!", windowTitle().toStdString(),
                           miInformation);
    return false;
}

// Starts an export but does not perform it. The settings are saved before the checks, so they are
// kept even when the name or the size is refused or the frame answers no.
void TfrmKovraExportDlg::BtnOKClick() {
    FThread.check();
    if (FIsValidating || FIsExporting || contentChosen() == TKovraExportContent::ecNone)
        return;
    FExportContent = contentChosen();
    saveSettings();
    const std::string name = correctedName();
    bool valid = true;
    switch (chosenFormat()) {
        case TKovraExportFormat::efExcel:
            // The short circuit keeps the size messages away when the file has already been
            // refused.
            valid = checkFile(name) && checkExcelLimits();
            break;
        case TKovraExportFormat::efWord:
            valid = checkFile(name) && checkWordLimits();
            break;
        case TKovraExportFormat::efDBF:
            valid = checkFile(name);
            break;
        case TKovraExportFormat::efClipboard:
            break;
    }
    if (!valid)
        return;
    if (chosenFormat() != TKovraExportFormat::efClipboard)
        EdFileName->setText(QString::fromStdString(name));
    // Set before the request goes out, because DoExport clears it. If the frame answered at once
    // and the flag were set afterwards, the dialog would stay locked.
    FIsValidating = true;
    BtnOK->setEnabled(false);
    // The answer may come after the dialog has been destroyed; the guarded pointer is null by then
    // and the answer is dropped.
    QPointer<TfrmKovraExportDlg> self(this);
    FFrame.SendExportInfo(FGrid.SeriesList, [self](int ACode) {
        if (self)
            self->DoExport(ACode);
    });
}

// Receives the frame's answer, where 1 means go ahead. With another code the dialog just becomes
// usable again and stays open, so the user can change something and retry.
void TfrmKovraExportDlg::DoExport(int AAnswerCode) {
    BtnOK->setEnabled(true);
    FIsValidating = false;
    if (AAnswerCode != 1)
        return;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TZrKovraChartControl* chart = KovraExportChart(FFrame);
    TZrKovraExport exporter(&FGrid, chart);
    exporter.ExportSeries = FGrid.SeriesList;
    exporter.MainFrame = &FFrame;
    exporter.FileName = correctedName();
    exporter.GraphWidth = SEWidth->value();
    exporter.GraphHeight = SEHeight->value();
    exporter.OnProgress = [this](int AProgress, int) { ProgressBar1->setValue(AProgress); };
    // Lets the exporter have the workspace chart redrawn from changed data before its size is set.
    // A chart other than the workspace's is left alone, as ViewGraph would not concern it.
    exporter.OnBeforeSetGraphSize = [this, chart] {
        if (chart == FFrame.WorkSpaceChartControl() && FFrame.IsGraphDataDirty())
            FFrame.ViewGraph();
    };
    FIsExporting = true;
    TExportTitleOption3 fallback;
    // The exporter takes a pointer it can write through, so without a state it gets a local
    // default that lives until the end of this call.
    TExportTitleOption3* titles = FFrame.State() != nullptr ? &FFrame.State()->TitleOption : &fallback;
    bool done = false;
    try {
        switch (chosenFormat()) {
            case TKovraExportFormat::efExcel:
                // The last flag is AIsUseFunction and is fixed at false, in keeping with the
                // hidden CBFunc; the stored setting has no influence here.
                exporter.ExportToExcel(FExportContent, exporter.FileName, true, false, titles);
                break;
            case TKovraExportFormat::efWord:
                exporter.ExportToWord(FExportContent, exporter.FileName, titles);
                break;
            case TKovraExportFormat::efDBF:
                exporter.ExportToDBF(exporter.FileName);
                ShowLanguageMessageBox("导出结束!", "Export finished!", windowTitle().toStdString(), miInformation);
                break;
            case TKovraExportFormat::efClipboard:
                exporter.ExportToClipboard(
                    rbTable->isChecked() ? TKovraExportContent::ecTable : TKovraExportContent::ecGraph,
                    TKovraExportFormat::efClipboard);
                break;
        }
        // Reached only if no exporter call threw. After an error the dialog stays open with its
        // settings; after success it closes as accepted.
        done = true;
    } catch (const std::exception& e) {
        const std::string text = std::string("Error occured:") + e.what();
        const QPointer<QWidget> self(this);
        ShowLanguageMessageBox(text, text, windowTitle().toStdString(), miWarning);
        if (!self)
            return;
    }
    FIsExporting = false;
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    if (done)
        accept();
}

// While the frame's answer is pending the window cannot be closed; reject holds the same rule for
// Cancel and the Escape key, which do not come through here.
void TfrmKovraExportDlg::closeEvent(QCloseEvent* AEvent) {
    if (FIsValidating) {
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TfrmKovraExportDlg::reject() {
    if (!FIsValidating)
        QDialog::reject();
}

TfrmKovraGraphExpDlg::TfrmKovraGraphExpDlg(IKovraMainFrame& AFrame, QWidget* AParent)
    : QDialog(AParent), FMainFrame(AFrame) {
    setObjectName(QStringLiteral("frmKovraGraphExpDlg"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    RGFormat = new QGroupBox(this);
    auto* group = new QVBoxLayout(RGFormat);
    FWord = new QRadioButton(RGFormat);
    FWord->setObjectName(QStringLiteral("rbGraphWord"));
    FClipboard = new QRadioButton(RGFormat);
    FClipboard->setObjectName(QStringLiteral("rbGraphClipboard"));
    group->addWidget(FWord);
    group->addWidget(FClipboard);
    layout->addWidget(RGFormat);
    layout->addLayout(KovraOkCancelRow(this, "BtnOK", BtnOK, BtnCancel));
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Captions, font and the preselected Word format are set each time the dialog goes from hidden to
// visible, before it appears. Hiding it, or showing it while it is open, goes straight to the base
// class.
void TfrmKovraGraphExpDlg::setVisible(bool AVisible) {
    if (!AVisible || isVisible()) {
        QDialog::setVisible(AVisible);
        return;
    }
    setWindowTitle(exportText("图形导出", "Graph Export"));
    RGFormat->setTitle(exportText("导出格式", "E&xport Format"));
    FWord->setText(QStringLiteral("Microsoft word"));
    FClipboard->setText(exportText("剪贴板", "Clipboard"));
    FWord->setChecked(true);
    BtnOK->setText(exportText("确定(&O)", "&OK"));
    BtnCancel->setText(exportText("取消(&C)", "&Cancel"));
    SetFormFontByLanguage(this);
    QDialog::setVisible(true);
}

// Exports the chart alone, so the exporter gets no grid and no title options. The empty file name
// makes the Word document a temporary one that is only opened, which is why nothing here asks for
// or checks a name.
void TfrmKovraGraphExpDlg::BtnOKClick() {
    FThread.check();
    TZrKovraExport exporter(nullptr, KovraExportChart(FMainFrame));
    exporter.MainFrame = &FMainFrame;
    try {
        if (FWord->isChecked())
            exporter.ExportToWord(TKovraExportContent::ecGraph, "", nullptr);
        else
            exporter.ExportToClipboard(TKovraExportContent::ecGraph, TKovraExportFormat::efClipboard);
    } catch (const std::exception& e) {
        // The exception text exists in one language only, so it is passed for both. Returning
        // without accept keeps the dialog open for another try.
        const std::string text = std::string("Error occured:") + e.what();
        ShowLanguageMessageBox(text, text, windowTitle().toStdString(), miWarning);
        return;
    }
    accept();
}

}  // namespace kovra
