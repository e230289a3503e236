/*
 * Fills two trees, one from the user's folder on disk and one from a template list fetched over
 * HTTP, and carries out the user's actions on them. The disk is the truth for the saved files: an
 * item holds its path and kind, and creating, renaming, moving or deleting changes the disk and
 * then lists the tree anew through LoadMyKovra. A listing deletes the items, so handlers that run
 * inside a signal or event of the view queue it to the event loop. Downloads run on the page's
 * workers and hand their result to the pane's thread before a view is touched.
 */
#include "kovra/addin/ZrKovraSavedFilesPane.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QMetaObject>
#include <QTreeWidget>
#include <QUrl>

#include <functional>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraPageWorkers.h"
#include "kovra/addin/ZrKovraSavedFiles.h"
#include "kovra/addin/ZrKovraTemplateList.h"
#include "kovra/calc/ZrKovraWorkFileStream.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "platform/file/AtomicFile.h"

namespace kovra {

namespace {

void kovraSavedFilesLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

constexpr const char* kSavedFilesCaptionCn = "经济数据库(Kovra)";
constexpr const char* kSavedFilesCaptionEn = "Economic Database(Kovra)";

}  // namespace

TKovraSavedFilesPane::TKovraSavedFilesPane(IZrContext* AContext, TKovraPageWorkers& AWorkers,
                                           TKovraSavedFilesHost AHost, QWidget* AParent)
    : QObject(AParent), FContext(AContext), FWorkers(AWorkers), FHost(std::move(AHost)) {
    FSavedView = makeSavedFilesView(AParent);
    FTemplateView = makeTemplateListView(AParent);
}

std::filesystem::path TKovraSavedFilesPane::userFolder() const {
    return GetKovraUserFolder(FContext ? FContext->GetUserID() : std::string());
}

// The saved files' tree (a class of its own, told apart from the catalogue).
namespace {

// Both are kept on column 0: the path as text and the kind as a number, 0 for a folder. All later
// work on an item starts from these two, not from its caption.
constexpr int kSavedPathRole = Qt::UserRole, kSavedKindRole = Qt::UserRole + 1;

}  // namespace

// An entry dragged onto one of the view's folders moves into it; the view
// is then listed again from the folder.
class TZrKovraSavedFilesView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Set by makeSavedFilesView. The view picks the two items and leaves the work on the disk to
    // the pane.
    std::function<void(QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder)> OnDropEntry;

protected:
    // The folder a drop would go into, or null for a drag from another widget, for empty space,
    // for a target that is no folder and for the dragged entry itself. The entry is the current
    // item, so one entry is moved per drop.
    QTreeWidgetItem* dropFolder(const QDropEvent& AEvent) const {
        QTreeWidgetItem* target = itemAt(AEvent.position().toPoint());
        return AEvent.source() == this && target && target->data(0, kSavedKindRole).toInt() == 0 && currentItem() &&
                       target != currentItem()
                   ? target
                   : nullptr;
    }
    void dragMoveEvent(QDragMoveEvent* AEvent) override {
        // The base call keeps Qt's scrolling at the edges and its drop indicator going; whether
        // the drop is allowed is then decided again below.
        QTreeWidget::dragMoveEvent(AEvent);
        if (dropFolder(*AEvent))
            AEvent->acceptProposedAction();
        else
            AEvent->ignore();
    }
    void dropEvent(QDropEvent* AEvent) override {
        QTreeWidgetItem* folder = dropFolder(*AEvent);
        QTreeWidgetItem* entry = currentItem();
        // The items stay as they are until the folder is listed again.
        AEvent->setDropAction(Qt::IgnoreAction);
        // Qt removes the dragged rows from the source view when a drag ends as a move. With the
        // action set to ignore, accepting the event ends the drag without that removal.
        AEvent->accept();
        if (folder && OnDropEntry)
            OnDropEntry(entry, folder);
    }
};

namespace {

// Fills the path and the kind alone, which is all that opening, renaming and moving need; Caption
// and Children stay empty.
TKovraSavedFile savedEntryOf(const QTreeWidgetItem* AItem) {
    TKovraSavedFile f;
    f.Path = std::filesystem::u8path(AItem->data(0, kSavedPathRole).toString().toStdString());
    f.Kind = AItem->data(0, kSavedKindRole).toInt();
    return f;
}

// Goes through all levels below AItem, leaving out AItem itself; called on the invisible root it
// gathers the captions of the whole tree.
void allSavedCaptions(const QTreeWidgetItem* AItem, std::vector<std::string>& AOut) {
    for (int i = 0; i < AItem->childCount(); ++i) {
        AOut.push_back(AItem->child(i)->text(0).toStdString());
        allSavedCaptions(AItem->child(i), AOut);
    }
}

}  // namespace

