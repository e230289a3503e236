/*
 * Implements three small dialogs: one asks for a template's path and checks it, one edits the note
 * of a series, and one leads through the three pages of a data import. The first two set their
 * captions in showEvent, so they follow the language at each showing, while the import wizard
 * builds its captions once in its constructor. FFileType, FileName and WorkFileSeries are read
 * when a form is shown or confirmed, so they must be set before that. Button clicks reach the
 * handlers through core::Guarded, except those wired straight to accept or reject.
 */
#include "kovra/ui/uZrKovraSmallForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/text/Text.h"

namespace kovra {

namespace fs = std::filesystem;

namespace {

QString smallFormText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// Auto-default is off, so Enter goes to the one button a form marks with setDefault, whichever
// other button has the focus. The text may stay empty when showEvent fills it in later.
QPushButton* smallFormButton(QWidget* AParent, const char* AName, const QString& AText = {}) {
    auto* b = new QPushButton(AText, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    b->setAutoDefault(false);
    return b;
}

// The preview of the wizard's last page: white with a black frame.
class TZrKovraImportPreview : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // With a one-pixel pen drawRect covers one pixel more than the given width and height. In
        // a widget of 100 by 80 the rectangle becomes 99 by 79 and its line ends on pixels 99 and
        // 79; unadjusted, the right and bottom lines would fall outside and be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

}  // namespace

// --- the template name ----------------------------------------------------------------

TfrmKovraSaveWF::TfrmKovraSaveWF(QWidget* AParent) : QDialog(AParent) {
    // The label, the two lower buttons and the title get no text here; showEvent supplies it.
    setObjectName(QStringLiteral("TfrmKovraSaveWF"));
    auto* layout = new QVBoxLayout(this);
    LblInputName = new QLabel(this);
    layout->addWidget(LblInputName);
    auto* name = new QHBoxLayout;
    EdName = new QLineEdit(this);
    EdName->setObjectName(QStringLiteral("EdName"));
    SBFileName = new QToolButton(this);
    SBFileName->setObjectName(QStringLiteral("SBFileName"));
    SBFileName->setText(QStringLiteral("..."));
    SBFileName->setAutoRaise(true);
    name->addWidget(EdName, 1);
    name->addWidget(SBFileName);
    layout->addLayout(name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = smallFormButton(this, "btnOK");
    btnOK->setDefault(true);
    BtnCancel = smallFormButton(this, "BtnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    // The result of btnOKClick is not needed here, since the method closes the dialog itself or
    // leaves it open.
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnOKClick(); }); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SBFileName, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            const QString chosen = core::ui::AskSaveFileName(this, windowTitle(), EdName->text(), Filter());
            // An empty answer means the file dialog was cancelled; the name typed so far then
            // stays.
            if (chosen.isEmpty())
                return;
            std::string picked = chosen.toStdString();
            // Forces the extension that btnOKClick will ask for: with ftGraph, a chosen
            // "/tmp/a.txt" is entered as "/tmp/a.qgt".
            ChangeFileExtension(picked, FFileType == TFileType::ftGraph ? ".qgt" : ".qdt");
            EdName->setText(QString::fromStdString(picked));
        });
    });
}

// The extensions offered here must stay the same as those tested in btnOKClick, or a file picked
// from the list would be refused.
QString TfrmKovraSaveWF::Filter() const {
    return FFileType == TFileType::ftData ? QStringLiteral("Zelm data template files (*.qdt)")
                                          : QStringLiteral("Zelm graph template files (*.qgt)");
}

void TfrmKovraSaveWF::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // The title is more than decoration: the save dialog, the warnings and the overwrite question
    // take theirs from windowTitle().
    setWindowTitle(smallFormText("保存模板", "Save Workfile"));
    LblInputName->setText(smallFormText("请输入文件名称", "Please input file name"));
    btnOK->setText(smallFormText("确定(&O)", "&OK"));
    BtnCancel->setText(smallFormText("取消(&C)", "&Cancel"));
    SetFormFontByLanguage(this);
}

void TfrmKovraSaveWF::warn(const std::string& ACn, const std::string& AEn) {
    ShowLanguageMessageBox(ACn, AEn, windowTitle().toStdString(), miWarning);
}

