#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "kovra/core/ZrKovraCommon.h"
#include "platform/thread/ThreadAffinity.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The export dialogs of the data grid: format, content, title elements,
// graph size and file of an export of the grid and its chart (the export
// runs once the data service has accepted the export of the grid's
// series), and the chart alone to a document or the clipboard. Modal, made
// for one use. Main thread only.
namespace kovra {

class IKovraMainFrame;
class TZrKovraGridModel;

class TfrmKovraExportDlg : public QDialog {
public:
    TfrmKovraExportDlg(TZrKovraGridModel& AGrid, IKovraMainFrame& AFrame, QWidget* AParent = nullptr);

    // The controls, for the program's readers.
    QComboBox* Format() const { return CBFormat; }
    QCheckBox* TableBox() const { return chkTable; }
    QCheckBox* GraphBox() const { return chkGraph; }
    QRadioButton* TableButton() const { return rbTable; }
    QRadioButton* GraphButton() const { return rbGraph; }
    QSpinBox* GraphWidth() const { return SEWidth; }
    QSpinBox* GraphHeight() const { return SEHeight; }
    QLineEdit* FileName() const { return EdFileName; }
    QToolButton* FileButton() const { return SBFileName; }
    QCheckBox* AllElements() const { return CBAllElements; }
    QCheckBox* ForDefault() const { return CBForDefault; }
    QGroupBox* TitleElements() const { return GBTitleElements; }
    QPushButton* OKButton() const { return BtnOK; }
    bool IsValidating() const { return FIsValidating; }
    TKovraExportContent ExportContent() const { return FExportContent; }

    // Asks for the file to write (a save dialog by default): the filter,
    // the current name; empty: none chosen.
    std::function<std::string(const std::string& AFilter, const std::string& ACurrent)> ChooseFile;

    void CBFormatClick();
    void CBAllElementsClick();
    void chkTableClick();
    void SBFileNameClick();
    void BtnOKClick();

    // The form is made ready (captions, fonts, the settings' controls)
    // before it is first laid out: shown at its final size, its buttons stay
    // where they first appear.
    void setVisible(bool AVisible) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void reject() override;

private:
    void FormShow();
    TKovraExportFormat chosenFormat() const;
    TKovraExportContent contentChosen() const;
    void setContentControls(TKovraExportContent AContent);
    void contentRule();
    void titleRule();
    void correctExtension();
    std::string correctedName() const;
    bool checkFile(const std::string& AName);
    bool checkExcelLimits();
    bool checkWordLimits();
    void saveSettings();
    void DoExport(int AAnswerCode);

    TZrKovraGridModel& FGrid;
    IKovraMainFrame& FFrame;
    bool FIsValidating = false;
    bool FIsExporting = false;
    TKovraExportContent FExportContent = TKovraExportContent::ecTable;

    QComboBox* CBFormat = nullptr;
    QLabel* lblExportFormat = nullptr;
    QGroupBox* RGContent = nullptr;
    QCheckBox* chkTable = nullptr;
    QCheckBox* chkGraph = nullptr;
    QRadioButton* rbTable = nullptr;
    QRadioButton* rbGraph = nullptr;
    QGroupBox* GBGS = nullptr;
    QLabel* lblWidth = nullptr;
    QSpinBox* SEWidth = nullptr;
    QLabel* lblHeight = nullptr;
    QSpinBox* SEHeight = nullptr;
    QGroupBox* GBFileName = nullptr;
    QLineEdit* EdFileName = nullptr;
    QToolButton* SBFileName = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GBTitleElements = nullptr;
    QCheckBox* CBCountry = nullptr;
    QCheckBox* CBDescription = nullptr;
    QCheckBox* CBTableName = nullptr;
    QCheckBox* CBFrequency = nullptr;
    QCheckBox* CBUnits = nullptr;
    QCheckBox* CBIdentifier = nullptr;
    QCheckBox* CBSample = nullptr;
    QCheckBox* CBUpdateDate = nullptr;
    QCheckBox* CBSource = nullptr;
    QCheckBox* CBAllElements = nullptr;
    QCheckBox* CBFunc = nullptr;
    QCheckBox* CBForDefault = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    platform::ThreadAffinity FThread;
};

// The chart alone: to a document that only opens (nothing is saved) or to
// the clipboard.
class TfrmKovraGraphExpDlg : public QDialog {
public:
    explicit TfrmKovraGraphExpDlg(IKovraMainFrame& AFrame, QWidget* AParent = nullptr);

    QRadioButton* WordButton() const { return FWord; }
    QRadioButton* ClipboardButton() const { return FClipboard; }
    void BtnOKClick();
    // Its captions set before it is first laid out, as the export dialog's.
    void setVisible(bool AVisible) override;

private:
    IKovraMainFrame& FMainFrame;
    QGroupBox* RGFormat = nullptr;
    QRadioButton* FWord = nullptr;
    QRadioButton* FClipboard = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