QTreeWidget* TKovraSavedFilesPane::makeSavedFilesView(QWidget* AParent) {
    auto* view = new TZrKovraSavedFilesView(AParent);
    view->setObjectName(QStringLiteral("tvKovraSavedFiles"));
    view->setHeaderHidden(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts by the edit key or by a call of editItem, which leaves the double click free
    // to open an entry.
    view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    view->OnDropEntry = [this](QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder) {
        core::Guarded(this, [&] { MoveSavedFile(AEntry, AFolder); });
    };
    // Makes one entry of the context menu, in the order of the calls below, and returns it so that
    // the import action can be named and hidden. The shortcut works while the view itself has the
    // focus, so Delete pressed in another widget does not reach the files. ARun is moved into the
    // connection because it must outlive this call.
    const auto action = [this, view](const char* ACn, const char* AEn, QKeySequence AKey, std::function<void()> ARun) {
        auto* a = new QAction(QString::fromUtf8(SelectTextByLanguage(ACn, AEn)), view);
        a->setShortcut(AKey);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, ARun = std::move(ARun)] { core::Guarded(this, ARun); });
        view->addAction(a);
        return a;
    };
    // A folder, kind 0, is passed over here and in the next action, as both hand a file to the
    // page.
    action("打开(&O)", "Open...", {}, [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem(); item && item->data(0, kSavedKindRole).toInt() != 0)
            FHost.OpenTemplateFile(savedEntryOf(item).Path);
    });
    action("追加到当前模板(&A)", "Append to Current Work File...", {}, [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem(); item && item->data(0, kSavedKindRole).toInt() != 0)
            FHost.AppendSavedFile(savedEntryOf(item).Path);
    });
    action("打开目录", "Open Folder", {},
           [this] { OpenOnDesktop(QUrl::fromLocalFile(QString::fromStdString(userFolder().string()))); });
    action("全部收缩", "Collapse All...", {}, [this] { FSavedView->collapseAll(); });
    action("全部展开", "Expand All...", {}, [this] { FSavedView->expandAll(); });
    action("新建目录", "New Folder...", {}, [this] { NewSavedFolder(false); });
    action("新建子目录", "New Subfolder...", {}, [this] { NewSavedFolder(true); });
    action("重命名", "Rename...", QKeySequence(Qt::Key_F2), [this] {
        if (QTreeWidgetItem* item = FSavedView->currentItem())
            FSavedView->editItem(item);
    });
    action("删除", "Delete...", QKeySequence(QKeySequence::Delete), [this] { DeleteSavedFiles(); });
    action("刷新", "Refresh", {}, [this] { LoadMyKovra(); });
    // The import wizard's action is kept hidden.
    QAction* import = action("导入数据", "Import Data", {}, [this] { FHost.ImportData(); });
    import->setObjectName(QStringLiteral("actKovraImport"));
    import->setVisible(false);
    connect(view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            if (AItem->data(0, kSavedKindRole).toInt() != 0)
                FHost.OpenTemplateFile(savedEntryOf(AItem).Path);
        });
    });
    // The name edited in place: the entry is renamed, or the name refused.
    connect(view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (FLoadingSaved)
            return;
        const std::string caption = AItem->text(0).toStdString();
        // The view may still be closing its editor on this item, and the rename ends in a new
        // listing that deletes the items. So the rename is queued and carries the path and the
        // caption rather than the item pointer. The item is looked up again by its path; if a
        // listing has dropped it meanwhile, nothing happens.
        QMetaObject::invokeMethod(
            this,
            [this, path = AItem->data(0, kSavedPathRole).toString(), caption] {
                core::Guarded(this, [&] {
                    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
                        if ((*it)->data(0, kSavedPathRole).toString() == path) {
                            RenameSavedFile(*it, caption);
                            return;
                        }
                });
            },
            Qt::QueuedConnection);
    });
    // The first listing has to wait for the event loop: FSavedView is assigned from this method's
    // return value, and LoadMyKovra works on FSavedView.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return view;
}

