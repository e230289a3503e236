#pragma once

// TfrmLayoutDesigner: edits the user's layout (init.dat): the master pages
// on each monitor, the start-up command of each, and which master page is
// the main form that the bound forms follow. Changes take effect at the
// next start. Modal; main thread only.

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class IZrMasterPage;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TZrLayoutInfo;
class TZrMPInfoItem;

class TfrmLayoutDesigner : public QDialog {
public:
    // Reads the user's layout for AMonitorCount monitors.
    TfrmLayoutDesigner(QWidget* AOwner, IZrMasterPage* AMasterPage, const std::string& AUserId, int AMonitorCount);
    ~TfrmLayoutDesigner() override;

    TZrLayoutInfo* Layout() const { return FLayout.get(); }
    TZrMPInfoItem* MainItem() const { return FMainItem; }

    // The message boxes: an error (OK only) or a Yes/No question; answers
    // QMessageBox::Yes or No. Tests put their own answer in place.
    std::function<int(const QString& AText, const QString& ACaption, bool AYesNo)> MessageBox;

    QTabWidget* PageControl1 = nullptr;
    QTreeWidget* tvMPInfo = nullptr;
    QLineEdit* edtCommand = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
    QListWidget* lbAll = nullptr;
    QListWidget* lbBinds = nullptr;
    QLabel* lblMain = nullptr;
    QPushButton* btnSetMain = nullptr;
    QPushButton* btnBind = nullptr;
    QPushButton* btnUnbind = nullptr;
    QPlainTextEdit* mmNote = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void btnAddClick();
    void btnDelClick();
    // False (the designer stays open) when the layout could not be written.
    bool btnSaveClick();
    void btnSetMainClick();
    void btnBindClick();
    void btnUnbindClick();
    // A key pressed in the command edit: opens the smart input with it.
    void edtCommandKeyDown(char32_t AChar);
    void StoreBindInfo();
    std::string MPItemText(const TZrMPInfoItem* AItem) const;

protected:
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void FillMonitorTree();
    void FillFormLists();
    // 0 appends the item to lbAll, 1 renames it everywhere, 2 removes it.
    void UpdateFormLists(TZrMPInfoItem* AItem, int AMode);
    void SetMainItem(TZrMPInfoItem* AItem);
    QListWidgetItem* NewListItem(TZrMPInfoItem* AItem) const;

    std::string FUserId;
    std::unique_ptr<TZrLayoutInfo> FLayout;
    ZrPtr<IZrMasterPage> FMasterPage;
    TZrMPInfoItem* FMainItem = nullptr;
    platform::ThreadAffinity FThread;
};
