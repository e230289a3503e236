#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "export/datacube/ExportE2Config.h"
#include "export/datacube/VantorE2Types.h"
#include "export/datacube/uZrE2ExportFile.h"
#include "export/datacube/uZrVantorE2Download.h"
#include "export/datacube/uZrVantorRequestLimitData.h"
#include "export/writers/ExportHost.h"
#include "platform/thread/ThreadAffinity.h"

class IZrSecurity;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace datacube::ui {

// What the frame asks of the user; tests answer instead of the dialogs.
struct TE2PageDialogs {
    // A file name to save under (empty optional: cancelled).
    std::function<std::optional<std::string>(const std::string& ADir, const std::string& AFilter,
                                             const std::string& ASuffix)>
        SaveFile;
    // A folder (empty optional: cancelled).
    std::function<std::optional<std::string>(const std::string& ADir)> Folder;
    std::function<void(const std::string& AText)> Message;
    // A yes/no confirmation.
    std::function<bool(const std::string& AText)> Confirm;
    // The overwrite question, with "all" for a file per security.
    std::function<TE2Answer(const std::string& AText, bool AWithAll)> Ask;
    // Opens the finished file or the folder it went into.
    std::function<void(const std::filesystem::path& APath)> Open;
};

// The quotation-sequence export form: securities of one class, dates,
// period, adjustment, indicators, date and null formats, file type and
// layout; the size check, the downloads and the file run in turn, then
// the result opens. Main thread only.
class TfrmVantorE2Frame : public QWidget {
public:
    explicit TfrmVantorE2Frame(QWidget* AParent = nullptr);
    ~TfrmVantorE2Frame() override;

    // 0 stocks, 1 funds, 3 indexes.
    int E2SecType() const { return FE2SecType; }
    void SetE2SecType(int AValue) { FE2SecType = AValue; }
    void InitData();
    // False when the user keeps the form open.
    bool FormCloseQuery();
    void ProcessInputSecurityID();
    // The key typed into the code edit: smart input with it.
    void CodeEditKeyDown(QKeyEvent& AKey);

    TE2PageDialogs Dialogs;
    // Smart input below the code edit; the page sets it.
    std::function<ZrPtr<IZrSecurity>(QKeyEvent&)> PickSecurity;
    // Where a reload of the pool comes from; the add-in's when unset.
    std::function<ZrPtr<IZrCommPool>()> Pool;
    // The user id the settings belong to; the context's when unset.
    std::function<std::string()> UserId;

    // The controls, by their names.
    QComboBox* cbSelectType;
    QPushButton* btnHelpDoc;
    QTreeWidget* tvRange;
    QListWidget* lbWaitSelect;
    QListWidget* lbSelected;
    QLineEdit* edCode;
    QLabel* lblWaitSelect;
    QLabel* lblSelected;
    QPushButton* btSelect;
    QPushButton* btSelectALl;
    QPushButton* btUnSelect;
    QPushButton* btUnSelectAll;
    QRadioButton* rbtFirstOfferTime;
    QRadioButton* rbtBeginTime;
    QDateEdit* dtpBeginTime;
    QRadioButton* RzRadioButton9;
    QRadioButton* RzRadioButton10;
    QDateEdit* dtpEndTime;
    QComboBox* cbPeriod;
    QGroupBox* cgFuncs1;
    QGroupBox* cgFuncs2;
    QLabel* lblQuanType;
    QLabel* lblQuanTime;
    QComboBox* cbQuanType;
    QRadioButton* rbQuanOfferTime;
    QRadioButton* rbQuanTimeNow;
    QRadioButton* RzRadioButton1;
    QRadioButton* RzRadioButton2;
    QRadioButton* rbtNull1;
    QRadioButton* RzRadioButton3;
    QRadioButton* RzRadioButton4;
    QRadioButton* RzRadioButton5;
    QRadioButton* RzRadioButton6;
    QRadioButton* RzRadioButton8;
    QRadioButton* RzRadioButton7;
    QComboBox* cbOutlook;
    QLabel* imgExportType;
    QPushButton* btnExport;
    QPushButton* btnAbort;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;
    QLabel* lblProgress;