void TKovraSavedFilesPane::LoadMyKovra() {
    FThread.check();
    FLoadingSaved = true;
    // The open folders are remembered by path, since clear deletes the items. A folder that was
    // renamed or moved has a new path and so comes back closed.
    std::set<QString> open;
    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
        if ((*it)->isExpanded())
            open.insert((*it)->data(0, kSavedPathRole).toString());
    FSavedView->clear();
    // Compared below by the spelling of the path, not by the file it leads to, so the page must
    // name the work file as the listing does.
    const std::filesystem::path workFile = FHost.WorkFileName();
    // A std::function, because the lambda calls itself for the children of each entry.
    const std::function<void(QTreeWidgetItem*, const std::vector<TKovraSavedFile>&)> add =
        [&](QTreeWidgetItem* AParent, const std::vector<TKovraSavedFile>& AFiles) {
            for (const TKovraSavedFile& f : AFiles) {
                auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FSavedView);
                item->setText(0, QString::fromUtf8(f.Caption));
                item->setData(0, kSavedPathRole, QString::fromStdString(f.Path.string()));
                item->setData(0, kSavedKindRole, f.Kind);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
                // The open work file in bold.
                if (f.Kind != 0 && !workFile.empty() && f.Path == workFile) {
                    QFont font = item->font(0);
                    font.setBold(true);
                    item->setFont(0, font);
                }
                add(item, f.Children);
                if (open.count(QString::fromStdString(f.Path.string())))
                    item->setExpanded(true);
            }
        };
    // A null parent stands for the top level, whose items are made on the view itself.
    add(nullptr, ListKovraSavedFiles(userFolder()));
    FLoadingSaved = false;
}

bool TKovraSavedFilesPane::NewSavedFolder(bool AUnderSelected) {
    FThread.check();
    // Without AUnderSelected the new folder goes to the top, whatever is selected; with it, the
    // current item must be a folder or nothing is made.
    QTreeWidgetItem* under = AUnderSelected ? FSavedView->currentItem() : nullptr;
    if (AUnderSelected && (!under || under->data(0, kSavedKindRole).toInt() != 0))
        return false;
    // The captions of the whole tree count, not just those beside the new folder: a "New folder"
    // deep in the tree makes this one "New folder (1)".
    std::vector<std::string> captions;
    allSavedCaptions(FSavedView->invisibleRootItem(), captions);
    const std::string name = NextKovraNewFolderName(captions);
    const std::filesystem::path parent = under ? savedEntryOf(under).Path : userFolder();
    std::error_code ec;
    // Makes the user's folder as well when it does not exist yet.
    std::filesystem::create_directories(parent / std::filesystem::u8path(name), ec);
    if (ec)
        return false;
    // From here on "under" points to a deleted item, so the new folder is searched for by its
    // path, written the same way as in LoadMyKovra.
    LoadMyKovra();
    const QString path = QString::fromStdString((parent / std::filesystem::u8path(name)).string());
    for (QTreeWidgetItemIterator it(FSavedView); *it; ++it)
        if ((*it)->data(0, kSavedPathRole).toString() == path) {
            // In a closed parent the new item would be hidden, and its editor with it.
            if ((*it)->parent())
                (*it)->parent()->setExpanded(true);
            FSavedView->setCurrentItem(*it);
            // Its name is edited at once.
            FSavedView->editItem(*it);
            return true;
        }
    return false;
}

bool TKovraSavedFilesPane::RenameSavedFile(QTreeWidgetItem* AItem, const std::string& ACaption) {
    FThread.check();
    const TKovraSavedFile entry = savedEntryOf(AItem);
    const std::optional<std::filesystem::path> target = KovraRenamedPath(entry, ACaption);
    // Stays false when the name is refused, unchanged or taken, or when the disk reports an error.
    // The listing queued at the end then puts the old caption back into the tree.
    bool renamed = false;
    if (!target) {
        ShowLanguageMessageBoxEx("文件名当中包含非法字符!", "invalid char exists in filename", kSavedFilesCaptionCn,
                                 miInformation, kSavedFilesCaptionEn);
    } else if (*target != entry.Path) {
        std::error_code ec;
        // std::filesystem::rename would replace an existing file without asking, so a name already
        // taken leaves both entries as they are.
        if (!std::filesystem::exists(*target, ec)) {
            std::filesystem::rename(entry.Path, *target, ec);
            renamed = !ec;
        }
        if (renamed && entry.Path == FHost.WorkFileName())
            FHost.SetWorkFileName(*target);
    }
    // Listed again, under the name the entry now has.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return renamed;
}

