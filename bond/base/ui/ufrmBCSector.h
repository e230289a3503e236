#pragma once

// TfrmBCSector ("选择债券"): a modal dialog in which the user collects bonds
// from the bond sectors of the system sector tree, from a sector's member
// list, or by typing a code through the smart input. The caller reads the
// chosen entries ("code[name]") after it closed with OK. Main thread only.

#include <QDialog>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "platform/thread/ThreadAffinity.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace bond::base::ui {

class TfrmBCSector : public QDialog {
public:
    explicit TfrmBCSector(IZrContext* AContext, QWidget* AParent = nullptr);
    ~TfrmBCSector() override;

    // Several entries may be chosen (else a new one replaces the last).
    bool SelectMult = false;

    void TreeViewSecChange(QTreeWidgetItem* ANode);
    void BtRightClick();
    void BtLeftClick();
    // A key typed into the code edit: the smart input for it just above the
    // edit, the chosen code into the edit, then the code is added.
    void edCodeKeyDown(const QKeyEvent& AKey);
    // Adds the edit's code when the cache knows it as a bond.
    void AddEditCode();

    // The chosen entries' texts, and their codes where they have one.
    std::vector<std::string> SelectedEntries() const;
    std::vector<std::string> SelectedCodes() const;

    QTreeWidget* TreeViewSec;
    QListWidget* LBSec;
    QListWidget* LBSelected;
    QLineEdit* edCode;
    QLabel* Label5;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void UpdateCount();

    ZrPtr<IZrContext> FContext;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui
