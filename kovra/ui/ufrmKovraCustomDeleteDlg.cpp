/*
 * Asks the user to confirm removing the selected indicators and folders, then removes them one at
 * a time on a worker thread. Showing the dialog reduces the host's selection to FDeleteList, and
 * OK copies those nodes on the main thread and starts the worker. The worker calls DeleteNode on
 * each copy and posts closures back to the dialog, which alone touch widgets, the tree and
 * FDeleteList. FIsDeleting belongs to the main thread, while the shared atomic FIsCancel carries
 * the stop request to the worker. The host and DeleteNode have to be set before OK is pressed.
 */
#include "kovra/ui/ufrmKovraCustomDeleteDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>

#include "core/ui/GuardedPost.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/IKovraCustomTreeHost.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

QString customDeleteText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

// What the worker needs of a node: a copy, as the tree may change meanwhile.
struct TKovraDeleteItem {
    std::unique_ptr<TZrKovraCustomIndicate> Copy;
    // Identifies the node in the live tree; the worker only passes this pointer on to the posted
    // closures and reads everything else from Copy.
    TZrKovraCustomIndicate* Node;
};

}  // namespace

TfrmKovraCustomDeleteDlg::TfrmKovraCustomDeleteDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraCustomDeleteDlg"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    GroupBox1 = new QGroupBox(this);
    auto* group = new QVBoxLayout(GroupBox1);
    lblState = new QLabel(GroupBox1);
    lblState->setObjectName(QStringLiteral("lblState"));
    auto* bar = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    lblPercent = new QLabel(QStringLiteral("0%"), GroupBox1);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    bar->addWidget(ProgressBar1, 1);
    bar->addWidget(lblPercent);
    group->addWidget(lblState);
    group->addLayout(bar);
    layout->addWidget(GroupBox1);
    layout->addLayout(KovraOkCancelRow(this, "btnOK", btnOK, btnCancel, "btnCancel"));
    // Without auto-default, Cancel does not become the default button when it takes focus, so
    // Enter does not trigger it.
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { btnCancelClick(); }); });
}

TfrmKovraCustomDeleteDlg::~TfrmKovraCustomDeleteDlg() {
    *FIsCancel = true;
    // The cancel flag has to be set before the join, or the join would wait for the whole list; a
    // DeleteNode call already under way is still waited for. Destroying a joinable std::thread
    // would terminate the program.
    if (FWorker.joinable())
        FWorker.join();
}

void TfrmKovraCustomDeleteDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(customDeleteText("确认删除", "Confirm Delete"));
    btnOK->setText(customDeleteText("确定(&O)", "&OK"));
    btnCancel->setText(customDeleteText("取消(&C)", "&Cancel"));
    GroupBox1->setTitle(customDeleteText("进度", "Progress"));
    SetFormFontByLanguage(this);
    // Cleared before the early return, so that without a host or tree the list is empty and
    // btnOKClick does nothing.
    FDeleteList.clear();
    if (!FHost || !FHost->CustomTree())
        return;
    const std::vector<TZrKovraCustomIndicate*> selected = FHost->SelectedIndicates();
    const std::set<const TZrKovraCustomIndicate*> chosen(selected.begin(), selected.end());
    const TZrKovraCustomTree& tree = *FHost->CustomTree();
    // A node with a selected ancestor goes with it.
    for (TZrKovraCustomIndicate* p : selected) {
        bool underSelected = false;
        std::size_t guard = 0;
        // Climbs from the parent towards the root until a selected ancestor turns up. With folder
        // 5 and its child 9 both selected, the climb from 9 meets 5, so only 5 stays in the list.
        // The test a != p and the step guard end the climb even if parent ids form a loop.
        for (const TZrKovraCustomIndicate* a = tree.IndicateById(p->ParentId());
             a && a != p && !underSelected && guard++ <= std::size_t(tree.Count());
             a = tree.IndicateById(a->ParentId()))
            underSelected = chosen.count(a) > 0;
        if (!underSelected)
            FDeleteList.push_back(p);
    }
    // Equal sizes mean nothing was dropped; otherwise the visible selection is narrowed to what
    // will really be deleted.
    if (FDeleteList.size() != selected.size())
        FHost->SetSelectedIndicates(FDeleteList);
    if (FDeleteList.size() == 1) {
        GroupBox1->hide();
        Label1->setText(customDeleteText("确实要删除 \"%1\" 吗?", "Are you sure to delete \"%1\" ?")
                            .arg(QString::fromStdString(FDeleteList[0]->IndicateName()).toHtmlEscaped()));
    } else {
        // Shown explicitly because an earlier show with a single node may have hidden the group.
        GroupBox1->show();
        Label1->setText(customDeleteText("确实要删除这 %1 项吗?", "Are you sure to delete these %1 items?")
                            .arg(FDeleteList.size()));
    }
    adjustSize();
}

// APosition runs from 0 to 1000, and the percentage is rounded down: 666 gives 66%.
void TfrmKovraCustomDeleteDlg::setProgress(int APosition) {
    ProgressBar1->setValue(APosition);
    lblPercent->setText(QStringLiteral("%1%").arg(APosition * 100 / 1000));
}