// Checks the folder, the file name, the extension and last an existing file. A failed check warns,
// returns false and keeps the dialog open for a correction. True means the dialog has been ended,
// by accept or by reject, so it does not by itself mean that the name was confirmed.
bool TfrmKovraSaveWF::btnOKClick() {
    const std::string name(platform::text::trim(EdName->text().toStdString()));
    const fs::path path(name);
    const fs::path folder = path.parent_path();
    // A folder must be part of the name: "a.qdt" has an empty parent path and is refused, while
    // "data/a.qdt" passes with "data", taken relative to the current directory.
    if (folder.empty()) {
        warn("目录名不能为空!", "Directory name cann't be null");
        return false;
    }
    // With an error_code the filesystem calls report failure by their result instead of throwing,
    // so an unreadable path ends in a warning.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        // Creates all missing levels of the path. Its own result is not used, because it is also
        // false when nothing had to be created; asking is_directory again decides.
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec)) {
            warn("无效的目录名" + folder.string() + "!", "Invalid pathname " + folder.string() + "!");
            return false;
        }
    }
    if (ExtractFileBaseName(name).empty() || !IsValidFileName(name)) {
        warn("无效的文件名!", "Invalid filename!");
        return false;
    }
    // The extension includes its dot and is only the last part: "x.old.QDT" gives ".QDT". It is
    // lowered by hand for A to Z, so 'Q' (81) becomes 81 - 65 + 97 = 113, 'q', and the name
    // passes; other bytes stay as they are, whatever the locale.
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext != (FFileType == TFileType::ftData ? ".qdt" : ".qgt")) {
        warn("无效的文件名!", "Invalid filename!");
        return false;
    }
    // A name equal to FileName is accepted without a question even if the file exists. The
    // comparison is by exact text, so another spelling of the same path still leads to the
    // question.
    if (name == FileName || !fs::exists(path, ec)) {
        accept();
        return true;
    }
    const int answer = ShowLanguageMessageBox("文件" + name + "存在,是否进行覆盖?",
                                              "File " + name + " already exist,confirm be overwrite?",
                                              windowTitle().toStdString(), kMsgYesNo | miQuestion);
    // Only an explicit Yes accepts; every other answer closes the dialog as cancelled. No file is
    // written or removed here.
    if (answer == kMsgYes)
        accept();
    else
        reject();
    return true;
}

// --- the user's note -------------------------------------------------------------------

TfrmKovraUserNote::TfrmKovraUserNote(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraUserNote"));
    auto* layout = new QVBoxLayout(this);
    MemoNote = new QPlainTextEdit(this);
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    BtnClose = smallFormButton(this, "BtnClose");
    // Enter typed in the memo makes a new line there, so the default button only gets it when the
    // focus is elsewhere.
    BtnClose->setDefault(true);
    layout->addWidget(MemoNote, 1);
    layout->addWidget(BtnClose, 0, Qt::AlignRight);
    connect(BtnClose, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnCloseClick(); }); });
}

void TfrmKovraUserNote::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Loaded at each showing, so an edit that was dropped earlier does not reappear. Without a
    // series the memo keeps its present text.
    if (WorkFileSeries)
        MemoNote->setPlainText(QString::fromStdString(WorkFileSeries->UserNote));
    setWindowTitle(smallFormText("用户注释", "Annotate"));
    BtnClose->setText(smallFormText("关闭(&O)", "Cl&ose"));
    SetFormFontByLanguage(this);
}

// The one place where the note is stored. Leaving with Escape or the window's close box goes
// through reject, which leaves UserNote as it was.
void TfrmKovraUserNote::BtnCloseClick() {
    if (WorkFileSeries)
        WorkFileSeries->UserNote = MemoNote->toPlainText().toStdString();
    accept();
}

// --- the import wizard ---------------------------------------------------------------------