bool TKovraSavedFilesPane::MoveSavedFile(QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder) {
    FThread.check();
    if (!AEntry || !AFolder || AFolder->data(0, kSavedKindRole).toInt() != 0)
        return false;
    const TKovraSavedFile entry = savedEntryOf(AEntry), folder = savedEntryOf(AFolder);
    const std::optional<std::filesystem::path> target = KovraDropTarget(entry.Path, folder.Path);
    // Without a target the disk is not touched and the result is false; the tree is still listed
    // again.
    const bool moved = target && MoveKovraSavedEntry(entry.Path, *target);
    // The open work file, itself or in the folder moved, keeps its name.
    if (const std::filesystem::path workFile = FHost.WorkFileName(); moved && !workFile.empty()) {
        // With folder /u/a moved to /u/b/a and /u/a/x.qet open, the relative path is x.qet and the
        // open file becomes /u/b/a/x.qet. When the open file itself was moved the relative path is
        // ".", and the target is taken as it is. A path starting with ".." lies outside the moved
        // entry, so the open file's name stays.
        const std::filesystem::path relative = workFile.lexically_relative(entry.Path);
        if (!relative.empty() && *relative.begin() != "..")
            FHost.SetWorkFileName(relative == "." ? *target : *target / relative);
    }
    // Queued because a move starts inside the view's dropEvent, and the listing deletes the items
    // that event works with.
    QMetaObject::invokeMethod(
        this, [this] { core::Guarded(this, [&] { LoadMyKovra(); }); }, Qt::QueuedConnection);
    return moved;
}

void TKovraSavedFilesPane::DeleteSavedFiles() {
    FThread.check();
    // To the trash, where the user can find them again.
    for (QTreeWidgetItem* item : FSavedView->selectedItems()) {
        // A failure is logged and the loop goes on with the next entry. When a folder and a file
        // in it are both selected, the folder can take the file along, and the file's own attempt
        // then fails.
        const QString path = item->data(0, kSavedPathRole).toString();
        if (!QFile::moveToTrash(path))
            kovraSavedFilesLog("Move to trash failure: " + path.toStdString());
    }
    // Called directly: it comes after the loop has finished with the selected items, and a menu
    // action started it, not a signal about an item.
    LoadMyKovra();
}

// --- the maker's templates ---------------------------------------------------------------

// The template list (a class of its own, told apart from the catalogue).
class TZrKovraTemplateListView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
};

namespace {
// Holds the template's address below kTemplatePath. Nodes without a template have none, and a
// double click on them does nothing.
constexpr int kTemplateUrlRole = Qt::UserRole;
constexpr const char* kTemplatePath = "/KovraTreeServerWeb/template/";
}  // namespace

QTreeWidget* TKovraSavedFilesPane::makeTemplateListView(QWidget* AParent) {
    auto* view = new TZrKovraTemplateListView(AParent);
    view->setObjectName(QStringLiteral("tvKovraZelmTemplates"));
    view->setHeaderHidden(true);
    connect(view, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        core::Guarded(this, [&] {
            const QString url = AItem->data(0, kTemplateUrlRole).toString();
            if (!url.isEmpty())
                DoOpenServerTemplate(url.toStdString());
        });
    });
    return view;
}