    // The check boxes of the two groups, in the order shown.
    std::vector<QCheckBox*> Funcs1() const { return FFuncs1; }
    std::vector<QCheckBox*> Funcs2() const { return FFuncs2; }
    const TConfig& E2Config() const { return FE2Config; }
    TVantorE2Types E2Funcs() const { return FE2Funcs; }
    const std::filesystem::path& FileName() const { return FFileName; }
    const std::filesystem::path& DirectoryName() const { return FDirectoryName; }
    const std::vector<std::string>& ComandList() const { return FComandList; }
    TZrVantorRequestLimitData& LimitCheck() { return FRequestLimitData; }
    TZrVantorE2Download& Download() { return FVantorE2Download; }
    TZrE2BaseExportFile* ExportFile() { return FE2ExportFile.get(); }
    bool Busy() const { return FBusy; }
    // The settings file of the user.
    std::filesystem::path SettingsFile() const;

    void btnExportClick();
    void btnAbortClick();
    void btnHelpDocClick();
    void cbSelectTypeChange();
    void cbOutlookChange();
    void btSelectClick(bool AAll);
    void btUnSelectClick(bool AAll);

private:
    void BuildControls();
    void FillFuncBoxes(std::string_view AClass);
    void FillRangeTree(std::string_view AClass);
    void tvRangeChange();
    void UpdateListCounts();
    bool CheckCodeLimit(int ACount);
    void AddSelected(const QString& AItem);
    void SetDefaultSettings();
    void ApplyFormSettings(const TE2FormSettings& ASettings);
    TE2FormSettings CurrentFormSettings() const;
    void UpdateFileTypeChoice();
    void ShowLayoutPicture();
    void UpdateQuanControls();
    std::string ClassText() const;
    bool CheckBeforeExport();
    void CollectConfig();
    void BuildFuncSet();
    TE2RequestParams RequestParams() const;
    std::vector<std::string> SelectedCodes() const;
    void StartExport();
    bool ChooseTarget();
    void StartLimitCheck();
    void BuildQuotationCommands();
    void StartDownload(const std::string& ACommand);
    void DownloadFinished();
    void ExportToFile();
    void ContinueExport();
    void ExportFinished();
    void OpenExportResult();
    void ShowProgress(const void* ASender, int APercent, const std::string& AHint);
    void CloseProgress();
    void SetIdle(bool AEnabled);
    void SetControlsEnabled(bool AEnabled);
    void StopAll();
    void Message(const std::string& AText);
    // The path a file dialog of the frame's was given, run watched; none
    // when cancelled or when the frame went during it.
    std::optional<std::string> ChosenPath(QFileDialog* ADialog);
    std::string RequestURL() const;

    // The workers' and the export file's message boxes go to Dialogs.
    class TDialogsHost : public exportwriters::IExportHost {
    public:
        explicit TDialogsHost(TfrmVantorE2Frame& AFrame) : FFrame(AFrame) {}
        exportwriters::TMsgResult MessageBox(const std::string& AText, const std::string& ACaption,
                                             exportwriters::TMsgIcon AIcon,
                                             exportwriters::TMsgButtons AButtons) override;
        void OpenDocument(const std::filesystem::path& AFile) override;

    private:
        TfrmVantorE2Frame& FFrame;
    };

    int FE2SecType = kSecTypeStocks;
    TDialogsHost FHost{*this};
    TConfig FE2Config;
    TVantorE2Types FE2Funcs = 0;
    std::filesystem::path FFileName;
    std::filesystem::path FDirectoryName;
    std::vector<std::unique_ptr<TE2DataContext>> E2List;
    std::vector<std::string> FComandList;
    bool FStop = false;
    bool FBusy = false;
    int FFuncHeight = 0;
    std::vector<QCheckBox*> FFuncs1;
    std::vector<QCheckBox*> FFuncs2;
    TZrVantorRequestLimitData FRequestLimitData;
    TZrVantorE2Download FVantorE2Download;
    std::shared_ptr<TZrE2BaseExportFile> FE2ExportFile;
    platform::ThreadAffinity FThread;
};

// The layout legend's picture of a layout 1 to 4, drawn here.
QPixmap E2LayoutPicture(int ALayout);

}  // namespace datacube::ui
