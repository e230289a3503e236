#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QObject>

#include "core/contracts/IContext.h"
#include "platform/thread/ThreadAffinity.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The economic database page's two tabs of files beside the catalogue: the
// user's saved files (sub-folders, data templates, graphs, series files and
// work files of the user's folder, to open, append, rename, move into a
// folder, delete to the trash or import into) and the maker's template
// list from the tree server (a double click downloads a template into the
// user's folder and opens it). Main thread only; its downloads run on the
// page's workers and come back through queued calls, which Qt drops when the
// pane is gone.
namespace kovra {

class TKovraPageWorkers;

// What the pane asks of the page it sits on.
struct TKovraSavedFilesHost {
    std::function<bool(const std::filesystem::path&)> OpenTemplateFile;
    std::function<bool(const std::filesystem::path&)> AppendSavedFile;
    std::function<void()> ImportData;
    // Before a downloaded template replaces the work file: false when the
    // user keeps the work file (its changes are then neither saved nor lost).
    std::function<bool()> PrepareToReplaceWorkFile;
    // The open work file, which a rename or a move of its entry renames.
    std::function<std::filesystem::path()> WorkFileName;
    std::function<void(const std::filesystem::path&)> SetWorkFileName;
};

class TKovraSavedFilesPane : public QObject {
public:
    // The views are made as children of AParent (the page's left tabs).
    TKovraSavedFilesPane(IZrContext* AContext, TKovraPageWorkers& AWorkers, TKovraSavedFilesHost AHost,
                         QWidget* AParent);

    // The tree of the user's folder (a double click opens an entry).
    QTreeWidget* SavedFilesView() const { return FSavedView; }
    // Lists the folder again, keeping the open folders open.
    void LoadMyKovra();
    // A new folder at the top or under the chosen folder, named "New folder"
    // or "New folder (n)", its name then edited.
    bool NewSavedFolder(bool AUnderSelected);
    // Renames an entry; a name a file may not have is told and changes nothing.
    bool RenameSavedFile(QTreeWidgetItem* AItem, const std::string& ACaption);
    // The chosen entries go to the trash.
    void DeleteSavedFiles();
    // An entry dropped on a folder moves into it; a folder into itself, or
    // onto a name the folder holds, moves nothing.
    bool MoveSavedFile(QTreeWidgetItem* AEntry, QTreeWidgetItem* AFolder);

    // The maker's templates, asked of the tree server once.
    QTreeWidget* TemplateListView() const { return FTemplateView; }
    void RequestTemplateList();
    // Downloads the template of a server address and opens it from the
    // user's folder, under the address's last name alone.
    void DoOpenServerTemplate(const std::string& AUrl);

private:
    QTreeWidget* makeSavedFilesView(QWidget* AParent);
    QTreeWidget* makeTemplateListView(QWidget* AParent);
    void openDownloadedTemplate(const std::string& AUrl, const std::string& ABytes);
    std::filesystem::path userFolder() const;

    ZrPtr<IZrContext> FContext;
    TKovraPageWorkers& FWorkers;
    TKovraSavedFilesHost FHost;
    QTreeWidget* FSavedView = nullptr;
    QTreeWidget* FTemplateView = nullptr;
    bool FTemplateListAsked = false;
    bool FLoadingSaved = false;  // while listing: the views' changes are no renames
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