TfrmKovraImport::TfrmKovraImport(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraImport"));
    // The wizard's captions are its own, in Chinese only.
    setWindowTitle(QStringLiteral("用户数据导入"));
    auto* layout = new QVBoxLayout(this);
    auto* step = new QLabel(QStringLiteral("步骤一：输入用户数据基本信息"), this);
    step->setObjectName(QStringLiteral("lblStep"));
    layout->addWidget(step);
    // The order of the addWidget calls sets the page indexes 0, 1 and 2, on which BtnPrevClick,
    // BtnNextClick and updateButtons rely.
    PCSteps = new QStackedWidget(this);
    PCSteps->setObjectName(QStringLiteral("PCSteps"));
    // Step one: the data's description.
    auto* step1 = new QWidget(PCSteps);
    step1->setObjectName(QStringLiteral("TBStep1"));
    auto* form1 = new QFormLayout(step1);
    // Names a widget and hands it back, so it can be created within the call that adds it to a
    // layout. Fields made this way have no member and are found by their object name.
    const auto named = [](QWidget* AWidget, const char* AName) {
        AWidget->setObjectName(QString::fromLatin1(AName));
        return AWidget;
    };
    form1->addRow(QStringLiteral("数据名称"), named(new QLineEdit(step1), "EdName"));
    auto* freq = new QGroupBox(QStringLiteral("频率"), step1);
    freq->setObjectName(QStringLiteral("GBFreq"));
    auto* freqLayout = new QHBoxLayout(freq);
    const struct {
        const char* Name;
        const char* Caption;
    } freqs[] = {{"RBAnnual", "年度"}, {"RBYear", "年"}, {"RBSemiYearly", "半年"},    {"RBMonth", "月"},
                 {"RBQuarter", "季"},  {"RBWeek", "周"}, {"RBWorkday", "日(工作日)"}, {"RBDay", "日"}};
    // The buttons share the group box as parent, which makes them exclusive: checking one clears
    // the others. The name is compared as a std::string because == on two char pointers would
    // compare addresses, not text.
    for (const auto& f : freqs) {
        auto* r = new QRadioButton(QString::fromUtf8(f.Caption), freq);
        r->setObjectName(QString::fromLatin1(f.Name));
        r->setChecked(std::string(f.Name) == "RBAnnual");
        freqLayout->addWidget(r);
    }
    form1->addRow(freq);
    form1->addRow(QStringLiteral("单位"), named(new QLineEdit(step1), "EdUnit"));
    form1->addRow(QStringLiteral("来源"), named(new QLineEdit(step1), "EdSource"));
    form1->addRow(QStringLiteral("国家"), named(new QLineEdit(step1), "EdCountry"));
    form1->addRow(QStringLiteral("备注"), named(new QPlainTextEdit(step1), "MONote"));
    PCSteps->addWidget(step1);
    // Step two: where the data comes from.
    auto* step2 = new QWidget(PCSteps);
    step2->setObjectName(QStringLiteral("TBStep2"));
    auto* source = new QGroupBox(QStringLiteral("数据源"), step2);
    source->setObjectName(QStringLiteral("GBSource"));
    auto* sourceLayout = new QVBoxLayout(source);
    RBFile = new QRadioButton(QStringLiteral("从外部数据文件导入"), source);
    RBFile->setObjectName(QStringLiteral("RBFile"));
    // Set before toggled is connected, so no handler runs for it; the constructor calls
    // RBFileClick itself at the end.
    RBFile->setChecked(true);
    auto* file = new QHBoxLayout;
    EdFileName = new QLineEdit(source);
    EdFileName->setObjectName(QStringLiteral("EdFileName"));
    SBFileName = new QToolButton(source);
    SBFileName->setObjectName(QStringLiteral("SBFileName"));
    SBFileName->setText(QStringLiteral("..."));
    file->addWidget(EdFileName, 1);
    file->addWidget(SBFileName);
    // Has the same parent as RBFile, so exactly one of the two sources is chosen at a time.
    RBInput = new QRadioButton(QStringLiteral("用户手工输入"), source);
    RBInput->setObjectName(QStringLiteral("RBInput"));
    MMData = new QPlainTextEdit(source);
    MMData->setObjectName(QStringLiteral("MMData"));
    BtnPaste = smallFormButton(source, "BtnPaste", QStringLiteral("粘帖(&P)"));
    sourceLayout->addWidget(RBFile);
    sourceLayout->addLayout(file);
    sourceLayout->addWidget(RBInput);
    sourceLayout->addWidget(MMData, 1);
    sourceLayout->addWidget(BtnPaste, 0, Qt::AlignRight);
    (new QVBoxLayout(step2))->addWidget(source);
    PCSteps->addWidget(step2);
    // Step three: the preview and the layout of the columns.
    auto* step3 = new QWidget(PCSteps);
    step3->setObjectName(QStringLiteral("TBStep3"));
    auto* form3 = new QVBoxLayout(step3);
    form3->addWidget(named(new QLabel(QStringLiteral("效果预览"), step3), "LBPreview"));
    auto* preview = new TZrKovraImportPreview(step3);
    // A plain QWidget without a layout has no size hint of its own, so the minimum keeps the
    // preview from being squeezed flat.
    preview->setMinimumHeight(80);
    form3->addWidget(preview, 1);
    auto* saveName = new QHBoxLayout;
    saveName->addWidget(new QLabel(QStringLiteral("保存名称"), step3));
    saveName->addWidget(named(new QLineEdit(step3), "EdDataName"), 1);
    form3->addLayout(saveName);
    auto* separator = new QGroupBox(QStringLiteral("列分割符"), step3);
    separator->setObjectName(QStringLiteral("GBSeperator"));
    auto* sepLayout = new QHBoxLayout(separator);
    const struct {
        const char* Name;
        const char* Caption;
    } separators[] = {{"RBSpace", "空格"},
                      {"RBComma", "逗号"},
                      {"RBSemicolon", "分号"},
                      {"RBTab", "制表符"},
                      {"RBOtherChar", "其他字符"}};
    // Exclusive among themselves only: their parent is this group box, so they do not disturb the
    // frequency buttons of step one. Space is the preset choice.
    for (const auto& sep : separators) {
        auto* r = new QRadioButton(QString::fromUtf8(sep.Caption), separator);
        r->setObjectName(QString::fromLatin1(sep.Name));
        r->setChecked(std::string(sep.Name) == "RBSpace");
        sepLayout->addWidget(r);
    }
    sepLayout->addWidget(named(new QLineEdit(separator), "EdOtherChar"));
    form3->addWidget(separator);
    auto* firstRow = new QCheckBox(QStringLiteral("使用首行数据作为指标名称"), step3);
    firstRow->setObjectName(QStringLiteral("CBUseFirstRow"));
    firstRow->setChecked(true);
    form3->addWidget(firstRow);
    PCSteps->addWidget(step3);
    layout->addWidget(PCSteps, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnPrev = smallFormButton(this, "BtnPrev", QStringLiteral("上一步(&B)"));
    BtnNext = smallFormButton(this, "BtnNext", QStringLiteral("下一步(&N)"));
    BtnNext->setDefault(true);
    BtnFinish = smallFormButton(this, "BtnFinish", QStringLiteral("完成(&F)"));
    BtnCancel = smallFormButton(this, "BtnCancel", QStringLiteral("取消(&C)"));
    for (QPushButton* b : {BtnPrev, BtnNext, BtnFinish, BtnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(BtnNext, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnNextClick(); }); });
    connect(BtnPrev, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { BtnPrevClick(); }); });
    connect(BtnFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A change of source toggles both buttons, so RBFileClick runs twice; that does no harm, as it
    // works from the state of RBFile alone.
    for (QRadioButton* r : {RBFile, RBInput})
        connect(r, &QRadioButton::toggled, this, [this] { core::Guarded(this, [&] { RBFileClick(); }); });
    connect(BtnPaste, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { MMData->paste(); }); });
    // Nothing signals the starting state, so the page, the navigation buttons and the source
    // fields are brought into line by hand.
    PCSteps->setCurrentIndex(0);
    updateButtons();
    RBFileClick();
}

