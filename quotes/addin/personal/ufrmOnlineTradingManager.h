#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The online-trading manager (command 23003) and its add/edit dialog. Modal,
// created and freed by the caller; closing the manager writes the user's
// providers list. Main thread only.
namespace quotes::addin::personal {

class TZrOnlineTradingProviders;

class TfrmAddTradingProvider : public QDialog {
public:
    explicit TfrmAddTradingProvider(QWidget* AOwner = nullptr);

    // After OK: the name and program given; after "放弃": both empty.
    std::string FProviderName;
    std::string FExeFileName;

    void SetValues(const std::string& AName, const std::string& AExeFile);
    void btnOKClick();
    void btnCancelClick();
    void btnBrowseClick();

    QLineEdit* edtProviderName;
    QLineEdit* edtFileName;

private:
    platform::ThreadAffinity FThread;
};

class TfrmOnlineTradingManager : public QDialog {
public:
    // Shows the add/edit dialog with the caption and start values; true on
    // OK with the values given back. Tests replace it.
    using TEditProvider =
        std::function<bool(QWidget* AOwner, const std::string& ACaption, std::string& AName, std::string& AExeFile)>;

    TfrmOnlineTradingManager(QWidget* AOwner, IZrContext* AContext);
    ~TfrmOnlineTradingManager() override;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnTradeClick();
    void btnReturnClick();

    // Writes the user's list whichever way the dialog closes.
    void done(int r) override;

    TZrOnlineTradingProviders& Providers() { return *FProviders; }
    TEditProvider EditProvider;
    // Starts a program; the default spawns it in its own folder.
    std::function<bool(const std::string& AProgram, std::string& AError)> StartProgram;

    QListWidget* cklistProviders;

private:
    void FillList();
    void ItemChanged(QListWidgetItem* AItem);
    // The first checked line, made the only default; -1 when none.
    int CheckedProvider();

    std::unique_ptr<TZrOnlineTradingProviders> FProviders;
    bool FFilling = false;
};

}  // namespace quotes::addin::personal
