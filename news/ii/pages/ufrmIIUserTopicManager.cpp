#include "news/ii/pages/ufrmIIUserTopicManager.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/ZrQtBoundary.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"
#include "news/ui/uZrFinaUiHooks.h"

namespace news::ii {

namespace {

// A node holds a topic of the tree or a user topic.
constexpr int kTopicRole = Qt::UserRole;
constexpr int kIsUserRole = Qt::UserRole + 1;

QString IIManagerText(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

TZrIIUserTopic* UserTopicOf(const QTreeWidgetItem* AItem) {
    return AItem && AItem->data(0, kIsUserRole).toBool()
               ? static_cast<TZrIIUserTopic*>(AItem->data(0, kTopicRole).value<void*>())
               : nullptr;
}

const TZrIITopic* SystemTopicOf(const QTreeWidgetItem* AItem) {
    return AItem && !AItem->data(0, kIsUserRole).toBool()
               ? static_cast<const TZrIITopic*>(AItem->data(0, kTopicRole).value<void*>())
               : nullptr;
}

}  // namespace

TfrmUserTopicManager::TfrmUserTopicManager(QWidget* AParent, TZrIIUserConfig& AConfig, const TZrIITopicManager* ATree)
    : QDialog(AParent), FConfig(AConfig), FTree(ATree) {
    setObjectName("frmUserTopicManager");
    setWindowTitle("管理已有主题");
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    tvMain = new QTreeWidget(this);
    tvMain->setObjectName("tvMain");
    tvMain->setHeaderHidden(true);
    tvMain->setRootIsDecorated(false);
    body->addWidget(tvMain, 1);
    auto* side = new QVBoxLayout;
    btnEdit = new QPushButton("修改", this);
    btnEdit->setEnabled(false);
    auto* btnDelete = new QPushButton("删除", this);
    auto* btnMoveUp = new QPushButton("上移", this);
    auto* btnMoveDown = new QPushButton("下移", this);
    for (QPushButton* b : {btnEdit, btnDelete, btnMoveUp, btnMoveDown})
        side->addWidget(b);
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);
    auto* bottom = new QHBoxLayout;
    auto* btnDefault = new QPushButton("恢复默认", this);
    bottom->addWidget(btnDefault);
    bottom->addStretch(1);
    auto* btnSave = new QPushButton("保存", this);
    btnSave->setDefault(true);
    auto* btnCancel = new QPushButton("取消", this);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    const auto guarded = [this](QPushButton* AButton, const std::function<void()>& ARun) {
        connect(AButton, &QPushButton::clicked, this, [this, ARun] { core::Guarded(this, ARun); });
    };
    guarded(btnEdit, [this] { btnEditClick(); });
    guarded(btnDelete, [this] { btnDeleteClick(); });
    guarded(btnMoveUp, [this] { btnMoveClick(-1); });
    guarded(btnMoveDown, [this] { btnMoveClick(1); });
    guarded(btnDefault, [this] { btnDefaultClick(); });
    guarded(btnSave, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tvMain, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const TZrIIUserTopic* user = UserTopicOf(item);
        btnEdit->setEnabled(user && user->TopicType == ttCustom);
    });
}

void TfrmUserTopicManager::AddSystemNode(const TZrIITopic* ATopic) {
    auto* node = new QTreeWidgetItem(tvMain);
    node->setText(0, IIManagerText(ATopic->Name));
    node->setData(0, kTopicRole, QVariant::fromValue(static_cast<void*>(const_cast<TZrIITopic*>(ATopic))));
    node->setData(0, kIsUserRole, false);
}

void TfrmUserTopicManager::AddUserNode(TZrIIUserTopic* ATopic) {
    auto* node = new QTreeWidgetItem(tvMain);
    node->setText(0, IIManagerText(ATopic->Caption()));
    node->setData(0, kTopicRole, QVariant::fromValue(static_cast<void*>(ATopic)));
    node->setData(0, kIsUserRole, true);
}

void TfrmUserTopicManager::LoadFromTopic(const TZrIITopic* ATopic) {
    FThread.check();
    tvMain->clear();
    FIsChanged = false;
    if (!ATopic)
        return;
    FTopic = ATopic;
    FUserTopicList = nullptr;
    if (const TZrIITopic* first = ATopic->TopicAt(0))
        for (int i = 0; i < first->Count(); ++i)
            AddSystemNode(first->TopicAt(i));
}

