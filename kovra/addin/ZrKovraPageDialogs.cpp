// The page's side of the indicator search, the note and the dialogs of the
// user's own indicators: the main frame's catalogue calls, the user tree's
// host and the user-data dialogs.
#include <QApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "core/contracts/ICache.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/addin/ZrKovraCatalogue.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraPageFrame.h"
#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "kovra/ui/uZrKovraNote.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// Ties the page's trees, search forms and notes to the page itself. The main frame's catalogue
// calls forward to the page, so a form that knows just the frame can reach the catalogue, the user
// tree and the work file. initDialogs hands that frame to both indicator trees and leads the note
// requests of the trees, the work file and the search results into one note function. Indicators
// found by a search come back through AddFoundToWorkFile, which turns the usable ones into
// work-file rows and refreshes the view once at the end.
TZrKovraCustomDataAdapter& pageUserAdapter(IZrContext* AContext) {
    if (!AContext || !AContext->GetCache())
        throw Exception("The page has no context");
    return TZrKovraContext::Instance(*AContext->GetCache())->CustomDataAdapter();
}

// The note form of an indicator, modal over AParent: owner 0 is a catalogue
// indicator; a user's own is read from the loaded user tree or the store.
void showPageIndicatorNote(IZrContext* AContext, IKovraMainFrame* AFrame, const TZrKovraCustomTree* AUserTree,
                           std::int64_t AOwnerId, std::int64_t ANodeId, QWidget* AParent) {
    // Everything the form needs is set between its construction and ExecWatched at the end, which
    // runs it; a setting added after that call would come too late.
    auto* note = new TfrmKovraNote(AContext, AParent);
    note->SetMainFrame(AFrame);
    note->SetNodeId(ANodeId);
    note->SetOwnerID(AOwnerId);
    // The owner of the loaded user tree is passed even when the note is for a catalogue indicator.
    // With no tree loaded, CurrentUserID stays as the form set it up.
    if (AUserTree)
        note->CurrentUserID = AUserTree->OwnerID;
    // Only a note with an owner gets the user-data adapter. The context and cache are tested here
    // first because pageUserAdapter throws without them; in that case the note still opens, with
    // Adapter left as constructed.
    if (AOwnerId != 0 && AContext && AContext->GetCache())
        note->Adapter = &pageUserAdapter(AContext);
    core::ui::ExecWatched(note);
}

}  // namespace

// --- the main frame's catalogue calls ---------------------------------------------------

int TKovraPageMainFrame::CurrentDBId() const { return FPage.KovraDBId(); }
int TKovraPageMainFrame::CurrentLanguage() const { return FPage.CatalogueLanguage(); }
std::uint32_t TKovraPageMainFrame::SupportDBs() const { return FPage.SupportDBBits(); }
bool TKovraPageMainFrame::HasLoadedTree(int ADBId, int ALanguage) const { return FPage.HasCatalogue(ADBId, ALanguage); }
void TKovraPageMainFrame::SetDBId(int ADBId, std::function<void()> AOnChanged) {
    FPage.SetDBIdThen(ADBId, std::move(AOnChanged));
}
bool TKovraPageMainFrame::IsCustomMode() const { return FPage.IsCustomMode(); }
// Switching on calls ShowCustomData each time, even when custom mode is on already. Switching off
// loads the catalogue only if the page is in custom mode, so a repeated false causes no reload.
void TKovraPageMainFrame::SetIsCustomMode(bool AValue) {
    if (AValue)
        FPage.ShowCustomData();
    else if (FPage.IsCustomMode())
        FPage.LoadCatalogue();
}
bool TKovraPageMainFrame::LocateCatalogueNode(std::int64_t ANodeId) { return FPage.LocateCatalogueNode(ANodeId); }
void TKovraPageMainFrame::AddNodesToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) {
    FPage.AddFoundToWorkFile(AFound);
}
TZrKovraCustomTree* TKovraPageMainFrame::LoadedCustomTree() const { return FPage.CustomTree(); }
void TKovraPageMainFrame::AddIndicationsToWorkFile() { FPage.AddIndicationsToWorkFile(); }
void TKovraPageMainFrame::ViewData() { FPage.ViewData(); }
bool TKovraPageMainFrame::QueryIndicationsCanViewData() const { return FPage.QueryIndicationsCanViewData(); }
TZrKovraProfile* TKovraPageMainFrame::UserProfile() const { return &FPage.UserProfile(); }
void TKovraPageMainFrame::OpenHelp(const std::string& APage) {
    if (FContext)
        OpenHelpPage(*FContext, APage);
}
// A std::exception does not reach the caller: it is logged and the result is an empty string,
// which callers have to take as "no folder".
std::string TKovraPageMainFrame::ExportFolder() const {
    try {
        return GetKovraExportFolder(FContext ? FContext->GetUserID() : std::string()).string();
    } catch (const std::exception& e) {
        TZrKovraLog::CreateLog().AddOneLog(std::string("Export folder failure, Exception : ") + e.what());
        return {};
    }
}

// --- the page ----------------------------------------------------------------------------------