void TfrmKovraCustomDeleteDlg::btnOKClick() {
    // Ignores a second press during a run. The empty check also protects the worker, which divides
    // 1000 by the number of items.
    if (FIsDeleting || FDeleteList.empty())
        return;
    FIsDeleting = true;
    btnOK->setEnabled(false);
    *FIsCancel = false;
    auto items = std::make_shared<std::vector<TKovraDeleteItem>>();
    for (TZrKovraCustomIndicate* p : FDeleteList) {
        auto copy = std::make_unique<TZrKovraCustomIndicate>();
        copy->CopyFrom(*p, false);
        // The copy carries the live node's own id and parent id, so DeleteNode can tell which node
        // is meant.
        copy->SetId(p->Id());
        copy->SetParentId(p->ParentId());
        items->push_back({std::move(copy), p});
    }
    const auto post = core::GuardedPoster(this);
    // A worker that ended after a refusal is still joinable, and assigning to a joinable
    // std::thread terminates the program. The wait is short, as FIsDeleting is cleared only by
    // that worker's last post.
    if (FWorker.joinable())
        FWorker.join();
    // The thread captures no dialog pointer of its own: it owns the items, shares the cancel flag
    // and works with a copy of DeleteNode.
    FWorker = std::thread([items, cancel = FIsCancel, remove = DeleteNode, post] {
        const int n = static_cast<int>(items->size());
        // Integer division loses the remainder: three items step through 333, 666 and 999, and the
        // closing post sets the full 1000.
        const int step = 1000 / n;
        bool success = true;
        int position = 0;
        post([](TfrmKovraCustomDeleteDlg& ADlg) { ADlg.setProgress(0); });
        // Cancellation is looked at between items only, so a deletion that has begun is completed.
        for (int i = 0; i < n && !*cancel; ++i) {
            const TKovraDeleteItem& item = (*items)[static_cast<std::size_t>(i)];
            const bool folder = item.Copy->IsFolder();
            const std::string kindCn = folder ? "目录" : "指标", kindEn = folder ? "folder" : "indicator";
            const std::string name = item.Copy->IndicateName();
            const std::string count = " " + std::to_string(i + 1) + "/" + std::to_string(n);
            // Captures by value, because the closure may run after this iteration's strings are
            // gone.
            post([=](TfrmKovraCustomDeleteDlg& ADlg) {
                core::ui::SetOutsideText(ADlg.lblState, QString::fromStdString(SelectTextByLanguage(
                                                            "删除" + kindCn + ": \"" + name + "\"" + count,
                                                            "Delete " + kindEn + ": \"" + name + "\"" + count)));
            });
            bool deleted = false;
            try {
                // An unset DeleteNode counts as a refusal, just like false or an exception.
                deleted = remove && remove(*item.Copy);
            } catch (const std::exception&) {
                deleted = false;
            }
            // The first refusal ends the run. Items removed before it stay removed, and the
            // failure text remains on display.
            if (!deleted) {
                success = false;
                post([=](TfrmKovraCustomDeleteDlg& ADlg) {
                    core::ui::SetOutsideText(ADlg.lblState,
                                             QString::fromStdString(SelectTextByLanguage(
                                                 "删除" + kindCn + ": \"" + name + "\" 失败" + count,
                                                 "Failed to delete " + kindEn + ": \"" + name + "\"" + count)));
                });
                break;
            }
            position += step;
            TZrKovraCustomIndicate* node = item.Node;
            post([node, position](TfrmKovraCustomDeleteDlg& ADlg) {
                if (ADlg.FHost) {
                    ADlg.FHost->DeleteIndicateNode(node);
                    // Compares pointer values without reading the node, so it can follow the
                    // node's removal from the tree.
                    ADlg.FDeleteList.erase(std::remove(ADlg.FDeleteList.begin(), ADlg.FDeleteList.end(), node),
                                           ADlg.FDeleteList.end());
                    ADlg.FHost->RebuildKovraTreeNodes();
                }
                ADlg.setProgress(position);
            });
        }
        post([success](TfrmKovraCustomDeleteDlg& ADlg) {
            ADlg.FIsDeleting = false;
            // A cancelled run also arrives here with success still true and closes the dialog
            // through accept(); only a refusal keeps it open.
            if (success) {
                ADlg.setProgress(1000);
                ADlg.accept();
            }
        });
    });
}

// During a run this only raises the flag, and the worker's last post then closes the dialog.
void TfrmKovraCustomDeleteDlg::btnCancelClick() {
    if (FIsDeleting)
        *FIsCancel = true;
    else
        QDialog::reject();
}

void TfrmKovraCustomDeleteDlg::closeEvent(QCloseEvent* AEvent) {
    if (FIsDeleting) {
        // The window's close button is ignored during a run and, unlike Cancel or Escape, does not
        // ask the worker to stop.
        AEvent->ignore();
        return;
    }
    QDialog::closeEvent(AEvent);
}

void TfrmKovraCustomDeleteDlg::reject() {
    // Escape asks a running deletion to stop; the dialog closes when it has.
    if (FIsDeleting) {
        *FIsCancel = true;
        return;
    }
    QDialog::reject();
}

}  // namespace kovra
