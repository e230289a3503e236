#pragma once

// The favourites dialogs: the new-folder dialog and the manage dialog
// (rename, delete, add folders in the favourites tree). Both change the tree
// in memory; the caller saves the store after an OK. Main thread only.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportcentre::layout {
class TZrURCFavItem;
class TZrURCFavManager;
class TURCFormInfo;
}  // namespace reportcentre::layout

namespace reportcentre::ui {

class TfrmURCNewDir : public QDialog {
public:
    explicit TfrmURCNewDir(QWidget* AParent = nullptr);

    void FormShow();
    void Edit1Change();
    void btnNewClick();

    std::string DirName;
    QLineEdit* Edit1;
    QPushButton* btnNew;
    QPushButton* btnCancel;

private:
    platform::ThreadAffinity FThread;
};

// Files the report on show under a folder of the user's choice.
class TfrmURCSaveUserReport : public QDialog {
public:
    TfrmURCSaveUserReport(layout::TZrURCFavManager& AFavourite, const layout::TURCFormInfo* AFormInfo,
                          std::string ACatalog, QWidget* AParent = nullptr);

    void FormShow();
    void UpdateUILanguage();
    void FillReportPosition();
    void btnAddClick();
    void btnNewDirClick();
    // The folder an entry of cbPosition stands for.
    layout::TZrURCFavItem* FolderOf(int AIndex) const;

    // Asks for a new folder's name (the new-folder dialog by default);
    // nothing when the user cancels.
    std::function<std::optional<std::string>()> AskFolderName;

    std::string Catalog;
    QComboBox* cbPosition;
    QLineEdit* edtName;
    QPushButton* btnNewDir;
    QPushButton* btnExit;
    QPushButton* btnAdd;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* Label1;

private:
    void FillChildItem(layout::TZrURCFavItem& AItem, int AIndent);
    void AddPositionEntry(const std::string& ACaption, layout::TZrURCFavItem* AFolder, int AIndent, int AAt = -1);

    layout::TZrURCFavManager& FFavourite;
    const layout::TURCFormInfo* FFormInfo;
    platform::ThreadAffinity FThread;
};

class TfrmManagerFavourite : public QDialog {
public:
    TfrmManagerFavourite(layout::TZrURCFavManager& AManager, QWidget* AParent = nullptr);

    void FormShow();
    void btnNewDirClick();
    void btnReNameClick();
    void tvFavEdited(QTreeWidgetItem* ANode);
    void btnDelClick();
    // The favourites item a node stands for.
    static layout::TZrURCFavItem* ItemOf(const QTreeWidgetItem* ANode);

    QTreeWidget* tvFav;
    QPushButton* btnNewDir;
    QPushButton* btnReName;
    QPushButton* btnDel;
    QPushButton* btnQuit;

private:
    layout::TZrURCFavManager& FFavManager;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
