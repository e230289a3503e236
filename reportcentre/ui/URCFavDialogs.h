#pragma once

// The favourites dialogs: the new-folder dialog and the manage dialog
// (rename, delete, add folders in the favourites tree). Both change the tree
// in memory; the caller saves the store after an OK. GUI thread only.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportcentre::layout {
class TZrURCFavItem;
class TZrURCFavManager;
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
};

}  // namespace reportcentre::ui
