#pragma once

// The favourites of the information page: the add-to-favourites dialog
// (folders made, deleted, renamed and ordered on the way) and the sheet of
// one folder's items. Main thread only.

#include <QDialog>

#include "news/ii/pages/ufrmIIBaseSheet.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace news::ii {

class TZrIIFavorite;
class TZrIIFavoriteMgr;

class TfrmIIFavorite : public QDialog {
public:
    TfrmIIFavorite(QWidget* AParent, TZrIIFavoriteMgr& AManager);
    // The item to add (copied); its title into the edit.
    void SetNews(const TZrIINewsInfo& ANews);

    void tbAddClick();
    void tbDeleteClick();
    void tbMoveClick(int AStep);
    void tbRenameDone(QTreeWidgetItem* AItem);
    void btnOKClick();
    void ApplyFolderOrder();

    QLineEdit* edtName;
    QTreeWidget* tvMain;

private:
    TZrIIFavorite* FolderOf(QTreeWidgetItem* AItem) const;
    QTreeWidgetItem* AddNode(TZrIIFavorite* AFolder);

    TZrIIFavoriteMgr& FManager;
    TZrIINewsInfo FNews;
};

// The dialog for the grid's current item, when it has one; true when added.
bool ShowAddFavoriteDialog(QWidget* AOwner, TZrIIFavoriteMgr* AManager, const TZrIINewsInfo* AItem);

class TfrmIIFavoriteSheet : public TfrmIIBaseSheet {
public:
    explicit TfrmIIFavoriteSheet(TZrIIPagesEnv& AEnv);
    ~TfrmIIFavoriteSheet() override;

    void Init(TZrIIFavorite* AFavorite);
    void InitFavoriteList();
    void ApplySubject(const TZrIISubjectInfo& ASubject) override;
    void actDelFavorite();
    void actClearFavorite();
    void actRefresh();
    void actFloatingExecute() override;
    // The shown folder; null once it was deleted.
    TZrIIFavorite* Favorite() const;
    int FolderButtonCount() const;

private:
    void Bind();

    // The folder by identity: the add-to-favourites dialog may delete it.
    std::uint64_t FFolder = 0;
    int FListener = 0;
    class QLabel* lblCaption;
};

}  // namespace news::ii
