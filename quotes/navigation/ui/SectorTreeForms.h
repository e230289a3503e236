#pragma once

// The Qt windows of sector navigation: the tree form a TGPSectorTree hosts
// ("板块树") and the sector choice dialog ("选择板块"). Both mirror their
// Qt-free models: the model decides, the window shows its nodes and turns
// clicks and keys into the model's calls. Main thread only.

#include "platform/thread/ThreadAffinity.h"
#include "quotes/navigation/SectorTree.h"
#include "widgets/framewin/GPForm.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QLabel;
class QPushButton;

namespace quotes::navigation {

class TFormSectorTree : public widgets::TGPForm {
public:
    TFormSectorTree(widgets::TGraphicsFrame& frame, widgets::TGraphicsObject& obj);

    void OnFirstShow() override;
    void OnChangeVisible() override;
    void OnUserConfigChange(std::uint32_t dwType) override;

    // The node behind a tree item (null for none).
    TSectorTreeNode* NodeOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const std::string& text) const;
    void treeSectorsDblClick();
    void treeSectorsKeyDown(int key);

    TSectorTreeFormModel Model;
    QTreeWidget* treeSectors;
    QLabel* lblTip;
    QPushButton* rzbitbtnClose;

private:
    void Mirror();
    platform::ThreadAffinity FThread;
};

class TfrmSectorSelect : public QDialog {
public:
    TfrmSectorSelect(widgets::TGraphicsFrame* frame, QWidget* parent = nullptr);

    void FormShow();
    void treeSectorsChange();
    std::string GetSectorName() const { return Model.GetSectorName(); }
    QTreeWidgetItem* ItemOf(const std::string& text) const;

    TSectorSelectModel Model;
    QTreeWidget* treeSectors;
    QListWidget* lsbMembers;
    QLabel* lblCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void Mirror();
    widgets::TGraphicsFrame* m_frame;
};

}  // namespace quotes::navigation