TZrKovraProfile& TfrmKovraPage::UserProfile() const { return FSettings->UserProfile(); }

// Needs the main frame, the work-file view, both trees and the settings, so these must exist
// before it runs. The callbacks ask for the custom tree when they fire, not here, so a user tree
// that is loaded later is still found.
void TfrmKovraPage::initDialogs() {
    CatalogueTreeView()->SetMainFrame(FMainFrame.get());
    CustomTreeView()->SetMainFrame(FMainFrame.get());
    // A work-file row's note glyph.
    FWorkFileView->OnShowNote = [this](std::int64_t AOwnerId, std::int64_t ANodeId) {
        showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCatalogue->LoadedCustomTree(), AOwnerId, ANodeId,
                              FWorkFileView);
    };
    // A catalogue row's note glyph, or one of the user's own indicators.
    for (TIndictionTreeView* view : {CatalogueTreeView(), static_cast<TIndictionTreeView*>(CustomTreeView())}) {
        // view is captured by value, so the note opens over the tree that asked for it and not
        // over the last one of the loop.
        view->OnShowNote = [this, view](std::int64_t AOwnerId, std::int64_t ANodeId) {
            showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCatalogue->LoadedCustomTree(), AOwnerId, ANodeId,
                                  view);
        };
        // Each tree's search form searches this session's server; a found
        // row's note icon opens the note, the user's own by their owner.
        TfrmKovraSearch* form = view->SearchForm();
        form->SetContext(FContext.get());
        form->SetProfile(&FSettings->UserProfile());
        form->ResultTreeView()->OnShowNote = [this, form](const TZrKovraSearchItem& AItem) {
            // A found item is the user's own only if its database is -1 and a user tree is loaded
            // to supply the owner. With a tree whose OwnerID is 42, an item of database -1 opens
            // its note for owner 42, and one of database 3 opens it for owner 0, a catalogue note.
            const bool own = AItem.DBId == -1 && FCatalogue->LoadedCustomTree();
            showPageIndicatorNote(FContext.get(), FMainFrame.get(), FCatalogue->LoadedCustomTree(),
                                  own ? FCatalogue->LoadedCustomTree()->OwnerID : 0, AItem.NodeId, form);
        };
    }
}

TfrmKovraSearch* TfrmKovraPage::SearchForm() const { return CatalogueTreeView()->SearchForm(); }

void TfrmKovraPage::ShowSearch() { CatalogueTreeView()->ShowSearch(); }

// Works only while the first page is in front. Unusable items are skipped one by one; if none is
// left, the earlier just-added list, the view and the dirty mark stay as they were.
void TfrmKovraPage::AddFoundToWorkFile(const std::vector<TKovraFoundIndicator>& AFound) {
    if (DataGraphPages()->currentIndex() != 0)
        return;
    bool first = true;
    for (const TKovraFoundIndicator& found : AFound) {
        // Node and Props are dereferenced below. The upper limit is there because the id is stored
        // in one byte: 255 still fits, while 256 would wrap to 0 and name a different database.
        if (!found.Node || !found.Props || found.DBId < -1 || found.DBId > 255)
            continue;
        // std::exchange gives true just once, for the first item that passes the checks, so the
        // previous list is cleared once and only when there is something to replace it.
        if (std::exchange(first, false))
            FJustAdded.clear();
        // A user indicator (-1) loads from the user-data store.
        const int dbId = found.DBId < 0 ? kUserDataDBId : found.DBId;
        // The search's database, name and properties, not the shown catalogue's.
        TKovraTreeNodeProps4 props = *found.Props;
        // Set on the copy, so the properties held by the search result keep their own HasData.
        props.HasData = 1;
        TKovraWorkFileModel::TIndication indication;
        indication.Id = found.Node->Id;
        indication.Flags = found.Node->PFlags;
        // Points at the local copy, which lives until the end of this loop pass and so outlasts
        // the AddANode call.
        indication.Props = &props;
        // The description is stored in code page 936. The row's text is converted to UTF-8, while
        // the memcpy below keeps the original bytes for the series.
        indication.Text = platform::text::cp936ToUtf8(KovraFieldText(found.Props->Description));
        indication.ParentId = found.Node->ParentId;
        indication.DBId = dbId;
        const TZrKovraCustomTree* own = FCatalogue->LoadedCustomTree();
        indication.OwnerId = found.DBId < 0 && own ? own->OwnerID : 0;
        // The row has to exist before its series can be filled in. The assignments that follow
        // overwrite the database, description and properties in the series info, so they match the
        // found item whatever the model put there.
        TZrKovraWorkfileSeries* added = FWorkFileView->Model().AddANode(indication)->Data;
        TZrKovraSeriesInfo5& info = added->SeriesInfo();
        info.DBId = static_cast<std::uint8_t>(dbId);
        std::memcpy(info.Description, found.Props->Description, sizeof info.Description);
        info.Props = props;
        added->GUID = NewKovraGUID();
        FJustAdded.push_back(added);
    }
    if (first)
        return;
    refreshWorkFileView();
    setWorkFileDirty(true);
}

}  // namespace kovra