void TfrmUserTopicManager::LoadFromUserTopicList(TZrIIUserTopicList* AList) {
    FThread.check();
    if (!AList)
        return;
    tvMain->clear();
    FIsChanged = false;
    FUserTopicList = AList;
    FTopic = nullptr;
    for (const auto& t : AList->Items)
        AddUserNode(t.get());
}

void TfrmUserTopicManager::btnEditClick() {
    QTreeWidgetItem* node = tvMain->currentItem();
    TZrIIUserTopic* topic = UserTopicOf(node);
    if (!topic || topic->TopicType != ttCustom)
        return;
    const std::optional<std::string> name =
        news::ui::FinaInputBox(this, "修改主题名称", "请输入新的名称:", node->text(0).toStdString());
    if (!name || *name == node->text(0).toStdString())
        return;
    node->setText(0, IIManagerText(*name));
    topic->Name = *name;
    FIsChanged = true;
}

void TfrmUserTopicManager::btnDeleteClick() {
    FThread.check();
    QTreeWidgetItem* node = tvMain->currentItem();
    if (!node || tvMain->topLevelItemCount() <= 1)
        return;
    if (!news::ui::FinaQuestion(this, "您确认要删除栏目【" + node->text(0).toStdString() + "】么？", "删除栏目"))
        return;
    FIsChanged = true;
    const int index = tvMain->indexOfTopLevelItem(node);
    if (QTreeWidgetItem* next = tvMain->topLevelItem(index + 1))
        tvMain->setCurrentItem(next);
    delete node;
}

void TfrmUserTopicManager::btnMoveClick(int AStep) {
    QTreeWidgetItem* node = tvMain->currentItem();
    if (!node)
        return;
    const int from = tvMain->indexOfTopLevelItem(node), to = from + AStep;
    if (to < 0 || to >= tvMain->topLevelItemCount())
        return;
    tvMain->insertTopLevelItem(to, tvMain->takeTopLevelItem(from));
    tvMain->setCurrentItem(node);
    FIsChanged = true;
}

void TfrmUserTopicManager::btnDefaultClick() {
    if (FTopic) {
        LoadFromTopic(FTopic);
        return;
    }
    if (!FUserTopicList || !news::ui::FinaQuestion(this, "您确认要恢复到系统默认栏目顺序么？", "恢复默认栏目顺序"))
        return;
    const TZrIITopic* root = FTree ? FTree->FindTopicByType(FUserTopicList->SubjectName) : nullptr;
    if (!root)
        return;
    tvMain->clear();
    if (const TZrIITopic* first = root->TopicAt(0))
        for (int i = 0; i < first->Count(); ++i)
            AddSystemNode(first->TopicAt(i));
    for (const auto& t : FUserTopicList->Items)
        if (t->TopicType == ttCustom)
            AddUserNode(t.get());
    FIsChanged = true;
}

void TfrmUserTopicManager::btnSaveClick() {
    FThread.check();
    if (FIsChanged) {
        TZrIIUserTopicList* target = FTopic ? FConfig.UserTopicMgr.CreateUserTopicList(FTopic->TType) : FUserTopicList;
        if (target) {
            // The nodes in their order: tree topics as new system topics,
            // user topics themselves; what no node keeps is freed.
            std::vector<std::unique_ptr<TZrIIUserTopic>> spare = std::move(target->Items);
            target->Items.clear();
            for (int i = 0; i < tvMain->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* node = tvMain->topLevelItem(i);
                if (const TZrIITopic* topic = SystemTopicOf(node)) {
                    target->CreateSystemTopic(*topic);
                } else if (TZrIIUserTopic* user = UserTopicOf(node)) {
                    const auto it =
                        std::find_if(spare.begin(), spare.end(), [user](const auto& s) { return s.get() == user; });
                    if (it != spare.end()) {
                        target->Items.push_back(std::move(*it));
                        spare.erase(it);
                    }
                }
            }
            try {
                FConfig.SaveConfig();
            } catch (const std::exception& e) {
                news::ui::FinaMessage(this, std::string("栏目未能保存：") + e.what(), "管理已有主题",
                                      news::ui::TZrBoxKind::Error);
            }
        }
    }
    accept();
}

}  // namespace news::ii
