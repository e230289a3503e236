#pragma once

// "管理已有主题": the dialog in which a user renames, deletes, orders and
// restores the topic buttons of a news sheet; saving turns the list into the
// user's own topic list of the subject. Main thread only.

#include <QDialog>

#include "platform/thread/ThreadAffinity.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace news::ii {

class TZrIITopic;
class TZrIITopicManager;
class TZrIIUserConfig;
class TZrIIUserTopic;
class TZrIIUserTopicList;

class TfrmUserTopicManager : public QDialog {
public:
    TfrmUserTopicManager(QWidget* AParent, TZrIIUserConfig& AConfig, const TZrIITopicManager* ATree);

    void LoadFromTopic(const TZrIITopic* ATopic);
    void LoadFromUserTopicList(TZrIIUserTopicList* AList);

    void btnEditClick();
    void btnDeleteClick();
    void btnMoveClick(int AStep);
    void btnDefaultClick();
    void btnSaveClick();
    bool IsChanged() const { return FIsChanged; }

    QTreeWidget* tvMain;
    QPushButton* btnEdit;

private:
    void AddSystemNode(const TZrIITopic* ATopic);
    void AddUserNode(TZrIIUserTopic* ATopic);

    TZrIIUserConfig& FConfig;
    const TZrIITopicManager* FTree;
    bool FIsChanged = false;
    const TZrIITopic* FTopic = nullptr;
    TZrIIUserTopicList* FUserTopicList = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ii