void TKovraSavedFilesPane::RequestTemplateList() {
    FThread.check();
    if (FTemplateListAsked || !FContext)
        return;
    // Set before the request starts and left set after a failure, so repeated calls, even while
    // the first answer is on its way, send nothing more.
    FTemplateListAsked = true;
    std::string url =
        core::url::UrlOnAddress(GetKovraServerAddress(*FContext), std::string(kTemplatePath) + "zelmtemp2.xml");
    // Held through a shared_ptr because a unique_ptr captured directly would make the job
    // impossible to copy. The client lives until the last copy of the job is gone.
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    FWorkers.Start([this, url = std::move(url), client] {
        core::TZrHTTPClientWrapper* http = client->get();
        std::vector<TZrKovraZelmTempNode> nodes;
        bool ok = false;
        try {
            std::string xml;
            {
                // The block ends the transfer before the parsing starts.
                const TKovraTransfer transfer(FWorkers, *http);
                if (transfer.Allowed())
                    http->Get(url, xml);
            }
            nodes = ParseKovraTemplateList(xml);
            // Reached when both the download and the parsing ran without an exception; otherwise
            // the view keeps what it shows.
            ok = true;
        } catch (const std::exception& e) {
            kovraSavedFilesLog(
                core::format::Format("Request Zelm template failure, Exception : %s", {std::string(e.what())}));
        }
        if (!ok || FWorkers.Leaving())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, nodes = std::move(nodes)] {
                core::Guarded(this, [&] {
                    // Read when the answer is shown, not when it was asked for, so captions and
                    // addresses follow the language in use at that moment.
                    const bool chinese = core::format::UILanguageID() == 2052;
                    FTemplateView->clear();
                    const std::function<void(QTreeWidgetItem*, const std::vector<TZrKovraZelmTempNode>&)> add =
                        [&](QTreeWidgetItem* AParent, const std::vector<TZrKovraZelmTempNode>& ANodes) {
                            for (const TZrKovraZelmTempNode& n : ANodes) {
                                auto* item =
                                    AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(FTemplateView);
                                item->setText(0, QString::fromUtf8(n.Caption(chinese)));
                                if (n.HasTemplate)
                                    item->setData(0, kTemplateUrlRole, QString::fromUtf8(n.Url(chinese)));
                                add(item, n.Children);
                            }
                        };
                    add(nullptr, nodes);
                });
            },
            Qt::QueuedConnection);
    });
}

void TKovraSavedFilesPane::DoOpenServerTemplate(const std::string& AUrl) {
    FThread.check();
    // The user is asked before the download, so a refusal sends no request.
    if (!FContext || !FHost.PrepareToReplaceWorkFile())
        return;
    std::string url = core::url::UrlOnAddress(GetKovraServerAddress(*FContext), kTemplatePath + AUrl);
    auto client = std::make_shared<std::unique_ptr<core::TZrHTTPClientWrapper>>(CreateKovraHTTPClient(*FContext));
    // Two forms of the address go along: the full one for the request, and AUrl as given, from
    // which the local file name is made.
    FWorkers.Start([this, url = std::move(url), client, address = AUrl] {
        core::TZrHTTPClientWrapper* http = client->get();
        std::string bytes;
        bool ok = false;
        {
            const TKovraTransfer transfer(FWorkers, *http);
            // Becomes true when the transfer is allowed and goes back to false when Get throws, so
            // the bytes are passed on after a completed Get alone.
            ok = transfer.Allowed();
            try {
                if (ok)
                    http->Get(url, bytes);
            } catch (const std::exception& e) {
                ok = false;
                kovraSavedFilesLog(
                    core::format::Format("Request Zelm Item failure, Exception : %s", {std::string(e.what())}));
            }
        }
        if (!ok || FWorkers.Leaving())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, address, bytes = std::move(bytes)] {
                core::Guarded(this, [&] { openDownloadedTemplate(address, bytes); });
            },
            Qt::QueuedConnection);
    });
}

void TKovraSavedFilesPane::openDownloadedTemplate(const std::string& AUrl, const std::string& ABytes) {
    // The server's address names a file of the user's folder alone.
    const std::optional<std::filesystem::path> local = KovraTemplateLocalFile(userFolder(), AUrl);
    if (!local) {
        kovraSavedFilesLog("Zelm template refused, its address names no file: " + AUrl);
        return;
    }
    // The comparison is exact: an address ending in ".qss" or ".QDT" writes no file and opens
    // nothing.
    const std::string ext = local->extension().string();
    if (ext != ".qdt" && ext != ".qgt" && ext != ".qet")
        return;
    try {
        platform::file::writeFileAtomic(*local, {ABytes});
    } catch (const std::exception& e) {
        kovraSavedFilesLog(std::string("Save Zelm template failure, Exception : ") + e.what());
        return;
    }
    // Opened after the write because the page is given a path, not the bytes; a failed write has
    // already returned. The listing comes last, so that the file shows in bold if it has become
    // the work file.
    FHost.OpenTemplateFile(*local);
    LoadMyKovra();
}

}  // namespace kovra