// Each showing starts again at step one. What was entered on the pages is not cleared, so a form
// shown again still has it.
void TfrmKovraImport::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    PCSteps->setCurrentIndex(0);
    updateButtons();
    RBFileClick();
}

int TfrmKovraImport::PageIndex() const { return PCSteps->currentIndex(); }

// Must follow every change of page, as it is not connected to the stack. With three pages, index 0
// allows only Next, index 1 both, and index 2 only Previous.
void TfrmKovraImport::updateButtons() {
    BtnPrev->setEnabled(PCSteps->currentIndex() > 0);
    BtnNext->setEnabled(PCSteps->currentIndex() < PCSteps->count() - 1);
}

void TfrmKovraImport::BtnNextClick() {
    // The bound is tested here as well as in updateButtons, so a direct call on the last page
    // stays there.
    if (PCSteps->currentIndex() < PCSteps->count() - 1)
        PCSteps->setCurrentIndex(PCSteps->currentIndex() + 1);
    updateButtons();
}

void TfrmKovraImport::BtnPrevClick() {
    // Likewise stops at the first page, so the index never drops to -1.
    if (PCSteps->currentIndex() > 0)
        PCSteps->setCurrentIndex(PCSteps->currentIndex() - 1);
    updateButtons();
}

// Enables the fields of the chosen source and disables those of the other. Disabled fields keep
// their contents, so switching back and forth loses nothing.
void TfrmKovraImport::RBFileClick() {
    const bool file = RBFile->isChecked();
    EdFileName->setEnabled(file);
    SBFileName->setEnabled(file);
    MMData->setEnabled(!file);
    BtnPaste->setEnabled(!file);
}

}  // namespace kovra
