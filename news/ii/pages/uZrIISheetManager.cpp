/*
 * Creates, replaces, counts and frees the sheets of a panel, kept in one ordered list. The three
 * Create methods share a path: check the parent, make the sheet, let Place enter it in the list,
 * let Finish show it and notify the frame, then initialise it and load its display list. Place
 * either appends the sheet or gives it the slot of the active one, which it frees. List entries
 * can be null, so the loops skip those.
 */
#include "news/ii/pages/uZrIISheetManager.h"

#include <QWidget>

#include <algorithm>

#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/pages/ufrmIISheet.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/pages/ufrmTopNews.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/ui/uZrIIGrid.h"

namespace news::ii {

namespace {

// The parent's painting stays off while a sheet is built in it, on every path.
class TZrIIUpdateLock {
public:
    explicit TZrIIUpdateLock(QWidget* AWidget) : FWidget(AWidget), FWas(AWidget->updatesEnabled()) {
        FWidget->setUpdatesEnabled(false);
    }
    ~TZrIIUpdateLock() {
        if (FWidget)
            FWidget->setUpdatesEnabled(FWas);
    }
    TZrIIUpdateLock(const TZrIIUpdateLock&) = delete;
    TZrIIUpdateLock& operator=(const TZrIIUpdateLock&) = delete;

private:
    // Guarded, because the widget may be deleted while the lock is held; the destructor then
    // leaves it alone.
    QPointer<QWidget> FWidget;
    // The earlier state is restored, not simply true: an inner lock on the same widget finds false
    // and puts false back, so painting resumes only with the outer one.
    bool FWas;
};

// Qt sets this attribute once the widget has its window. Until then, or with a null parent, the
// Create methods return null and make no sheet.
bool IIParentReady(QWidget* AParent) { return AParent && AParent->testAttribute(Qt::WA_WState_Created); }

}  // namespace

TZrIISheetManager::TZrIISheetManager(QWidget* AParentControl, TZrIIPagesEnv& AEnv)
    : FParentControl(AParentControl), FEnv(AEnv) {}

TZrIISheetManager::~TZrIISheetManager() { ClearSheetLst(); }

void TZrIISheetManager::Init(TZrIIVisibleChanged AVisibleChangedEvent) {
    FVisibleChangedEvent = std::move(AVisibleChangedEvent);
    for (const auto& s : FSheetList)
        if (s)
            s->OnVisibleChanged = FVisibleChangedEvent;
    RefreshAllDisplayList();
}

void TZrIISheetManager::Place(TfrmIIBaseSheet* ASheet, QWidget* AParent,
                              const TZrIIVisibleChanged& AVisibleChangedEvent, bool AIsAdd, const char* AFreeError) {
    FThread.check();
    // Read before the new sheet is listed, so that the new sheet cannot be taken for the one to
    // replace.
    TfrmIIBaseSheet* old = ActiveSheet();
    ASheet->SetParentControl(AParent);
    ASheet->setParent(AParent);
    ASheet->OnDestroy = [this](TfrmIIBaseSheet* s) { RemoveSheet(s); };
    ASheet->OnVisibleChanged = AVisibleChangedEvent;
    // With A and B listed and B active, a new C gives A, C; with AIsAdd it gives A, B, C. If there
    // is nothing to replace, C is appended either way.
    if (!old || AIsAdd) {
        FSheetList.emplace_back(ASheet);
        return;
    }
    // The position must be copied while the old sheet still exists; reusing its slot keeps the
    // left-to-right order of the docked sheets.
    ASheet->AssignPosition(old);
    const auto at = std::find(FSheetList.begin(), FSheetList.end(), old);
    *at = ASheet;
    // Cut off before hiding and deleting, so that the old sheet can neither start a rearrangement
    // nor call RemoveSheet in the middle of the exchange.
    old->OnVisibleChanged = nullptr;
    old->OnDestroy = nullptr;
    try {
        old->hide();
        old->setParent(nullptr);
        delete old;
    } catch (const std::exception& e) {
        IILog().AddLog(std::string(AFreeError) + e.what());
    }
}

// The frame's callback arranges the docked sheets, so a docked sheet has its geometry before the
// Create method initialises and fills it.
void TZrIISheetManager::Finish(TfrmIIBaseSheet* ASheet, const TZrIIVisibleChanged& AVisibleChangedEvent) {
    ASheet->show();
    if (AVisibleChangedEvent)
        AVisibleChangedEvent(ASheet);
}

TfrmIISheet* TZrIISheetManager::CreateNewsSheet(QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent,
                                                const TZrIICommandInfo* ACommand, bool AIsAdd) {
    if (!IIParentReady(AParent))
        return nullptr;
    TZrIIUpdateLock lock(AParent);
    auto* sheet = new TfrmIISheet(FEnv);
    Place(sheet, AParent, AVisibleChangedEvent, AIsAdd, "FreeNewsSheet Error :");
    Finish(sheet, AVisibleChangedEvent);
    // Only news sheets get these handlers, as they are set on the manager at this moment.
    sheet->OnEditEnter = OnEditEnter;
    sheet->OnEditExit = OnEditExit;
    sheet->Init(ACommand);
    sheet->RefreshDisplayList();
    sheet->raise();
    sheet->InfoGridView()->setFocus();
    sheet->UpdateUILanguage();
    return sheet;
}

TfrmIITopNews* TZrIISheetManager::CreateTopNews(QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent,
                                                bool AIsAdd) {
    if (!IIParentReady(AParent))
        return nullptr;
    auto* sheet = new TfrmIITopNews(FEnv);
    Place(sheet, AParent, AVisibleChangedEvent, AIsAdd, "FreeTopNewsSheet Error :");
    Finish(sheet, AVisibleChangedEvent);
    sheet->Init();
    sheet->RefreshDisplayList();
    sheet->raise();
    sheet->InfoGridView()->setFocus();
    sheet->UpdateUILanguage();
    return sheet;
}

TfrmIIFavoriteSheet* TZrIISheetManager::CreateFavoriteSheet(QWidget* AParent,
                                                            const TZrIIVisibleChanged& AVisibleChangedEvent,
                                                            TZrIIFavorite* AFavorite, bool AIsAdd) {
    if (!IIParentReady(AParent))
        return nullptr;
    auto* sheet = new TfrmIIFavoriteSheet(FEnv);
    Place(sheet, AParent, AVisibleChangedEvent, AIsAdd, "FreeFavoriteSheet Error :");
    Finish(sheet, AVisibleChangedEvent);
    // The favourite may be null; it is passed on as it is.
    sheet->Init(AFavorite);
    sheet->RefreshDisplayList();
    sheet->raise();
    sheet->UpdateUILanguage();
    return sheet;
}

// Takes the sheet off the list without deleting it; a sheet that is not listed is ignored.
void TZrIISheetManager::RemoveSheet(TfrmIIBaseSheet* ASheet) {
    FThread.check();
    const auto it = std::find(FSheetList.begin(), FSheetList.end(), ASheet);
    if (it != FSheetList.end())
        FSheetList.erase(it);
}

// The index counts docked sheets only: with docked A, floating F and docked B, index 1 gives B.
// Past the last one the result is null.
TfrmIIBaseSheet* TZrIISheetManager::GetNormalSheet(int AIndex) const {
    int n = 0;
    for (const auto& s : FSheetList)
        if (s && s->Docked() && n++ == AIndex)
            return s;
    return nullptr;
}

// Uses the same test as GetNormalSheet, so each index below this count gives a sheet while the
// list is unchanged; ArrangeSheets relies on that.
int TZrIISheetManager::NormalSheetCount() const {
    return static_cast<int>(
        std::count_if(FSheetList.begin(), FSheetList.end(), [](const auto& s) { return s && s->Docked(); }));
}

int TZrIISheetManager::FloatingSheetCount() const {
    return static_cast<int>(
        std::count_if(FSheetList.begin(), FSheetList.end(), [](const auto& s) { return s && s->FloatingForm(); }));
}

// Falls back to the first docked sheet if none is active. Null is still possible, even with
// floating sheets in the list, and Place then appends.
TfrmIIBaseSheet* TZrIISheetManager::ActiveSheet() const {
    for (const auto& s : FSheetList)
        if (s && s->Active())
            return s;
    return GetNormalSheet(0);
}

void TZrIISheetManager::ChangeNormalSheetAutoRefresh(bool AIsAuto) {
    for (const auto& s : FSheetList)
        if (s && s->Docked())
            s->SetAutoRefresh(AIsAuto);
}

void TZrIISheetManager::RefreshAllDisplayList() {
    for (const auto& s : FSheetList)
        if (s)
            s->RefreshDisplayList();
}

void TZrIISheetManager::PageResized() {
    for (const auto& s : FSheetList)
        if (s) {
            s->DoLoadData();
            s->SideBar()->UpdateBarSize();
        }
}

// Only asks for a repaint; no data is loaded again.
void TZrIISheetManager::UpdateAllGridNode() {
    for (const auto& s : FSheetList)
        if (s)
            s->InfoGridView()->viewport()->update();
}

void TZrIISheetManager::UpdateAllSheetColor() {
    for (const auto& s : FSheetList)
        if (s) {
            s->InfoGrid().UpdateColor();
            s->SideBar()->UpdateColor();
        }
}

void TZrIISheetManager::ClearSheetLst() {
    while (!FSheetList.empty()) {
        // Each entry leaves the list before its sheet is deleted, so the loop ends even if a
        // deletion throws, and a second call finds an empty list.
        QPointer<TfrmIIBaseSheet> s = FSheetList.back();
        FSheetList.pop_back();
        if (!s)
            continue;
        try {
            // Cleared first, so that a dying sheet calls back neither this manager nor the frame,
            // which may itself be in its destructor.
            s->OnDestroy = nullptr;
            s->OnVisibleChanged = nullptr;
            s->hide();
            s->setParent(nullptr);
            delete s.data();
        } catch (const std::exception& e) {
            IILog().AddLog(std::string("ClearSheetLst: ") + e.what());
        }
    }
}

}  // namespace news::ii
